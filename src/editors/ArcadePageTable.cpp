#include "editors/ArcadePageTable.h"

namespace zavori
{
const ArcadePageTable& pelkaArcadeTable()
{
    static const ArcadePageTable table;
    return table;
}

const ArcadePageTable& ztArcadeTable()
{
    static const ArcadePageTable table = [] {
        ArcadePageTable t;
        t.channelCount = 2;
        t.width = 2199;
        t.height = 1260;
        t.rowPitch = 250;
        t.searchOpensWithCabinetList = false;
        t.searchPicture = "block_search_arcade_png";
        t.searchPictureAt = { 0, 295 };
        t.searchField = { 61, 330, 146, 22 };
        t.clearSearchToggles = false;
        // To the block's right edge: a preset's number and name fit at the smallest window size too.
        t.presetMenuWidth = 124;
        t.pictureBaseline = 860;
        t.pictureCentreX = { 444, 1830 };
        t.pictureLeftRounded = { false, true };
        t.pictureCrossFades = true;
        return t;
    }();
    return table;
}
} // namespace zavori
