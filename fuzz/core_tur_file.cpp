// Feeds arbitrary ".tur" files to the impulse reader (every block, with and without resampling)
// and to both packers. Whatever the reader accepts must be finite, and whatever the packers
// accept must have the image size the units take.

#include "controller/ImpulseFileReader.h"
#include "controller/UserImpulseImage.h"

#include <cmath>
#include <cstdint>

namespace
{
struct QuietLogger : juce::Logger
{
    void logMessage(const juce::String&) override {}
};

struct Harness
{
    Harness()
    {
        juce::Logger::setCurrentLogger(&logger);
        folder.createDirectory();
    }

    ~Harness()
    {
        juce::Logger::setCurrentLogger(nullptr);
        folder.deleteRecursively();
    }

    QuietLogger logger;
    juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                            .getChildFile("zavori-fuzz-tur-" + juce::String(juce::Time::currentTimeMillis()));
    juce::File file = folder.getChildFile("Impulse.tur");
    zavori::ImpulseFileReader reader;
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static Harness h;
    h.file.replaceWithData(data, size);

    float samples[zavori::ImpulseFileReader::impulseLength];
    for (int block = 0; block < 3; ++block)
        for (bool resample : { false, true })
            if (h.reader.readTurFile(h.file, samples, block, resample) == zavori::ImpulseFileReader::turRead)
                for (float v : samples)
                    if (! std::isfinite(v))
                        __builtin_trap();

    juce::MemoryBlock image;
    if (zavori::UserImpulseImage::buildSingleChannel(h.reader, h.file, "Fuzz", image)
        && image.getSize() != zavori::UserImpulseImage::singleChannelSize)
        __builtin_trap();
    if (zavori::UserImpulseImage::buildTwoChannel(h.reader, h.file, "Fuzz", image)
        && image.getSize() != zavori::UserImpulseImage::twoChannelSize)
        __builtin_trap();
    return 0;
}
