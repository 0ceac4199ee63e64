// Arbitrary bytes as a picture from outside, through every way one enters the program: the
// guarded decoder itself, a store preview held in memory, a downloaded cabinet container that is
// unpacked and whose description is then read with its pictures, and a unit cabinet's picture
// in the cabinet data folder through a full filter pass. Whatever the bytes, each gives a
// picture or none, never a crash, a hang or an allocation the bytes only claim.
#include "FuzzHarness.h"
#include "support/PictureWaysIn.h"

#include <cstdint>

using namespace zavori;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size)
{
    // Refused pictures are logged.
    fuzz::silenceLog();
    const auto& folder = fuzz::scratchFolder();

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
