// What the memory manager does with a drop: a reordering inside the unit list, files from the
// computer onto the unit list (capacity and name checks, renames, confirmations), entries
// dropped on the trash, and the name check made when a file is about to be written.

#include "managers/ImpulseManagerPage.h"

#include "managers/ManagerPageParts.h"
#include "widgets/PollPace.h"

namespace zavori
{
namespace
{
const juce::String warningTitle = "Warning";
} // namespace

// Runs a dialog with the tick stopped, and restarts the tick pace afterwards. Every caller here
// goes on with its own work only when this returns true.
bool ImpulseManagerPage::withTickStopped(const std::function<void()>& dialog)
{
    // The callback gets false before the dialog, which stops the tick timer, and true after it,
    // which starts the paced tick again.
    return ManagerPageParts::runWithTickStopped(*this, [this](bool run) {
        if (run)
            tickPace->start();
        else
            stopTimer(tickTimer);
    }, dialog);
}

// Called with false by the engine while a request is under way, and with true when a batch ends or
// a rejected write lets the queue go on. This keeps the user from changing lists or banks in the
// middle of a batch.
void ImpulseManagerPage::setControlsEnabled(bool enabled)
{
    mComputerList->setEnabled(enabled);
    mUnitList->setEnabled(enabled);
    mCabinetBankButton->setEnabled(enabled);
    for (auto& button : mUserBankButtons)
        button->setEnabled(enabled);
    mCloseButton->setEnabled(enabled);
}

// Collects the names of the unit's rows, leaving out placeholders and the rows skipFrom to
// skipFrom + skipCount - 1. Those rows are the ones a replace will overwrite. For example, 3 and 2
// leave out rows 3 and 4; a count of 0 leaves out none.
juce::StringArray ImpulseManagerPage::unitNamesInUse(int skipFrom, int skipCount) const
{
    juce::StringArray names;
    for (int row = 0; row < mUnitList->items.size(); ++row)
    {
        const auto& item = mUnitList->items.getReference(row);
        if (item.isPlaceholder() || (row >= skipFrom && row < skipFrom + skipCount))
            continue;
        names.add(item.name);
    }
    return names;
}

// A drop on the computer list queues nothing: it only clears the queue, the drop flag and the unit
// list's drop range.
void ImpulseManagerPage::handleComputerListDrop()
{
    mCurrentRequest = 0;
    mTransferQueue.clear();
    mComputerList->dropped = false;
    mUnitList->dropRange.clear();
}

void ImpulseManagerPage::handleUnitListDrop()
{
    const ManagerPageParts::MarkedDropRows marked(*mUnitList);
    mCurrentRequest = 0;
    mTransferQueue.clear();

    // There are three cases: rows moved inside the unit list, rows dropped back onto their own
    // selection, or files brought from the computer.
    if (mUnitList->internalMove)
        queueReorder();
    else if (mUnitList->dragFromSelf)
        // Rows dropped onto the span of their own selection: there is nowhere to move them.
        ManagerPageParts::resetDropState(*mUnitList);
    else
        queueComputerDrop();
}

// Builds one move request per selected row, in selection order. Each request is numbered against
// the bank as the earlier moves have left it.
void ImpulseManagerPage::queueReorder()
{
    mBatchItems = mUnitList->getSelectedItems();
    const int d = mUnitList->dropRow;
    // An empty selection or a negative drop row counts as straddling, so nothing is queued for it.
    // When the drop row lies after the first selected slot, any selected slot at or after it
    // straddles.
    bool straddles = mBatchItems.isEmpty() || d < 0;
    if (! straddles && d > mBatchItems.getReference(0).slot)
        for (const auto& item : mBatchItems)
            straddles = straddles || item.slot >= d;

    // A selection with rows on both sides of the drop row cannot be numbered by the unit's
    // take-out-and-put-in moves from the first selected slot: it is not moved at all.
    if (! straddles)
    {
        const int first = mBatchItems.getReference(0).slot;
        for (int i = 0; i < mBatchItems.size(); ++i)
        {
            TransferRequest request;
            request.kind = Kind::move;
            // Dropping above the selection: the sources stay in place, because the moved rows land
            // above them. Selected 4 and 5 dropped at 1 gives moves 4→1 and 5→2.
            if (d <= first)
            {
                request.slot = d + i;
                request.sourceSlot = mBatchItems.getReference(i).slot;
            }
            else
            {
                // Dropping below the selection: each move takes out the first selected slot, whose
                // neighbours have shifted up, and puts the entry at d - 1. Selected 2 and 3
                // dropped at 6 gives 2→5 twice, leaving the old 2 at 4 and the old 3 at 5.
                request.slot = d - 1;
                request.sourceSlot = mBatchItems.getReference(i).slot - i;
            }
            mTransferQueue.add(request);
        }
    }

    // A move replaces nothing, so the later name check skips no rows.
    mBatchReplacedFrom = mBatchReplacedCount = 0;
    mUnitList->internalMove = false;
    mUnitList->insertMode = false;
    mUnitList->dropped = false;
    // With nothing queued, the selection stays as it was. Otherwise the rows are deselected and
    // mAdvanceNow lets the next tick start the first move without waiting for the unit.
    if (! mTransferQueue.isEmpty())
    {
        mUnitList->deselectAllRows();
        mAdvanceNow = true;
    }
}

void ImpulseManagerPage::queueComputerDrop()
{
    const bool cabinets = isCabinetView();
    // Cabinets come from the computer list's selection; user files come from the folder browser's
    // selection.
    mBatchItems = cabinets ? mComputerList->getSelectedItems() : mBrowserSelection;
    const int n = mBatchItems.size();
    int d = mUnitList->dropRow;
    bool insert = mUnitList->insertMode;
    const int c = mUnitList->capacity;
    // Below the last row of a full bank: after its last entry, which is no room at all.
    if (d < 0)
    {
        d = mUnitList->usedCount;
        insert = true;
    }

    const juce::String noRoom = cabinets
        ? "Not enough slots available!\n\nPlease remove some cabinets from your Corvane device and try again.\n"
          "The removed cabinets will remain available on your hard drive and online."
        : "Not enough slots available!\n\nPlease remove some user files from your Corvane device and try again.";
    // An insert needs n within both the capacity and the empty slots. A replace needs the n files
    // to fit from d to the bank's end: with c 10, d 8 and n 3, 3 > 10 - 8 refuses it. An empty
    // replace batch is never refused.
    const bool refused = insert ? (n > c || n > mEmptySlotCount) : (n > 0 && (n > c || n > c - d));
    if (refused)
    {
        if (withTickStopped([&] { dialogs->tell(warningTitle, noRoom); }))
            ManagerPageParts::resetDropState(*mUnitList);
        return;
    }

    // Replacing overwrites entries, so the user confirms first; a "no" clears the drop state and
    // queues nothing.
    if (! insert && n > 0)
    {
        const auto question = cabinets
            ? "This operation will replace " + juce::String(n) + " Quorle cabinet(s) on your Corvane device. The replaced "
              "cabinets will remain available on your hard drive and online. Do you want to proceed?"
            : "This operation will replace " + juce::String(n) + " user file(s) on your Corvane device. Do you want to proceed?";
        bool yes = false;
        if (! withTickStopped([&] { yes = dialogs->ask("Replace impulse", question); }))
            return;
        if (! yes)
        {
            ManagerPageParts::resetDropState(*mUnitList);
            return;
        }
    }

    // The rows about to be replaced, d to d + n - 1, do not count as names in use; an insert skips
    // none.
    auto namesInUse = unitNamesInUse(insert ? 0 : d, insert ? 0 : n);
    // i moves on only when an item is kept. A removed item brings the next one to the same index.
    for (int i = 0; i < mBatchItems.size();)
    {
        auto& item = mBatchItems.getReference(i);
        item.unitName = legaliseName(item.file.getFileNameWithoutExtension());
        if (! namesInUse.contains(item.unitName))
        {
            namesInUse.add(item.unitName);
            ++i;
            continue;
        }
        // A cabinet already on the unit stops the whole drop. A user file instead gets a chance to
        // be renamed.
        if (cabinets)
        {
            if (withTickStopped([&] {
                    dialogs->tell(warningTitle,
                                  "This operation is not permitted. This Quorle cabinet is already on your Corvane device.");
                }))
                ManagerPageParts::resetDropState(*mUnitList);
            return;
        }
        std::optional<juce::String> renamed;
        const auto stem = item.file.getFileNameWithoutExtension();
        if (! withTickStopped([&] { renamed = dialogs->rename(stem, namesInUse, unitNameLength); }))
            return;
        // A cancelled rename, or one that legalises to nothing, removes that file from the batch.
        if (renamed.has_value() && legaliseName(*renamed).isNotEmpty())
        {
            auto& kept = mBatchItems.getReference(i);
            kept.unitName = legaliseName(*renamed);
            namesInUse.add(kept.unitName);
            ++i;
        }
        else
        {
            mBatchItems.remove(i);
        }
    }

    if (mBatchItems.isEmpty())
    {
        ManagerPageParts::resetDropState(*mUnitList);
        return;
    }

    // m can be smaller than n once renames were cancelled.
    const int m = mBatchItems.size();
    // One erase at slot d for each filled row among the m targets, because each erase moves the
    // next row up to d. With d 4 and rows 4 and 5 filled, two erases at 4 go first.
    if (! insert)
        for (int j = 0; j < m; ++j)
            if (juce::isPositiveAndBelow(d + j, mUnitList->items.size()) && ! mUnitList->items.getReference(d + j).isPlaceholder())
            {
                TransferRequest erase;
                erase.kind = Kind::erase;
                erase.slot = d;
                mTransferQueue.add(erase);
            }
    for (int j = 0; j < m; ++j)
    {
        const auto& item = mBatchItems.getReference(j);
        TransferRequest request;
        request.kind = insert ? Kind::write : Kind::replace;
        // A replace starts at eraseSentOrReadyStep, so its first engine step sends the file; the
        // erases queued before it have made room.
        request.step = insert ? TransferRequest::newStep : TransferRequest::eraseSentOrReadyStep;
        request.slot = d + j;
        request.file = item.file;
        request.name = item.unitName;
        mTransferQueue.add(request);
    }

    // The replaced range keeps n, the count the name check above used, for checkNameOnUnit.
    mBatchReplacedFrom = insert ? 0 : d;
    mBatchReplacedCount = insert ? 0 : n;
    mUnitList->insertMode = false;
    mUnitList->dropped = false;
    mUnitList->deselectAllRows();
    mAdvanceNow = true;
}

//==================================================================================================
void ImpulseManagerPage::itemDragMove(const SourceDetails& details)
{
    // "ERASE" shows only while unit rows are dragged over the trash image.
    const bool overTrash = details.sourceComponent.get() == mUnitList.get()
                           && mTrashImage->getBounds().contains(details.localPosition);
    mActionLabel->setText(overTrash ? "ERASE" : "", juce::dontSendNotification);
}

void ImpulseManagerPage::itemDropped(const SourceDetails& details)
{
    // Only drops on the trash matter here; drops on the lists are read from their flags at the
    // tick.
    if (! mTrashImage->getBounds().contains(details.localPosition))
        return;
    mActionLabel->setText({}, juce::dontSendNotification);
    // The question comes once the drag is over, so its picture is gone from the screen.
    const bool fromUnit = details.sourceComponent.get() == mUnitList.get();
    // The weak reference drops the call if the page is deleted before the message runs.
    juce::MessageManager::callAsync([self = juce::WeakReference<ImpulseManagerPage>(this), fromUnit] {
        if (self != nullptr)
            self->trashDropped(fromUnit);
    });
}

// Rows from the unit list go on to the erase question. Files from the computer list cannot be
// erased here, so the user is told so.
void ImpulseManagerPage::trashDropped(bool fromUnitList)
{
    if (fromUnitList)
    {
        confirmErase();
        return;
    }
    juce::WeakReference<ImpulseManagerPage> self(this);
    if (isCabinetView())
        dialogs->tell("Erase Cabinets", "This operation is not possible on local Quorle cabinets.");
    else
        dialogs->tell("Erase user files", "This operation is not possible on local user files.");
    // The page is looked at again after the dialog, and the queue is touched only if the page
    // still exists.
    if (self != nullptr)
        mTransferQueue.clear();
}

// Asks before erasing the selected unit rows, then queues one erase per row.
void ImpulseManagerPage::confirmErase()
{
    mUnitList->dropRange.clear();
    const auto selected = mUnitList->getSelectedItems();
    const int n = selected.size();
    if (n == 0)
        return;

    juce::WeakReference<ImpulseManagerPage> self(this);
    const bool yes = isCabinetView()
        ? dialogs->ask("Erase Cabinets", "This operation will erase " + juce::String(n)
                                             + " Quorle cabinet(s) from your Corvane device. The erased cabinets will "
                                               "remain available on your hard drive and online.")
        : dialogs->ask("Erase user files", "This operation will erase " + juce::String(n) + " user file(s)"
                                               + " from your Corvane device. Do you want to proceed?");
    if (self == nullptr)
        return;
    // The queue and the current request are reset even when the answer is no.
    mTransferQueue.clear();
    mCurrentRequest = 0;
    if (! yes)
        return;

    mBatchItems = selected;
    for (int i = 0; i < n; ++i)
    {
        TransferRequest request;
        request.kind = Kind::erase;
        // Each earlier erase moves the later rows up by one, so the i-th erase is i slots higher.
        // With selected slots 2, 5 and 7 in rising order, the erases go to 2, 4 and 5.
        request.slot = selected.getReference(i).slot - i;
        mTransferQueue.add(request);
    }
    mBatchReplacedFrom = mBatchReplacedCount = 0;
    mUnitList->insertMode = false;
    mUnitList->dropped = false;
    mUnitList->deselectAllRows();
    mAdvanceNow = true;
}

// Called just before a write sends its file. It returns true with name left as it is, or legalised
// after a rename. It returns false when the file must not be written.
bool ImpulseManagerPage::checkNameOnUnit(juce::String& name)
{
    // The rows a replace or a reinstallation clears are left out of the names in use, using the
    // range recorded when the batch was built.
    const auto namesInUse = unitNamesInUse(mBatchReplacedFrom, mBatchReplacedCount);
    if (! namesInUse.contains(name))
        return true;

    if (isCabinetView())
    {
        if (withTickStopped([&] {
                dialogs->tell(warningTitle, "This operation is not permitted. This cabinet is already on your Corvane device.");
            }))
            ManagerPageParts::resetDropState(*mUnitList);
        return false;
    }

    std::optional<juce::String> renamed;
    const auto original = name;
    if (! withTickStopped([&] { renamed = dialogs->rename(original, namesInUse, unitNameLength); }))
        return false;
    if (! renamed.has_value() || legaliseName(*renamed).isEmpty())
        return false;
    name = legaliseName(*renamed);
    return true;
}
} // namespace zavori
