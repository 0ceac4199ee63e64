/*
 * Tests MachineIdentity with a FakeIdentity source injected through a shared pointer, so serial,
 * CPU vendor, OS name and host name are fixed. getMachineKey(variant) gives the MD5 hex of one
 * text followed by vendor and OS. Variant 0 uses the serial, 1 the computer name, and 2 the
 * computer name with blanks and apostrophes made '-'. The computer name is the host name cut
 * before its last ".local", case ignored. Without a serial, a fallback setting or its default is
 * used; variants outside 0 to 2 log "Err 1001" and give "".
 */
#include <gtest/gtest.h>

#include "platform/MachineIdentity.h"
#include "support/ScopedLogCapture.h"

using zavori::MachineIdentity;
using zavori::MachineIdentitySource;

namespace
{
struct FakeIdentity : MachineIdentitySource
{
    // The default host holds an apostrophe, a blank and ".local", so all three variants hash
    // different texts.
    juce::String serial, vendor = "GenuineIntel", system = "Linux", host = "Studio's Mac.local";

    juce::String readMachineSerial() const override { return serial; }
    juce::String readCpuVendor() const override { return vendor; }
    juce::String readOperatingSystemName() const override { return system; }
    juce::String readHostName() const override { return host; }
};

MachineIdentity identityOf(const FakeIdentity& fake)
{
    // The fake is copied into a shared pointer, and the identity reads from that copy.
    return MachineIdentity(std::make_shared<FakeIdentity>(fake));
}
} // namespace

// Expected keys are MD5 digests computed outside the program over the identity texts shown.
TEST(MachineIdentity, KeysOfEachVariantFromInjectedPieces)
{
    FakeIdentity fake;
    fake.serial = "C02XK1ZZJG5H";
    const auto identity = identityOf(fake);

    EXPECT_EQ(identity.getMachineSerial(), "C02XK1ZZJG5H");
    // ".local" is cut off, leaving "Studio's Mac".
    EXPECT_EQ(identity.getComputerName(), "Studio's Mac");
    EXPECT_EQ(identity.getMachineKey(0), "946cd0e82438fe795d98d538a88b246c"); // "C02XK1ZZJG5HGenuineIntelLinux"
    EXPECT_EQ(identity.getMachineKey(1), "de267ab33f7b2925dca1db8aceae67da"); // "Studio's MacGenuineIntelLinux"
    EXPECT_EQ(identity.getMachineKey(2), "a52fb440061feaf6c4999db9b8eb7c5d"); // "Studio-s-MacGenuineIntelLinux"
}

TEST(MachineIdentity, MissingSerialFallsBackToTheSettingWithItsDefault)
{
    FakeIdentity fake; // no serial
    auto identity = identityOf(fake);
    // With the source's serial empty, this default is used.
    EXPECT_EQ(identity.getMachineSerial(), "V8MN2QTZ6RHA");
    EXPECT_EQ(identity.getMachineKey(0), "78db9680ed2dd056d7c8b3ae8a5b8e14"); // "V8MN2QTZ6RHAGenuineIntelLinux"

    // A fallback that is set replaces the default; setting it empty brings the default back.
    identity.setFallbackSerial("OTHERSERIAL1");
    EXPECT_EQ(identity.getMachineSerial(), "OTHERSERIAL1");
    EXPECT_NE(identity.getMachineKey(0), "78db9680ed2dd056d7c8b3ae8a5b8e14");
    identity.setFallbackSerial({});
    EXPECT_EQ(identity.getMachineSerial(), "V8MN2QTZ6RHA");
}

TEST(MachineIdentity, OneLowByteForEveryUtf16CodeUnit)
{
    // é gives 0xe9 (not its two UTF-8 bytes); the guitar emoji gives the low bytes of its two
    // surrogates. A name without ".local" is taken whole; blank and apostrophe rules per variant.
    FakeIdentity fake;
    fake.host = juce::String::fromUTF8("Caf\xc3\xa9 \xf0\x9f\x8e\xb8");
    const auto identity = identityOf(fake);
    // Variants 1 and 2 differ here because the name contains a blank.
    EXPECT_EQ(identity.getMachineKey(1), "d8f230888d6afeeb359655203d174f9f");
    EXPECT_EQ(identity.getMachineKey(2), "43c7e40cfb4af3f30f15adaec206464c");
}

TEST(MachineIdentity, ComputerNameIsCutBeforeItsLastDotLocal)
{
    // The match ignores case, and only the last ".local" is cut, so "a.local.b.local" keeps its
    // inner one.
    const std::pair<const char*, const char*> cases[] = {
        { "studio.local", "studio" },
        { "studio.LOCAL", "studio" },
        { "a.local.b.local", "a.local.b" },
        { "studio", "studio" },
        { "", "" },
    };
    for (const auto& [host, expected] : cases)
    {
        FakeIdentity fake;
        fake.host = host;
        EXPECT_EQ(identityOf(fake).getComputerName(), expected) << host;
    }

    FakeIdentity plain;
    plain.host = "studio.local";
    const auto identity = identityOf(plain);
    // "studio" has no blank or apostrophe, so variants 1 and 2 hash the same text.
    EXPECT_EQ(identity.getMachineKey(1), identity.getMachineKey(2));
    EXPECT_EQ(identity.getMachineKey(1), "22522d455db1b78b52ed36277743b4bc"); // "studioGenuineIntelLinux"
}

TEST(MachineIdentity, UnknownVariantLogsAndGivesNothing)
{
    zavori::test::ScopedLogCapture log;
    // The default constructor reads this machine; the variant check does not depend on what it
    // finds.
    const MachineIdentity identity;
    EXPECT_EQ(identity.getMachineKey(3), "");
    EXPECT_EQ(identity.getMachineKey(-1), "");
    // One log line for each rejected call.
    EXPECT_EQ(log.count("Err 1001"), 2);
}

TEST(MachineIdentity, ThisComputersKeysAreStableHexadecimal)
{
    const MachineIdentity identity;
    for (int variant = 0; variant < 3; ++variant)
    {
        const auto key = identity.getMachineKey(variant);
        // 32 lower-case hex digits, the length of an MD5 digest, and the same on a second call.
        EXPECT_EQ(key.length(), 32);
        EXPECT_TRUE(key.containsOnly("0123456789abcdef")) << key;
        EXPECT_EQ(key, identity.getMachineKey(variant));
    }
    EXPECT_TRUE(identity.getMachineSerial().isNotEmpty());
}
