#pragma once

#include "resources/SimulationLayout.h"

// Where the wide pages (the memory and preset managers, the two-channel setup page) meet the
// pictures they are drawn on, in design pixels of the 1553 x 700 rack front. tools/artgen draws
// from these numbers and the pages keep their children clear of what the pictures show there.
namespace zavori::layout::wide
{
/** The "CORVANE" lettering of the rack front, above the row of bank buttons. */
constexpr Box wordmark { 1137, 36, 200, 40 };

/** The memory manager's plate behind "BANK :", between the title's nameplate and the first bank
    button. */
constexpr Box bankPlate { 478, 86, 116, 44 };

/** The light work area of the two-channel setup page, below its title band: around the page's
    panels (x 120 to 1350, y 128 to 688) with a margin on every side, and short of the quit button
    (x 1390), which stands on the rack beside it. */
constexpr Box setupWorkArea { 100, 122, 1270, 576 };
} // namespace zavori::layout::wide
