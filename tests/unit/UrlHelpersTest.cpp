#include "core/browser/UrlHelpers.h"

#include <gtest/gtest.h>

#include "tests/support/AddressCase.h"
#include "tests/support/RowName.h"

namespace plintor {
namespace {

TEST(UrlHelpersTest, LocalAddresses) {
    EXPECT_TRUE(isLocalPath("C:\\Temp\\a.pdf"));
    EXPECT_TRUE(isLocalPath("  d:\\x "));
    EXPECT_FALSE(isLocalPath("c:/temp/a.pdf"));
    EXPECT_FALSE(isLocalPath("C:"));
    EXPECT_FALSE(isLocalPath("1:\\x"));
    EXPECT_TRUE(isFileUrl(" FILE:///C:/x"));
    EXPECT_FALSE(isFileUrl("http://file:x"));
}

TEST(UrlHelpersTest, Strippers) {
    EXPECT_EQ(stripUrlQuery("http://h/a#f?q"), "http://h/a#f");
    EXPECT_EQ(stripUrlQuery("http://h/a?q#f"), "http://h/a");
    EXPECT_EQ(stripTrailingSlash("http://h//"), "http://h/");
    EXPECT_EQ(stripTrailingSlash(""), "");
    EXPECT_EQ(stripUrlScheme("http://h/x://y"), "h/x://y");
    EXPECT_EQ(stripUrlScheme("about:blank"), "about:blank");
    EXPECT_EQ(toForwardSlashes(" C:\\a\\b "), "C:/a/b");
}

using TextCase = test::AddressCase<std::string>;

const TextCase FileUrlCases[] = {
    {"DrivePath", "C:\\Temp\\temp.pdf", "file:///C:/Temp/temp.pdf"},
    {"FileUrlStays", "file:///C:/x", "file:///C:/x"},
    {"ServerBecomesTheFirstFolder", "file://server/share", "file:///server/share"},
    {"FileSchemeWithoutSlashesIsAPath", "file:C:\\x", "file:///file:C:/x"},
    {"WebAddressOnlyTrimmed", "  http://host/a.pdf  ", "http://host/a.pdf"},
    {"AbsolutePath", "/tmp/temp.pdf", "file:///tmp/temp.pdf"},
    {"TwoSlashesUntouched", "//server/share", "//server/share"},
};

class ToFileUrlTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(ToFileUrlTest, ToFileURL) {
    EXPECT_EQ(toFileUrl(GetParam().address), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, ToFileUrlTest, ::testing::ValuesIn(FileUrlCases), test::RowName());

const TextCase UserInputCases[] = {
    {"WebAddressStays", "https://host/a?b#c", "https://host/a?b#c"},
    {"HostAloneIsTheWeb", "example.org/page", "http://example.org/page"},
    {"HostWithPortIsNoScheme", "localhost:8080/x", "http://localhost:8080/x"},
    {"HostWithPortAlone", "127.0.0.1:8080", "http://127.0.0.1:8080"},
    {"OtherSchemesStay", "about:blank", "about:blank"},
    {"SchemeWithDigitsAfterColonButNoPortShape", "tel:0123x", "tel:0123x"},
    {"AbsolutePathIsAFile", " /tmp/temp.pdf ", "file:///tmp/temp.pdf"},
    {"DrivePathIsAFile", "C:\\Temp\\a.pdf", "file:///C:/Temp/a.pdf"},
    {"Empty", "   ", ""},
};

class UserInputTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(UserInputTest, AddressFromUserInput) {
    EXPECT_EQ(addressFromUserInput(GetParam().address), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Texts, UserInputTest, ::testing::ValuesIn(UserInputCases),
                         test::RowName());

const TextCase FileExtCases[] = {
    {"LowerCasedAndQueryIgnored", "http://host/docs/Report.DOCX?x=1", ".docx"},
    {"ScriptNotItsParameter", "http://host/get.php?file=a.doc", ".php"},
    {"Folder", "http://host/docs/", ""},
    {"FragmentIgnored", "http://host/a.pdf#page=2", ".pdf"},
    {"DrivePath", "C:\\Temp\\temp.pdf", ".pdf"},
    {"LastExtensionOnly", "http://host/archive.tar.gz", ".gz"},
    {"NoExtension", "http://host/noextension", ""},
    {"UnparsableAddress", "http://host:port/a.pdf", ""},
    {"EmptyText", "", ""},
};

class FileExtTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(FileExtTest, ExtractURLFileExt) {
    EXPECT_EQ(extractUrlFileExt(GetParam().address), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Addresses, FileExtTest, ::testing::ValuesIn(FileExtCases),
                         test::RowName());

const TextCase LoggedAddressCases[] = {
    {"PasswordLeftOut", "http://visitor:secret@host/private/", "http://visitor@host/private/"},
    {"EmptyPasswordLeftOut", "http://visitor:@host/", "http://visitor@host/"},
    {"PasswordWithColonsAndAt", "https://u:p:a@ss@host:8080/x", "https://u@host:8080/x"},
    {"UserAloneKept", "ftp://anonymous@host/", "ftp://anonymous@host/"},
    {"AtInPathIsNoUser", "http://host/a:b@c", "http://host/a:b@c"},
    {"AtInQueryIsNoUser", "http://host?to=a:b@c", "http://host?to=a:b@c"},
    {"BackslashEndsTheHost", "http://host\\a:b@c", "http://host\\a:b@c"},
    {"PortAloneKept", "http://host:8080/", "http://host:8080/"},
    {"NoScheme", "visitor:secret@host", "visitor:secret@host"},
    {"EmptyText", "", ""},
};

class LoggedAddressTest : public ::testing::TestWithParam<TextCase> {};

TEST_P(LoggedAddressTest, AddressForLog) {
    EXPECT_EQ(addressForLog(GetParam().address), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Addresses, LoggedAddressTest, ::testing::ValuesIn(LoggedAddressCases),
                         test::RowName());

struct FragmentCase {
    const char* name;
    const char* from;
    const char* to;
    bool fragmentNavigation;
};

const FragmentCase FragmentCases[] = {
    {"NewFragment", "http://h/p?q", "http://h/p?q#a", true},
    {"OtherFragment", "http://h/p#a", "http://h/p#b", true},
    {"EmptyFragment", "http://h/p#a", "http://h/p#", true},
    {"SameAddressIsALoad", "http://h/p#a", "http://h/p#a", false},
    {"FragmentDroppedIsALoad", "http://h/p#a", "http://h/p", false},
    {"OtherQueryIsALoad", "http://h/p?1", "http://h/p?2#a", false},
    {"OtherPathIsALoad", "http://h/p", "http://h/q#a", false},
};

class FragmentNavigationTest : public ::testing::TestWithParam<FragmentCase> {};

TEST_P(FragmentNavigationTest, OnlyTheFragmentMoves) {
    EXPECT_EQ(isFragmentNavigation(GetParam().from, GetParam().to), GetParam().fragmentNavigation);
}

INSTANTIATE_TEST_SUITE_P(Addresses, FragmentNavigationTest, ::testing::ValuesIn(FragmentCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace plintor
