#pragma once

#include <array>
#include <cstddef>

namespace zavori
{
/** What tells the two memory-manager pages apart: the single-channel one (Pelka, D.R.X.) and
    the two-channel one (ZT-515, Halvo). Everything else of the page is the same. */
struct ImpulseManagerTraits
{
    /** A user-bank button: component name, tooltip and its pictures (resource names). */
    struct BankButton
    {
        const char* name;
        const char* tooltip;
        const char* off;
        const char* offDown;
        const char* on;
        const char* onDown;
    };

    enum RequestKind { erase = 0, move = 1, write = 2, replace = 3 };

    const char* className;
    int cabinetSlots;
    /** User banks of the unit; the views are 0 (cabinets) and 1..userBankCount. */
    int userBankCount;
    std::array<BankButton, 4> userBankButtons;
    /** x of the cabinet button and of each user-bank button, in design pixels. */
    std::array<int, 5> bankButtonX;
    /** The file progress comes from the writer (it counts what it sent) rather than from the
        unit's own progress reports. */
    bool progressFromWriter;
    bool hasTotalProgressLabel;
    /** Expected durations (ms) of a request not yet measured, by kind: in the cabinet view and
        in a user bank. */
    std::array<int, 4> cabinetDurationsMs;
    std::array<int, 4> userBankDurationsMs;
    /** The rows a batch acted on are selected before the unit is asked for its list again. */
    bool selectsRowsAfterBatch;
    /** The remaining-time tick leaves the label alone while the measured estimate has not moved. */
    bool remainingTimeWaitsForChange;
    /** The folder tree's path box shows the new root as its tooltip. */
    bool rootTooltipFollows;
    /** A pending user impulse tries every user bank for a free slot (else only the first). */
    bool pendingInstallTriesEveryBank;
    /** The page lets go of the unit when it goes: no file stays pending, the unit's completion
        flag is raised for whoever waits next. */
    bool releasesUnitOnClose;

    int defaultDurationMs(bool cabinetView, int kind) const
    {
        const auto& table = cabinetView ? cabinetDurationsMs : userBankDurationsMs;
        return kind >= 0 && kind < 4 ? table[static_cast<std::size_t>(kind)] : 0;
    }
};

const ImpulseManagerTraits& pelkaImpulseManagerTraits();
const ImpulseManagerTraits& ztImpulseManagerTraits();
} // namespace zavori
