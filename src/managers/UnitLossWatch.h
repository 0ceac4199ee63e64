#pragma once

#include "managers/ManagerDialogs.h"
#include "services/EditorUnit.h"

#include <functional>

namespace zavori
{
/** Tells a manager's tick that the unit its batch works with went away since the tick before:
    the link is down now, or the presence timer replaced it in between. A unit switched with Page
    Down, or a busy message thread ticking late, leaves the link down for less than a tick; the
    batch's next step would then go to whatever unit the new link opened.

    The page's going is its last look. The main window replaces the page as soon as another unit
    is chosen (the Device menu shows the idle page at once; after Page Down or a reconnection its
    own tick may come before the page's), and a batch under way then ends as the tick would have
    ended it. Message thread only. */
class UnitLossWatch
{
public:
    /** What the player is told when a batch ends so. */
    static constexpr const char* batchStoppedText =
        "The connection with your Corvane device was lost.\nThe transfer has been stopped.";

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

    /** Called by the page's destructor. When a batch is under way and its unit went away since the
        tick's last look, stop(batchStoppedText) writes the batch's end in the log and forgets it,
        as the tick does, and the notice is left behind: it stays over whatever page comes next
        until the player closes it, since nothing may wait for the player while a page goes. The
        program quitting ends no batch here. */
    void endBatchAsPageGoes(const EditorUnit& unit, bool batchUnderWay, ManagerDialogs& dialogs,
                            const std::function<void(const juce::String& why)>& stop)
    {
        if (! batchUnderWay || unit.isQuitting() || ! lossBegins(unit.isDeviceLost(), unit.getLinkReplacements()))
            return;
        stop(batchStoppedText);
        dialogs.leaveNotice("Warning", batchStoppedText);
    }

private:
    int lastReplacements;
    bool wasLost = false;
};
} // namespace zavori
