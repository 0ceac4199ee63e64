// Feeds one picture file to one of the program's ways in for pictures from outside, in a process
// of its own so that the test can bound its memory and time:
//
//   probe_picture_entry_points <way in> <picture file> <work folder>
//
//   decoder    the guarded decoder itself
//   container  a downloaded cabinet container carrying it as its pictures, unpacked, then the
//              cabinet's description read with its pictures
//   preview    a store preview download carrying it, decoded in memory
//   filter     a unit cabinet's picture in the cabinet data folder, through a full filter pass
//
// Exit code 1: the picture came through; 0: it was refused; 2: the probe could not run.

#include "controller/PreviewCabinet.h"
#include "platform/SafePngDecoder.h"
#include "web/CabinetContainer.h"
#include "web/CabinetDescriptionFile.h"
#include "web/FilterThread.h"

#include <cstdio>
#include <cstring>

using namespace zavori;

namespace
{
constexpr int refused = 0, cameThrough = 1, cannotRun = 2;

int result(const juce::Image& picture)
{
    return picture.isValid() ? cameThrough : refused;
}

/** A container whose front and card pictures are the bytes, with a cabinet data file. */
juce::MemoryBlock containerWith(const juce::MemoryBlock& picture)
{
    juce::MemoryOutputStream data;
    data.writeInt(216);
    for (int i = 0; i < 216 + 64; ++i)
        data.writeByte((char) i);

    juce::XmlElement root("Cab");
    root.setAttribute("Version", 2);
    const auto hex = juce::String::toHexString(picture.getData(), (int) picture.getSize(), 0);
    root.createNewChildElement("Qvx")->setAttribute("Data", juce::String::toHexString(data.getData(), (int) data.getDataSize(), 0));
    root.createNewChildElement("Image")->setAttribute("Data", hex);
    root.createNewChildElement("Image_c")->setAttribute("Data", hex);
    return CabinetDescriptionFile::compress(root);
}

int throughContainer(const juce::MemoryBlock& picture, const juce::File& work)
{
    auto container = work.getChildFile("Cab.qlcab");
    const auto bytes = containerWith(picture);
    if (! container.replaceWithData(bytes.getData(), bytes.getSize()))
        return cannotRun;
    if (! unpackCabinetContainer(container, false, nullptr, {}))
        return cannotRun;

    std::unique_ptr<juce::XmlElement> root;
    if (CabinetDescriptionFile::read(container, root) != CabinetDescriptionFile::ReadStatus::ok)
        return cannotRun;
    CabinetListEntry entry;
    CabinetDescriptionFile::apply(*root, work, "Cab", entry);
    return entry.frontImage.isValid() == entry.cardImage.isValid() ? result(entry.frontImage) : cannotRun;
}

int throughPreview(const juce::MemoryBlock& picture)
{
    CabinetListEntry entry;
    if (! decodePreviewCabinet(containerWith(picture), "Cab", entry))
        return cannotRun;
    return result(entry.frontImage);
}

struct PassEnd : FilterThread::Listener
{
    void filterFinished(FilterThread*) override { ended.signal(); }
    juce::WaitableEvent ended;
};

int throughFilter(const juce::File& pictureFile, const juce::File& work)
{
    if (! pictureFile.copyFileTo(work.getChildFile("UnitCabC")))
        return cannotRun;

    std::vector<juce::uint8> unit((size_t) FilterThread::unitCabinetEntrySize);
    unit[0] = 1;                                   // occupied
    std::memcpy(unit.data() + 3, "UnitCab", 7);
    unit[61] = 6;                                  // a known speaker configuration
    std::vector<juce::uint8> banks((size_t) (4 * FilterThread::userBankSlots * FilterThread::userImpulseEntrySize));

    FilterThread filter(-1);
    filter.setSingleChannelDevice(true);
    filter.setCabinetDataFolder(work);
    filter.setImpulseFolder(work.getChildFile("impulses"));
    const juce::Image standIn(juce::Image::ARGB, 3, 3, true);
    filter.setDefaultPictures(standIn, standIn);
    if (! filter.setUnitCabinets(unit.data(), 1) || ! filter.setCabinetFileList({}) || ! filter.setOnlineCabinets({}))
        return cannotRun;
    for (int b = 0; b < 4; ++b)
        if (! filter.setUnitUserImpulses(banks.data(), b))
            return cannotRun;

    PassEnd passEnd;
    filter.addListener(&passEnd);
    filter.startFiltering(0);
    passEnd.ended.wait(-1);
    filter.removeListener(&passEnd);
    filter.waitForThreadToExit(-1);

    for (const auto& e : filter.getAllEntries())
        if (e.name == "UnitCab")
            return result(e.picture);
    return cannotRun;
}
} // namespace

int main(int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf(stderr, "usage: %s decoder|container|preview|filter <picture file> <work folder>\n", argv[0]);
        return cannotRun;
    }
    const juce::String way(argv[1]);
    const juce::File pictureFile(juce::String::fromUTF8(argv[2]));
    const juce::File work(juce::String::fromUTF8(argv[3]));

    juce::MemoryBlock picture;
    if (! pictureFile.loadFileAsData(picture) || ! work.createDirectory())
        return cannotRun;

    if (way == "decoder")
        return result(decodePngFileSafely(pictureFile));
    if (way == "container")
        return throughContainer(picture, work);
    if (way == "preview")
        return throughPreview(picture);
    if (way == "filter")
        return throughFilter(pictureFile, work);
    return cannotRun;
}
