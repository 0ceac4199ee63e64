// Arbitrary bytes as a user's audio impulse file, read the way the impulse pages read one and
// packed the way the impulse managers pack one. The first byte picks the extension, the rate
// asked for and whether the packers run too. Whatever the reader accepts must be finite.

#include "FuzzHarness.h"

#include "controller/ImpulseFileReader.h"
#include "controller/UserImpulseImage.h"

#include <cmath>
#include <cstdint>

using namespace zavori;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    fuzz::silenceLog();

    static const char* const extensions[] = { ".wav", ".aif", ".aiff", ".WAV" };
    static ImpulseFileReader reader;
    const auto file = fuzz::scratchFolder().getChildFile(juce::String("Impulse") + extensions[data[0] & 3]);
    file.replaceWithData(data + 1, size - 1);

    float samples[ImpulseFileReader::impulseLength];
    if (reader.readAudioImpulseFile(file, samples, (data[0] & 4) != 0 ? 96000 : 48000))
        for (float v : samples)
            if (! std::isfinite(v))
                __builtin_trap();

    if ((data[0] & 8) != 0)
    {
        juce::MemoryBlock image;
        if (UserImpulseImage::buildSingleChannel(reader, file, "Fuzz", image)
            && image.getSize() != UserImpulseImage::singleChannelSize)
            __builtin_trap();
        if (UserImpulseImage::buildTwoChannel(reader, file, "Fuzz", image)
            && image.getSize() != UserImpulseImage::twoChannelSize)
            __builtin_trap();
    }
    return 0;
}
