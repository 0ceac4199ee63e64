// Feeds arbitrary text to both .top readers and writes what they read back out. The readers'
// scan must take and refuse exactly what the guarded XML reader does; a text on which the two
// disagree stops the run.
#include "data/DualPreset.h"
#include "data/SinglePreset.h"
#include "data/TopDocument.h"
#include "platform/XmlReading.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const auto text = juce::String::createStringFromData(data, static_cast<int>(size));

    const bool scanned = zavori::TopDocument::parse(text) != nullptr;
    const bool guarded = text.isNotEmpty() && text.getNumBytesAsUTF8() <= (size_t) zavori::maxPresetFileBytes
                         && zavori::parseXmlText(text, { false, false }) != nullptr;
    if (scanned != guarded)
        __builtin_trap();

    zavori::SinglePreset single;
    if (single.loadFromText(text) == zavori::SinglePreset::loaded)
    {
        single.setHeaderByte(5, static_cast<juce::uint8>(single.getHeaderByte(5) % 3));
        for (unsigned i = 0; i < 36; ++i)
            (void) single.getValue(i);
        (void) single.toText();
    }

    for (const zavori::DeviceType deviceType : { zavori::DeviceType::zt515, zavori::DeviceType::halvo })
    {
        zavori::DualPreset dual;
        if (dual.loadFromText("fuzz", text, deviceType))
        {
            zavori::DualPresetSource source;
            for (int i = 0; i < 2; ++i)
            {
                for (int n = 0; n < 67; ++n)
                    source.values[static_cast<std::size_t>(i)][static_cast<std::size_t>(n)] = dual.getParam(static_cast<unsigned>(i), static_cast<unsigned>(n));
                source.cabinetNames[static_cast<std::size_t>(i)] = dual.getCabinetName(static_cast<unsigned>(i));
            }
            (void) zavori::createDualPresetText(source, { { deviceType, dual.firmwareMajor, 0, 4, 0, 3 }, dual.arcadePreset != 0 });
        }
    }
    return 0;
}
