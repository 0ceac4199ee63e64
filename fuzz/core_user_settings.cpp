// Feeds arbitrary user-settings files to the reader: the first byte chooses whether the rest is
// the file's text as it stands or an XML document that is enciphered first (so that the
// document reader, not only the deciphering, sees varied input). Every operation that reads
// the file runs on it, then a save rewrites it.

#include "FuzzHarness.h"

#include "web/FilterThread.h"
#include "web/UserSettingsFile.h"

#include <cstdint>

namespace
{
struct FixedIdentity : zavori::MachineIdentitySource
{
    juce::String readMachineSerial() const override { return "FUZZSERIAL01"; }
    juce::String readCpuVendor() const override { return "GenuineIntel"; }
    juce::String readOperatingSystemName() const override { return "Linux"; }
    juce::String readHostName() const override { return "fuzz's box.local"; }
};

struct Harness
{
    juce::File file = zavori::fuzz::scratchFolder().getChildFile("Activation Infos.xfg");
    zavori::FilterThread filter { -1 };
    zavori::MachineIdentity identity { std::make_shared<FixedIdentity>() };
    zavori::UserSettingsFile settings { file, filter, identity };
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    zavori::fuzz::silenceLog();
    static Harness h;
    if (size == 0)
        return 0;

    const auto* rest = reinterpret_cast<const char*>(data + 1);
    const auto restSize = size - 1;
    juce::MemoryBlock content(rest, restSize);
    if ((data[0] & 1) != 0 && juce::CharPointer_UTF8::isValidString(rest, static_cast<int>(restSize)))
    {
        const auto text = zavori::UserSettingsFile::encipherDocument(
            juce::String::fromUTF8(rest, static_cast<int>(restSize)), h.identity.getMachineKey((data[0] >> 1) % 3));
        content = juce::MemoryBlock(text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    auto writeInput = [&] { h.file.replaceWithData(content.getData(), content.getSize()); };

    writeInput();
    h.settings.clearCurrentUser();
    h.settings.openXfgs();

    writeInput();
    h.settings.selectUser(h.settings.getDefaultLogin(), "00");

    writeInput();
    h.settings.clearCurrentUser();
    zavori::UserRecord record;
    h.settings.loadCurrentUser(record);

    writeInput();
    h.settings.setRememberUser((data[0] & 8) != 0);
    h.settings.saveCurrentUser(h.settings.getDefaultLogin().isNotEmpty() ? h.settings.getDefaultLogin() : "a@b",
                               "pw", "F", "L", "01", "02", "1990", "");
    h.settings.openXfgs();
    return 0;
}
