/*
 * Runs findNewestFirmware and findNewestFirmwareFile against real files in a temporary folder.
 * Two-channel firmware is a .tfa/.tfb pair whose version comes from the file name. Single-channel
 * firmware is a .tfu whose device type and version come from its masked header. Each search
 * returns the newest match for one device type at or above an optional minimum. The helpers build
 * those files, and the tests check companions, extension case, ties, the minimum, and files whose
 * size rules them out.
 */
#include "data/FirmwareFileSearch.h"
#include "data/DeviceType.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace zavori
{
namespace
{
// Writes a single-channel file as its real header followed by eight payload bytes, so the file is
// neither empty nor only a header; a failed write stops the calling test.
void writeTfu(const juce::File& file, DeviceType deviceType, int major, int minor)
{
    const auto header = SingleChannelFirmwareHeader::make(deviceType, { major, minor });
    juce::MemoryBlock bytes(header.data(), header.size());
    bytes.append("firmware", 8);
    ASSERT_TRUE(file.replaceWithData(bytes.getData(), bytes.getSize()));
}

// Gives the file eight bytes of text, enough to count as non-empty, while carrying no header.
void touch(const juce::File& file)
{
    ASSERT_TRUE(file.replaceWithText("firmware"));
}

/** Makes the file that size without writing it (a sparse file). */
void resize(const juce::File& file, juce::int64 size)
{
    // Used after the content is written, so the header stays at the start and only the length
    // changes.
    std::filesystem::resize_file(file.getFullPathName().toStdString(), (std::uintmax_t) size);
}
} // namespace

TEST(FirmwareFileSearch, TwoChannelFilesNeedTheirCompanionAndTheModelPrefix)
{
    test::TemporaryFolder folder;
    touch(folder.file("Corvane_Halvo_v3_99.tfa"));
    touch(folder.file("Corvane_Halvo_v3_99.tfb"));
    touch(folder.file("Corvane_Halvo_v4_02.tfa")); // no companion: ignored
    touch(folder.file("Corvane_ZT515_v5_00.TFA"));
    touch(folder.file("Corvane_ZT515_v5_00.Tfb")); // another model's pair, in capitals
    touch(folder.file("Corvane_Halvo_v399.tfa"));  // no version in the name
    touch(folder.file("Corvane_Halvo_v399.tfb"));

    // Only 3.99 is left for halvo: 4.02 lacks its .tfb and v399 has no "_" between major and
    // minor, so asking for at least 4.0 finds nothing.
    const auto halvo = findNewestFirmware(folder.folder(), DeviceType::halvo);
    ASSERT_TRUE(halvo.has_value());
    EXPECT_EQ(halvo->version, (FirmwareVersion { 3, 99 }));
    EXPECT_EQ(halvo->companion, folder.file("Corvane_Halvo_v3_99.tfb"));
    EXPECT_FALSE(findNewestFirmware(folder.folder(), DeviceType::halvo, { 4, 0 }).has_value());

    // Extensions match whatever their case: the .TFA and .Tfb pair is found, and the companion
    // comes back with the spelling it has on disk.
    const auto zt = findNewestFirmware(folder.folder(), DeviceType::zt515);
    ASSERT_TRUE(zt.has_value());
    EXPECT_EQ(zt->version, (FirmwareVersion { 5, 0 }));
    EXPECT_EQ(zt->companion, folder.file("Corvane_ZT515_v5_00.Tfb"));

    // Without its .tfb the .tfa no longer counts, so findNewestFirmwareFile, which yields only the
    // version, has nothing for this model.
    folder.file("Corvane_ZT515_v5_00.Tfb").deleteFile();
    EXPECT_FALSE(findNewestFirmwareFile(folder.folder(), DeviceType::zt515).has_value());
}

TEST(FirmwareFileSearch, SingleChannelFilesByTheirMaskedHeader)
{
    test::TemporaryFolder folder;
    // a.tfu and b.TFU both pass the header check for pelka; 3.14 beats 3.12, and the upper-case
    // extension still counts.
    writeTfu(folder.file("a.tfu"), DeviceType::pelka, 3, 12);
    writeTfu(folder.file("b.TFU"), DeviceType::pelka, 3, 14);
    writeTfu(folder.file("c.tfu"), DeviceType::drx, 9, 0);  // a D.R.X. file
    // A three-byte file and a directory named like firmware sit in the folder to show that the
    // search passes over them.
    ASSERT_TRUE(folder.file("short.tfu").replaceWithText("abc")); // no header: skipped
    ASSERT_TRUE(folder.file("sub.tfu").createDirectory());

    const auto pelka = findNewestFirmware(folder.folder(), DeviceType::pelka);
    ASSERT_TRUE(pelka.has_value());
    EXPECT_EQ(pelka->file, folder.file("b.TFU"));
    EXPECT_EQ(pelka->version, (FirmwareVersion { 3, 14 }));

    const auto drx = findNewestFirmwareFile(folder.folder(), DeviceType::drx);
    ASSERT_TRUE(drx.has_value());
    EXPECT_EQ(drx->major, 9);

    // No file carries the ky626 type, and a folder that does not exist yields no result.
    EXPECT_FALSE(findNewestFirmwareFile(folder.folder(), DeviceType::ky626).has_value());
    EXPECT_FALSE(findNewestFirmwareFile(folder.file("missing"), DeviceType::pelka).has_value());
}

TEST(FirmwareFileSearch, EqualVersionsGoByNameAndTheMinimumHolds)
{
    test::TemporaryFolder folder;
    writeTfu(folder.file("m.tfu"), DeviceType::pelka, 2, 7);
    writeTfu(folder.file("z.tfu"), DeviceType::pelka, 2, 7);
    writeTfu(folder.file("a.tfu"), DeviceType::pelka, 2, 7);
    writeTfu(folder.file("old.tfu"), DeviceType::pelka, 2, 6);

    // Three files share 2.07, which meets the minimum exactly. The one whose name sorts last,
    // z.tfu, wins, and once it is deleted m.tfu comes next.
    EXPECT_EQ(findNewestFirmware(folder.folder(), DeviceType::pelka, { 2, 7 })->file, folder.file("z.tfu"));
    folder.file("z.tfu").deleteFile();
    EXPECT_EQ(findNewestFirmware(folder.folder(), DeviceType::pelka, { 2, 7 })->file, folder.file("m.tfu"));
    for (const char* name : { "m.tfu", "a.tfu" })
        folder.file(name).deleteFile();
    EXPECT_FALSE(findNewestFirmware(folder.folder(), DeviceType::pelka, { 2, 7 }).has_value()) << "2.06 is below 2.07";
    // Without a minimum the same 2.06 file is found, so only the minimum excluded it.
    EXPECT_TRUE(findNewestFirmware(folder.folder(), DeviceType::pelka).has_value());
}
// A file no page would send (empty, or past the size cap) claims a version far above the real
// ones: the search passes over it to the newest file that can be sent.
TEST(FirmwareFileSearch, AFileOfNoFirmwareSizeNeverHidesAValidOne)
{
    // 104857600 bytes, which the expected results require to be over maximumFirmwareFileBytes.
    const auto tooLarge = 100 * 1024 * 1024;
    struct Case
    {
        const char* what;
        DeviceType deviceType;
        // Adds the oversized or empty file after the valid ones are written, so both sit side by
        // side in one folder.
        std::function<void(const test::TemporaryFolder&)> bogus;
    };
    // Each case's file claims 250.99, above every valid version here, so choosing it would show at
    // once in the expected version.
    const Case cases[] = {
        { "a 100 MB .tfu", DeviceType::pelka, [&](const test::TemporaryFolder& f) {
              writeTfu(f.file("bogus.tfu"), DeviceType::pelka, 250, 99);
              resize(f.file("bogus.tfu"), tooLarge);
          } },
        { "a .tfu just past the cap", DeviceType::pelka, [&](const test::TemporaryFolder& f) {
              writeTfu(f.file("bogus.tfu"), DeviceType::pelka, 250, 99);
              resize(f.file("bogus.tfu"), maximumFirmwareFileBytes + 1);
          } },
        { "a 100 MB .tfa", DeviceType::halvo, [&](const test::TemporaryFolder& f) {
              touch(f.file("Corvane_Halvo_v250_99.tfa"));
              touch(f.file("Corvane_Halvo_v250_99.tfb"));
              resize(f.file("Corvane_Halvo_v250_99.tfa"), tooLarge);
          } },
        { "a 100 MB .tfb", DeviceType::halvo, [&](const test::TemporaryFolder& f) {
              touch(f.file("Corvane_Halvo_v250_99.tfa"));
              touch(f.file("Corvane_Halvo_v250_99.tfb"));
              resize(f.file("Corvane_Halvo_v250_99.tfb"), tooLarge);
          } },
        { "an empty .tfa", DeviceType::halvo, [&](const test::TemporaryFolder& f) {
              // create() makes a zero-byte file, unlike touch, which writes eight bytes.
              ASSERT_TRUE(f.file("Corvane_Halvo_v250_99.tfa").create());
              touch(f.file("Corvane_Halvo_v250_99.tfb"));
          } },
        { "an empty .tfb", DeviceType::halvo, [&](const test::TemporaryFolder& f) {
              touch(f.file("Corvane_Halvo_v250_99.tfa"));
              ASSERT_TRUE(f.file("Corvane_Halvo_v250_99.tfb").create());
          } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        test::TemporaryFolder folder;
        // The pelka .tfu and the halvo pair are both present in every case, so each search also
        // shows that files of the other device type are ignored.
        writeTfu(folder.file("valid.tfu"), DeviceType::pelka, 3, 14);
        touch(folder.file("Corvane_Halvo_v4_09.tfa"));
        touch(folder.file("Corvane_Halvo_v4_09.tfb"));
        c.bogus(folder);

        const auto chosen = findNewestFirmware(folder.folder(), c.deviceType);
        ASSERT_TRUE(chosen.has_value());
        // The halvo name's v4_09 reads as major 4, minor 9, giving { 4, 9 }.
        EXPECT_EQ(chosen->version, c.deviceType == DeviceType::pelka ? (FirmwareVersion { 3, 14 }) : (FirmwareVersion { 4, 9 }));
    }

    // At the cap a file still counts.
    test::TemporaryFolder folder;
    writeTfu(folder.file("large.tfu"), DeviceType::pelka, 3, 20);
    // Exactly maximumFirmwareFileBytes still passes, so a file is refused only when it is larger
    // than the cap.
    resize(folder.file("large.tfu"), maximumFirmwareFileBytes);
    const auto atTheCap = findNewestFirmwareFile(folder.folder(), DeviceType::pelka);
    ASSERT_TRUE(atTheCap.has_value());
    EXPECT_EQ(*atTheCap, (FirmwareVersion { 3, 20 }));
}
} // namespace zavori
