// The memory manager's timers, each paced: the 100 ms tick keeps the page up to date, turns
// recorded drops into batches and runs the batch one request at a time; the 1000 ms tick shows
// the remaining time. Everything here runs on the message thread; the USB threads only raise the
// flags and store the values the tick reads.

#include "controller/ShellFlags.h"
#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "managers/ImpulseManagerPage.h"
#include "web/TsrListThread.h"

#include "managers/ManagerPageParts.h"
#include "platform/LogWriter.h"
#include "services/PageShell.h"
#include "usb/UnitProtocol.h"
#include "web/SafeFileName.h"
#include "widgets/PollPace.h"

namespace zavori
{
namespace
{
const juce::String welcomeTitle = "Welcome to the Memory Manager!";
const juce::String welcomeText =
    "The local list (on the left) shows the Quorle cabinets and user files on your computer.\n\n"
    "\t\t\t\tThe Corvane list (on the right) shows the Quorle cabinets and user files on your Corvane device. \n\n"
    "\t\t\t\tTo load your cabinets or user files into your Corvane device, drag them from the local list and drop "
    "them on the Corvane list. \t\t\t\tIf no slot is available, you need to first remove some cabinets or user files "
    "from your device. \n\n\t\t\t\tThe removed cabinets will remain available on your hard drive and online.";
} // namespace

// Once the unit is quitting, neither timer does anything. Otherwise each timer's work goes through
// its own pace.
void ImpulseManagerPage::timerCallback(int timerId)
{
    if (unit.isQuitting())
        return;
    if (timerId == remainingTimeTimer)
        remainingTimePace->runTick(*this, [this] { updateRemainingTime(); });
    else
        tickPace->runTick(*this, [this] { tick(); });
}

// True while anything is pending or running: a queued or sent request, a recorded drop, a drag, a
// tree restore, an unread or running filter pass, or the cabinet list still listing.
bool ImpulseManagerPage::workUnderWay() const
{
    const auto passRunning = [](const FilterThread& f) { return f.passState.load() == FilterThread::passStarted; };
    return ! mTransferQueue.isEmpty() || mCurrentRequest != 0 || mAdvanceNow || mComputerList->dropped
           || mUnitList->dropped || isDragAndDropActive() || mTreeKeeper.isRestoring() || managerFilterDone.load()
           || cabinetFilterDone.load() || passRunning(*mFilterThread) || passRunning(manager.getCabinetFilter())
           || manager.getCabinetListState() == TsrListThread::State::listing;
}

// The order of each tick: follow the tree, the welcome window, the scale and the filter results;
// catch a lost unit; update progress and lists; then handle a drop or run one engine step.
void ImpulseManagerPage::tick()
{
    // The weak reference lets the tick stop if the page was deleted during one of the calls that
    // may show a dialog.
    juce::WeakReference<ImpulseManagerPage> self(this);
    followTreeState();
    if (! manager.isMemoryManagerWelcomeShown() && manager.getShowWelcomeMemoryManager())
        showWelcomeWindow();
    followScale();
    takeFilterResults();
    if (self == nullptr)
        return;

    // A unit that went away answers nothing more: the batch ends now rather than at its time-out.
    if (lossWatch.lossBegins(unit.isDeviceLost(), unit.getLinkReplacements()) && ! mTransferQueue.isEmpty())
    {
        endBatchAtLoss(false);
        if (self == nullptr)
            return;
    }

    showProgress();
    refreshListsFromUnit();

    // A handled drop ends this tick. The batch it queued starts on the next tick's engine step.
    if (mComputerList->dropped)
    {
        handleComputerListDrop();
        return;
    }
    if (mUnitList->dropped)
    {
        handleUnitListDrop();
        return;
    }

    // At most one engine step runs per tick.
    runEngineStep();
    if (self == nullptr)
        return;
    showDragFeedback();
}

void ImpulseManagerPage::followTreeState()
{
    mTreeKeeper.follow(*mFileBrowser, manager.now());
}

void ImpulseManagerPage::showWelcomeWindow()
{
    manager.setMemoryManagerWelcomeShown();
    juce::WeakReference<ImpulseManagerPage> self(this);
    dialogs->showWelcome(welcomeTitle, welcomeText, [self](bool dontShowAgain) {
        if (self != nullptr && dontShowAgain)
            self->manager.setShowWelcomeMemoryManager(false);
    });
}

void ImpulseManagerPage::followScale()
{
    if (! ManagerPageParts::followGuiScale(*this))
        return;
    resized();
    repaint();
}

void ImpulseManagerPage::takeFilterResults()
{
    auto& cabinetFilter = manager.getCabinetFilter();
    // exchange(false) takes each done flag once. A finished cabinet filter pass hands its entries
    // to the page's own filter, whose pass is started; when that pass is done, the computer list
    // is filled.
    if (cabinetFilterDone.exchange(false) && cabinetFilter.passState.load() == FilterThread::passEnded)
    {
        mFilterThread->setEntries(cabinetFilter.getEntries());
        startManagerFilterPass();
    }
    if (managerFilterDone.exchange(false))
        fillComputerList();

    const auto listState = manager.getCabinetListState();
    if (listState != lastCabinetListState)
    {
        lastCabinetListState = listState;
        updateListAccess();
    }

    // The default cabinets, once per request, when the cabinet list and the program's filter have
    // everything.
    const auto mode = manager.getStartupMode();
    // installationChecked makes the default-cabinet batch get built at most once per page. It
    // waits until the cabinet filter pass has ended with results and the cabinet list has
    // finished.
    if ((mode == ShellFlags::installMissingCabinets || mode == ShellFlags::reinstallAllCabinets) && ! installationChecked
        && cabinetFilter.passState.load() == FilterThread::passEnded && listState == TsrListThread::State::finished
        && ! cabinetFilter.getResults().isEmpty())
    {
        installationChecked = true;
        updateListAccess();
        buildInstallationBatch();
    }
}

//==================================================================================================
void ImpulseManagerPage::setProgressWidgetsVisible(bool visible)
{
    // The casts give the initializer list one element type. Widgets not yet created are skipped.
    for (auto* widget : { (juce::Component*) mProgressBar.get(), (juce::Component*) mFileProgressLabel.get(),
                          (juce::Component*) mTotalProgressLabel.get(), (juce::Component*) mRemainingTimeLabel.get() })
        if (widget != nullptr)
            widget->setVisible(visible);
}

double ImpulseManagerPage::getFileProgress() const
{
    // traits.progressFromWriter chooses which of the unit's two progress values stands for the
    // current file.
    return traits.progressFromWriter ? unit.getWriterProgress() : unit.getReaderProgress();
}

void ImpulseManagerPage::setFileProgress(float progress)
{
    if (traits.progressFromWriter)
        unit.setWriterProgress(progress);
    else
        unit.setReaderProgress(progress);
}

void ImpulseManagerPage::showProgress()
{
    const int n = mTransferQueue.size();
    const int i = mCurrentRequest;

    // A handed-over file still pending when the queue is empty or finished got no slot, so the
    // user is told and the request is cleared.
    if (mPendingInstall && (n == 0 || i >= n))
    {
        // The file handed over found no free slot.
        dialogs->notify("Send preview", "No available slot, use \"drag and drop\" to replace a file.\n");
        mPendingInstall = false;
        manager.clearPendingInstallFile();
    }

    if (n > 0 && i < n)
    {
        const auto p = (float) getFileProgress();
        const auto& request = mTransferQueue.getReference(i);
        const auto fileName = request.file == juce::File() ? juce::String() : request.file.getFileName();
        if (fileName.isEmpty())
        {
            mFileProgressLabel->setText({}, juce::dontSendNotification);
        }
        else
        {
            // The counter numbers files only. Erases queued before the writes have no file, so the
            // index is shifted by n - b. For example, with 2 erases and 3 writes (n 5, b 3),
            // request 2 shows [1/3] and request 4 shows [3/3]. With no batch items, it shows
            // [1/1].
            const int b = mBatchItems.size();
            juce::String counter;
            if (b == 0)
                counter = " [1/1]";
            else if (b == manager.getCabinetListCount())
                counter = " [" + juce::String(i + 1) + "/" + juce::String(n) + "]";
            else
                counter = " [" + juce::String(i + b - n + 1) + "/" + juce::String(b) + "]";
            const auto shown = isCabinetView() ? request.file.getFileNameWithoutExtension() : fileName;
            mFileProgressLabel->setText(shown + counter, juce::dontSendNotification);
        }
        // Overall progress is the finished requests plus the current file's share: with n 4, i 1
        // and p 0.5, it is 0.375. It only ever rises, and stops once it reaches 1.
        const double t = ((double) p + i) / n;
        if (t > mTotalProgress && mTotalProgress < 1.0)
            mTotalProgress = t;
        if (! mProgressBar->isVisible())
            setProgressWidgetsVisible(true);
    }
    else if (n == 0)
    {
        if (mProgressBar->isVisible())
            setProgressWidgetsVisible(false);
        mTotalProgress = 0.0;
    }
}

void ImpulseManagerPage::refreshListsFromUnit()
{
    // Nothing is done until the unit's count of list arrivals for this view differs from the one
    // the lists were built from.
    if (unit.getListArrivals(mView) == mListBuiltFrom[(size_t) mView])
        return;
    fillUnitList();
    fillComputerList();
    // A new list while a batch is running is the batch's end. The engine asks for the list after
    // its last request, so the played preset is replayed and the batch is closed.
    if (mCurrentRequest != 0)
    {
        replayPlayedPreset();
        endBatch();
    }
    // An automatically queued installation hands the page request back once its queue is empty.
    if (mAutoQueued && mTransferQueue.isEmpty())
        PageShell::endPageRequest(PageShell::PageRequest::memoryManager);
}

void ImpulseManagerPage::endBatch()
{
    mCurrentRequest = 0;
    mAdvanceNow = false;
    mTransferQueue.clear();
    setControlsEnabled(true);
    if (mProgressBar->isVisible())
        setProgressWidgetsVisible(false);
    mTotalProgress = 0.0;
    // A batch run for a startup installation also ends that startup mode.
    if (mInstallationMode != ShellFlags::normalStart)
    {
        mInstallationMode = ShellFlags::normalStart;
        manager.endStartupMode();
    }
}

void ImpulseManagerPage::abandonBatch(const juce::String& why)
{
    // The unit is still the one selected: it is told to play its preset again now, whether or
    // not it takes it.
    replayPlayedPreset();
    // The stop is logged with the count of requests that had gone out before the user is told why.
    stopBatch(why);
    withTickStopped([&] { dialogs->tell("Warning", why); });
}

void ImpulseManagerPage::stopBatch(const juce::String& why)
{
    programLog.logPrintf("Memory manager: batch of %i requests stopped at %i: %s", mTransferQueue.size(),
                         requestsSent(), why.replaceCharacter('\n', ' '));
    forgetBatch();
}

void ImpulseManagerPage::forgetBatch()
{
    endBatch();
    // A preset still to play again stays owed to the unit (OwedOnReturn).
    replaySlot = -1;
    mActionLabel->setText({}, juce::dontSendNotification);
    PageShell::hideWaitOverlay();
}

// Counts the requests that went out: the ones before the current one, plus the current one once
// its step has passed its starting step. With 5 queued and request 2 still at its starting step,
// it returns 2.
int ImpulseManagerPage::requestsSent() const
{
    const int n = mTransferQueue.size();
    if (mCurrentRequest >= n)
        return n;
    // A replace is made ready by the erases before it: its first step of its own is the file.
    const auto& current = mTransferQueue.getReference(mCurrentRequest);
    const int made = current.kind == Kind::replace ? TransferRequest::eraseSentOrReadyStep : TransferRequest::newStep;
    return mCurrentRequest + (current.step != made ? 1 : 0);
}

void ImpulseManagerPage::endBatchAtLoss(bool pageGoes)
{
    // If the batch's end already went out, the batch counts as finished rather than stopped, and
    // no warning is shown.
    if (batchEndSent())
    {
        programLog.logPrintf("Memory manager: batch of %i requests finished: its end went out; the unit went before its "
                             "list came back", mTransferQueue.size());
        forgetBatch();
        return;
    }
    const juce::String why = lossWatch.stopText(unit);
    stopBatch(why);
    lossWatch.tellStop(unit, *dialogs, why, pageGoes, [&] { withTickStopped([&] { dialogs->tell("Warning", why); }); });
}

void ImpulseManagerPage::endBatchAsPageGoes()
{
    // The unit has changed part of the bank: it is told the batch's end and asked for the bank's
    // list again, so that the pages opened next show what it holds.
    if (! batchEndSent())
        unit.sendMessage({ UnitCommand::reinitialise });
    unit.sendMessage({ UnitCommand::askList, (std::uint8_t) mView });
    // ... and plays its preset again now, as after a batch's end.
    replayPlayedPreset();
    stopBatch("the page was closed");
}

// A zero stepWaitStart means nothing is awaited. A step that sent a file gets fileStepTimeoutMs;
// any other step gets stepTimeoutMs.
bool ImpulseManagerPage::stepTimedOut() const
{
    if (stepWaitStart == 0)
        return false;
    const int n = mTransferQueue.size();
    const bool fileStep = mCurrentRequest < n && mTransferQueue.getReference(mCurrentRequest).step == TransferRequest::fileSentStep;
    return manager.now() - stepWaitStart > (fileStep ? fileStepTimeoutMs : stepTimeoutMs);
}

//==================================================================================================
void ImpulseManagerPage::runEngineStep()
{
    const int n = mTransferQueue.size();
    const int i = mCurrentRequest;
    const auto now = manager.now();

    if (i < n)
    {
        setControlsEnabled(false);
        // The first step of a batch starts the batch clock, the step clock and the time-out clock
        // together.
        if (mBatchStartTime == 0)
            mBatchStartTime = mStepStartTime = stepWaitStart = now;
        // The next step waits for the unit's done flag, unless mAdvanceNow says the last step
        // needed no answer.
        if (! unit.isOperationDone() && ! mAdvanceNow)
        {
            if (stepTimedOut())
                abandonBatch("Your Corvane device did not answer.\nThe transfer has been stopped.");
            return;
        }
        // The previous request's duration is recorded once, when the next one begins, and feeds
        // estimateBatchMs. jmax keeps the index valid at i 0.
        auto& previous = mTransferQueue.getReference(juce::jmax(0, i - 1));
        if (i > 0 && previous.durationMs == 0)
        {
            previous.durationMs = (int) juce::jmax<juce::int64>(0, now - mStepStartTime);
            mStepStartTime = now;
        }
        unit.clearOperationDone();
        mAdvanceNow = false;
        stepWaitStart = now;
        PageShell::showWaitOverlay();
        takeRequestStep(mTransferQueue.getReference(i));
        return;
    }

    if (n > 0 && i == n)
    {
        // Every request is done: the bar is full and no time remains, whatever the last file's
        // progress read.
        mTotalProgress = 1.0;
        clearRemainingTime();
        mActionLabel->setText("BUSY", juce::dontSendNotification);
        unit.sendMessage({ UnitCommand::reinitialise });
        mCurrentRequest = n + 1;
        stepWaitStart = now;
        return;
    }

    if (n > 0 && i > n)
    {
        if (! unit.isOperationDone())
        {
            if (stepTimedOut())
                abandonBatch("Your Corvane device did not answer.\nThe transfer has been stopped.");
            return;
        }
        // Some units reselect the rows the batch touched before the list is asked for again.
        if (traits.selectsRowsAfterBatch)
            for (const auto& request : mTransferQueue)
                mUnitList->selectRow(request.slot, true, false);
        unit.clearOperationDone();
        unit.sendMessage({ UnitCommand::askList, (std::uint8_t) mView });
    }
}

void ImpulseManagerPage::takeRequestStep(TransferRequest& request)
{
    const auto bank = (std::uint8_t) mView;
    // Each kind takes two calls. The first sends its command and moves the step on; the second,
    // after the unit's answer, finishes the request. A replace starts one step further on, so its
    // first call sends the file.
    switch (request.kind)
    {
        case Kind::erase:
        {
            // An erase of a row named "Corrupted" shows as cleaning.
            const bool corrupted = juce::isPositiveAndBelow(request.slot, mUnitList->items.size())
                                   && mUnitList->items.getReference(request.slot).name.equalsIgnoreCase("Corrupted");
            mActionLabel->setText(corrupted ? "CLEANING..." : "ERASING...", juce::dontSendNotification);
            if (request.step == TransferRequest::newStep)
            {
                request.step = TransferRequest::eraseSentOrReadyStep;
                unit.sendMessage({ UnitCommand::eraseCabinet, (std::uint8_t) request.slot, bank });
                notePlayedEntryChange(request);
            }
            else if (request.step == TransferRequest::eraseSentOrReadyStep)
                finishRequest();
            break;
        }
        case Kind::move:
            mActionLabel->setText("MOVING...", juce::dontSendNotification);
            if (request.step == TransferRequest::newStep)
            {
                request.step = TransferRequest::moveSentStep;
                unit.moveEntry(request.sourceSlot, request.slot, mView);
                notePlayedEntryChange(request);
            }
            else if (request.step == TransferRequest::moveSentStep)
                finishRequest();
            break;
        case Kind::write:
            mActionLabel->setText("WRITING...", juce::dontSendNotification);
            if (request.step == TransferRequest::newStep)
                writeRequestFile(request, true);
            else if (request.step == TransferRequest::fileSentStep)
                finishRequest();
            break;
        case Kind::replace:
            mActionLabel->setText("WRITING...", juce::dontSendNotification);
            if (request.step == TransferRequest::eraseSentOrReadyStep)
                writeRequestFile(request, false);
            else if (request.step == TransferRequest::fileSentStep)
                finishRequest();
            break;
        default:
            break;
    }
}

void ImpulseManagerPage::writeRequestFile(TransferRequest& request, bool checkName)
{
    // The step moves on before anything is sent, so the next call finishes the request whether or
    // not the send worked.
    request.step = TransferRequest::fileSentStep;
    const auto file = request.file;
    const int slot = request.slot;
    // What the unit gets is always a name it can keep.
    auto name = legaliseName(request.name.isNotEmpty() ? request.name : file.getFileNameWithoutExtension());

    juce::WeakReference<ImpulseManagerPage> self(this);
    // Only writes check the name. A rejected write is removed from the queue, so mCurrentRequest
    // already points at the next request, and mAdvanceNow lets it run at once.
    if (checkName)
    {
        const bool accepted = checkNameOnUnit(name);
        if (self == nullptr)
            return;
        if (! accepted)
        {
            mTransferQueue.remove(mCurrentRequest);
            if (! withTickStopped([&] { dialogs->tell("Warning", "Transfer aborted!"); }))
                return;
            setControlsEnabled(true);
            mAdvanceNow = true;
            return;
        }
    }

    bool sent = false;
    if (name.trim().isEmpty())
        programLog.logPrintf("Memory manager: %s has no name the unit can keep", file.getFullPathName());
    else if (! file.existsAsFile())
        programLog.logPrintf("Memory manager: %s does not exist", file.getFullPathName());
    else if (isCabinetView())
        sent = session.sendAccountCabinet(file, 0, slot, name);
    else
        sent = session.sendUserImpulse(file, mView, slot, name, -1);
    if (sent)
        notePlayedEntryChange(request);

    // Nothing went to the unit, so no answer will come, and the request is finished here after the
    // warning.
    if (! sent)
    {
        // Nothing went to the unit, so nothing will answer: the step ends here.
        const auto shown = file == juce::File() ? name : file.getFileName();
        if (! withTickStopped([&] {
                dialogs->tell("Warning", "The file \"" + shown + "\" could not be sent to your Corvane device.");
            }))
            return;
        finishRequest();
    }
}

void ImpulseManagerPage::notePlayedEntryChange(const TransferRequest& request)
{
    const int played = unit.getPlayedUnitPreset();
    const int entry = playedEntrySlot();
    // Only the first change in a batch is recorded. It needs a played preset and an entry in this
    // view.
    if (played < 0 || entry < 0 || replaySlot >= 0)
        return;
    // A move changes every entry between its two slots: a move from 2 to 5 changes entry 4. An
    // erase or a write moves every entry at or after its slot: an erase at 6 leaves entry 4 alone.
    const bool changed = request.kind == Kind::move
                             ? entry >= juce::jmin(request.sourceSlot, request.slot) && entry <= juce::jmax(request.sourceSlot, request.slot)
                             : request.slot <= entry;
    if (! changed)
        return;
    replaySlot = played;
    replayLink = unit.getLinkReplacements();
    // Until the batch has the unit play its preset again, the unit is owed it: a batch stopped
    // by the unit's going leaves it for the unit's return, one stopped by the program's end for
    // the way out.
    unit.owePresetReplay(unitSerial, played);
}

// Returns the lowest slot in the bank on view that a channel plays from, or -1 when none does. A
// single-channel unit has one channel to look at; any other has two.
int ImpulseManagerPage::playedEntrySlot() const
{
    const bool single = UnitFamily::isSingleChannel(unit.getDeviceType());
    int lowest = -1;
    for (int channel = 0; channel < (single ? 1 : 2); ++channel)
    {
        const int sourceRow = single ? PelkaParameter::simuMode : ZTParameter::simuMode;
        if (! unit.isParameterGiven(sourceRow, channel))
            continue;
        const int source = unit.getParameterEntry(sourceRow, channel).value;
        // The bank (0 cabinets, 1.. user banks) and the row of the slot the channel plays from.
        int list = -1, slotRow = -1;
        if (single)
        {
            const auto pelkaSource = pelkaCabinetSourceFromValue(source);
            const int bank = pelkaUnitImpulseBank(pelkaSource);
            if (pelkaSource == PelkaCabinetSource::unitCabinet)
            {
                list = UnitList::cabinets;
                slotRow = PelkaParameter::cabinet;
            }
            else if (bank >= 0)
            {
                // User banks follow the cabinet bank in list numbers, and each has its own slot
                // parameter counted from wave0.
                list = UnitList::firstUserBank + bank;
                slotRow = PelkaParameter::wave0 + bank;
            }
        }
        else
        {
            // Channel B linked plays channel A's, which the first round looks at.
            const auto ztSource = ztCabinetSourceFromValue(source);
            if (ztSource == ZTCabinetSource::unitCabinet)
            {
                list = UnitList::cabinets;
                slotRow = ZTParameter::cabinet;
            }
            else if (ztSource == ZTCabinetSource::unitImpulse)
            {
                list = UnitList::firstUserBank;
                slotRow = ZTParameter::wave;
            }
        }
        // Channels playing from another bank, or whose slot parameter has not been given, are
        // skipped.
        if (list != mView || ! unit.isParameterGiven(slotRow, channel))
            continue;
        const int slot = unit.getParameterEntry(slotRow, channel).value;
        if (slot >= 0 && (lowest < 0 || slot < lowest))
            lowest = slot;
    }
    return lowest;
}

void ImpulseManagerPage::replayPlayedPreset()
{
    if (replaySlot < 0)
        return;
    // What the entry holds now plays: the pages then show what the unit plays.
    if (! unit.isDeviceLost() && unit.getLinkReplacements() == replayLink)
    {
        unit.playUnitPreset(replaySlot);
        unit.owePresetReplay(unitSerial, -1);
    }
    replaySlot = -1;
}

void ImpulseManagerPage::finishRequest()
{
    // The bounds check covers a request removed before this call; the index still moves on.
    if (juce::isPositiveAndBelow(mCurrentRequest, mTransferQueue.size()))
        mTransferQueue.getReference(mCurrentRequest).step = TransferRequest::doneStep;
    ++mCurrentRequest;
    setFileProgress(0.0f);
    mAdvanceNow = true;
}

//==================================================================================================
juce::int64 ImpulseManagerPage::estimateBatchMs() const
{
    // For each request kind, the expected duration starts at the traits' default. Each measured
    // request turns it into the running average for that kind. For example, writes measured at
    // 4000 and 6000 ms make the next unmeasured write count 5000, for a total of 15000.
    std::array<int, 4> expected {}, sums {}, counts {};
    for (int k = 0; k < 4; ++k)
        expected[(size_t) k] = traits.defaultDurationMs(isCabinetView(), k);
    juce::int32 total = 0;
    for (const auto& request : mTransferQueue)
    {
        // The kind is clamped to 0–3 so that it indexes the four arrays.
        const auto k = (size_t) juce::jlimit(0, 3, request.kind);
        if (request.durationMs != 0)
        {
            sums[k] += request.durationMs;
            ++counts[k];
            expected[k] = sums[k] / counts[k];
            total += request.durationMs;
        }
        else
        {
            total += expected[k];
        }
    }
    return total;
}

void ImpulseManagerPage::clearRemainingTime()
{
    mBatchStartTime = mRemainingSeconds = 0;
    mRemainingTimeLabel->setText({}, juce::dontSendNotification);
}

void ImpulseManagerPage::updateRemainingTime()
{
    if (mTransferQueue.isEmpty())
    {
        if (mBatchStartTime != 0 || mRemainingSeconds != 0)
            clearRemainingTime();
        return;
    }
    // A full bar clears the time, but the code below still runs and may show it again.
    if (mTotalProgress >= 1.0)
        clearRemainingTime();
    const auto now = manager.now();
    // Nothing is shown during the first five seconds of a batch.
    if (mBatchStartTime == 0 || now - mBatchStartTime < 5001)
        return;

    // With this trait, the display is left alone while the time left, estimated from progress and
    // elapsed time, is the same whole second count as the one shown.
    if (traits.remainingTimeWaitsForChange && mTotalProgress > 0.0)
    {
        const auto elapsed = now - mBatchStartTime;
        const auto estimate = (juce::int64) ((1.0 - mTotalProgress) * (double) elapsed / mTotalProgress) / 1000;
        if (estimate == mRemainingSeconds)
            return;
    }

    // The estimate from the batch's durations is made only when mEstimateTick is 0. In between,
    // the shown time counts down one second per call.
    if (mEstimateTick != 0)
    {
        if (mRemainingSeconds > 0)
            --mRemainingSeconds;
    }
    else
    {
        mRemainingSeconds = (mBatchStartTime + estimateBatchMs() - now) / 1000;
    }
    if (mRemainingSeconds < 0)
        mRemainingSeconds = 0;
    // 135 seconds shows as 2 min 15 s.
    const auto minutes = (juce::int64) std::floor((double) mRemainingSeconds / 60.0);
    const auto seconds = mRemainingSeconds - 60 * minutes;

    // During a startup installation, the label also shows the percentage done.
    const bool installing = mInstallationMode != ShellFlags::normalStart || manager.getStartupMode() != ShellFlags::normalStart;
    if (! installing)
        mRemainingTimeLabel->setText("Remaining time : " + juce::String(minutes) + "min " + juce::String(seconds) + "s",
                                     juce::dontSendNotification);
    else
        mRemainingTimeLabel->setText(juce::String((int) (mTotalProgress * 100.0)) + "%        " + juce::String(minutes)
                                         + "min " + juce::String(seconds) + "s left",
                                     juce::dontSendNotification);
    // mEstimateTick cycles 0 to 5, so the estimate is made again every sixth call.
    mEstimateTick = mEstimateTick > 4 ? 0 : mEstimateTick + 1;
}

//==================================================================================================
void ImpulseManagerPage::showDragFeedback()
{
    auto& list = *mUnitList;
    if (list.dragHovering)
    {
        juce::String text;
        const int rows = list.items.size();
        if (list.dragFromSelf)
        {
            const bool single = list.getNumSelectedRows() == 1;
            // A single row dropped just below itself would not move, so it shows no "MOVE".
            const bool stays = single && list.dropRow == list.getSelectedRow(0) + 1;
            if (list.insertMode && list.dropRow >= 0 && ! stays)
                text = "MOVE";
        }
        else if (list.insertMode)
            text = "INSERT";
        else if (juce::isPositiveAndBelow(list.dropRow, rows) && list.items.getReference(list.dropRow).isPlaceholder())
            text = "ADD";
        else if (list.dropRow >= 0)
            text = "REPLACE";
        mActionLabel->setText(text, juce::dontSendNotification);
    }

    // Once no drag and no batch remain, any leftover action text and the wait overlay are cleared.
    if (! isDragAndDropActive() && mTransferQueue.isEmpty() && mActionLabel->getText().isNotEmpty())
    {
        PageShell::hideWaitOverlay();
        mActionLabel->setText({}, juce::dontSendNotification);
    }
}

//==================================================================================================
void ImpulseManagerPage::buildInstallationBatch()
{
    mTransferQueue.clear();
    mUnitList->dropRange.clear();
    const auto mode = manager.getStartupMode();
    if (mode != ShellFlags::installMissingCabinets && mode != ShellFlags::reinstallAllCabinets)
        return;
    if (! isCabinetView())
        selectCabinetView();

    // A reinstallation empties the bank first: each erase takes the entry that has moved up to its slot.
    int onUnit = 0;
    juce::StringArray unitNames;
    for (const auto& row : mUnitList->items)
    {
        if (row.isPlaceholder())
            continue;
        if (mode == ShellFlags::reinstallAllCabinets)
        {
            TransferRequest erase;
            erase.kind = Kind::erase;
            erase.slot = row.slot - mTransferQueue.size();
            mTransferQueue.add(erase);
        }
        else
        {
            unitNames.add(row.name);
            ++onUnit;
        }
    }

    // The cabinets named by the unit's default list, each from its own file in the cabinet
    // folder, put in at its place in that list as far as the bank allows.
    juce::Array<FileEntry> installed;
    const auto names = manager.getDefaultCabinetNames(unit.getDeviceType());
    const auto folder = session.getCabinetsFolder();
    // Writes stop once the bank's cabinet slots are full. Default names already on the unit are
    // skipped when only missing cabinets are installed.
    for (int i = 0; i < names.size() && onUnit < traits.cabinetSlots; ++i)
    {
        const auto& name = names[i];
        if (mode == ShellFlags::installMissingCabinets && unitNames.contains(legaliseName(name)))
            continue;
        const auto fileName = name + ".qvx";
        // Names that fail isSingleFileName are skipped, and so are names with no file in the
        // cabinet folder.
        if (! isSingleFileName(fileName))
            continue;
        const auto file = childFileNamed(folder, fileName);
        if (! file.existsAsFile())
        {
            programLog.logPrintf("Memory manager: default cabinet %s is not on the computer", name);
            continue;
        }
        TransferRequest write;
        write.kind = Kind::write;
        // Each cabinet goes to its place in the default list, but no further than the end of the
        // entries so far. With 3 on the unit, default index 5 is written at slot 3.
        write.slot = write.sourceSlot = juce::jmin(i, onUnit);
        write.file = file;
        write.name = name;
        mTransferQueue.add(write);
        FileEntry entry;
        entry.name = name;
        entry.file = file;
        installed.add(entry);
        ++onUnit;
    }

    // With nothing to erase or write, the startup mode ends at once.
    if (mTransferQueue.isEmpty())
    {
        manager.endStartupMode();
        return;
    }
    mCurrentRequest = 0;
    mBatchItems = installed;
    // Mode 3 erases every row before the first write: their names are no longer in use then.
    mBatchReplacedFrom = 0;
    // A reinstallation's erases clear every row before the first write, so the name check skips
    // them all.
    mBatchReplacedCount = mode == ShellFlags::reinstallAllCabinets ? mUnitList->usedCount : 0;
    mInstallationMode = mode;
    mAutoQueued = true;
    mUnitList->insertMode = false;
    mUnitList->dropped = false;
    mUnitList->deselectAllRows();
    mAdvanceNow = true;
}
} // namespace zavori
