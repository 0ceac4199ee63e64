// What the preset manager does with the player's gestures: unit rows moved or copied within the
// unit list, computer files dropped on a unit row, unit rows dragged onto the folder tree, the
// trash and the Delete key.

#include "managers/PresetManagerPage.h"

#include "managers/ManagerPageParts.h"
#include "services/PageShell.h"
#include "widgets/PollPace.h"

namespace zavori
{
namespace
{
/** The framework fades a dropped picture out in 120 ms. */
constexpr int dragImageFadeMs = 250;
} // namespace

bool PresetManagerPage::withTickStopped(const std::function<void()>& dialog)
{
    return ManagerPageParts::runWithTickStopped(*this, [this](bool run) {
        if (run)
        {
            workTickMs = questionTickMs;
            pace->start(questionTickMs);
        }
        else
            stopTimer();
    }, dialog);
}

void PresetManagerPage::refuseForCapacity()
{
    if (withTickStopped([&] {
            dialogs->tell("Warning", "This operation is not permitted!\nYou can store up to " + juce::String(traits.capacity)
                                         + " presets in your Corvane device.");
        }))
        ManagerPageParts::resetDropState(*mUnitList);
}

//==================================================================================================
void PresetManagerPage::handleUnitListDrop()
{
    const ManagerPageParts::MarkedDropRows marked(*mUnitList);
    auto& list = *mUnitList;
    const int d = list.dropRow;
    mTransferQueue.clear();
    mCurrentRequest = 0;
    list.dropped = false;

    if (list.internalMove)
    {
        list.internalMove = false;
        queueMoveOrCopy(d, list.insertMode);
    }
    else if (list.dragFromSelf)
    {
        ManagerPageParts::resetDropState(*mUnitList);
    }
    else
    {
        queueLoad(d);
    }

    if (! mTransferQueue.isEmpty())
    {
        mUnitList->deselectAllRows();
        mFailedFiles.clear();
        mAdvanceNow = true;
    }
}

void PresetManagerPage::queueMoveOrCopy(int d, bool move)
{
    mUnitList->insertMode = false;
    mSelectedItems = mUnitList->getSelectedItems();
    const int n = mSelectedItems.size();
    if (n == 0)
        return;

    // Selected rows on both sides of the insertion point cannot be numbered by moves that start
    // from the first of them: such a selection is not moved, as the list shows it. Copies onto
    // their own rows are fine: the order below copies a run of rows before any of it is
    // overwritten.
    bool atOrAbove = false, atOrBelow = false;
    for (const auto& item : mSelectedItems)
    {
        atOrAbove = atOrAbove || item.slot <= d;
        atOrBelow = atOrBelow || item.slot >= d;
    }
    if (move && atOrAbove && atOrBelow)
    {
        ManagerPageParts::resetDropState(*mUnitList);
        return;
    }

    if (! move)
    {
        // The copies land on d .. d + n - 1, none past the last slot (the next is the edit buffer).
        if (n > traits.capacity - d)
        {
            refuseForCapacity();
            return;
        }
        bool yes = false;
        if (! withTickStopped([&] {
                yes = dialogs->ask("Duplicate presets", "This operation will replace some existing preset(s) on your "
                                                        "Corvane device. Do you want to proceed?");
            }))
            return;
        if (! yes)
        {
            ManagerPageParts::resetDropState(*mUnitList);
            return;
        }
    }

    // Going down, the last preset goes first, so that no preset still to go has moved (or been
    // overwritten) before its turn; going up, the first goes first.
    const bool down = d > mSelectedItems.getReference(0).slot;
    for (int k = 0; k < n; ++k)
    {
        const int i = down ? n - 1 - k : k;
        TransferRequest request;
        request.kind = move ? Kind::move : Kind::copy;
        request.sourceSlot = mSelectedItems.getReference(i).slot;
        request.slot = move && down ? d - n + i : d + i;
        if (request.sourceSlot != request.slot)
            mTransferQueue.add(request);
    }
}

void PresetManagerPage::queueLoad(int d)
{
    // Always what the tree shows selected now.
    mSelectedItems = treeSelection();
    const int n = mSelectedItems.size();
    const int c = traits.capacity;
    if (n == 0)
    {
        ManagerPageParts::resetDropState(*mUnitList);
        return;
    }
    if (n > c || n > c - d)
    {
        refuseForCapacity();
        return;
    }

    bool yes = false;
    if (! withTickStopped([&] {
            yes = dialogs->ask("Replace impulse", "This operation will replace some existing preset(s) on your Corvane "
                                                  "device. Do you want to proceed?");
        }))
        return;
    if (! yes)
    {
        ManagerPageParts::resetDropState(*mUnitList);
        return;
    }
    for (int i = 0; i < n; ++i)
    {
        TransferRequest request;
        request.kind = Kind::load;
        request.file = mSelectedItems.getReference(i).file;
        request.slot = d + i;
        mTransferQueue.add(request);
    }
}

//==================================================================================================
void PresetManagerPage::confirmResetOrErase(bool fromUnitList)
{
    juce::WeakReference<PresetManagerPage> self(this);
    if (fromUnitList)
    {
        const auto selected = mUnitList->getSelectedItems();
        if (selected.isEmpty())
            return;
        bool yes = false;
        if (! withTickStopped([&] {
                yes = dialogs->ask("Reset preset", "This operation will reset the preset(s) on your Corvane device. "
                                                   "Do you want to proceed?");
            }))
            return;
        if (! yes)
            return;
        mTransferQueue.clear();
        mCurrentRequest = 0;
        mFailedFiles.clear();
        mSelectedItems = selected;
        for (const auto& item : selected)
        {
            TransferRequest request;
            request.kind = Kind::reset;
            request.slot = item.slot;
            mTransferQueue.add(request);
        }
        mUnitList->insertMode = false;
        mUnitList->dropped = false;
        mUnitList->deselectAllRows();
        mAdvanceNow = true;
        pace->resumePeriod();
        return;
    }

    mSelectedItems = treeSelection();
    if (mSelectedItems.isEmpty())
        return;
    bool yes = false;
    if (! withTickStopped([&] {
            yes = dialogs->ask("Erase preset", "This operation will erase the preset(s) from your hard drive. "
                                               "Do you want to proceed?");
        }))
        return;
    if (! yes)
        return;
    if (traits.keepsTreeState)
        PageShell::showWaitOverlay();
    // Selected folders give their files; the folders themselves stay.
    for (const auto& item : mSelectedItems)
        if (item.file.existsAsFile())
            item.file.deleteFile();
    mSelectedItems.clear();
    treeContentChanged();
    if (traits.keepsTreeState)
        PageShell::hideWaitOverlay();
    mSelectionLabel->setText("Selected files: 0", juce::dontSendNotification);
}

void PresetManagerPage::trashDropped(bool fromUnitList)
{
    mTransferQueue.clear();
    confirmResetOrErase(fromUnitList);
}

bool PresetManagerPage::keyPressed(const juce::KeyPress& key, juce::Component* originator)
{
    if (key == juce::KeyPress(juce::KeyPress::deleteKey) && originator == mUnitList.get())
    {
        confirmResetOrErase(true);
        return true;
    }
    return false;
}

//==================================================================================================
void PresetManagerPage::itemDragMove(const SourceDetails& details)
{
    const bool overTrash = mTrashImage->getBounds().contains(details.localPosition);
    mActionLabel->setText(overTrash ? "ERASE" : "", juce::dontSendNotification);
}

void PresetManagerPage::itemDropped(const SourceDetails& details)
{
    if (! mTrashImage->getBounds().contains(details.localPosition))
        return;
    mActionLabel->setText({}, juce::dontSendNotification);
    auto* source = details.sourceComponent.get();
    const bool fromUnit = source == mUnitList.get();
    // Only the tree's own drags stand for files on the computer.
    if (! fromUnit && (source == nullptr || ! mFileBrowser->isParentOf(source)))
        return;
    // The question comes once the dragged picture has faded away: a modal box opened before
    // leaves it standing on the screen.
    juce::Timer::callAfterDelay(dragImageFadeMs, [self = juce::WeakReference<PresetManagerPage>(this), fromUnit] {
        if (self != nullptr)
            self->trashDropped(fromUnit);
    });
}

bool PresetManagerPage::isOverTree(juce::Point<int> pagePosition) const
{
    auto* tree = getFileTree();
    return tree != nullptr && tree->isShowing() && getLocalArea(tree, tree->getLocalBounds()).contains(pagePosition);
}

bool PresetManagerPage::startedInUnitList(const juce::MouseEvent& e) const
{
    auto* origin = e.originalComponent;
    return origin != nullptr && (origin == mUnitList.get() || mUnitList->isParentOf(origin));
}

void PresetManagerPage::mouseDrag(const juce::MouseEvent& e)
{
    if (! startedInUnitList(e) || ! isDragAndDropActive())
        return;
    draggingUnitRows = true;
    const bool overTree = isOverTree(e.getEventRelativeTo(this).getPosition());
    if (overTree)
        mActionLabel->setText("SAVE", juce::dontSendNotification);
    else if (mActionLabel->getText() == "SAVE")
        mActionLabel->setText({}, juce::dontSendNotification);
}

void PresetManagerPage::mouseUp(const juce::MouseEvent& e)
{
    // The drag has already ended when the page hears of the mouse going up.
    if (! std::exchange(draggingUnitRows, false) || ! startedInUnitList(e) || ! e.mouseWasDraggedSinceMouseDown())
        return;
    const auto position = e.getEventRelativeTo(this).getPosition();
    if (! isOverTree(position))
        return;
    const auto folder = saveDestinationAt(position);
    if (folder != juce::File())
        queueSaveBatch(folder);
}

juce::File PresetManagerPage::saveDestinationAt(juce::Point<int> pagePosition) const
{
    auto* tree = getFileTree();
    if (tree == nullptr)
        return session.getPresetFolder();
    const auto inTree = tree->getLocalPoint(this, pagePosition);
    auto* item = tree->getItemAt(inTree.y);
    if (item == nullptr)
        return session.getPresetFolder();
    // The item's own file, never a path pieced together from its identifier: a backslash is a
    // legal character of a file name here.
    const auto path = item->getUniqueName();
    if (! juce::File::isAbsolutePath(path))
        return {};
    const juce::File file(path);
    const auto folder = file.isDirectory() ? file : file.getParentDirectory();
    return folder.isDirectory() ? folder : juce::File();
}

void PresetManagerPage::queueSaveBatch(const juce::File& folder)
{
    mSelectedItems = mUnitList->getSelectedItems();
    mTransferQueue.clear();
    mCurrentRequest = 0;
    mFailedFiles.clear();
    for (const auto& item : mSelectedItems)
    {
        TransferRequest request;
        request.kind = Kind::save;
        request.sourceSlot = request.slot = item.slot;
        request.folder = folder;
        mTransferQueue.add(request);
    }
    mAdvanceNow = ! mTransferQueue.isEmpty();
    mRenameAll = mReplaceAll = mSkipAll = false;
    pace->resumePeriod();
}
} // namespace zavori
