// Arbitrary bytes as a picture from outside, through every way one enters the program: the
// guarded decoder itself, a store preview held in memory, a downloaded cabinet container that is
// unpacked and whose description is then read with its pictures, and a unit cabinet's picture
// in the cabinet data folder through a full filter pass. Whatever the bytes, each gives a
// picture or none, never a crash, a hang or an allocation the bytes only claim.
#include "controller/PreviewCabinet.h"
#include "platform/SafePngDecoder.h"
#include "web/CabinetContainer.h"
#include "web/CabinetDescriptionFile.h"
#include "web/FilterThread.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>

using namespace zavori;

namespace
{
/** Refused pictures are logged; a fuzzer would spend its time writing those lines. */
struct SilentLogger : juce::Logger
{
    void logMessage(const juce::String&) override {}
};

// Never destroyed, so that the exit handler can still remove it.
const juce::File& workFolder()
{
    static const juce::File* folder = [] {
        auto* f = new juce::File(juce::File::getSpecialLocation(juce::File::tempDirectory)
                                     .getNonexistentChildFile("zavori-fuzz-pictures", "", false));
        f->createDirectory();
        std::atexit([] { workFolder().deleteRecursively(); });
        return f;
    }();
    return *folder;
}

juce::MemoryBlock containerWith(const std::uint8_t* picture, size_t size)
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

struct PassEnd : FilterThread::Listener
{
    void filterFinished(FilterThread*) override { ended.signal(); }
    juce::WaitableEvent ended;
};

/** A filter fed with one unit cabinet, whose picture is read from the work folder. */
struct UnitFilter
{
    FilterThread filter { -1 };
    PassEnd passEnd;

    UnitFilter()
    {
        std::vector<juce::uint8> unit((size_t) FilterThread::unitCabinetEntrySize);
        unit[0] = 1;
        std::memcpy(unit.data() + 3, "UnitCab", 7);
        unit[61] = 6;
        std::vector<juce::uint8> banks((size_t) (4 * FilterThread::userBankSlots * FilterThread::userImpulseEntrySize));

        filter.setSingleChannelDevice(true);
        filter.setCabinetDataFolder(workFolder());
        filter.setImpulseFolder(workFolder().getChildFile("impulses"));
        filter.setUnitCabinets(unit.data(), 1);
        filter.setCabinetFileList({});
        filter.setOnlineCabinets({});
        for (int b = 0; b < 4; ++b)
            filter.setUnitUserImpulses(banks.data(), b);
        filter.addListener(&passEnd);
    }

    void runPass()
    {
        passEnd.ended.reset();
        filter.startFiltering(0);
        passEnd.ended.wait(-1);
        filter.waitForThreadToExit(-1);
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static SilentLogger silent;
    juce::Logger::setCurrentLogger(&silent);

    const auto image = decodePngSafely(data, size, "fuzz");
    if (image.isValid())
        (void) image.getPixelAt(image.getWidth() - 1, image.getHeight() - 1);

    const auto container = containerWith(data, size);
    CabinetListEntry preview;
    decodePreviewCabinet(container, "Cab", preview);

    const auto& folder = workFolder();
    auto file = folder.getChildFile("Cab.qlcab");
    file.replaceWithData(container.getData(), container.getSize());
    if (unpackCabinetContainer(file, false, nullptr, {}))
    {
        std::unique_ptr<juce::XmlElement> root;
        if (CabinetDescriptionFile::read(file, root) == CabinetDescriptionFile::ReadStatus::ok)
        {
            CabinetListEntry entry;
            CabinetDescriptionFile::apply(*root, folder, "Cab", entry);
        }
    }

    static UnitFilter unitFilter;
    folder.getChildFile("UnitCabC").replaceWithData(data, size);
    unitFilter.runPass();

    for (auto& f : folder.findChildFiles(juce::File::findFiles, false, "*"))
        f.deleteFile();
    return 0;
}
