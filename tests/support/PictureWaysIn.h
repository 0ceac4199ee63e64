#pragma once

// The ways a picture from outside enters the program, each driven from the picture's bytes: the
// hostile-picture probe and the picture fuzz target both go through them. Header only, so that
// the fuzz targets, which link the program's libraries alone, can use it too.

#include "controller/PreviewCabinet.h"
#include "platform/SafePngDecoder.h"
#include "web/CabinetContainer.h"
#include "web/CabinetDescriptionFile.h"
#include "web/FilterThread.h"

#include <cstring>
#include <vector>

namespace zavori::test
{
/** A downloaded cabinet container, as the store sends one, whose front and card pictures are the
    bytes, with a cabinet data file. */
inline juce::MemoryBlock cabinetContainerCarrying(const void* picture, size_t size)
{
    juce::MemoryOutputStream data;
    data.writeInt(216);
    for (int i = 0; i < 216 + 64; ++i)
        data.writeByte((char) i);

    juce::XmlElement root("Cab");
    root.setAttribute("Version", 2);
    const auto hex = juce::String::toHexString(picture, (int) size, 0);
    root.createNewChildElement("Qvx")->setAttribute("Data", juce::String::toHexString(data.getData(), (int) data.getDataSize(), 0));
    root.createNewChildElement("Image")->setAttribute("Data", hex);
    root.createNewChildElement("Image_c")->setAttribute("Data", hex);
    return CabinetDescriptionFile::compress(root);
}

/** The container saved in folder as a download is, unpacked, and the cabinet's description then
    read with its pictures; false when the container did not unpack or read. */
inline bool readThroughContainerFile(const void* picture, size_t size, const juce::File& folder, CabinetListEntry& entry)
{
    auto container = folder.getChildFile("Cab.qlcab");
    const auto bytes = cabinetContainerCarrying(picture, size);
    if (! container.replaceWithData(bytes.getData(), bytes.getSize()) || ! unpackCabinetContainer(container, false, nullptr, {}))
        return false;
    std::unique_ptr<juce::XmlElement> root;
    if (CabinetDescriptionFile::read(container, root) != CabinetDescriptionFile::ReadStatus::ok)
        return false;
    CabinetDescriptionFile::apply(*root, folder, "Cab", entry);
    return true;
}

/** The container as a store preview download holds it in memory; false when it is not one. */
inline bool readThroughPreview(const void* picture, size_t size, CabinetListEntry& entry)
{
    return decodePreviewCabinet(cabinetContainerCarrying(picture, size), "Cab", entry);
}

/** A filter fed with one unit cabinet, "UnitCab", whose picture the full pass reads from the
    cabinet data folder ("UnitCabC"). */
class UnitCabinetFilter : private FilterThread::Listener
{
public:
    explicit UnitCabinetFilter(const juce::File& dataFolder) : folder(dataFolder)
    {
        std::vector<juce::uint8> unit((size_t) FilterThread::unitCabinetEntrySize);
        unit[0] = 1;                                   // occupied
        std::memcpy(unit.data() + 3, "UnitCab", 7);
        unit[61] = 6;                                  // a known speaker configuration
        std::vector<juce::uint8> banks((size_t) (4 * FilterThread::userBankSlots * FilterThread::userImpulseEntrySize));

        filter.setSingleChannelDevice(true);
        filter.setCabinetDataFolder(folder);
        filter.setImpulseFolder(folder.getChildFile("impulses"));
        filter.setUnitCabinets(unit.data(), 1);
        filter.setCabinetFileList({});
        filter.setOnlineCabinets({});
        for (int b = 0; b < 4; ++b)
            filter.setUnitUserImpulses(banks.data(), b);
        filter.addListener(this);
    }

    ~UnitCabinetFilter() override { filter.removeListener(this); }

    /** The unit cabinet's picture after a full pass over a picture file holding the bytes;
        false when the pass gave no such cabinet. */
    bool readPicture(const void* picture, size_t size, juce::Image& result)
    {
        if (! folder.getChildFile("UnitCabC").replaceWithData(picture, size))
            return false;
        passEnded.reset();
        filter.startFiltering(FilterThread::rebuildPass);
        passEnded.wait(-1);
        filter.waitForThreadToExit(-1);
        for (const auto& e : filter.getAllEntries())
            if (e.name == "UnitCab")
            {
                result = e.picture;
                return true;
            }
        return false;
    }

private:
    void filterFinished(FilterThread*) override { passEnded.signal(); }

    juce::File folder;
    FilterThread filter { -1 };
    juce::WaitableEvent passEnded;
};
} // namespace zavori::test
