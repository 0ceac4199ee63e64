// Unpacks arbitrary bytes as a downloaded cabinet container, in both modes. The first byte picks
// the mode and whether the rest is the file itself or an XML text to compress first (so that the
// fuzzer also reaches the payload handling behind the zlib layer).

#include "web/CabinetContainer.h"
#include "web/CabinetDescriptionFile.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <cstdlib>

namespace
{
// Never destroyed, so that the exit handler can still remove it.
const juce::File& workFolder()
{
    static const juce::File* folder = [] {
        auto* f = new juce::File(juce::File::getSpecialLocation(juce::File::tempDirectory)
                                     .getNonexistentChildFile("zavori-fuzz-container", "", false));
        f->createDirectory();
        std::atexit([] { workFolder().deleteRecursively(); });
        return f;
    }();
    return *folder;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const bool descriptionOnly = (data[0] & 1) != 0;
    const bool compressFirst = (data[0] & 2) != 0;
    juce::MemoryBlock content(data + 1, size - 1);

    if (compressFirst)
    {
        juce::MemoryBlock compressed;
        {
            juce::MemoryOutputStream out(compressed, false);
            juce::GZIPCompressorOutputStream zlib(out);
            zlib.write(content.getData(), content.getSize());
            zlib.flush();
        }
        content = compressed;
    }

    const auto& folder = workFolder();
    auto container = folder.getChildFile(descriptionOnly ? "Cab.infocab" : "Cab.qlcab");
    container.replaceWithData(content.getData(), content.getSize());

    bool verified = false;
    zavori::unpackCabinetContainer(container, descriptionOnly, &verified, "0cc175b9c0f1b6a831c399e269772661");

    for (auto& file : folder.findChildFiles(juce::File::findFilesAndDirectories, false, "*"))
        file.deleteRecursively();
    return 0;
}
