// Arbitrary bytes as a picture from outside, through every way one enters the program: the
// guarded decoder itself, a store preview held in memory, a downloaded cabinet container that is
// unpacked and whose description is then read with its pictures, and a unit cabinet's picture
// in the cabinet data folder through a full filter pass. Whatever the bytes, each gives a
// picture or none, never a crash, a hang or an allocation the bytes only claim.
#include "support/PictureWaysIn.h"

#include <cstdint>
#include <cstdlib>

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
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    static SilentLogger silent;
    juce::Logger::setCurrentLogger(&silent);
    const auto& folder = workFolder();

    const auto image = decodePngSafely(data, size, "fuzz");
    if (image.isValid())
        (void) image.getPixelAt(image.getWidth() - 1, image.getHeight() - 1);

    CabinetListEntry preview, unpacked;
    test::readThroughPreview(data, size, preview);
    test::readThroughContainerFile(data, size, folder, unpacked);

    static test::UnitCabinetFilter unitFilter(folder);
    juce::Image unitPicture;
    unitFilter.readPicture(data, size, unitPicture);

    for (auto& f : folder.findChildFiles(juce::File::findFiles, false, "*"))
        f.deleteFile();
    return 0;
}
