#pragma once

#include "app/PageRequests.h"
#include "app/PageTable.h"
#include "app/ShellDialogId.h"
#include "data/DeviceType.h"
#include "web/DownloadUpdateThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <atomic>
#include <functional>

namespace zavori
{
class ShellController;
class ShellWindow;

/** The steps of the main window's state timer, and the shell's state they carry from tick to
    tick. A tick reads the controller and the worker threads afresh and runs the steps in their
    order until one ends it: the unit is not ready yet, a window opened, or the page is chosen.
    What a step learns of the unit (its serial, model, mode and firmware) the steps after it read
    as it was then.

    The menus, the prompts and the worker-thread callbacks never change pages or open windows
    themselves: they leave a request here that the next tick carries out.

    Threads: message thread, except updateResultsArrived (the update thread) and requestDialog
    (the account-check thread), which set one atomic each; the checking window's mark and the
    manual check are set on the account-check thread under the message-manager lock. */
class ShellStateMachine
{
public:
    /** The wall clock in milliseconds (juce::Time::currentTimeMillis when empty). */
    using Clock = std::function<juce::int64()>;

    ShellStateMachine(ShellController& shell, ShellWindow& window, Clock clock = {});

    /** The idle page's text while the unit is waited for. */
    static constexpr const char* waitingText = "Waiting for connection...";
    /** How long the window waits for the mode a unit plays, once everything else has come; then
        it shows the page of what is known, and says so in the log. */
    static constexpr juce::int64 playedModeWaitMs = 15000;

    /** The steps, in their order. */
    enum class Step
    {
        /** The window follows the page, or the serial page while that shows over it. */
        fitWindowToPage,
        /** The serial page of a blank unit stays until the unit has its serial. */
        keepSerialPage,
        /** A finished firmware update is told whatever page follows it; the migration's own
            window tells it on that road. */
        tellFinishedFirmwareUpdate,
        /** No unit on USB. */
        waitForUnit,
        showTitle,
        /** The unit has not told who it is yet. */
        waitForIdentity,
        /** Models this version does not edit. */
        refuseEarlierModels,
        /** In normal mode the unit is shown once its lists all arrived; a unit in its firmware
            loader (or of another type) goes on after two seconds. */
        waitForLists,
        /** A blank unit in normal mode waits for its serial (the serial page when asked for). */
        holdBlankUnit,
        /** A failed account check asks for its message. */
        showConnectionMessage,
        /** The update checks at start and the windows of their results. */
        runUpdateChecks,
        /** An account check that runs long gets its window; the window goes when it ends. */
        followAccountCheck,
        /** In normal mode, the unit's firmware against the newest file, and the default cabinets. */
        gateFirmware,
        /** The page for the unit's family and the mode it plays. */
        choosePage,
        followFactoryReset
    };

    /** One tick: every step in order, until one ends the tick. */
    void runTick();
    /** One step, on what this tick's earlier steps read of the unit; false when it ends the tick. */
    bool runStep(Step step);

    //==============================================================================================
    // What waits for a tick

    /** The pages the user asked for; the page that opens for a request ends it. */
    PageRequests& getPageRequests() noexcept { return pageRequests; }
    const PageRequests& getPageRequests() const noexcept { return pageRequests; }

    /** "Update Serial": a blank unit gets the serial page at the next tick. */
    void requestSerialPage() noexcept { serialPageRequested = true; }
    bool isSerialPageRequested() const noexcept { return serialPageRequested; }

    /** The update thread ended a run: its results are shown once no dialog is up. Any thread. */
    void updateResultsArrived() noexcept { updateResultsPending = true; }
    bool areUpdateResultsPending() const noexcept { return updateResultsPending.load(); }

    /** A dialog that a worker thread asks for (a failed account check's message); shown once no
        dialog is open. Any thread. */
    void requestDialog(ShellDialogId id) noexcept { pendingDialogRequest = id; }
    ShellDialogId getPendingDialogRequest() const noexcept { return pendingDialogRequest.load(); }

