#include "core/app/JournalFields.h"

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

namespace plintor {
namespace {

struct FieldsCase {
    const char* name;
    std::string text;
    std::vector<JournalField> extra;  // the fields after MESSAGE and SYSLOG_IDENTIFIER
};

const FieldsCase FieldsCases[] = {
    {"AllowedNavigation",
     "BeforeNavigate: http://127.0.0.1/a?b=1 (True)",
     {{"PLINTOR_EVENT", "BeforeNavigate"},
      {"PLINTOR_URL", "http://127.0.0.1/a?b=1"},
      {"PLINTOR_ALLOWED", "True"}}},
    {"BlockedNavigation",
     "BeforeNavigate: https://denied.test/ (False)",
     {{"PLINTOR_EVENT", "BeforeNavigate"},
      {"PLINTOR_URL", "https://denied.test/"},
      {"PLINTOR_ALLOWED", "False"}}},
    {"NavigationWithoutVerdictIsNotJudged",
     "BeforeNavigate: https://x.test/ (Maybe)",
     {{"PLINTOR_EVENT", "BeforeNavigate"}, {"PLINTOR_URL", "https://x.test/"}}},
    {"CompletedPage",
     "DocumentComplete: file:///home/kiosk/start.html",
     {{"PLINTOR_EVENT", "DocumentComplete"}, {"PLINTOR_URL", "file:///home/kiosk/start.html"}}},
    {"EventOfTwoWords",
     "Blocked download: http://h.test/setup.exe",
     {{"PLINTOR_EVENT", "Blocked download"}, {"PLINTOR_URL", "http://h.test/setup.exe"}}},
    // The log never holds one, but the journal is read by more people than the log.
    {"PasswordLeftOut",
     "NavigateComplete: ftp://anna:secret@files.test/",
     {{"PLINTOR_EVENT", "NavigateComplete"}, {"PLINTOR_URL", "ftp://anna@files.test/"}}},
    {"FixedLine", "Return to home page", {{"PLINTOR_EVENT", "Return to home page"}}},
    {"DetailAfterColonIsNoAddress",
     "Renderer ended: crashed, exit code -1",
     {{"PLINTOR_EVENT", "Renderer ended"}}},
    {"NumberEndsTheKind", "Run explorer (0)", {{"PLINTOR_EVENT", "Run explorer"}}},
    {"CountEndsTheKind",
     "Renderer ended 3 times in 10 minutes; next attempt in 60 s",
     {{"PLINTOR_EVENT", "Renderer ended"}}},
    {"PathIsNoAddress", "Start afresh: /usr/bin/plintor", {{"PLINTOR_EVENT", "Start afresh"}}},
    {"WindowsDriveIsNoAddress",
     "Warning: C:\\kiosk\\list.txt cannot be read",
     {{"PLINTOR_EVENT", "Warning"}}},
    {"AddressNotRightAfterTheKindIsNotTaken",
     "Cannot copy http://a.test/ to b",
     {{"PLINTOR_EVENT", "Cannot copy"}}},
    {"CommaEndsTheKind",
     "Start, Plintor 0.1.0.0, IE WebKitGTK 2.50.6",
     {{"PLINTOR_EVENT", "Start"}}},
    {"TextWithoutWordsHasNoKind", "1024 x 768", {}},
};

class JournalFieldsTest : public ::testing::TestWithParam<FieldsCase> {};

TEST_P(JournalFieldsTest, FieldsOfAnEntry) {
    const FieldsCase& row = GetParam();
    std::vector<JournalField> expected{{"MESSAGE", row.text}, {"SYSLOG_IDENTIFIER", "plintor"}};
    expected.insert(expected.end(), row.extra.begin(), row.extra.end());
    EXPECT_EQ(journalFieldsOf(row.text), expected);
}

INSTANTIATE_TEST_SUITE_P(Entries, JournalFieldsTest, ::testing::ValuesIn(FieldsCases),
                         test::RowName());

// The log's own line end inside a multi-line entry is one line feed in the journal.
TEST(JournalMessageTest, LinesEndWithLineFeedAlone) {
    const std::vector<JournalField> fields = journalFieldsOf("Keyboard layouts:\r\nen\r\nde");
    EXPECT_EQ(fields.front(), JournalField("MESSAGE", "Keyboard layouts:\nen\nde"));
    EXPECT_EQ(logEventOf("Keyboard layouts:\r\nen"), "Keyboard layouts");
}

}  // namespace
}  // namespace plintor
