#include "controller/PreviewCabinet.h"

#include "platform/LogWriter.h"
#include "platform/PictureOnDemand.h"
#include "web/CabinetContainer.h"
#include "web/CabinetDescriptionFile.h"
#include "web/DownloadThread.h"

#include <cstring>

namespace zavori
{
namespace
{
// A zlib stream of the longest text a container may have, stored uncompressed, fits a download.
static_assert(DownloadThread::maxMemoryBytes >= CabinetDescriptionFile::maxTextBytes + CabinetDescriptionFile::maxTextBytes / 1000);

// Decoded when shown, as every picture from outside: four at the most pixels a picture may have
// would hold 64 MB for as long as the preview is kept.
juce::Image pictureOf(const juce::XmlElement& root, const juce::String& name, const char* element)
{
    const auto* child = root.getChildByName(element);
    if (child == nullptr)
        return {};
    return loadPictureOnDemand(decodeHexPayload(child->getStringAttribute("Data")), "preview " + name + " " + element);
}
} // namespace

bool decodePreviewCabinet(juce::MemoryBlock bytes, const juce::String& name, CabinetListEntry& entry)
{
    // The text's share of the budget is held until the document has gone.
    DescriptionTextBudget::Share share;
    const auto root = CabinetDescriptionFile::parse(std::move(bytes), &share);
    const auto* qvx = root != nullptr ? root->getChildByName("Qvx") : nullptr;
    if (qvx == nullptr)
    {
        programLog.logPrintf("Preview %s is not a cabinet container", name);
        return false;
    }

    // The data file starts with the length of its own header, whose first 216 bytes are the
    // cabinet header.
    auto data = decodeHexPayload(qvx->getStringAttribute("Data"));
    const auto* d = static_cast<const juce::uint8*>(data.getData());
    const auto size = data.getSize();
    const std::uint64_t ownHeader = size >= 4 ? (std::uint64_t) d[0] | ((std::uint64_t) d[1] << 8)
                                                    | ((std::uint64_t) d[2] << 16) | ((std::uint64_t) d[3] << 24)
                                              : 0;
    if (size < 4 || ownHeader < sizeof(CabinetHeader) || ownHeader > size - 4)
    {
        programLog.logPrintf("Preview %s has no cabinet header", name);
        return false;
    }

    CabinetListEntry preview;
    preview.name = name;
    preview.online = true;
    std::memcpy(preview.header->data(), d + 4, sizeof(CabinetHeader));
    preview.size = CabinetListEntry::speakerConfigFromCode((*preview.header)[60]);
    preview.open = (*preview.header)[61] != 0;
    preview.instrument = CabinetListEntry::instrumentFromCode((*preview.header)[62]);
    CabinetDescriptionFile::applyFacts(*root, preview);
    preview.frontImage = pictureOf(*root, name, "Image");
    preview.topImage = pictureOf(*root, name, "Image_t");
    preview.backImage = pictureOf(*root, name, "Image_b");
    preview.cardImage = pictureOf(*root, name, "Image_c");
    preview.data = std::move(data);

    entry = std::move(preview);
    return true;
}
} // namespace zavori
