#pragma once

#include "app/PageTable.h"
#include "data/DeviceType.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
class MainComponent;

/** The steps of the main window's state timer. A tick reads the controller and the worker
    threads afresh and runs the steps in their order until one ends it: the unit is not ready
    yet, a window opened, or the page is chosen. What a step learns of the unit (its serial,
    model, mode and firmware) the steps after it read as it was then. Message thread only. */
class ShellStateMachine
{
public:
    explicit ShellStateMachine(MainComponent& main);

    /** One tick: every step in order, until one ends the tick. */
    void runTick();

private:
    enum class Next { goOn, endTick };

    // The steps, in their order.
    /** The window follows the page, or the serial page while that shows over it. */
    Next fitWindowToPage();
    /** The serial page of a blank unit stays until the unit has its serial. */
    Next keepSerialPage();
    /** A finished firmware update is told whatever page follows it; the migration's own window
        tells it on that road. */
    Next tellFinishedFirmwareUpdate();
    /** No unit on USB. */
    Next waitForUnit();
    Next showTitle();
    /** The unit has not told who it is yet. */
    Next waitForIdentity();
    /** Models this version does not edit. */
    Next refuseEarlierModels();
    /** In normal mode the unit is shown once its lists all arrived; a unit in its firmware loader
        (or of another type) goes on after two seconds. */
    Next waitForLists();
    /** A blank unit in normal mode waits for its serial (the serial page when asked for). */
    Next holdBlankUnit();
    /** A failed account check asks for its message. */
    Next showConnectionMessage();
    /** The update checks at start and the windows of their results. */
    Next runUpdateChecks();
    /** An account check that runs long gets its window; the window goes when it ends. */
    Next followAccountCheck();
    /** In normal mode, the unit's firmware against the newest file, and the default cabinets. */
    Next gateFirmware();
    /** The page for the unit's family and mode. */
    Next choosePage();
    Next followFactoryReset();

    // The page choice of each family.
    Next chooseHalvoPage();
    Next chooseOldSingleChannelPage();
    Next chooseSingleChannelPage();

    void waitWith(const juce::String& text);
    void setIdleText(const juce::String& text);
    void resetCursors(const juce::MouseCursor& cursor);
    bool listsComplete();
    /** The page a request or the unit's mode asks for, else lastRule. */
    void showChosenPage(PageNumber lastRule);
    /** A failed account check's message, once no dialog is open. */
    void showRequestedConnectionMessage();
    /** The window of an update check's outcome; true when one opened (the tick ends). */
    bool showUpdateResults(UnitMode mode);
    /** The checking window of a long account check, closed when the check has ended. */
    void followLongAccountCheck();
    /** What the tick still does while no unit is ready to edit. */
    void followChecksWhileWaiting();
    /** The newest firmware file for the unit (newestFirmwareMajor/Minor); true when it is newer
        than the unit's firmware. */
    bool findNewestFirmwareFileForUnit();

    MainComponent& main;

    /** What this tick's steps learnt of the unit. */
    struct UnitReading
    {
        juce::String serial;
        DeviceType type = DeviceType::none;
        UnitMode mode = UnitMode::unknown;
        int major = 0, minor = 0;
        /** A single-channel unit whose firmware predates this version's (the migration's road). */
        bool oldSingleChannel = false;
    } unit;

    int newestFirmwareMajor = 0, newestFirmwareMinor = 0;
    bool firmwarePromptShown = false;
};
} // namespace zavori
