// The prompts of MainComponent, its dialog switch and the worker-thread callbacks.

#include "app/MainComponent.h"
#include "app/X11EventPump.h"
#include "data/UnitFamily.h"

#include "app/BackupAndMigrateStep1Window.h"
#include "app/DownloadMissingCabWindow.h"
#include "app/FactoryResetConfirmationWindow.h"
#include "app/PageTable.h"
#include "app/UpdateWindow.h"
#include "controller/FactoryReset.h"
#include "dialogs/CheckInternetWindow.h"
#include "dialogs/MarkettaLoginWindow.h"
#include "dialogs/QuorleLinks.h"
#include "dialogs/QuorleMessageWindow.h"
#include "dialogs/QuorleYesNoMessageWindow.h"
#include "dialogs/QuorleYesNoMessageWindowLongButtons.h"
#include "editors/LoginStatusDisplay.h"
#include "managers/CorvaneUpdateComponent.h"
#include "widgets/CommandKeyName.h"

namespace zavori
{
namespace
{
// The request's own time-outs end it sooner; this only bounds a request that hangs.
constexpr int accountCheckLimitMs = 30000;

/** One account check away from the message thread.
    Threads: the "Account check" thread runs the check on copies only; the message thread reads
    the result once the thread has ended. */
class AccountCheckTask final : public juce::Thread
{
public:
    // The check is moved into the task, so the thread calls its own copy of the function that
    // shell.makeAccountCheck built.
    explicit AccountCheckTask(std::function<int()> check) : juce::Thread("Account check"), check(std::move(check)) {}
    // Destroying the task while the check still runs (checkAccountQuietly after its limit) asks
    // the thread to stop and waits up to 2 s for it.
    ~AccountCheckTask() override { stopThread(2000); }

    // The answer is stored only when check() returns; until then result keeps 0, which
    // checkAccountQuietly reads as no answer.
    void run() override { result = check(); }

