// Reads arbitrary bytes as a cabinet description into a cabinet record (and, from bytes of its
// own, a cabinet data file's header). The first byte picks whether the rest is the file itself
// or an XML text to compress first.

#include "FuzzHarness.h"

#include "web/CabinetDescriptionFile.h"
#include "web/TsrListThread.h"
#include "web/UntrustedText.h"
#include "web/ValueText.h"

#include <juce_core/juce_core.h>

#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;

    const auto content = (data[0] & 1) != 0 ? zavori::fuzz::zlibCompressed(data + 1, size - 1)
                                            : juce::MemoryBlock(data + 1, size - 1);
    const auto root = zavori::CabinetDescriptionFile::parse(content.getData(), content.getSize());

    if (root != nullptr)
    {
        // No pictures in this folder: only the document is read.
        static const juce::File folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                                             .getChildFile("zavori-fuzz-description-empty");
        zavori::CabinetListEntry entry;
        zavori::CabinetDescriptionFile::apply(*root, folder, "Cab", entry);
        zavori::CabinetDescriptionFile::apply(*root, folder, "Cab", entry);
    }

    zavori::ValueText::date(zavori::textFromUntrustedBytes(data + 1, juce::jmin<size_t>(size - 1, 64)));
    return 0;
}
