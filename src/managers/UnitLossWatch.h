#pragma once

namespace zavori
{
/** Tells a manager's tick that the unit its batch works with went away since the tick before:
    the link is down now, or the presence timer replaced it in between. A unit switched with Page
    Down, or a busy message thread ticking late, leaves the link down for less than a tick; the
    batch's next step would then go to whatever unit the new link opened. Message thread only. */
class UnitLossWatch
{
public:
    /** replacements: the link's replacement count as the page starts. */
    explicit UnitLossWatch(int replacements) noexcept : lastReplacements(replacements) {}

    /** Called at every tick; true at the first tick of each loss. */
    bool lossBegins(bool linkDown, int replacements) noexcept
    {
        const bool lost = linkDown || replacements != lastReplacements;
        lastReplacements = replacements;
        const bool begins = lost && ! wasLost;
        wasLost = lost;
        return begins;
    }

private:
    int lastReplacements;
    bool wasLost = false;
};
} // namespace zavori
