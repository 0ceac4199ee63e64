/*
 * Checks the pieces the update list is read with: the two-value file checksum and the checksum and
 * number texts. It also checks the case rules for the list's element names and the version
 * comparisons for the program and each firmware model. Last comes the file-name check that keeps a
 * listed name inside its folder.
 */
#include "platform/ProgramVersion.h"
#include "support/TestSupport.h"
#include "web/FileChecksum.h"
#include "web/SafeFileName.h"
#include "web/UpdateList.h"

#include <gtest/gtest.h>

namespace zavori
{
// On success computeFileChecksum returns 0 and fills both values.
TEST(FileChecksum, SumsEveryByteModulo256)
{
    test::TemporaryFolder folder;
    struct Case { juce::MemoryBlock data; int first, second; };
    const unsigned char twoFF[] = { 0xff, 0xff };
    // For "abc", 97+98+99 = 294 and 294 mod 256 = 38; the second value matches the sum of the
    // running sums, 97+195+294 = 586, which mod 256 is 74. For two 0xff bytes, 510 mod 256 = 254,
    // and the running sums 255 and 510 make 765, which mod 256 is 253.
    const Case cases[] = {
        { juce::MemoryBlock("abc", 3), 38, 74 },
        { juce::MemoryBlock(twoFF, 2), 254, 253 },
    };

    for (auto& c : cases)
    {
        const auto file = folder.file("data");
        file.replaceWithData(c.data.getData(), c.data.getSize());
        int a = -1, b = -1;
        EXPECT_EQ(computeFileChecksum(file.getFullPathName(), a, b), 0);
        EXPECT_EQ(a, c.first);
        EXPECT_EQ(b, c.second);
    }

    folder.file("empty").create();
    // An empty file and a missing one both return 1 and leave the outputs as they were.
    for (auto* name : { "empty", "missing" })
    {
        int a = -7, b = -7;
        EXPECT_EQ(computeFileChecksum(folder.file(name).getFullPathName(), a, b), 1) << name;
        EXPECT_EQ(a, -7);
        EXPECT_EQ(b, -7);
    }
}

TEST(UpdateList, ChecksumTextsAreHexadecimalPairs)
{
    struct Case { const char* text; int first, second; };
    // Each side of ";" is read as hex, so "4a" is 74 and "0A" is 10. A missing second half gives
    // 0, a "0x" prefix is accepted, and empty text sets both values to 0 rather than leaving -1.
    const Case cases[] = {
        { "26;4a", 38, 74 }, { "1f;0A", 31, 10 }, { "12", 18, 0 }, { "0x26;4a", 38, 74 }, { "", 0, 0 },
    };
    for (auto& c : cases)
    {
        int a = -1, b = -1;
        UpdateList::readChecksums(c.text, a, b);
        EXPECT_EQ(a, c.first) << c.text;
        EXPECT_EQ(b, c.second) << c.text;
    }
}

TEST(UpdateList, NumbersAreReadTheCWay)
{
    // Leading spaces and a sign are accepted and reading stops at the first non-digit. Text with
    // no leading digit gives 0, and a value past int range is clamped to 2147483647.
    EXPECT_EQ(UpdateList::readDecimal("  42abc"), 42);
    EXPECT_EQ(UpdateList::readDecimal("-7"), -7);
    EXPECT_EQ(UpdateList::readDecimal("+3.9"), 3);
    EXPECT_EQ(UpdateList::readDecimal("v4"), 0);
    EXPECT_EQ(UpdateList::readDecimal("99999999999"), 2147483647);
}

TEST(UpdateList, RootMustBeQuorleAndChildrenAreFoundIgnoringCase)
{
    // The root name is compared exactly, so "Quorle" is refused, while the child names below match
    // whatever their case.
    EXPECT_EQ(UpdateList::parse("<Quorle><products/></Quorle>"), nullptr);
    EXPECT_EQ(UpdateList::parse("not xml"), nullptr);

    const auto list = UpdateList::parse("<quorle><PRODUCTS><vavoror3><ID>Vavoro<b>R3</b></ID></vavoror3></PRODUCTS></quorle>");
    ASSERT_NE(list, nullptr);
    const auto* entry = UpdateList::findChild(*UpdateList::findChild(*list, "products"), "VavoroR3");
    ASSERT_NE(entry, nullptr);
    // valueOf joins the text around nested markup into "VavoroR3" and gives empty text for a child
    // that is absent.
    EXPECT_EQ(UpdateList::valueOf(*entry, "id"), "VavoroR3");
    EXPECT_EQ(UpdateList::valueOf(*entry, "description"), "");
}

TEST(UpdateList, VersionRules)
{
    const auto running = ProgramVersion {};
    // These cases place the running version at 4.0.3: only a higher major, minor or patch counts
    // as newer.
    EXPECT_FALSE(UpdateList::isNewerProgram(running, 4, 0, 3));
    EXPECT_TRUE(UpdateList::isNewerProgram(running, 4, 0, 4));
    EXPECT_TRUE(UpdateList::isNewerProgram(running, 4, 1, 0));
    EXPECT_FALSE(UpdateList::isNewerProgram(running, 3, 9, 9));

    const auto& drx = *UpdateList::firmwareModelFor(DeviceType::drx);
    const auto& ky626 = *UpdateList::firmwareModelFor(DeviceType::ky626);
    // The first pair is the installed version and the second the listed one: 2.9 and 3.0 are older
    // than 3.1, and an equal version is not.
    EXPECT_TRUE(UpdateList::isNewerFirmware(drx, 2, 9, 3, 1));
    EXPECT_TRUE(UpdateList::isNewerFirmware(drx, 3, 0, 3, 1));
    EXPECT_FALSE(UpdateList::isNewerFirmware(drx, 3, 1, 3, 1));
    // drx sets unknownMajorIsOlder, so 255.255 still loses to 1.0. ky626 clears it, so 255 is
    // compared as a number: 9.9 is not newer and 256.0 is.
    EXPECT_TRUE(UpdateList::isNewerFirmware(drx, 255, 255, 1, 0));
    EXPECT_FALSE(UpdateList::isNewerFirmware(ky626, 255, 0, 9, 9));
    EXPECT_TRUE(UpdateList::isNewerFirmware(ky626, 255, 0, 256, 0));
    EXPECT_EQ(UpdateList::firmwareModelFor(DeviceType::tarvik), nullptr);
}

// Each model's firmware entry, as the list has always named it: the rows of the family table
// give four, the KY-626 keeps its own, and the Tarvik and no unit have none.
TEST(UpdateList, FirmwareEntryOfEveryDeviceType)
{
    const struct
    {
        DeviceType type;
        const char *entryTag, *id;
        int files;
        bool unknownMajorIsOlder;
    } cases[] = {
        { DeviceType::pelka, "PelkaV3", "Pelka", 1, true }, { DeviceType::drx, "DRXV3", "DRX", 1, true },
        { DeviceType::zt515, "ZT515V3", "ZT515", 2, true }, { DeviceType::ky626, "KY626V3", "KY626", 2, false },
        { DeviceType::halvo, "HALVO", "HALVO", 2, true },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.entryTag);
        // Each model found must report the device type it was looked up with, along with its tags
        // and file count.
        const auto* model = UpdateList::firmwareModelFor(c.type);
        ASSERT_NE(model, nullptr);
        EXPECT_EQ(model->deviceType, c.type);
        EXPECT_STREQ(model->entryTag, c.entryTag);
        EXPECT_STREQ(model->id, c.id);
        EXPECT_EQ(model->fileCount, c.files);
        EXPECT_EQ(model->unknownMajorIsOlder, c.unknownMajorIsOlder);
    }
    EXPECT_EQ(UpdateList::firmwareModelFor(DeviceType::tarvik), nullptr);
    EXPECT_EQ(UpdateList::firmwareModelFor(DeviceType::none), nullptr);
}

