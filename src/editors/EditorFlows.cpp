/*
 * Implements the host side of one channel's flows (cabinet transfer, online preview, store entry,
 * arcade conversion), mostly by forwarding each question to the unit, the session, the page side
 * or the main component that holds the page. It also owns the page's dialogs and the sign-in, wait
 * and connection windows whose modal loops the store entry runs. dismissAll tears these down,
 * which ends any running loop with 0. The page's timer drives the transfer through timerTick, and
 * the account check's answer reaches an open sign-in window through showSignInResult.
 */
#include "editors/EditorFlows.h"

#include "data/UnitFamily.h"
#include "dialogs/CheckInternetWindow.h"
#include "dialogs/MarkettaLoginWindow.h"
#include "dialogs/MarkettaWaitWindow.h"
#include "platform/ProgramVersion.h"
#include "services/PageShell.h"
#include "web/FilterThread.h"
#include "web/InternetInfosThread.h"

namespace zavori
{
EditorFlows::EditorFlows(juce::Component& p, FlowPage& side, EditorServices& services, const CabinetFlowTable& t, int ch)
    : page(p),
      pageSide(side),
      unit(services.unit),
      session(services.session),
      table(t),
      channel(ch),
      dialogs(p),
      transfer(*this, dialogs, t, ch),
      storeEntry(*this, t),
      conversion(*this, dialogs, t)
{
    // The preview is made only when the session has both a download thread and a buffer, because
    // getPreviewDownloadThread and getPreviewBuffer dereference them unchecked; otherwise
    // getPreview stays null. The cast picks the CabinetPreview::Host base out of this class's
    // several host bases.
    if (session.getPreviewDownloadThread() != nullptr && session.getPreviewBuffer() != nullptr)
        preview = std::make_unique<CabinetPreview>(static_cast<CabinetPreview::Host&>(*this), t, ch);
}

EditorFlows::~EditorFlows()
{
    // Runs before the members are destroyed, so a flow still blocked in a dialog's or window's
    // loop gets 0 first; as EditorDialogs requires, that flow must then leave this object alone.
    dismissAll();
}

void EditorFlows::dismissAll()
{
    dialogs.dismissAll();
    // Deleting a window ends a loop it runs with 0.
    waitWindow.reset();
    loginWindow.reset();
    connectionWindow.reset();
}

void EditorFlows::timerTick(bool gateOpen)
{
    // watch runs on every tick, whatever the gate; advance runs only on ticks where the page's
    // timer acts.
    transfer.watch();
    if (gateOpen)
        transfer.advance();
}

bool EditorFlows::isWorkUnderWay()
{
    // Either thread may be absent from the session, and an absent one counts as not running.
    auto* store = session.getStoreInformationThread();
    auto* previewDownload = session.getPreviewDownloadThread();
    return transfer.isStarted() || unit.isFileTransferActive() || (store != nullptr && store->isThreadRunning())
           || (previewDownload != nullptr && previewDownload->isThreadRunning());
}

void EditorFlows::showSignInResult()
{
    // Does nothing while the server did not answer (account not online) or while no sign-in window
    // is open; the wait cursor is reset only after both checks pass.
    if (! session.isAccountOnline() || loginWindow == nullptr)
        return;
    auto& error = loginWindow->getErrorLabel();
    loginWindow->setWaitCursor(false);
    if (session.isAccountLoggedIn())
    {
        error.setText({}, juce::dontSendNotification);
        // Ends runLoginWindow's loop with 1. The window itself stays until closeLoginWindow
        // deletes it.
        loginWindow->exitModalState(1);
    }
    else
    {
        // The window stays modal, so its loop keeps running and the user can try again.
        error.setText("Wrong E-mail or password info", juce::dontSendNotification);
        error.setVisible(true);
    }
}

void EditorFlows::refuseSave(const juce::String& title)
{
    // The answer is not used; the refusal only informs the user.
    dialogs.runMessage(savePresetRefusal(unit.getDeviceName(), title));
}

//==================================================================================================
juce::String EditorFlows::getDeviceName()
{
    return unit.getDeviceName();
}

CabinetDescription EditorFlows::getCurrentCabinet(int ch)
{
    return session.getCurrentCabinet(ch);
}

void EditorFlows::setCurrentCabinet(const CabinetDescription& cabinet, int ch)
{
    session.setCurrentCabinet(cabinet, ch);
}

void EditorFlows::setParameter(int number, int value, int ch)
{
    unit.setParameter(number, value, ch);
}

bool EditorFlows::isFileTransferActive()
{
    return unit.isFileTransferActive();
}

void EditorFlows::showWaitOverlay()
{
    PageShell::showWaitOverlay();
}

void EditorFlows::hideWaitOverlay()
{
    PageShell::hideWaitOverlay();
}

void EditorFlows::cabinetSourceChanged(CabinetSource source)
{
    pageSide.cabinetSourceChanged(source);
}

//==================================================================================================
int EditorFlows::getUnitCabinetCount()
{
    return unit.getUnitCabinetCount();
}

juce::StringArray EditorFlows::getUnitCabinetNames()
{
    auto& filter = session.getFilter();
    // The copy is taken under the filter's list lock, so it never sees the list half changed by
    // code that holds that lock.
    const juce::ScopedLock sl(filter.getListLock());
    return filter.unitNames;
}

juce::StringArray EditorFlows::getUserImpulseNames(int bank)
{
    auto& filter = session.getFilter();
    juce::StringArray names;
    // A bank outside 0..userBanks.size()-1 gives an empty list; with 4 banks, bank 4 or bank -1
    // returns no names.
    if (! juce::isPositiveAndBelow(bank, (int) filter.userBanks.size()))
        return names;
    const juce::ScopedLock sl(filter.getListLock());
    for (const auto& impulse : filter.userBanks[(size_t) bank])
        names.add(impulse.name);
    return names;
}

juce::File EditorFlows::getCabinetsFolder()
{
    return session.getCabinetsFolder();
}

bool EditorFlows::canSendAccountCabinet(const juce::File& file, const juce::String&)
{
    // The cabinet's name is ignored; only the file decides.
    return session.canSendAccountCabinet(file);
}

bool EditorFlows::canSendUserImpulse(const juce::File& file)
{
    return session.canSendUserImpulse(file);
}

bool EditorFlows::sendAccountCabinet(const juce::File& file, int bank, int slot, const juce::String& name)
{
    return session.sendAccountCabinet(file, bank, slot, name);
}

bool EditorFlows::sendUserImpulse(const juce::File& file, int bank, int slot, const juce::String& name, int ch)
{
    return session.sendUserImpulse(file, bank, slot, name, ch);
}

void EditorFlows::sendMessage(std::initializer_list<std::uint8_t> bytes)
{
    unit.sendMessage(bytes);
}

bool EditorFlows::isOperationDone()
{
    return unit.isOperationDone();
}

void EditorFlows::clearOperationDone()
{
    unit.clearOperationDone();
}

bool EditorFlows::isDeviceLost()
{
    return unit.isDeviceLost();
}

int EditorFlows::getLinkReplacements()
{
    return unit.getLinkReplacements();
}

double EditorFlows::getReaderProgress()
{
    return unit.getReaderProgress();
}

double EditorFlows::getWriterProgress()
{
    return unit.getWriterProgress();
}

void EditorFlows::resetTransferProgress()
{
    // Only the reader's progress goes back to 0; the writer's progress stays as it is.
    unit.setReaderProgress(0.0f);
}

void EditorFlows::rebuildCabinetLists()
{
    session.getFilter().startFiltering(FilterThread::rebuildPass);
}

void EditorFlows::clickLoadAgain()
{
    pageSide.clickLoadAgain();
}

//==================================================================================================
DownloadThread& EditorFlows::getPreviewDownloadThread()
{
    // Dereferenced unchecked. Only the preview reaches this host, and the constructor makes the
    // preview only when both the thread and the buffer exist.
    return *session.getPreviewDownloadThread();
}

juce::MemoryBlock& EditorFlows::getPreviewBuffer()
{
    return *session.getPreviewBuffer();
}

juce::String EditorFlows::getPreviewCabinetName(int ch)
{
    return session.getPreviewCabinetName(ch);
}

juce::URL EditorFlows::getPreviewUrl(const juce::String& cabinetName)
{
    return session.getPreviewUrl(cabinetName);
}

void EditorFlows::loadPreviewCabinet(const juce::String& cabinetName, int ch)
{
    session.loadPreviewCabinet(cabinetName, ch);
}

int EditorFlows::getParameter(int number, int ch)
{
    return unit.getParameter(number, nullptr, false, ch);
}

void EditorFlows::showWaitLabel(const juce::String& text)
{
    pageSide.showWaitLabel(text);
}

void EditorFlows::hideWaitLabel()
{
    pageSide.hideWaitLabel();
}

void EditorFlows::previewArrived()
{
    pageSide.previewArrived();
}

//==================================================================================================
bool EditorFlows::isMarkettaMode()
{
    return session.isMarkettaMode();
}

bool EditorFlows::isPreviewMode()
{
    return session.isPreviewMode();
}

void EditorFlows::enterMarkettaMode()
{
    session.setMarkettaMode(true);
}

bool EditorFlows::checkInternetConnection()
{
    return checkInternetConnection(page, session);
}

bool EditorFlows::checkInternetConnection(juce::Component& page, EditorSession& session)
{
    // The main component's check runs under its overlay and tells the user when the server
    // cannot be reached; a page shown outside it asks the session directly.
    if (auto* main = PageShell::holding(page))
        return main->checkInternetConnection();
    return session.checkInternetConnection();
}

bool EditorFlows::isAccountOnline()
{
    return session.isAccountOnline();
}

int EditorFlows::checkStoreServer()
{
    // Outside the main component the account itself is not checked: an answering server reports
    // signedIn, and a silent one reports noConnection.
    if (auto* main = PageShell::holding(page))
        return main->checkAccountQuietly();
    return session.checkInternetConnection() ? InternetInfosThread::signedIn : InternetInfosThread::noConnection;
}

void EditorFlows::showServerError()
{
    // A page outside the main component shows nothing.
    if (auto* main = PageShell::holding(page))
        main->showConnectionProblem(InternetInfosThread::connectionError);
}

bool EditorFlows::runConnectionWindow()
{
    // Each call makes a new window, which replaces any earlier one. Its retry callback captures
    // the session, not this object.
    connectionWindow = std::make_unique<CheckInternetWindow>(CheckInternetWindow::Mode::noConnection);
    connectionWindow->showCentredOver(&page);
    auto& store = session;
    connectionWindow->retryUntilAnswered([&store] { return store.checkInternetConnection(); });
    // Deleting the window (the page goes) ends the loop with 0; nothing here is touched then.
    juce::Component::SafePointer<CheckInternetWindow> window(connectionWindow.get());
    const int result = window->runModalLoop();
    if (window == nullptr)
        return false;
    // Reached only when the window survived its loop; the result is true only when the loop ended
    // with 1.
    connectionWindow.reset();
    return result == 1;
}

bool EditorFlows::isAccountLoggedIn()
{
    return session.isAccountLoggedIn();
}

int EditorFlows::runLoginWindow()
{
    // An open window is reused, for example after showSignInResult left it up for another try, so
    // the loop restarts on that same window with its current texts.
    if (loginWindow == nullptr)
    {
        loginWindow = std::make_unique<MarkettaLoginWindow>();
        loginWindow->showCentredOver(&page);
    }
    // The window is this object's: deleting it (the page goes) ends the loop with 0, and the
    // store entry then stops without touching anything here.
    return loginWindow->runModalLoop();
}

void EditorFlows::resetLoginWindowCursor()
{
    if (loginWindow != nullptr)
        loginWindow->setWaitCursor(false);
}

void EditorFlows::closeLoginWindow()
{
    loginWindow.reset();
}

void EditorFlows::showSignedIn()
{
    pageSide.showSignedIn();
}

bool EditorFlows::isStoreInformationComplete()
{
    auto* thread = session.getStoreInformationThread();
    // False while the session has no store information thread.
    return thread != nullptr && thread->isLastRunComplete();
}

InternetInfosThread::RunState EditorFlows::getStoreInformationRunState()
{
    auto* thread = session.getStoreInformationThread();
    // With no thread, this reports started rather than any ended state.
    return thread != nullptr ? thread->getRunState() : InternetInfosThread::RunState::started;
}

void EditorFlows::requestStoreInformation(const std::vector<int>& actions)
{
    // The actions are queued in the given order before the thread starts; without a thread the
    // request is dropped.
    if (auto* thread = session.getStoreInformationThread())
    {
        for (int action : actions)
            thread->addAction(action);
        thread->start();
    }
}

int EditorFlows::runStoreWaitWindow()
{
    waitWindow = std::make_unique<MarkettaWaitWindow>();
    waitWindow->showCentredOver(&page);
    // If this object is deleted during the loop, self turns null and waitWindow is left alone.
    // After dismissAll alone, self is still valid, and resetting the already empty pointer does
    // nothing.
    juce::WeakReference<EditorFlows> self(this);
    const int result = waitWindow->runModalLoop();
    if (self != nullptr)
        waitWindow.reset();
    return result;
}

juce::String EditorFlows::getStoreVersion()
{
    auto* thread = session.getStoreInformationThread();
    return thread != nullptr ? thread->getVersionGbv() : juce::String();
}

int EditorFlows::getProgramVersionPart(int index)
{
    // Read once, on the first call. Index 0 gives major, 1 gives minor, and any other index gives
    // patch, so both 2 and 5 return patch.
    static const auto version = ProgramVersion::ofThisBuild();
    return index == 0 ? version.major : (index == 1 ? version.minor : version.patch);
}

int EditorFlows::showStoreUpdateNotice()
{
    auto* main = PageShell::holding(page);
    return main != nullptr ? main->showStoreUpdateNotice() : 0;
}

void EditorFlows::startConnectionCheck(ConnectThread::Request request)
{
    if (auto* main = PageShell::holding(page))
        main->startConnectionCheck(request);
}

void EditorFlows::turnStoreButtonOff()
{
    pageSide.turnStoreButtonOff();
}

//==================================================================================================
bool EditorFlows::getShowConvertWarning()
{
    // The conversion warning's show flag is kept in the session's convert-preset setting.
    return session.getShowConvertPreset();
}

void EditorFlows::setShowConvertWarning(bool show)
{
    session.setShowConvertPreset(show);
}

void EditorFlows::setArcadeMode(bool arcade)
{
    unit.setArcadeMode(arcade);
}

// Always marks the single-channel family's edit buffer (presetNumbersOf(false)), whichever channel
// this object serves.
void EditorFlows::setEditedPresetArcadeFlag(bool arcade)
{
    // Only the single-channel flow marks its edited copy (marksEditedPresetArcade).
    unit.setUnitPresetArcadeFlag(UnitFamily::presetNumbersOf(false).editBuffer, arcade);
}
} // namespace zavori
