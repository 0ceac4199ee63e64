// Feeds arbitrary cabinet files to the cabinet loader, from a file and from memory, and runs the
// converters on what it accepts. The first input byte steers: bit 0 forces format code 8 into
// the entry's header, bit 1 repeats the payload up to a full image so that the converters see
// the fuzzer's samples, bit 2 adds the slow single-channel cabinet, bits 4-5 give the side and
// the second byte the microphone.

#include "controller/CabinetConverter.h"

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
                            .getChildFile("zavori-fuzz-cabinet-" + juce::String(juce::Time::currentTimeMillis()));
    juce::File file = folder.getChildFile("Cabinet.qvx");
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static Harness h;
    if (size < 2)
        return 0;

    const auto flags = data[0];
    const int microphone = (std::int8_t) data[1];
    const int side = (flags >> 4) & 3;
    const auto* rest = data + 2;
    const auto restSize = size - 2;

    zavori::CabinetListEntry entry;
    entry.header = std::make_shared<zavori::CabinetHeader>();
    std::memcpy(entry.header->data(), rest, std::min(restSize, zavori::CabinetConverter::headerSize));
    if ((flags & 1) != 0)
        (*entry.header)[0] = 8;
    entry.dataFile = h.file;
    entry.dataFile.replaceWithData(rest, restSize);
    entry.data = juce::MemoryBlock(rest, restSize);

    juce::MemoryBlock image, fromMemory;
    const bool loaded = zavori::CabinetConverter::loadCabinetEntryData(entry, image);
    if (loaded != zavori::CabinetConverter::loadCabinetEntryDataFromMemory(entry, fromMemory)
        || (loaded && image != fromMemory))
        __builtin_trap();
    if (! loaded)
        return 0;

    if ((flags & 2) != 0 && image.getSize() > zavori::CabinetConverter::headerSize)
    {
        const auto payloadSize = image.getSize() - zavori::CabinetConverter::headerSize;
        juce::MemoryBlock full(std::max(image.getSize(), zavori::CabinetConverter::fullImageSize));
        auto* to = static_cast<std::uint8_t*>(full.getData());
        const auto* from = static_cast<const std::uint8_t*>(image.getData());
        for (size_t i = 0; i < full.getSize(); ++i)
            to[i] = i < image.getSize() ? from[i]
                                        : from[zavori::CabinetConverter::headerSize
                                               + (i - zavori::CabinetConverter::headerSize) % payloadSize];
        image.swapWith(full);
    }

    juce::MemoryBlock out;
    zavori::CabinetConverter::buildTwoChannelSelection(image, out, microphone, side);
    zavori::CabinetConverter::buildSingleChannelSelection(image, out, microphone, side);
    if ((flags & 4) != 0)
        zavori::CabinetConverter::buildSingleChannelCabinet(image, out);
    if (zavori::CabinetConverter::buildTwoChannelCabinet(image)
        && image.getSize() != zavori::CabinetConverter::fullImageSize)
        __builtin_trap();
    return 0;
}