    // Atomic because the account-check thread writes it while the message thread may read it.
    std::atomic<int> result { 0 };

private:
    std::function<int()> check;
};

// Builds the hotkeys text for the unit's family: single-channel units get the search key, all
// others the channel keys; both end with the default-value line.
juce::String hotkeysText(DeviceType deviceType)
{
    // Many desktops keep Alt-clicks for moving windows; the knobs take a Ctrl-click as well.
    const auto setDefault = commandKeyName() + " or Alt + click on a parameter: Set default value";
    juce::StringArray lines { "Page Up: Select previous device", "Page Down: Select next device" };
    if (UnitFamily::isSingleChannel(deviceType))
    {
        lines.add(commandKeyName() + " + F: Open the Quorle cabinet search mode");
        lines.add(setDefault);
    }
    else
    {
        lines.add("Direction arrows: Change channel focus");
        lines.add("Shift + C: Copy the selected channel");
        lines.add("Shift + V: Paste to the selected channel");
        lines.add(setDefault);
    }
    // For a single-channel unit this gives four lines (Page Up, Page Down, search, default),
    // joined by newlines, followed by 14 tab characters.
    return lines.joinIntoString("\n") + juce::String::repeatedString("\t", 14);
}

juce::String serverErrorText()
{
    // The support site is read from the current links each time, so the text follows whatever
    // QuorleLinks::current() holds when the window is made.
    return "The Quorle website is not available now.\nPlease try later or contact support at "
           + QuorleLinks::current().supportSite;
}
} // namespace

//==================================================================================================
MainComponent::EditorModalComponentManager::EditorModalComponentManager(MainComponent* ownerComponent, DialogId number,
                                                                        juce::Component* dialogWindow)
    : owner(ownerComponent), dialogNumber(number), window(dialogWindow)
{
}

// Runs after the dialog left its modal state; both SafePointers turn null if their component was
// deleted meanwhile.
void MainComponent::EditorModalComponentManager::modalStateFinished(int result)
{
    // Example: dialog A is replaced by dialog B before A's end is handled; A's callback then finds
    // getDialog() == B, or A already deleted, and drops the result.
    if (owner != nullptr && window != nullptr && owner->getDialog() == window.getComponent())
        owner->dialogFinished(dialogNumber, result);
}

//==================================================================================================
bool MainComponent::isDialogModal() const
{
    // False with no dialog, and also for a held dialog that has not entered, or has already left,
    // its modal state.
    return dialog != nullptr && dialog->isCurrentlyModal();
}

// Without a dialog nothing happens; otherwise the result travels through the dialog's modal
// callback to dialogFinished.
void MainComponent::endModalDialog(int result)
{
    if (dialog != nullptr)
        dialog->exitModalState(result);
}

// Only dialogs on the desktop are moved; the checking window that startConnectionCheck adds as a
// child is positioned by its parent instead.
void MainComponent::recentreDialog()
{
    if (dialog != nullptr && dialog->isOnDesktop())
        dialog->showCentredOver(this);
}

namespace
{
/** Shows the dialog centred over the page, where the window is as the player sees it: the
    framework hears of a move only from the window manager's word of it, which can come after
    the click that opened the dialog. */
void showOverWindow(juce::Component& page, QuorleDialogWindow& window)
{
    // The pending window-system events are taken in first so that the server position asked for
    // below is as fresh as possible.
    X11EventPump::takeEventsSentSoFar();
    auto* top = page.getTopLevelComponent();
    // No top-level component, or no position known to the server, gives nullopt and the plain
    // centring below.
    const auto server = top != nullptr ? X11EventPump::serverPositionOf(*top) : std::nullopt;
    // When the framework already agrees with the server, JUCE's own centring is correct.
    if (! server || *server == top->getScreenPosition())
    {
        window.showCentredOver(&page);
        return;
    }
    // The page's bounds are shifted by the difference: framework at (100, 100), server at (300,
    // 120) moves the area by (200, 20).
    const auto area = page.getScreenBounds() + (*server - top->getScreenPosition());
    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect(area);
    const auto screen = display != nullptr ? display->userArea : area;
    // The dialog is centred on that area, then kept inside the display's work area minus a
    // 12-pixel margin; with no display found, the area itself bounds it.
    window.setBounds(window.getBounds().withCentre(area.getCentre()).constrainedWithin(screen.reduced(12)));
    // Bounds are already set, so the window only needs to be made visible.
    window.setVisible(true);
}
} // namespace

// Assigning deletes any dialog still held; that window's own callback then finds it gone and drops
// its result, so only the new dialog's end reaches dialogFinished.
void MainComponent::showAsync(std::unique_ptr<QuorleDialogWindow> window, DialogId dialogNumber)
{
    dialog = std::move(window);
    showOverWindow(*this, *dialog);
    // Takes keyboard focus; deleteWhenDismissed is false because the dialog member owns the
    // window, and the framework owns the new callback.
    dialog->enterModalState(true, new EditorModalComponentManager(this, dialogNumber, dialog.get()), false);
}

// Blocks in a nested message loop; timer ticks, worker callbacks and other messages can still run
// while it waits.
int MainComponent::runBlocking(std::unique_ptr<QuorleDialogWindow> window, bool stopStateTimerMeanwhile)
{
    // The one dialog member holds it unless an open dialog is there already.
    std::unique_ptr<QuorleDialogWindow> local;
    auto* shown = window.get();
    // When no dialog is open the window becomes the open dialog, so hasDialog and isDialogModal
    // see it; otherwise `local` owns it and frees it on return.
    if (dialog == nullptr)
        dialog = std::move(window);
    else
        local = std::move(window);

    showOverWindow(*this, *shown);
    // With the flag, the timer is stopped for the loop and restarted at 100 ms afterwards, whether
    // or not it ran before, except while quitting.
    if (stopStateTimerMeanwhile)
        stopTimer();
    const int result = shown->runModalLoop();
    if (stopStateTimerMeanwhile && ! ShellController::isQuitting())
        statePace.start(100);

    // The member is cleared only if it still holds this window, so a dialog opened by something
    // else during the loop is kept.
    if (dialog.get() == shown)
        dialog.reset();
    return result;
}

void MainComponent::openUpdateWindow(UpdateWindow::Kind kind, bool withStartupToggle, DialogId dialogId)
{
    // The caller chooses the id, so the same window class can report under different dialog
    // numbers.
    showAsync(std::make_unique<UpdateWindow>(kind, withStartupToggle), dialogId);
}

void MainComponent::openMissingCabinetWindow()
{
    showAsync(std::make_unique<DownloadMissingCabWindow>(), DialogId::missingCabinet);
    // Focus is set through the member, which showAsync has just filled with this window.
    dialog->focusDefaultComponent();
}

void MainComponent::openCheckingWindow()
{
    showAsync(std::make_unique<CheckInternetWindow>(CheckInternetWindow::Mode::contactingServer), DialogId::checking);
}

void MainComponent::openSignInWindow()
{
    // Opens nothing while another dialog is held; showAsync would otherwise replace and delete it.
    if (dialog != nullptr)
        return;
    showAsync(std::make_unique<MarkettaLoginWindow>(MarkettaLoginWindow::Purpose::account), DialogId::signIn);
}

int MainComponent::confirmLogOut()
{
    // Runs without stopping the state timer; 1 means "Yes".
    return runBlocking(std::make_unique<QuorleYesNoMessageWindow>("Log Out", "Log Out", "Are you sure you want to log out?",
                                                                  "No", "Yes"),
                       false);
}

int MainComponent::showCabinetInstallationPrompt()
{
    // A device type without a family shows no prompt and returns -1.
    const auto* family = UnitFamily::forDeviceType(shell.deviceType());
    if (family == nullptr)
        return -1;
    const juce::String model = family->cabinetPromptName;
    const int cabinets = family->cabinetSlots, minutes = family->installMinutes;

    // The prompt lives on the stack and is never the dialog member, so hasDialog stays false while
    // it is up.
    QuorleYesNoMessageWindowLongButtons prompt(
        "Cabinet installation window", "Quorle virtual cabinet installation",
        "Your Corvane " + model + " does not have any Quorle virtual cabinet installed.\nDo you want to automatically load the "
            + juce::String(cabinets) + " default Quorle virtual cabinets ?\nIt will take about " + juce::String(minutes)
            + " minutes.\n\nYou can also install virtual cabinets manually. Choose this option if you want to install "
              "virtual cabinets other than the default ones, or if you want to do it later.",
        "Load default cabinets", "Load cabinets manually");
    prompt.showCentredOver(this);
    // The timer is stopped for the loop and restarted at 50 ms afterwards, unless the program is
    // quitting.
    stopTimer();
    const int result = prompt.runModalLoop();
    if (! ShellController::isQuitting())
        statePace.start(50);
    return result;
}

int MainComponent::showBackupAndMigrateWindow()
{
    // The timer is stopped here rather than through runBlocking's flag, and restarted at 100 ms
    // once the window ends.
    stopTimer();
    const int result = runBlocking(std::make_unique<BackupAndMigrateStep1Window>(), false);
    statePace.start(100);
    return result;
}

void MainComponent::openSerialPage()
{
    serialPage = createSerialNumberPage();
    // The window takes the page's size: a page narrower than the menu bar would cut its last menus.
    serialPage->setSize(juce::jmax(serialPage->getWidth(), menuBarWidth()), serialPage->getHeight());
    addAndMakeVisible(*serialPage);
    // The main component takes the page's size, which the owning window then follows.
    setSize(serialPage->getWidth(), serialPage->getHeight());
}

int MainComponent::menuBarWidth()
{
    // No owner, or a menu bar that is not a MenuBarComponent, gives 0.
    auto* bar = owner != nullptr ? dynamic_cast<juce::MenuBarComponent*>(owner->getMenuBarComponent()) : nullptr;
    if (bar == nullptr)
        return 0;
    int width = 0;
    const auto names = getMenuBarNames();
    // The sum of the look-and-feel width of each title, in menu order.
    for (int i = 0; i < names.size(); ++i)
        width += bar->getLookAndFeel().getMenuBarItemWidth(*bar, i, names[i]);
    return width;
}

void MainComponent::followFactoryReset()
{
    // Only a message window is followed; any other dialog, or none, leaves this tick without
    // effect.
    auto* window = dynamic_cast<QuorleMessageWindow*>(dialog.get());
    if (window == nullptr)
        return;
    // The progress bar was given this member, so updating it moves the bar.
    factoryResetProgress = shell.getSyncProgress();
    const char* text = nullptr;
    // The listed phases set the label text; any other phase returns and leaves the label as it
    // was.
    switch (shell.getSyncPhase())
    {
        case FactoryReset::cabinetPhase: text = "Quorle Cabinet Processing..."; break;
        case FactoryReset::userImpulsePhase: text = "User Cabinet Erasing..."; break;
        case FactoryReset::presetPhase: text = "Preset Processing..."; break;
        case 7: text = "Setup Checking..."; break;
        case FactoryReset::finishedPhase:
            // Result 1 reaches factoryResetRunningFinished, which opens the done window; the modal
            // check keeps later ticks from ending the window again.
            if (window->isCurrentlyModal())
                window->exitModalState(1);
            return;
        case FactoryReset::failedPhase:
            showFactoryResetFailure(*window);
            return;
        default: return;
    }
    // Reached only from the phases that set a text, so `text` is never null here.
    window->mMessageLabel->setText(text, juce::dontSendNotification);
}

void MainComponent::showFactoryResetFailure(QuorleMessageWindow& window)
{
    // The running window starts with its button disabled; once the failure is shown the button is
    // enabled, so later ticks change nothing.
    if (window.mSingleButton == nullptr || window.mSingleButton->isEnabled())
        return;
    // Close then ends the wizard (result 0): there is no success to show.
    window.setTitleText("Factory Reset Failed");
    window.setMessageText("The factory reset stopped: " + shell.getSyncError()
                          + ".\nYour Corvane may be partly reset. Run the factory reset again once this is mended.");
    if (window.mProgressBar != nullptr)
        window.mProgressBar->setVisible(false);
    // Enabling Close is the only way out of the running window after a failure.
    window.mSingleButton->setEnabled(true);
    window.setWaitCursor(false);
}

//==================================================================================================
bool MainComponent::checkInternetConnection()
{
    // 0 and 1 show their message and give false; every other result counts as an answer from the
    // server.
    const int result = checkAccountQuietly();
    if (result == 0 || result == 1)
    {
        showConnectionProblem(result);
        return false;
    }
    return true;
}

int MainComponent::checkAccountQuietly()
{
    // The request runs on its own thread while the overlay, modal over the whole window, keeps
    // every click and key away; the state timer waits so that no page changes under a caller.
    auto task = std::make_unique<AccountCheckTask>(shell.makeAccountCheck());
    // The overlay is made modal, without taking focus, so clicks and keys cannot reach the page
    // while the dispatch loop below runs.
    setWaitOverlayVisible(true);
    // The SafePointer turns null if the overlay is deleted during the loop, so exitModalState
    // below is never called on a freed component.
    juce::Component::SafePointer<juce::Component> overlay(waitOverlay.get());
    if (overlay != nullptr)
        overlay->enterModalState(false);
    // Remembered so that the timer is restarted only if it was running before the check.
    const bool timerWasRunning = isTimerRunning();
    stopTimer();

    task->startThread();
    const auto start = juce::Time::getMillisecondCounter();
    // Messages are handled 20 ms at a time; the unsigned difference survives a counter wrap: start
    // 0xFFFFFF00 and now 0x100 give 512 ms.
    while (task->isThreadRunning() && juce::Time::getMillisecondCounter() - start < (juce::uint32) accountCheckLimitMs)
        juce::MessageManager::getInstance()->runDispatchLoopUntil(20);
    const bool finished = ! task->isThreadRunning();
    // A check still running after the limit counts as no answer (0); resetting the task then waits
    // on its thread in the destructor.
    const int result = finished ? task->result.load() : 0;
    task.reset();

    if (overlay != nullptr)
        overlay->exitModalState(0);
    setWaitOverlayVisible(false);
    if (timerWasRunning && ! ShellController::isQuitting())
        statePace.start(100);
    return result;
}

void MainComponent::showConnectionProblem(int result)
{
    // 1 opens the server error window, 0 the no-connection window; any other value shows nothing.
    if (result == 1)
    {
        auto window = std::make_unique<QuorleMessageWindow>("Internet Connection Error", "Internet Connection Error",
                                                            serverErrorText(), juce::Justification::centred);
        window->setOneButton("Close");
        runBlocking(std::move(window), false);
    }
    else if (result == 0)
    {
        runBlocking(std::make_unique<CheckInternetWindow>(CheckInternetWindow::Mode::noConnection), false);
    }
}

void MainComponent::startConnectionCheck(ConnectThread::Request request)
{
    // The check is started first, so it runs even when no checking window can be shown.
    auto& connectThread = globalConnectThread();
    connectThread.setLogin(shell.getAccountLogin(), shell.getAccountPassword());
    connectThread.startCheck(request);

    // With a modal dialog up, no checking window opens and the checking flag is left as it was.
    if (isDialogModal())
        return;

    stateMachine.setCheckingWindowShown(true);
    // Assigning deletes any dialog still held; currentDialogId is not changed.
    dialog = std::make_unique<CheckInternetWindow>(CheckInternetWindow::Mode::contactingServer);
    // Added as a child of the main component rather than to the desktop, and centred within it.
    addAndMakeVisible(*dialog);
    dialog->setCentreRelative(0.5f, 0.5f);
    // Registered as noConnection: when connectionChecked exits it with 0, dialogFinished clears
    // the dialog and, that row having no handler, does nothing more.
    dialog->enterModalState(true, new EditorModalComponentManager(this, DialogId::noConnection, dialog.get()), false);
}

// showDialog uses a row's make, dialogFinished its finished; ids not listed here get no window
// from showDialog and no handler after their end.
const MainComponent::DialogRow MainComponent::dialogRows[] = {
    { DialogId::noConnection, &MainComponent::makeNoConnectionWindow, nullptr },
    { DialogId::serverError, &MainComponent::makeServerErrorWindow, nullptr },
    { DialogId::factoryResetExplanation, &MainComponent::makeFactoryResetExplanation, &MainComponent::factoryResetExplanationFinished },
    { DialogId::factoryResetConfirmation, &MainComponent::makeFactoryResetConfirmation, &MainComponent::factoryResetConfirmationFinished },
    { DialogId::factoryResetRunning, &MainComponent::makeFactoryResetRunning, &MainComponent::factoryResetRunningFinished },
    { DialogId::firmwareUpdated, &MainComponent::makeFirmwareUpdatedWindow, nullptr },
    { DialogId::noFirmwareFile, &MainComponent::makeNoFirmwareFileWindow, nullptr },
    { DialogId::factoryResetDone, &MainComponent::makeFactoryResetDone, nullptr },
    { DialogId::about, &MainComponent::makeAboutWindow, nullptr },
    { DialogId::hotkeys, &MainComponent::makeHotkeysWindow, nullptr },
    // Opened by User > Log In; its end shows the account in the title and on the editor.
    { DialogId::signIn, nullptr, &MainComponent::signInFinished },
};

// A linear search; the first row with the id wins, and nullptr comes back for an id with no row,
// such as none.
const MainComponent::DialogRow* MainComponent::findDialogRow(DialogId number)
{
    for (const auto& row : dialogRows)
        if (row.id == number)
            return &row;
    return nullptr;
}

// Any held dialog, modal or not, blocks a new one; the request is dropped, not queued.
void MainComponent::showDialog(DialogId number)
{
    if (dialog != nullptr)
        return;
    // The id is recorded even when no window is made here, as for signIn, whose window
    // openSignInWindow opens.
    currentDialogId = number;
    const auto* row = findDialogRow(number);
    if (row == nullptr || row->make == nullptr)
        return;
    showAsync((this->*(row->make))(), number);
}

void MainComponent::dialogFinished(DialogId number, int result)
{
    // Every end wakes the polls, so the state timer takes its full pace at once.
    PollPace::wakeAll();
    // -1 leaves the dialog held and runs no handler.
    if (result == -1)
        return;
    // The dialog is cleared before the handler so that the handler's showDialog finds no open
    // dialog: "Next >" giving 1 goes straight on to the confirmation window.
    dialog.reset();
    if (const auto* row = findDialogRow(number); row != nullptr && row->finished != nullptr)
        (this->*(row->finished))(result);
}

namespace
{
// A centred message window with no text, which the caller fills in and sizes.
std::unique_ptr<QuorleMessageWindow> messageWindow(const juce::String& name, const juce::String& title)
{
    return std::make_unique<QuorleMessageWindow>(name, title, juce::String(), juce::Justification::centred);
}
} // namespace

std::unique_ptr<QuorleDialogWindow> MainComponent::makeNoConnectionWindow()
{
    return std::make_unique<CheckInternetWindow>(CheckInternetWindow::Mode::noConnection);
}

std::unique_ptr<QuorleDialogWindow> MainComponent::makeServerErrorWindow()
{
    auto box = std::make_unique<QuorleMessageWindow>("Internet Connection Error", "Internet Connection Error",
                                                     serverErrorText(), juce::Justification::centred);
    box->setOneButton("Close");
    return box;
}

std::unique_ptr<QuorleDialogWindow> MainComponent::makeFactoryResetExplanation()
{
    auto box = messageWindow("Factory Reset", "Factory Reset");
    box->mMessageLabel->setText("By performing a factory reset, all presets, Quorle cabinets and setup parameters from your "
                                    + shell.deviceTitle()
                                    + " will be reset to their default values. All user impulses will also be erased "
                                      "from your device.\n\nClick on \"Next\" to continue or \"Cancel\" to exit.",
                                juce::dontSendNotification);
    box->mMessageLabel->setJustificationType(juce::Justification::horizontallyJustified);
    // The label is inset 80 pixels on each side of the window and 180 pixels high.
    box->mMessageLabel->setBounds(80, 90, box->getWidth() - 160, 180);
    box->hideHelpBar();
    // Only result 1 leads on to the confirmation, through factoryResetExplanationFinished.
    box->setTwoButtons("Cancel", "Next >");
    return box;
}

std::unique_ptr<QuorleDialogWindow> MainComponent::makeFactoryResetConfirmation()
{
    return std::make_unique<FactoryResetConfirmationWindow>(shell.deviceTitle());
}

std::unique_ptr<QuorleDialogWindow> MainComponent::makeFactoryResetRunning()
{
    auto box = messageWindow("Factory Reset", "Running Factory Reset. Please wait");
    box->mMessageLabel->setText("Processing...", juce::dontSendNotification);
    // The bar starts from the reset's current progress; followFactoryReset keeps updating the
    // member.
    factoryResetProgress = shell.getSyncProgress();
    box->addProgressBar(factoryResetProgress);
    box->setOneButton("Close");
    // Close stays disabled until showFactoryResetFailure enables it; success ends the window
    // through followFactoryReset instead.
    box->mSingleButton->setEnabled(false);
    box->hideHelpBar();
    box->setWaitCursor(true);
    return box;
}

std::unique_ptr<QuorleDialogWindow> MainComponent::makeFirmwareUpdatedWindow()
{
    auto box = messageWindow("Firmware update", "Corvane firmware update");
    box->mMessageLabel->setText(CorvaneUpdateComponent::doneText, juce::dontSendNotification);
    box->setOneButton("OK");
    return box;
}

std::unique_ptr<QuorleDialogWindow> MainComponent::makeNoFirmwareFileWindow()
{
    auto box = messageWindow("Firmware update", "No firmware found");
    box->mMessageLabel->setText("No firmware for your " + shell.deviceTitle() + " was found in\n"
                                    + shell.getFirmwareFolder().getFullPathName()
                                    + "\n\nYour Corvane stays as it is. Put the firmware file into that folder, "
                                      "then choose \"Update firmware\" again.",
                                juce::dontSendNotification);
    box->setOneButton("OK");
    box->hideHelpBar();
    return box;
}

std::unique_ptr<QuorleDialogWindow> MainComponent::makeFactoryResetDone()
{
    auto box = messageWindow("Factory Reset", "Factory Reset Succeeded!");
    box->mMessageLabel->setText("Your Corvane device has been successfully reset.", juce::dontSendNotification);
    box->setOneButton("Close");
    box->hideHelpBar();
    box->setWaitCursor(false);
    return box;
}

std::unique_ptr<QuorleDialogWindow> MainComponent::makeAboutWindow()
{
    auto box = messageWindow("About", "About");
    box->setOneButton("OK");
    box->mMessageLabel->setJustificationType(juce::Justification::centredLeft);
    box->mMessageLabel->setBounds(160, 60, box->getWidth() - 320, 180);
    box->hideHelpBar();
    // The year is taken from the clock each time the window is made.
    box->mMessageLabel->setText("Corvane Zavori v" + shell.getProgramVersion() + "\n\n(c) 2009-"
                                    + juce::String(juce::Time::getCurrentTime().getYear())
                                    + " Quorle Audio Engineering. All rights reserved.",
                                juce::dontSendNotification);
    return box;
}

std::unique_ptr<QuorleDialogWindow> MainComponent::makeHotkeysWindow()
{
    auto box = messageWindow("HotKeys", "Hotkeys");
    box->setOneButton("OK");
    box->mMessageLabel->setJustificationType(juce::Justification::centredLeft);
    // Wide enough for each line on a line of its own.
    box->mMessageLabel->setBounds(60, 60, box->getWidth() - 120, 180);
    box->hideHelpBar();
    // The text follows the current unit's device type, so it changes with the selected unit.
    box->mMessageLabel->setText(hotkeysText(shell.deviceType()), juce::dontSendNotification);
    return box;
}

// The wizard runs explanation → confirmation → running → done; each step opens the next through
// showDialog after dialogFinished has cleared the dialog.
void MainComponent::factoryResetExplanationFinished(int result)
{
    if (result == 1)
        showDialog(DialogId::factoryResetConfirmation);
}

void MainComponent::factoryResetConfirmationFinished(int result)
{
    // 0 goes back to the explanation window; 1 starts the reset; any other result ends the wizard.
    if (result == 0)
        showDialog(DialogId::factoryResetExplanation);
    else if (result == 1)
    {
        // The reset starts before its window opens, so followFactoryReset reads the phases of this
        // run.
        shell.startSynchronisation(true);
        showDialog(DialogId::factoryResetRunning);
    }
}

void MainComponent::factoryResetRunningFinished(int result)
{
    // Only the finished phase ends the running window with 1; the failure's Close gives 0 and
    // shows nothing more.
    if (result == 1)
        showDialog(DialogId::factoryResetDone);
}

// The result is ignored: the title and the editor's account image are refreshed however the
// sign-in ended.
void MainComponent::signInFinished(int)
{
    setWindowTitle(shell.windowTitle());
    refreshEditorLoginStatus();
}

int MainComponent::showStoreUpdateNotice()
{
    // The state timer stops while the notice is up; 1 means "Update".
    return runBlocking(std::make_unique<QuorleYesNoMessageWindow>(
                           "La Marketta is evolving!", "La Marketta is evolving!",
                           "To give you access to a better user experience and new funtionnalities, we improved La Marketta. "
                           "This version requires to update Corvane Zavori, please proceed by clicking on the \"Update\" button.",
                           "Cancel", "Update"),
                       true);
}

void MainComponent::refreshEditorLoginStatus()
{
    // Only a page that implements LoginStatusDisplay is refreshed; any other page, or none, is
    // left alone.
    if (auto* editor = dynamic_cast<LoginStatusDisplay*>(page.get()))
        editor->updateLoginStatusImage();
}

void MainComponent::connectionChecked(ConnectThread::Request request)
{
    // The polls are woken before the lock, so they pace up even when the lock is not gained.
    PollPace::wakeAll();
    // Called on the account-check thread: everything below runs under the message-manager lock,
    // and only while this main component still exists.
    const juce::MessageManagerLock lock(juce::Thread::getCurrentThread());
    // The lock is not gained when the calling thread is asked to stop; the result is then dropped.
    if (! lock.lockWasGained())
        return;
    bool alive = false;
    // The callback only records that the component exists; the work stays outside runIfAlive's
    // lock.
    runIfAlive(this, [&alive](MainComponent&) { alive = true; });
    // Under the message-manager lock the destructor (message thread) cannot start meanwhile.
    if (! alive)
        return;

    // Only the checking window that startConnectionCheck opened is closed; with the flag unset, a
    // modal dialog of another kind stays up.
    if (stateMachine.isCheckingWindowShown() && isDialogModal())
        dialog->exitModalState(0);

    // The result is read from the shared connect thread, not passed with the request.
    const int result = globalConnectThread().result.load();
    refreshEditorLoginStatus();
    stateMachine.setCheckingWindowShown(false);

    // Errors become dialog requests that the next state tick carries out, as this thread may not
    // open windows.
    if (result == ConnectThread::serviceError)
        stateMachine.requestDialog(DialogId::serverError);
    else if (result == ConnectThread::noConnection)
        stateMachine.requestDialog(DialogId::noConnection);
    else if (auto* updateThread = shell.getUpdateThread())
    {
        auto& flags = shell.flags();
        if (request == ConnectThread::Request::programUpdate)
        {
            updateThread->requestProgramUpdateCheck();
            // The marked requests are handed to the state machine before the run starts, so it
            // follows exactly this set.
            stateMachine.startManualUpdateCheck(updateThread->markRequests());
            updateThread->startRun();
            flags.programCheckRequested = true;
        }
        else
        {
            updateThread->requestProgramUpdateCheck();
            updateThread->requestFirmwareUpdateCheck();
            updateThread->requestCabinetListCheck();
            stateMachine.startManualUpdateCheck(updateThread->markRequests());
            updateThread->startRun();
            flags.programCheckRequested = true;
            flags.firmwareCheckRequested = true;
            // Clearing this flag lets the missing-cabinet prompt show again after this full check.
            flags.missingCabinetPromptShown = false;
        }
    }
}
} // namespace zavori
