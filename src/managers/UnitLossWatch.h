#pragma once

#include "managers/ManagerDialogs.h"
#include "services/EditorUnit.h"
#include "services/PageShell.h"

#include <functional>

namespace zavori
{
/** Tells a manager's tick that the unit its batch works with went away since the tick before:
    the link is down now, or the presence timer replaced it in between. A unit switched with Page
    Down, or a busy message thread ticking late, leaves the link down for less than a tick; the
    batch's next step would then go to whatever unit the new link opened.

    It also tells why the unit went: the player chose a unit since the page was made (the Device
    menu, Page Up, Page Down), or the unit itself went away. Either way the notice names the unit
    whose batch stopped and is told over the page of the unit the window shows next (the one
    chosen, the one left, the same one back), or with the reason the window gives for showing
    none (no unit is left): the main window keeps it until then (tellStop). A notice told over
    the page that is going would stand under the next unit's title, as if that unit were lost.

    The page's going is its last look. The main window replaces the page as soon as another unit
    is chosen (the Device menu shows the idle page at once; after Page Down or a reconnection its
    own tick may come before the page's), and a batch under way then ends as the tick would have
    ended it. Message thread only. */
class UnitLossWatch
{
public:
    /** What the player is told of a batch stopped because the unit went away, and of one stopped
        because the player chose another unit. Shown with the next unit's page, each names the unit
        whose transfer stopped as the window's title and the manager pages name it ("Corvane Pelka
        - 3A000001"). */
    static juce::String connectionLostText(const juce::String& unitTitle)
    {
        return "The connection with the " + unitTitle + " was lost.\nThe transfer has been stopped.";
    }
    static juce::String otherUnitChosenText(const juce::String& unitTitle)
    {
        return "Another Corvane device was selected.\nThe transfer to the " + unitTitle + " has been stopped.";
    }
    /** Why the log gives for a batch that the program's end stopped (the player is told nothing). */
    static constexpr const char* programLeavingText = "the program is leaving";

    /** Made with the page, while the unit state still holds the page's unit. */
    explicit UnitLossWatch(const EditorUnit& unit)
        : lastReplacements(unit.getLinkReplacements()), choicesAtStart(unit.getUnitChoices()), unitTitle(unit.getDeviceTitle())
    {
    }

    /** Called at every tick; true at the first tick of each loss. */
    bool lossBegins(bool linkDown, int replacements) noexcept
    {
        const bool lost = linkDown || replacements != lastReplacements;
        lastReplacements = replacements;
        const bool begins = lost && ! wasLost;
        wasLost = lost;
        return begins;
    }

    /** The page's going: whether its unit went away since the tick's last look. */
    bool lostAsPageGoes(const EditorUnit& unit) noexcept
    {
        return lossBegins(unit.isDeviceLost(), unit.getLinkReplacements());
    }

    /** The player chose a unit since the page was made: a loss is the switch to it. */
    bool unitWasChosen(const EditorUnit& unit) const noexcept { return unit.getUnitChoices() != choicesAtStart; }

    /** What the player is told of a batch a loss stopped. */
    juce::String stopText(const EditorUnit& unit) const
    {
        return unitWasChosen(unit) ? otherUnitChosenText(unitTitle) : connectionLostText(unitTitle);
    }

    /** Tells the player of a batch a loss stopped. The main window keeps the notice for the page
        it shows next (the window replaces this page once the unit has gone, and a notice run here
        would stand over the next unit's page until closed); it stays until the player closes it.
        Without a main window the notice is left at once as the page goes, or once the player
        chose another unit; a unit gone away while the page stays is told at once, by tellNow. */
    void tellStop(const EditorUnit& unit, ManagerDialogs& dialogs, const juce::String& text, bool pageGoes,
                  const std::function<void()>& tellNow) const
    {
        if (PageShell::leaveNoticeForNextUnitPage("Warning", text))
            return;
        if (pageGoes || unitWasChosen(unit))
            dialogs.leaveNotice("Warning", text);
        else
            tellNow();
    }

private:
    int lastReplacements;
    int choicesAtStart;
    /** The page's unit: by the time a loss is seen the unit state may hold the next one. */
    juce::String unitTitle;
    bool wasLost = false;
};
} // namespace zavori
