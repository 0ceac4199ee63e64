#pragma once

#include "app/PageRequests.h"
#include "app/ShellController.h"
#include "app/ShellDialogId.h"
#include "app/ShellStateMachine.h"
#include "app/ShellWindow.h"
#include "controller/MainTraitement.h"
#include "services/PageShell.h"
#include "web/ConnectThread.h"
#include "web/DownloadUpdateThread.h"
#include "widgets/PollPace.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace zavori
{
class HoverTooltips;
class IdleComponent;
class QuorleDialogWindow;
class QuorleMessageWindow;

/** The content of the main window. It holds one page at a time (the idle page or a page of the
    selected unit's family, PageTable), keeps the window the size of the page, carries the menu
    bar and the hot keys, keeps the shell's one open dialog, and runs the 100 ms state timer that
    follows the unit from connection to editing (resting while nothing changes: PollPace): the
    state machine (ShellStateMachine) holds what carries from tick to tick, and asks the window
    through ShellWindow. It is
    the PageShell of its pages (installed while it lives): they show its wait overlay around
    blocking work, end their page requests and run account checks through it, and never include
    this header.

    Menus, hot keys and worker-thread callbacks never change pages or open windows themselves:
    they leave a request with the state machine that its next tick carries out.

    Threads: everything runs on the message thread except downloadUpdateFinished (update thread,
    sets one flag and wakes the polls) and connectionChecked (account-check thread, works under the message-manager
    lock). */
class MainComponent : public juce::Component,
                      public juce::MenuBarModel,
                      private juce::Timer,
                      public juce::KeyListener,
                      public MainTraitement::Listener,
                      public DownloadUpdateThread::Listener,
                      public ConnectThread::Listener,
                      public PageShell,
                      private ShellWindow,
                      private juce::ComponentListener
{
public:
    /** owner: the window whose title follows the unit (may be null). The controller must exist
        for the main component's whole life. */
    explicit MainComponent(juce::DocumentWindow* owner);
    ~MainComponent() override;

    //==============================================================================================
    // Pages

    /** Switches to page `number` for the selected unit's family. The same number again keeps the
        page; another number deletes the old page first. A unit without pages gets only the idle
        page; for another number the old page is gone and nothing replaces it. */
    void showPage(PageNumber number) override;
    /** The number showPage last set (the constructor shows the idle page). */
    PageNumber getCurrentPageNumber() const noexcept override { return currentPageNumber.value_or(PageNumber::idle); }
    juce::Component* getPage() const noexcept { return page.get(); }
    /** The idle page while it is the current page, else null. */
    IdleComponent* getIdlePage() const noexcept { return idlePage; }

    /** The pages the user asked for; the pages end their own when they close
        (PageShell::endPageRequest). */
    PageRequests& getPageRequests() noexcept { return stateMachine.getPageRequests(); }

    /** The transparent overlay ("Transparent Top Component") over the current page, which the
        pages show and hide through PageShell. */
    void setWaitOverlayVisible(bool visible) override;
    juce::Component* getWaitOverlay() const noexcept { return waitOverlay.get(); }
    void endRequestFor(PageRequest request) override;
    /** Kept until a page of a unit shows (or the idle page tells why the unit has none, or that no
        unit is left), then shown over it. */
    void showWithNextUnitPage(const juce::String& title, const juce::String& message) override;
    /** The page shown runs a batch on the unit's memory (PageBatch): the menu items that would
        take it away are not offered meanwhile, nor is a window of the update checks. */
    bool isPageBatchUnderWay() const override;

    //==============================================================================================
    // Quitting

    /** Called by "Exit" in the File menu; the window installs the program's way out. */
    std::function<void()> onExitRequested;
    /** Stops the state timer; nothing of the main component runs any more. */
    void stopStateTimer() { stopTimer(); }
    /** Runs the state timer at another interval (a test slows it down to see what else starts a
        state step). */
    void setStateTimerInterval(int intervalMs) { statePace.start(intervalMs); }
    /** The state timer ticks at its rest period: nothing has changed for a while. */
    bool isStateTimerResting() const { return statePace.isResting(); }

    //==============================================================================================
    // State timer

    /** One tick of the state machine (ShellStateMachine), paced (every 100 ms while anything may
        change, at rest otherwise), and at once when the unit has told something that the page
        waits for. */
    void timerCallback() override;
    /** The tick itself, without the pacing. */
    void runStateStep();
    /** The state timer keeps its period whatever wakes it: the unit is being waited for, a
        dialog or the serial page is up, a result or a request waits for a tick, an account
        check, a firmware update or a cabinet installation runs. */
    bool stateWorkUnderWay();
    float getScale() const noexcept { return scale; }
    /** At the first start (no window size saved): the largest window size at which every page,
        with the window's frame and menu bar, fits in the work area of the screen the window is
        on; it is saved like a size the user chose. A saved size, fitting or not, is kept. */
    void chooseWindowSizeForScreen();

    //==============================================================================================
    // Menus and hot keys

    juce::StringArray getMenuBarNames() override;
    juce::PopupMenu getMenuForIndex(int topLevelMenuIndex, const juce::String& menuName) override;
    void menuItemSelected(int menuItemID, int topLevelMenuIndex) override;
    bool keyPressed(const juce::KeyPress& key, juce::Component* originatingComponent) override;
    bool keyStateChanged(bool, juce::Component*) override { return false; }

    /** Menu item ids. */
    enum MenuIds
    {
        exitItem = 1,
        editWindowItem = 1, memoryManagerItem = 2, presetManagerItem = 3, setupManagerItem = 4,
        logInItem = 1, logOutItem = 2, myAccountItem = 3, factoryResetItem = 8,
        smallViewItem = 1, mediumViewItem = 2, largeViewItem = 3,
        impulseFolderItem = 1, presetFolderItem = 2,
        userManualItem = 1, websiteItem = 2, checkUpdatesItem = 3, aboutItem = 4, hotkeysItem = 5,
        updateFirmwareItem = 6, updateSerialItem = 12
    };
    enum MenuIndexes { fileMenu, deviceMenu, managersMenu, userMenu, viewMenu, foldersMenu, helpMenu, updateMenu };

    //==============================================================================================
    // Prompts and the dialog switch

    /** The dialogs the shell opens; none: no dialog. */
    using DialogId = ShellDialogId;

    /** Hands an asynchronous dialog's result to dialogFinished with the dialog's number, while
        that window is still the open dialog: a window that another one replaced before its end
        was handled (the state timer may open a window once the last one has left its modal
        state) is gone, and its end must not close its successor. The framework deletes the
        callback after the call. */
    class EditorModalComponentManager : public juce::ModalComponentManager::Callback
    {
    public:
        EditorModalComponentManager(MainComponent* owner, DialogId dialogNumber, juce::Component* window);
        void modalStateFinished(int result) override;

    private:
        juce::Component::SafePointer<MainComponent> owner;
        DialogId dialogNumber;
        juce::Component::SafePointer<juce::Component> window;
    };

    /** A blocking account check under the wait overlay; shows its own message when the server
        cannot be reached or answers with an error. True when the server answered. */
    bool checkInternetConnection() override;
    /** The same check without the message: 0 no answer, 1 an answer the service does not give,
        2 or 3 the server answered (wrong login, signed in). */
    int checkAccountQuietly() override;
    /** The message of a failed check: 1 the server error window, 0 "No Internet connection
        found"; both blocking. */
    void showConnectionProblem(int result) override;
    /** Starts an account check on its thread for that request and shows the checking window
        unless a dialog is modal. */
    void startConnectionCheck(ConnectThread::Request request) override;
    /** Opens dialog `number` unless a dialog is open. */
    void showDialog(DialogId number) override;
    /** The result of an asynchronous dialog (-1 dismissed without a result: nothing happens). */
    void dialogFinished(DialogId number, int result);
    /** The notice that the store needs a newer program; 1 "Update". */
    int showStoreUpdateNotice() override;
    /** Has the simulation editor show the account state again. */
    void refreshEditorLoginStatus();
    QuorleDialogWindow* getDialog() const noexcept { return dialog.get(); }
    DialogId getCurrentDialogId() const noexcept override { return currentDialogId; }

    //==============================================================================================
    // Listeners

    void deviceLost() override {}
    void downloadUpdateFinished() override;
    void connectionChecked(ConnectThread::Request request) override;

    void paint(juce::Graphics& g) override;
    void resized() override;

private:
    /** Worker threads call their listeners without a lock, so a callback may come while the main
        component is being deleted: fn runs only while it still exists (under a lock that the
        destructor takes before anything is freed). */
    static void runIfAlive(MainComponent* component, const std::function<void(MainComponent&)>& fn);

    void componentMovedOrResized(juce::Component& component, bool wasMoved, bool wasResized) override;
    /** While the idle page waits for the unit, the unit's progress (its identity, lists, preset
        names, current preset) runs a state step now rather than at the next tick, so that its
        page is built the moment the last of them has come; not while a step runs, a prompt has
        stopped the timer or a firmware update runs. */
    void runStateStepForUnitProgress();

    // What the state timer's steps use of the window (MainComponentStateTimer.cpp).
    void setWindowTitle(const juce::String& title) override;
    void setIdleText(const juce::String& text) override;
    void fitToShownPage() override;
    bool hasSerialPage() const override { return serialPage != nullptr; }
    void openSerialPage() override;
    void closeSerialPage() override { serialPage.reset(); }
    void resetCursors(const juce::MouseCursor& cursor) override;
    /** The factory-reset window shows the phase and closes when the reset has finished. */
    void followFactoryReset() override;
    /** The reset stopped: the window says why and its "Close" button ends the wizard. */
    void showFactoryResetFailure(QuorleMessageWindow& window);

    // Dialogs and prompts (MainComponentDialogs.cpp).
    /** A row of the dialog switch: how showDialog makes dialog `id` (none: another road opens
        it) and what dialogFinished does with its result (none: nothing more). */
    struct DialogRow
    {
        DialogId id;
        std::unique_ptr<QuorleDialogWindow> (MainComponent::*make)();
        void (MainComponent::*finished)(int result);
    };
    static const DialogRow dialogRows[];
    static const DialogRow* findDialogRow(DialogId number);
    std::unique_ptr<QuorleDialogWindow> makeNoConnectionWindow();
    std::unique_ptr<QuorleDialogWindow> makeServerErrorWindow();
    std::unique_ptr<QuorleDialogWindow> makeFactoryResetExplanation();
    std::unique_ptr<QuorleDialogWindow> makeFactoryResetConfirmation();
    std::unique_ptr<QuorleDialogWindow> makeFactoryResetRunning();
    std::unique_ptr<QuorleDialogWindow> makeFirmwareUpdatedWindow();
    std::unique_ptr<QuorleDialogWindow> makeNoFirmwareFileWindow();
    std::unique_ptr<QuorleDialogWindow> makeFactoryResetDone();
    std::unique_ptr<QuorleDialogWindow> makeAboutWindow();
    std::unique_ptr<QuorleDialogWindow> makeHotkeysWindow();
    void factoryResetExplanationFinished(int result);
    void factoryResetConfirmationFinished(int result);
    void factoryResetRunningFinished(int result);
    void signInFinished(int result);

    /** Holds the window as the open dialog, centres it and enters its modal state; the result
        reaches dialogFinished with dialogNumber. */
    void showAsync(std::unique_ptr<QuorleDialogWindow> window, DialogId dialogNumber);
    /** Centres the window and runs its modal loop; the open dialog while it runs unless one is
        open already. */
    int runBlocking(std::unique_ptr<QuorleDialogWindow> window, bool stopStateTimerMeanwhile);
    bool hasDialog() const override { return dialog != nullptr; }
    bool isDialogModal() const override;
    void endModalDialog(int result) override;
    void recentreDialog();
    void returnKeysToPage();
    void openUpdateWindow(UpdateWindow::Kind kind, bool withStartupToggle, DialogId dialogId) override;
    void openMissingCabinetWindow() override;
    void openCheckingWindow() override;
    int showCabinetInstallationPrompt() override;
    /** With the state timer stopped while it is up. */
    int showBackupAndMigrateWindow() override;
    /** The width the menu bar needs to show every menu's title. */
    int menuBarWidth();
    void openSignInWindow();
    /** "Are you sure you want to log out?"; 1 yes. */
    int confirmLogOut();

    /** The notices pages left for the next unit's page, once it shows. */
    void showNoticesForUnitPage();

    // Menus (MainComponentMenus.cpp).
    void selectDeviceEntry(int index);
    /** Whether the Device menu's entry at index is the unit selected. */
    bool isSelectedUnitEntry(int index) const;
    void setScale(float newScale);
    void requestPage(PageNumber number);

    ShellController shell;
    juce::DocumentWindow* owner;

    float scale = 0.75f;
    IdleComponent* idlePage = nullptr;
    std::unique_ptr<juce::Component> serialPage;
    std::unique_ptr<QuorleDialogWindow> dialog;
    double factoryResetProgress = 0.0; // the running factory reset's bar shows this
    std::unique_ptr<juce::Component> page;
    /** The editor page's pictures, kept decoded while a manager or the setup page shows: a
        player goes there and back, and the editor built again takes them as they are instead of
        decoding them again. Let go once the editor is back or another page shows. */
    std::vector<juce::Image> editorPicturesKept;
    std::unique_ptr<HoverTooltips> tooltips;
    DialogId currentDialogId = DialogId::none;
    ShellStateMachine stateMachine { shell, *this };
    bool inStateStep = false;
    /** Brings the reader thread's word of the unit's progress to the message thread (the menu
        bar model's own updater is the base class's). */
    struct UnitProgressTrigger : juce::AsyncUpdater
    {
        std::function<void()> onProgress;
        void handleAsyncUpdate() override { onProgress(); }
    } unitProgressTrigger;
    std::optional<PageNumber> currentPageNumber; // none until the first page shows
    std::unique_ptr<juce::Component> waitOverlay;
    /** Title and text of each notice that waits for the next unit's page. */
    std::vector<std::pair<juce::String, juce::String>> noticesForUnitPage;
    PollPace statePace { *this, 100, [this] { return stateWorkUnderWay(); } };
    /** A click, a drag or the wheel anywhere in the window wakes the polls (a key: keyPressed). */
    struct UserActivityWake : juce::MouseListener
    {
        void mouseDown(const juce::MouseEvent&) override { PollPace::wakeAll(); }
        void mouseUp(const juce::MouseEvent&) override { PollPace::wakeAll(); }
        void mouseDrag(const juce::MouseEvent&) override { PollPace::wakeAll(); }
        void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override { PollPace::wakeAll(); }
    } userActivityWake;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(MainComponent)
};
} // namespace zavori
