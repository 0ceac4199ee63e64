/*
 * Checks how StoreAddress gets its root and builds URLs from it. A text file in the program folder
 * replaces the built-in root. Bytes in that file that are not UTF-8 still give a root that every
 * URL can be built on. Query values and path names are each escaped by their own rules.
 * ScopedXdgHome keeps the program folder under a temporary data home, so the file written here
 * touches nothing real.
 */
#include "controller/ProgramFolders.h"
#include "platform/PlatformFolders.h"
#include "support/TestSupport.h"
#include "web/StoreAddress.h"

#include <gtest/gtest.h>

namespace zavori
{
TEST(StoreAddress, OverrideFileReplacesTheBuiltInRootWithoutItsLineBreak)
{
    test::ScopedXdgHome home;
    const auto programFolder = ProgramFolders::locate(getPlatformFolders().getMakerFolder()).programFolder;
    EXPECT_TRUE(programFolder.isAChildOf(home.dataHome()));

    // The program folder and its override file do not exist yet, so load falls back to the
    // built-in root.
    EXPECT_EQ(StoreAddress::load(programFolder).getRoot(), juce::String(StoreAddress::builtInRoot));

    programFolder.createDirectory();
    // The trailing CRLF must not reach the root: both bases below continue straight after
    // "staging/".
    programFolder.getChildFile("VadareLocalConfig.txt").replaceWithText("http://127.0.0.1:8080/staging/\r\n");
    const auto address = StoreAddress::load(programFolder);

    EXPECT_EQ(address.getModuleBase(), "http://127.0.0.1:8080/staging/modules/qlLicenses/");
    EXPECT_EQ(address.getFileBase(), "http://127.0.0.1:8080/staging/quorle_data/qvx/");
}

TEST(StoreAddress, AnOverrideFileThatIsNotUtf8GivesAnAddressThatEveryUrlCanBeBuiltOn)
{
    test::ScopedXdgHome home;
    const auto programFolder = ProgramFolders::locate(getPlatformFolders().getMakerFolder()).programFolder;
    programFolder.createDirectory();

    // An overlong NUL and a stray continuation byte: the framework took them on trust and
    // wrote past its buffer while building the URL.
    const char bytes[] = "http://h/.?\xc0\x80\0 \nx\x05\x80LL";
    // Subtracting one from sizeof drops only the array's terminating NUL, so the NUL in the middle
    // is still written.
    programFolder.getChildFile("VadareLocalConfig.txt").replaceWithData(bytes, sizeof(bytes) - 1);
    const auto address = StoreAddress::load(programFolder);

    EXPECT_TRUE(address.getRoot().startsWith("http://h/.?"));
    EXPECT_TRUE(address.getRoot().containsChar(0xfffd));
    EXPECT_TRUE(address.getUpdateListUrl("4.0.3").toString(true).startsWith("http://h/"));
}

TEST(StoreAddress, QueryValuesAndPathNamesAreEscapedOnTheirOwn)
{
    const StoreAddress address("http://h/");

    // "&" and "=" inside the version are escaped, so they cannot begin another query parameter.
    EXPECT_EQ(address.getUpdateListUrl("4.0.3&x=1").toString(true),
              "http://h/modules/qlLicenses/update.php?device=vadare&ver=4.0.3%26x%3D1");
    EXPECT_EQ(address.getPreviewCabinetUrl("Big Cab? 4x12/#1").toString(true),
              "http://h/quorle_data/qvx/qvx_preview_cabinets/Big%20Cab%3F%204x12%2F%231.qlcab");
    // The unreserved marks "~", "_", "-" and "." pass unchanged, while each UTF-8 byte of the
    // accented letter becomes an uppercase escape.
    EXPECT_EQ(StoreAddress::encodePathSegment(juce::String::fromUTF8("Caf\xc3\xa9~_-.")), "Caf%C3%A9~_-.");
}

} // namespace zavori