TEST(SafeFileName, OnlyOnePlainPathComponentPasses)
{
    // "a%2F.." passes because the name is not percent-decoded, and dots inside a longer name are
    // allowed.
    for (auto* good : { "zavori-4.0.4.deb", "Big Cab 4x12", "...qlcab", "a%2F.." })
        EXPECT_TRUE(isSingleFileName(good)) << good;
    for (auto* bad : { "", ".", "..", "../x", "a/b", "a\\b", "line\nbreak" })
        EXPECT_FALSE(isSingleFileName(bad)) << bad;
    // A 256-character name is refused.
    EXPECT_FALSE(isSingleFileName(juce::String::repeatedString("x", 256)));
}

TEST(SafeFileName, AnAcceptedNameStaysInItsFolder)
{
    // A leading "~" once sent a listed file to a home folder (getChildFile reads it as a path).
    const auto folder = juce::File::getSpecialLocation(juce::File::tempDirectory).getChildFile("Binaries");
    for (auto* name : { "~", "~root", "~/x", "./~x", "zavori.deb" })
    {
        // Only names the check accepts are tried, and each must resolve to a direct child of the
        // folder.
        if (isSingleFileName(name))
        {
            EXPECT_EQ(childFileNamed(folder, name).getParentDirectory(), folder) << name;
        }
    }
    // childFileNamed keeps "~root" as the literal file name instead of reading it as a path.
    EXPECT_EQ(childFileNamed(folder, "~root").getFileName(), "~root");
}
} // namespace zavori
