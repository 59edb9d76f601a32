#include "core/browser/LoadFailure.h"

#include <gtest/gtest.h>

#include "tests/support/RowName.h"

namespace plintor {
namespace {

using Kind = LoadFailure::Kind;

struct FailureCase {
    const char* name;
    const char* url;
    LoadFailure failure;
    const char* log;
};

// The operator reads the kind and the address from the log; a password never gets there.
const FailureCase FailureCases[] = {
    {"NameNotFound",
     "http://nowhere.test/",
     {Kind::NameNotFound},
     "LoadError: http://nowhere.test/ (name not found), next try in 30 s"},
    {"RefusedWithoutItsPassword",
     "http://ann:secret@127.0.0.1:81/a",
     {Kind::Refused},
     "LoadError: http://ann@127.0.0.1:81/a (refused), next try in 30 s"},
    {"TimedOut",
     "http://slow.test/",
     {Kind::TimedOut},
     "LoadError: http://slow.test/ (timed out), next try in 30 s"},
    {"Certificate",
     "https://self.test/",
     {Kind::Certificate},
     "LoadError: https://self.test/ (certificate), next try in 30 s"},
    {"ServerErrorWithItsStatus",
     "http://home.test/",
     {Kind::ServerError, 503},
     "LoadError: http://home.test/ (server error 503), next try in 30 s"},
    {"AnyOtherFailure",
     "http://reset.test/",
     {Kind::Other},
     "LoadError: http://reset.test/ (failed), next try in 30 s"},
};

class LoadFailureTest : public ::testing::TestWithParam<FailureCase> {};

TEST_P(LoadFailureTest, LogNamesTheAddressAndTheKind) {
    const FailureCase& c = GetParam();
    EXPECT_EQ(loadErrorLogText(c.url, c.failure, 30), c.log);
}

INSTANTIATE_TEST_SUITE_P(Failures, LoadFailureTest, ::testing::ValuesIn(FailureCases),
                         test::RowName());

TEST(LoadFailureCountTest, CountsAndTriesReadInTheSingularAndPlural) {
    EXPECT_EQ(loadErrorsCountedLogText(1), "LoadError: (1 more failed load)");
    EXPECT_EQ(loadErrorsCountedLogText(15), "LoadError: (15 more failed loads)");
    EXPECT_EQ(loadRecoveredLogText("http://ann:secret@home.test/", 1),
              "LoadRecovered: http://ann@home.test/ (after 1 try)");
    EXPECT_EQ(loadRecoveredLogText("http://home.test/", 0),
              "LoadRecovered: http://home.test/ (after 0 tries)");
}

}  // namespace
}  // namespace plintor
