// What the memory manager shows in its lists and how it fills them: the unit's bank, the
// computer's cabinets, the folder tree of user files, the names files get on the unit.

#include "managers/ImpulseManagerPage.h"
#include "web/TsrListThread.h"

#include "data/DeviceTables.h"
#include "managers/ManagerPageParts.h"
#include "web/SafeFileName.h"
#include "widgets/RenameDialogComponent.h"

#include <unordered_set>

namespace zavori
{
namespace
{
constexpr int userBankSlots = 128;
const juce::String cabinetExtension = ".qvx";

bool isImpulseFile(const juce::File& file)
{
    const auto extension = file.getFileExtension();
    for (const char* e : { ".tur", ".wav", ".aif", ".aiff" })
        if (extension.equalsIgnoreCase(e))
            return true;
    return false;
}
} // namespace

// Cuts the name to unitNameLength characters before filterName runs, so a long computer file name
// is compared in the same shortened, filtered form it would take on the unit (see
// selectionChanged).
juce::String ImpulseManagerPage::legaliseName(const juce::String& fileName)
{
    return RenameDialogComponent::filterName(fileName.substring(0, unitNameLength));
}

// Case-insensitive ordering for std::sort. Names that differ only in case compare equal, and
// std::sort is not stable, so their order between each other is not fixed.
bool ImpulseManagerPage::compareFileEntriesByName(const FileEntry& a, const FileEntry& b)
{
    return a.name.compareIgnoreCase(b.name) < 0;
}

// Reads name bytes from offset 3 onward, one byte per character masked to 0..255. It stops at the
// first zero byte or after unitNameLength bytes, so a name that fills every byte needs no
// terminator. User slots are read from the bank of the current view.
juce::String ImpulseManagerPage::unitEntryName(int slot, bool cabinet) const
{
    juce::String name;
    for (int i = 0; i < unitNameLength; ++i)
    {
        const int c = cabinet ? unit.getUnitCabinetByte(slot, 3 + i) : unit.getUserImpulseByte(userBankOfView(), slot, 3 + i);
        if (c == 0)
            break;
        name += juce::String::charToString((juce::juce_wchar) (c & 0xFF));
    }
    return name;
}

// Rebuilds the unit list from scratch for the current view. It also records in mListBuiltFrom what
// getListArrivals reports for this view at build time.
void ImpulseManagerPage::fillUnitList()
{
    mUnitList->deselectAllRows();
    mUnitList->items.clear();
    mUnitList->usedCount = 0;
    mListBuiltFrom[(size_t) mView] = unit.getListArrivals(mView);
    mEmptySlotCount = 0;

    // Byte 0 of a cabinet slot is its status. 1 is a used slot, 0 is the first free slot (it gets
    // the placeholder row), and anything above 1 ends the scan with no placeholder and
    // mEmptySlotCount left at 0. Example: 10 slots with statuses 1,1,0 give two cabinet rows, a
    // placeholder for slot 2, and 8 empty slots.
    if (isCabinetView())
    {
        const int slots = traits.cabinetSlots;
        mUnitList->setCapacity(slots);
        for (int c = 0; c < slots; ++c)
        {
            const int status = unit.getUnitCabinetByte(c, 0);
            if (status > 1)
                break;
            if (status == 0)
            {
                FileEntry empty;
                empty.name = "Drop your local cabinets here.";
                empty.kind = FileEntry::placeholderKind;
                empty.slot = c;
                mUnitList->items.add(empty);
                // Every slot from the first free one to the end is counted as empty.
                mEmptySlotCount = slots - c;
                // A pending install is queued only when a free slot exists, and it goes to that
                // first free slot.
                if (mPendingInstall)
                    queuePendingInstall(c);
                break;
            }
            FileEntry entry;
            entry.name = unitEntryName(c, true);
            entry.kind = FileEntry::cabinetKind;
            entry.slot = c;
            // Byte 63 nonzero marks a bass cabinet; byte 61 holds the speaker configuration.
            entry.type = unit.getUnitCabinetByte(c, 63) != 0 ? "Bass" : "Guitar";
            entry.speakerConfig = speakerConfigName(unit.getUnitCabinetByte(c, 61));
            mUnitList->items.add(entry);
            ++mUnitList->usedCount;
        }
    }
    else
    {
        mUnitList->setCapacity(userBankSlots);
        const int bank = userBankOfView();
        for (int m = 0; m < userBankSlots; ++m)
        {
            // In a user bank both 0 and 0xFF mark the first free slot. Example: first free at slot
            // 5 gives 5 rows, a placeholder and 123 empty slots. If all 128 are used there is no
            // placeholder and the count stays 0.
            const int status = unit.getUserImpulseByte(bank, m, 0);
            if (status == 0 || status == 0xFF)
            {
                FileEntry empty;
                empty.name = "Drop your local user files here.";
                empty.kind = FileEntry::placeholderKind;
                empty.slot = m;
                mUnitList->items.add(empty);
                mEmptySlotCount = userBankSlots - m;
                if (mPendingInstall)
                    queuePendingInstall(m);
                break;
            }
            FileEntry entry;
            entry.name = unitEntryName(m, false);
            entry.kind = FileEntry::userImpulseKind;
            entry.slot = m;
            mUnitList->items.add(entry);
            ++mUnitList->usedCount;
        }
    }

    // Rows are re-laid by rowsBuiltAgain before updateContent makes the list read them again, then
    // the list is repainted.
    mEmptySlotLabel->setText("Empty slots : " + juce::String(mEmptySlotCount), juce::dontSendNotification);
    ManagerPageParts::rowsBuiltAgain(*mUnitList);
    mUnitList->updateContent();
    mUnitList->repaint();
}

// Replaces anything queued with a single write of the pending file into freeSlot. Clearing the
// pending flag here and in the manager keeps the next fillUnitList from queuing it again.
// mAutoQueued ends the constructor's search across banks.
void ImpulseManagerPage::queuePendingInstall(int freeSlot)
{
    const auto file = manager.getPendingInstallFile();
    mTransferQueue.clear();
    TransferRequest request;
    request.kind = Kind::write;
    request.slot = freeSlot;
    request.step = TransferRequest::newStep;
    request.file = file;
    // Only a cabinet write carries a name, taken from the file name without its extension; a
    // user-bank request leaves it at its default.
    if (isCabinetView())
        request.name = file.getFileNameWithoutExtension();
    mTransferQueue.add(request);
    mBatchItems.clear();
    mBatchReplacedFrom = mBatchReplacedCount = 0;
    mPendingInstall = false;
    manager.clearPendingInstallFile();
    mAutoQueued = true;
    ManagerPageParts::resetDropState(*mUnitList);
    mAdvanceNow = true;
}

// Acts only when no transfer is queued. Rows are built in slot order from 0, so a row index equals
// its slot. Scanning from the last row down queues the erases highest slot first.
void ImpulseManagerPage::queueCorruptedErase()
{
    if (! mTransferQueue.isEmpty())
        return;
    mCurrentRequest = 0;
    mTransferQueue.clear();
    mUnitList->dropRange.clear();
    for (int i = mUnitList->items.size(); --i >= 0;)
    {
        const auto& item = mUnitList->items.getReference(i);
        // Placeholders are skipped; a row counts as corrupted when its name matches "Corrupted"
        // ignoring case.
        if (item.isPlaceholder() || ! item.name.equalsIgnoreCase("Corrupted"))
            continue;
        TransferRequest request;
        request.kind = Kind::erase;
        request.slot = i;
        mTransferQueue.add(request);
    }
    // Drop state is reset only when at least one erase was queued.
    if (! mTransferQueue.isEmpty())
    {
        mBatchItems.clear();
        ManagerPageParts::resetDropState(*mUnitList);
        mAdvanceNow = true;
    }
}

// Rebuilds the computer list from the manager filter's latest results, but only in the cabinet
// view and outside guest mode.
void ImpulseManagerPage::fillComputerList()
{
    if (! isCabinetView() || manager.isGuestMode())
        return;

    // The selection follows the cabinets, not the rows: after a batch or a filter pass other
    // cabinets stand at the rows selected before.
    std::unordered_set<juce::String> selectedNames;
    for (const auto& item : mComputerList->getSelectedItems())
        selectedNames.insert(item.name);

    mComputerList->items.clear();
    mComputerList->usedCount = 0;
    const auto folder = session.getCabinetsFolder();
    for (const auto& record : mFilterThread->getResults())
    {
        // Cabinet files are reached by their name in the cabinet folder, never by a path.
        const auto fileName = record.name + cabinetExtension;
        if (! isSingleFileName(fileName))
            continue;
        FileEntry entry;
        entry.name = record.name;
        entry.kind = FileEntry::cabinetKind;
        entry.type = record.type == cabinetTypeBass ? "Bass" : "Guitar";
        entry.speakerConfig = record.sizeName;
        entry.description = record.description;
        entry.image = record.picture;
        // onUnit is 1 when the filter reports the cabinet's location as the unit.
        entry.onUnit = record.location == locationUnit ? 1 : 0;
        entry.file = childFileNamed(folder, fileName);
        mComputerList->items.add(entry);
        ++mComputerList->usedCount;
    }
    std::sort(mComputerList->items.begin(), mComputerList->items.end(), compareFileEntriesByName);

    // The pending file is matched by full path ignoring case. If several rows match, the last one
    // wins.
    int pendingRow = -1;
    const auto pending = manager.getPendingInstallFile();
    if (mPendingInstall && pending.existsAsFile())
        for (int i = 0; i < mComputerList->items.size(); ++i)
            if (mComputerList->items.getReference(i).file.getFullPathName().equalsIgnoreCase(pending.getFullPathName()))
                pendingRow = i;

    // updateContent runs before setSelectedRows so the restored rows exist. The selection is set
    // without notification, so setComputerListLabels refreshes the selected count itself.
    mComputerList->dropRange.clear();
    mComputerList->updateContent();
    juce::SparseSet<int> keptRows;
    for (int i = 0; i < mComputerList->items.size(); ++i)
        if (selectedNames.count(mComputerList->items.getReference(i).name) != 0)
            keptRows.addRange({ i, i + 1 });
    mComputerList->setSelectedRows(keptRows, juce::dontSendNotification);
    setComputerListLabels();
    // Scrolls the pending cabinet into view and makes it the only selected row.
    if (pendingRow >= 0)
        mComputerList->selectRow(pendingRow, false, true);
    mComputerList->repaint();
}

// mListsEnabled is a latch: once set, this only hides the status label. In the cabinet view the
// lists stay off while the cabinet listing is unfinished or the user is a guest. They are switched
// off, and the label shown, only on the change from enabled.
void ImpulseManagerPage::updateListAccess()
{
    if (mListsEnabled)
    {
        mStatusLabel->setVisible(false);
        return;
    }
    const bool guest = manager.isGuestMode();
    if (isCabinetView() && (manager.getCabinetListState() != TsrListThread::State::finished || guest))
    {
        if (mComputerList->isEnabled())
        {
            mComputerList->setEnabled(false);
            mUnitList->setEnabled(false);
            mStatusLabel->setVisible(true);
        }
        // Says why the lists are off, for as long as that is the reason (a sign-in that came
        // meanwhile leaves only the wait for the cabinet listing).
        mStatusLabel->setText(guest ? "Not available in guest mode !" : juce::String(), juce::dontSendNotification);
        return;
    }
    if (! isCabinetView())
    {
        // A user bank needs neither the account nor the cabinet listing; the cabinet view
        // switches the lists off again when it comes back.
        mComputerList->setEnabled(true);
        mUnitList->setEnabled(true);
        return;
    }
    // Runs only on the switch from disabled. It sets the latch and fills both lists, since the
    // cabinet view could not fill them while they were off.
    if (! mComputerList->isEnabled())
    {
        mListsEnabled = true;
        mStatusLabel->setVisible(false);
        mComputerList->setEnabled(true);
        mUnitList->setEnabled(true);
        fillComputerList();
        fillUnitList();
    }
}

// The filter gets the search text before the tree refresh reads files through it. Saving first
// lets the keeper restore the tree's state after the refresh.
void ImpulseManagerPage::refreshUserFileTree()
{
    mFileFilter->setSearchText(mSearchField->getText());
    mTreeKeeper.save(*mFileBrowser);
    mTreeKeeper.refresh(*mFileBrowser, manager.now());
}

// Rebuilds mBrowserSelection from the impulse files selected in the tree. A file is marked as on
// the unit when its legalised name, without extension, is among the names of the unit list's real
// rows. Example: "Room.wav" matches a unit entry "Room". StringArray::contains compares
// case-sensitively by default.
void ImpulseManagerPage::selectionChanged()
{
    mBrowserSelection.clear();
    const auto root = session.getUserImpulseFolder();
    const auto unitNames = [this] {
        juce::StringArray names;
        for (const auto& item : mUnitList->items)
            if (! item.isPlaceholder())
                names.add(item.name);
        return names;
    }();
    bool endedAtRoot = false;
    const auto files = ManagerPageParts::filesOfSelection(*mFileBrowser, root, isImpulseFile, &endedAtRoot);
    for (const auto& file : files)
    {
        FileEntry entry;
        entry.name = file.getFileName();
        entry.kind = FileEntry::userImpulseKind;
        entry.file = file;
        entry.onUnit = unitNames.contains(legaliseName(file.getFileNameWithoutExtension())) ? 1 : 0;
        mBrowserSelection.add(entry);
    }
    // Stopped at the root folder: the drag description stays as it was.
    if (! endedAtRoot)
        if (auto* tree = getFileTree())
            tree->setDragAndDropDescription(ManagerPageParts::dragDescription(mBrowserSelection.size()).trim());
    // Counts the files gathered from the selection, not the tree rows selected.
    mSelectionLabel->setText("Selected files: " + juce::String(mBrowserSelection.size()), juce::dontSendNotification);
}
} // namespace zavori
