// The preset manager's tick: it keeps the page up to date, turns a drop recorded by the unit list
// into a batch and runs the batch one request at a time, each step waiting for the unit's
// answer; and the saving of one unit preset into a computer folder. Everything here runs on the
// message thread; the USB threads only raise the flags and store the values the tick reads.

#include "managers/PresetManagerPage.h"

#include "managers/ManagerPageParts.h"
#include "platform/LegalFileName.h"
#include "platform/LogWriter.h"
#include "services/PageShell.h"
#include "usb/UnitProtocol.h"
#include "web/SafeFileName.h"
#include "widgets/PollPace.h"
#include "widgets/ReplaceDialogComponent.h"

namespace zavori
{
namespace
{
const juce::String welcomeTitle = "Welcome to the Preset Manager!";
const juce::String welcomeText =
    "The local list (on the left) shows the Corvane preset files on your computer.\n\n"
    "\t\t\tThe Corvane list (on the right) shows the presets on your Corvane device. \n\n"
    "\t\t\tTo load computer presets into your Corvane device, drag them from the local list and drop them on the "
    "Corvane list. \t\t\tThis will replace the selected presets on the Corvane. \n\n"
    "\t\t\tYou can also drag your device presets to your computer for back up or to use them on other Corvane "
    "devices.";

/** A legal file name without the leading dots and blanks that would hide it or make it
    nothing. */
juce::String visibleStem(const juce::String& legal)
{
    return legal.trimCharactersAtStart(". ").trimEnd();
}

/** What a name typed for a file becomes: only what a file name here cannot hold goes. */
juce::String legalFileStem(const juce::String& typed)
{
    return visibleStem(legalFileName(typed.trim()));
}
} // namespace

juce::String PresetManagerPage::presetFileName(const juce::String& unitName, int slot)
{
    // A unit's preset name is made a file name by the framework's rule, which also leaves out
    // the characters other systems refuse (";", "|", ":" and the like), so that the files of a
    // backup travel.
    const auto stem = visibleStem(juce::File::createLegalFileName(unitName.trim()));
    if (stem.isNotEmpty())
        return stem;
    return "Preset " + juce::String(slot + 1).paddedLeft('0', 2);
}

void PresetManagerPage::timerCallback()
{
    pace->runTick(*this, [this] {
        juce::WeakReference<PresetManagerPage> self(this);
        tick();
        // The page stays until its batch has ended, as the menus that would take it away wait.
        if (self != nullptr)
            mCloseButton->setEnabled(! batchUnderWay());
    });
}

bool PresetManagerPage::workUnderWay() const
{
    return ! mTransferQueue.isEmpty() || mAdvanceNow || waitingForNames || playedValuesDueBy != 0 || mUnitList->dropped || draggingUnitRows
           || isDragAndDropActive() || mTreeKeeper.isRestoring();
}

void PresetManagerPage::tick()
{
    if (unit.isQuitting())
        return;
    juce::WeakReference<PresetManagerPage> self(this);

    if (! manager.isPresetManagerWelcomeShown() && manager.getShowWelcomePresetManager())
        showWelcomeWindow();
    followScale();
    followTreeState();

    // A unit that went away answers nothing more: the batch ends now rather than at its time-out.
    if (lossWatch.lossBegins(unit.isDeviceLost(), unit.getLinkReplacements()) && batchUnderWay())
    {
        endBatchAtLoss(false);
        if (self == nullptr)
            return;
    }

    showProgress();
    takeUnitPresetNames();
    takePlayedValues();

    if (mUnitList->dropped)
    {
        if (mUnitList->dropRow >= 0)
            handleUnitListDrop();
        else
            // Rows dropped onto their own selection: there is nowhere to put them.
            ManagerPageParts::resetDropState(*mUnitList);
        return;
    }

    runQueue();
    if (self == nullptr)
        return;
    showDragFeedback();
}

void PresetManagerPage::showWelcomeWindow()
{
    manager.setPresetManagerWelcomeShown();
    juce::WeakReference<PresetManagerPage> self(this);
    dialogs->showWelcome(welcomeTitle, welcomeText, [self](bool dontShowAgain) {
        if (self != nullptr && dontShowAgain)
            self->manager.setShowWelcomePresetManager(false);
    });
}

void PresetManagerPage::showProgress()
{
    const int n = mTransferQueue.size();
    if (mCurrentRequest < n)
    {
        mTotalProgress = (double) mCurrentRequest / n;
        if (! mProgressBar->isVisible())
        {
            mProgressBar->setVisible(true);
            mTotalProgressLabel->setVisible(true);
        }
    }
    else if (n == 0 && mProgressBar->isVisible())
    {
        mProgressBar->setVisible(false);
        mTotalProgressLabel->setVisible(false);
    }
}

void PresetManagerPage::takeUnitPresetNames()
{
    const bool listArrived = unit.isPresetNameListReceived();
    // A name the unit changed by itself shows too, even before its whole list is in.
    const bool namesChanged = unit.takePresetListChanged();
    if (! listArrived && ! namesChanged)
        return;
    if (listArrived)
    {
        unit.clearPresetNameListReceived();
        // Once the batch is over: a list asked again while it runs comes before its last changes.
        if (mTransferQueue.isEmpty())
            replayPlayedSlot();
    }
    fillUnitList();
    if (listArrived && waitingForNames && mTransferQueue.isEmpty())
    {
        waitingForNames = false;
        stepWaitStart = 0;
        mCurrentRequest = 0;
        mUnitList->setEnabled(true);
    }
}

bool PresetManagerPage::stepTimedOut() const
{
    return stepWaitStart != 0 && manager.now() - stepWaitStart > stepTimeoutMs;
}

//==================================================================================================
void PresetManagerPage::runQueue()
{
    const int n = mTransferQueue.size();
    const int i = mCurrentRequest;
    const auto now = manager.now();
    const auto timeOut = [this] { abandonBatch("Your Corvane device did not answer.\nThe transfer has been stopped."); };

    if (waitingForNames)
    {
        if (stepTimedOut())
            timeOut();
        return;
    }

    if (i < n)
    {
        mUnitList->setEnabled(false);
        if (traits.marksActivity)
            unit.markActivity();
        if (stepWaitStart == 0)
            stepWaitStart = now;

        auto& request = mTransferQueue.getReference(i);
        const bool saveWaiting = request.kind == Kind::save && request.step == TransferRequest::fileSentStep;
        const bool settling = request.kind == Kind::load && request.step == TransferRequest::fileSentStep && now < settleUntil;
        // A save waits for the preset's values themselves: another answer of the unit (a list
        // it sends) must not write the file from an older dump.
        const bool answered = saveWaiting ? unit.isPresetDumpReceived()
                                          : unit.isOperationDone() || unit.isPresetDumpReceived() || mAdvanceNow;
        if (settling || ! answered)
        {
            if (stepTimedOut())
                timeOut();
            return;
        }
        unit.clearPresetDumpReceived();
        unit.clearOperationDone();
        mAdvanceNow = false;
        stepWaitStart = now;
        PageShell::showWaitOverlay();
        runRequest(request);
        return;
    }

    if (n > 0 && i == n)
    {
        const bool saves = mTransferQueue.getReference(0).kind == Kind::save;
        if (traits.closesSaveBatches)
            unit.clearOperationDone();
        if (! saves || traits.closesSaveBatches)
            unit.sendMessage({ UnitCommand::reinitialise });
        mActionLabel->setText("BUSY", juce::dontSendNotification);
        mTotalProgress = 1.0;
        mCurrentRequest = n + 1;
        stepWaitStart = now;
        return;
    }

    if (n > 0 && i > n)
    {
        const bool saves = mTransferQueue.getReference(0).kind == Kind::save;
        if (! saves && ! unit.isOperationDone())
        {
            if (stepTimedOut())
                timeOut();
            return;
        }
        closeBatch();
    }
}

void PresetManagerPage::closeBatch()
{
    // The rows the batch acted on stay selected: a saved preset's own row, every other
    // request's destination.
    for (const auto& request : mTransferQueue)
        mUnitList->selectRow(request.kind == Kind::save ? request.sourceSlot : request.slot, true, false);
    unit.clearOperationDone();
    unit.sendMessage({ UnitCommand::askPresetNames });
    mAdvanceNow = false;
    closedBatchRequests = mTransferQueue.size();
    mTransferQueue.clear();
    stepWaitStart = 0;
    // The unit is told to play its changed slot once the names bring the slot's flag: until then
    // the page the program would show is the slot's old one.
    if (traits.namesEndBatch || replaySlot >= 0)
    {
        waitingForNames = true;
        stepWaitStart = manager.now();
    }
    else
    {
        mCurrentRequest = 0;
    }
    if (traits.keepsTreeState)
        mTreeRefreshRequested = true;
    reportFailedFiles();
}

void PresetManagerPage::notePlayedSlotChange(const TransferRequest& request)
{
    const int played = unit.getPlayedUnitPreset();
    if (played < 0 || replaySlot >= 0)
        return;
    // A move shifts every preset between its two slots by one.
    const bool changed = request.kind == Kind::move
                             ? played >= juce::jmin(request.sourceSlot, request.slot) && played <= juce::jmax(request.sourceSlot, request.slot)
                             : request.kind != Kind::save && request.slot == played;
    if (! changed)
        return;
    replaySlot = played;
    replayLink = unit.getLinkReplacements();
    // Until the batch has the unit play the slot, the unit is owed it: a batch stopped by the
    // unit's going leaves it for the unit's next opening.
    unit.owePresetReplay(unitSerial, played);
}

void PresetManagerPage::replayPlayedSlot()
{
    if (replaySlot < 0)
        return;
    // What the slot holds now plays: the page the program shows and the preset box's letter then
    // tell what the unit plays.
    if (! unit.isDeviceLost() && unit.getLinkReplacements() == replayLink)
    {
        if (traits.modeFromPlayedValues)
        {
            unit.clearPresetDumpReceived();
            playedValuesDueBy = manager.now() + stepTimeoutMs;
        }
        unit.playUnitPreset(replaySlot);
        unit.owePresetReplay(unitSerial, -1);
    }
    replaySlot = -1;
}

void PresetManagerPage::takePlayedValues()
{
    if (playedValuesDueBy == 0)
        return;
    if (unit.isPresetDumpReceived())
        unit.clearPresetDumpReceived();
    else if (manager.now() < playedValuesDueBy)
        return;
    else
        programLog.logPrintf("Preset manager: the unit sent no values for the preset it was told to play");
    playedValuesDueBy = 0;
}

bool PresetManagerPage::batchUnderWay() const
{
    return ! mTransferQueue.isEmpty() || waitingForNames;
}

void PresetManagerPage::abandonBatch(const juce::String& why)
{
    // The unit is still the one selected: it is told to play its changed slot now, whether or not
    // it takes it.
    replayPlayedSlot();
    // Which of the batch's changes the unit made is not known: it tells once it answers again.
    if (batchChangesTheUnit())
        unit.readAgainWhenItAnswers(! batchEndSent());
    stopBatch(why);
    withTickStopped([&] { dialogs->tell("Warning", why); });
}

int PresetManagerPage::requestCount() const noexcept
{
    return waitingForNames ? closedBatchRequests : mTransferQueue.size();
}

int PresetManagerPage::requestsDone() const
{
    return juce::jmin(mCurrentRequest, requestCount());
}

bool PresetManagerPage::requestUnderWaySent() const
{
    return juce::isPositiveAndBelow(mCurrentRequest, mTransferQueue.size())
           && mTransferQueue.getReference(mCurrentRequest).step != TransferRequest::newStep;
}

bool PresetManagerPage::batchChangesTheUnit() const
{
    // A batch that waits for the names changed the unit, or has them asked in any case.
    return waitingForNames || (! mTransferQueue.isEmpty() && mTransferQueue.getReference(0).kind != Kind::save);
}

bool PresetManagerPage::batchEndSent() const noexcept
{
    return waitingForNames || (! mTransferQueue.isEmpty() && mCurrentRequest > mTransferQueue.size());
}

void PresetManagerPage::endBatchAtLoss(bool pageGoes)
{
    if (batchEndSent())
    {
        programLog.logPrintf("Preset manager: batch of %i requests finished: its end went out; the unit went before its "
                             "names came back", requestCount());
        forgetBatch();
        return;
    }
    const juce::String why = lossWatch.stopText(unit);
    stopBatch(why);
    lossWatch.tellStop(unit, *dialogs, why, pageGoes, [&] { withTickStopped([&] { dialogs->tell("Warning", why); }); });
}

void PresetManagerPage::endBatchAsPageGoes()
{
    // The unit has changed part of its presets: it is told the batch's end and asked for its
    // names again, so that the pages opened next show what it holds.
    if (batchChangesTheUnit() && ! batchEndSent())
        unit.sendMessage({ UnitCommand::reinitialise });
    unit.sendMessage({ UnitCommand::askPresetNames });
    // ... and plays its changed slot now, as after a batch's end.
    replayPlayedSlot();
    stopBatch("the page was closed");
}

void PresetManagerPage::stopBatch(const juce::String& why)
{
    programLog.logPrintf("%s", ManagerPageParts::stoppedBatchLine("Preset manager", requestCount(), requestsDone(),
                                                                  requestUnderWaySent(), why));
    forgetBatch();
}

void PresetManagerPage::forgetBatch()
{
    mTransferQueue.clear();
    mCurrentRequest = 0;
    mAdvanceNow = false;
    waitingForNames = false;
    replaySlot = -1;
    playedValuesDueBy = 0;
    stepWaitStart = 0;
    mFailedFiles.clear();
    mUnitList->setEnabled(true);
    mActionLabel->setText({}, juce::dontSendNotification);
    PageShell::hideWaitOverlay();
}

void PresetManagerPage::reportFailedFiles()
{
    if (mFailedFiles.isEmpty())
        return;
    const auto text = "These preset files could not be read or written and were skipped:\n" + mFailedFiles.joinIntoString("\n");
    mFailedFiles.clear();
    withTickStopped([&] { dialogs->tell("Warning", text); });
}

//==================================================================================================
void PresetManagerPage::runRequest(TransferRequest& request)
{
    const auto slot = (std::uint8_t) juce::jlimit(0, 255, request.slot);
    switch (request.kind)
    {
        case Kind::reset:
            mActionLabel->setText("ERASING...", juce::dontSendNotification);
            if (request.step == TransferRequest::newStep)
            {
                request.step = TransferRequest::eraseSentOrReadyStep;
                unit.sendMessage({ UnitCommand::erasePreset, slot });
                notePlayedSlotChange(request);
            }
            else if (request.step == TransferRequest::eraseSentOrReadyStep)
                finishRequest();
            break;
        case Kind::move:
        case Kind::copy:
            mActionLabel->setText(request.kind == Kind::move ? "MOVING..." : "WRITING...", juce::dontSendNotification);
            if (request.step == TransferRequest::newStep)
            {
                request.step = TransferRequest::moveSentStep;
                if (request.kind == Kind::move)
                    unit.movePreset(request.sourceSlot, request.slot);
                else
                    unit.copyPreset(request.sourceSlot, request.slot);
                notePlayedSlotChange(request);
            }
            else if (request.step == TransferRequest::moveSentStep)
                finishRequest();
            break;
        case Kind::save:
            mActionLabel->setText("WRITING...", juce::dontSendNotification);
            if (request.step == TransferRequest::newStep)
            {
                request.step = TransferRequest::fileSentStep;
                unit.sendMessage({ UnitCommand::askPresetDump, (std::uint8_t) juce::jlimit(0, 255, request.sourceSlot) });
                mUnitList->deselectRow(request.sourceSlot);
            }
            else if (request.step == TransferRequest::fileSentStep)
            {
                const auto folder = request.folder;
                const auto name = presetFileName(unit.getUnitPresetName(request.sourceSlot), request.sourceSlot);
                juce::WeakReference<PresetManagerPage> self(this);
                saveUnitPresetFile(folder, name);
                if (self != nullptr)
                    finishRequest();
            }
            break;
        case Kind::load:
            mActionLabel->setText("WRITING...", juce::dontSendNotification);
            if (request.step == TransferRequest::newStep)
            {
                if (files->load(request.file))
                {
                    request.step = TransferRequest::fileSentStep;
                    files->sendLoaded(request.slot);
                    notePlayedSlotChange(request);
                    settleUntil = manager.now() + traits.loadSettleMs;
                    mUnitList->setEnabled(false);
                }
                else
                {
                    // Nothing went to the unit, so nothing will answer: the file is skipped.
                    mFailedFiles.add(request.file.getFileName());
                    finishRequest();
                }
            }
            else if (request.step == TransferRequest::fileSentStep)
                finishRequest();
            break;
        default:
            break;
    }
}

void PresetManagerPage::finishRequest()
{
    // Counted from the current request: a "Do Nothing" for all has moved it to the last one.
    if (juce::isPositiveAndBelow(mCurrentRequest, mTransferQueue.size()))
        mTransferQueue.getReference(mCurrentRequest).step = TransferRequest::doneStep;
    ++mCurrentRequest;
    if (traits.progressFromWriter)
        unit.setWriterProgress(0.0f);
    else
        unit.setReaderProgress(0.0f);
    mAdvanceNow = true;
}

//==================================================================================================
void PresetManagerPage::saveUnitPresetFile(const juce::File& folder, const juce::String& name)
{
    auto target = childFileNamed(folder, name + ".top");
    juce::WeakReference<PresetManagerPage> self(this);
    while (target.exists())
    {
        if (mRenameAll)
        {
            target = ReplaceDialogComponent::nextFreeSibling(target);
            break;
        }
        if (mSkipAll)
            return;
        if (mReplaceAll)
            break;

        ReplaceAnswer answer;
        if (! withTickStopped([&] { answer = dialogs->askReplace(target); }))
            return;
        if (answer.choice == ReplaceAnswer::doNothing)
        {
            if (answer.applyToAll)
            {
                // The rest of the batch is skipped: the running request ends the batch.
                mSkipAll = true;
                mCurrentRequest = mTransferQueue.size() - 1;
            }
            return;
        }
        if (answer.choice == ReplaceAnswer::replace)
        {
            mReplaceAll = answer.applyToAll;
            break;
        }
        // Another name in the same folder; the question comes again when that one is taken too.
        const auto stem = legalFileStem(answer.newName);
        if (stem.isEmpty())
        {
            if (! withTickStopped([&] { dialogs->tell("Warning", "Invalid name."); }))
                return;
            continue;
        }
        target = childFileNamed(folder, stem + ".top");
        mRenameAll = answer.applyToAll;
    }
    if (self == nullptr)
        return;

    if (! files->saveUnitPreset(target))
        mFailedFiles.add(target.getFileName());
    treeContentChanged();
}

//==================================================================================================
void PresetManagerPage::showDragFeedback()
{
    auto& list = *mUnitList;
    if (list.dragHovering && list.dropRow >= 0)
        mActionLabel->setText(list.dragFromSelf && list.insertMode ? "MOVE" : "REPLACE", juce::dontSendNotification);

    // The overlay stays until the unit plays its changed slot: a page chosen before would be the
    // slot's old one.
    const bool replaying = replaySlot >= 0 || playedValuesDueBy != 0;
    if (! isDragAndDropActive() && mTransferQueue.isEmpty() && ! replaying && mActionLabel->getText().isNotEmpty())
    {
        PageShell::hideWaitOverlay();
        mActionLabel->setText({}, juce::dontSendNotification);
        if (! waitingForNames)
            mUnitList->setEnabled(true);
    }
}
} // namespace zavori