    /** A check for updates that the user asked for: it says "No update available." when it
        finds nothing, and nothing more when one of its windows showed. */
    enum class ManualUpdateCheck { none, running, windowShown };
    /** The server answered a check the user asked for, and its requests (marked once made) go
        to the update thread. Its outcome is what the run that carries them out finds: results
        an earlier run told meanwhile are not shown for it. */
    void startManualUpdateCheck(const DownloadUpdateThread::RequestMark& requests) noexcept
    {
        manualCheck = ManualUpdateCheck::running;
        manualCheckRequests = requests;
    }
    ManualUpdateCheck getManualUpdateCheck() const noexcept { return manualCheck; }

    /** The window of a running account check is up (opened by the check or by a tick). */
    void setCheckingWindowShown(bool shown) noexcept { checkingWindowShown = shown; }
    bool isCheckingWindowShown() const noexcept { return checkingWindowShown; }

    /** The page last chosen for the unit; shown again while a firmware update runs. */
    void setSelectedPage(PageNumber number) noexcept { selectedPage = number; }

    /** A request, a result or a manual check waits for a tick. */
    bool hasWorkWaiting() const noexcept;

private:
    enum class Next { goOn, endTick };
    Next run(Step step);

    Next fitWindowToPage();
    Next keepSerialPage();
    Next tellFinishedFirmwareUpdate();
    Next waitForUnit();
    Next showTitle();
    Next waitForIdentity();
    Next refuseEarlierModels();
    Next waitForLists();
    Next holdBlankUnit();
    Next showConnectionMessage();
    Next runUpdateChecks();
    Next followAccountCheck();
    Next gateFirmware();
    Next choosePage();
    Next followFactoryReset();

    // The page choice of each family.
    Next chooseHalvoPage();
    Next chooseOldSingleChannelPage();
    Next chooseSingleChannelPage();

    void waitWith(const juce::String& text);
    bool listsComplete();
    /** The page a request asks for, else the page of the mode the unit plays, once known. */
    void showUnitPage();
    /** The unit's page is the mode it plays in, which comes after its lists: once for each
        opening of the unit, the mode the unit told becomes the one the pages follow, so that the
        page it gets is its own from the first paint. False while the window waits for it; after
        playedModeWaitMs what is known stands in. */
    bool takePlayedMode();
    juce::int64 now() const;
    /** A failed account check's message, once no dialog is open. */
    void showRequestedConnectionMessage();
    /** The window of an update check's outcome; true when one opened (the tick ends). */
    bool showUpdateResults(UnitMode mode);
    /** Before each window of a manual check's outcome. */
    void countManualCheckWindow() noexcept;
    /** The checking window of a long account check, closed when the check has ended. */
    void followLongAccountCheck();
    /** What the tick still does while no unit is ready to edit. */
    void followChecksWhileWaiting();
    /** The newest firmware file for the unit (newestFirmwareMajor/Minor); true when it is newer
        than the unit's firmware. */
    bool findNewestFirmwareFileForUnit();

    ShellController& shell;
    ShellWindow& window;
    Clock clock;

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

    /** The wait for the mode of one opening of the unit (the reader's first report names it). */
    struct PlayedModeWait
    {
        juce::int64 opening = 0;
        /** The first tick that waited for it. */
        juce::int64 since = 0;
        bool taken = false;
    } playedModeWait;

    PageRequests pageRequests;
    PageNumber selectedPage = PageNumber::idle;
    bool serialPageRequested = false;
    std::atomic<bool> updateResultsPending { false };
    std::atomic<ShellDialogId> pendingDialogRequest { ShellDialogId::none };
    ManualUpdateCheck manualCheck = ManualUpdateCheck::none;
    DownloadUpdateThread::RequestMark manualCheckRequests {};
    bool checkingWindowShown = false;
    bool firmwarePromptShown = false;
    int newestFirmwareMajor = 0, newestFirmwareMinor = 0;
};
} // namespace zavori
