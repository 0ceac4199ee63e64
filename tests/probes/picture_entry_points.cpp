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

#include "support/PictureWaysIn.h"

#include <cstdio>

using namespace zavori;

namespace
{
constexpr int refused = 0, cameThrough = 1, cannotRun = 2;

int result(const juce::Image& picture)
{
    return picture.isValid() ? cameThrough : refused;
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

    CabinetListEntry entry;
    if (way == "decoder")
        return result(decodePngFileSafely(pictureFile));
    if (way == "container")
    {
        if (! test::readThroughContainerFile(picture.getData(), picture.getSize(), work, entry)
            || entry.frontImage.isValid() != entry.cardImage.isValid())
            return cannotRun;
        return result(entry.frontImage);
    }
    if (way == "preview")
        return test::readThroughPreview(picture.getData(), picture.getSize(), entry) ? result(entry.frontImage) : cannotRun;
    if (way == "filter")
    {
        test::UnitCabinetFilter filter(work);
        juce::Image unitPicture;
        return filter.readPicture(picture.getData(), picture.getSize(), unitPicture) ? result(unitPicture) : cannotRun;
    }
    return cannotRun;
}
