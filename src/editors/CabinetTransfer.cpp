/*
 * Moves the channel's current computer cabinet or user impulse into the unit, step by step, driven
 * from outside. transferCurrentCabinet chooses the cabinet path or the impulse path, and either
 * path may ask through blocking dialogs which slot, bank or name to use. begin records the target;
 * the file is then sent at once, or only after the slot it replaces has been erased. advance moves
 * one phase for each operation the host reports finished, ending in succeed. watch calls fail when
 * the link is lost or replaced, or when nothing moves for too long; refuse reports a transfer that
 * could not start.
 */
#include "editors/CabinetTransfer.h"

#include "data/DeviceTables.h"
#include "platform/LogWriter.h"
#include "usb/UnitProtocol.h"
#include "web/SafeFileName.h"

namespace zavori
{
namespace
{
// Dialog name shared by the slot, bank and full-bank dialogs.
constexpr const char* warningName = "Warning!";

/** The file name without its extension: the text between the last "/" and the last ".". */
juce::String fileStem(const juce::String& path)
{
    // With no "/" the whole path is kept; e.g. "irs/Room.v2.wav" gives "Room.v2", since only the
    // last "." is cut.
    const auto fileName = path.fromLastOccurrenceOf("/", false, false);
    return fileName.containsChar('.') ? fileName.upToLastOccurrenceOf(".", false, false) : fileName;
}

juce::String itemWord(bool userImpulse)
{
    // The leading space lets callers put the word straight after a name or after "The".
    return userImpulse ? " user impulse" : " cabinet";
}
} // namespace

// Only references are kept, so host, dialogs and table must outlive this object.
CabinetTransfer::CabinetTransfer(Host& h, EditorDialogs& d, const CabinetFlowTable& t, int ch)
    : host(h), dialogs(d), table(t), channel(ch)
{
}

CabinetTransfer::~CabinetTransfer() = default;

// E.g. name "Room", userImpulse false and model "X" give "The Room cabinet has been successfully
// transferred into your Corvane X."
juce::String CabinetTransfer::successText(const juce::String& name, bool userImpulse, const juce::String& model)
{
    return "The " + name + itemWord(userImpulse) + " has been successfully transferred into your Corvane " + model + ".";
}

void CabinetTransfer::transferCurrentCabinet()
{
    // The progress window keeps the page from being clicked while a transfer runs; a click that
    // comes back through "Change bank" must not start a second one either.
    if (started)
        return;
    const auto current = host.getCurrentCabinet(channel);
    // Only an item lying on the computer is transferred; an item in the unit or online does
    // nothing.
    if (current.location != locationComputer)
        return;
    if (current.isCabinet)
        transferCabinet(current);
    else
        transferUserImpulse(current);
}

void CabinetTransfer::transferCabinet(const CabinetDescription& cabinet)
{
    // A cabinet whose name the unit already lists is not sent again, and nothing is shown.
    if (host.getUnitCabinetNames().contains(cabinet.name))
        return;

    const auto fileName = cabinet.name + qvxCabinetExtension;
    // The name becomes a file name inside the cabinets folder, so a name that is not a single file
    // name is refused with a dialog before any file is opened.
    if (! isSingleFileName(fileName))
    {
        programLog.logPrintf("Cabinet transfer: [%s] is not a file name", cabinet.name);
        refuse("Its name cannot be used as a file name.");
        return;
    }
    const auto file = childFileNamed(host.getCabinetsFolder(), fileName);
    const int count = host.getUnitCabinetCount();

    // With N cabinets stored, the next free slot is N; e.g. cabinetSlots 100 with 99 stored sends
    // to slot 99 without a question. A full memory falls through to the replace dialog.
    if (count <= table.cabinetSlots - 1)
    {
        // Bank 0 marks an account cabinet; sendFile and openProgressWindow choose the sending call
        // and the wording from bank == 0.
        begin(direct, file.getFullPathName(), count, 0, cabinet.name);
        // The window opens only when the send was queued; otherwise sendFile has already shown the
        // refusal.
        if (sendFile())
            openProgressWindow();
        return;
    }

    const auto model = host.getDeviceName();
    DialogRequest request;
    request.name = warningName;
    request.title = "Your Corvane cabinet memory is full!";
    request.message = "Which cabinet do you want to replace in your Corvane " + model
                      + "?\n\nThe replaced cabinet will be erased from your Corvane " + model
                      + ", but will remain\navailable on your hard drive and online.You will be able to load it again in\nyour Corvane "
                      + model + " in the future if you change your mind.";
    request.messageBounds = juce::Rectangle<int>(50, 60, -100, 150);
    request.comboName = "Corvane cab combobox";
    request.comboItems = host.getUnitCabinetNames();
    request.buttons = { "Cancel", "OK" };

    // The dialog is modal and the page may be deleted while it runs; the weak reference is then
    // null and no member may be touched.
    juce::WeakReference<CabinetTransfer> self(this);
    const auto answer = dialogs.runMessage(request);
    // Combo ids are 1-based (id 1 is slot 0), so id 0 means nothing was chosen.
    if (self == nullptr || answer.result != 1 || answer.comboId < 1)
        return;

    // Checked before anything is erased: a file that cannot be sent must not cost a cabinet.
    if (! host.canSendAccountCabinet(file, cabinet.name))
    {
        programLog.logPrintf("Cabinet transfer: %s cannot be sent", file.getFullPathName());
        refuse("Its file is missing or cannot be read.");
        return;
    }
    // begin sets phase 2, so the first finished operation is this erase, after which advance sends
    // the file. started is set by hand because sendFile has not run; slotErased tells fail to
    // refresh the lists.
    begin(afterErase, file.getFullPathName(), answer.comboId - 1, 0, cabinet.name);
    host.sendMessage({ UnitCommand::eraseCabinet, (std::uint8_t) slot, UnitList::cabinets });
    slotErased = true;
    started = true;
    openProgressWindow();
}

void CabinetTransfer::transferUserImpulse(const CabinetDescription& impulse)
{
    const auto file = impulse.userPath;
    // begin gets chosenBank + 1, so an impulse's bank is never 0 and the bank != 0 test keeps
    // meaning impulse.
    int chosenBank = 0;
    juce::WeakReference<CabinetTransfer> self(this);

    if (table.userBankCount > 1)
    {
        DialogRequest request;
        request.name = warningName;
        request.title = "Select your user bank";
        request.messageBounds = juce::Rectangle<int>(50, 60, -100, 150);
        request.comboName = "User bank combobox";
        // Items stop at the smaller of the table's bank count and the number of bank names.
        for (int b = 0; b < table.userBankCount && b < (int) userBankNames.size(); ++b)
            request.comboItems.add(userBankNames[(size_t) b]);
        request.comboBounds = juce::Rectangle<int>(DialogRequest::centreX, 160, 200, 20);
        request.buttons = { "Cancel", "OK" };
        const auto answer = dialogs.runMessage(request);
        // isPositiveAndBelow also drops id 0 (nothing chosen) and any id past the last bank.
        if (self == nullptr || answer.result != 1 || ! juce::isPositiveAndBelow(answer.comboId - 1, table.userBankCount))
            return;
        chosenBank = answer.comboId - 1;
    }

    const auto names = host.getUserImpulseNames(chosenBank);
    const int count = names.size();
    const auto stem = fileStem(file.getFullPathName());
    bool gone = false;

    if (count <= table.userBankSlots - 1)
    {
        const auto name = resolveImpulseName(stem, names, gone);
        // When gone is set the object may already be destroyed, so this returns before any member
        // is used; an empty name is a cancelled or still unusable rename.
        if (gone || name.isEmpty())
            return;
        begin(direct, file.getFullPathName(), count, chosenBank + 1, name);
        if (sendFile())
            openProgressWindow();
        return;
    }

    DialogRequest request;
    request.name = warningName;
    request.messageBounds = juce::Rectangle<int>(50, 60, -100, 150);
    request.comboName = "User bank combobox";
    request.comboItems = names;
    if (table.userBankCount > 1)
    {
        request.title = "This user bank is full!";
        request.message = "Select another bank or select a user IR file to replace.";
        request.buttons = { "Cancel", "Change bank", "OK" };
    }
    else
    {
        request.title = "The user bank is full!";
        request.message = "Select a user IR file to replace.";
        request.buttons = { "Cancel", "OK" };
    }
    const auto answer = dialogs.runMessage(request);
    if (self == nullptr)
        return;
    // Result 2 is taken as "Change bank". clickLoadAgain runs Load again, which finds started
    // false and asks for the bank anew.
    if (answer.result == 2)
    {
        host.clickLoadAgain();
        return;
    }
    if (answer.result != 1 || answer.comboId < 1)
        return;

    // The name is settled only after the slot was chosen, so a cancelled rename erases nothing.
    const auto name = resolveImpulseName(stem, names, gone);
    if (gone || name.isEmpty())
        return;
    if (! host.canSendUserImpulse(file))
    {
        programLog.logPrintf("User impulse transfer: %s cannot be sent", file.getFullPathName());
        refuse("Its file is missing or cannot be read.");
        return;
    }
    begin(afterErase, file.getFullPathName(), answer.comboId - 1, chosenBank + 1, name);
    // The erase carries the 1-based bank that begin stored, where a cabinet erase carries the
    // cabinets list.
    host.sendMessage({ UnitCommand::eraseCabinet, (std::uint8_t) slot, (std::uint8_t) bank });
    slotErased = true;
    started = true;
    openProgressWindow();
}

juce::String CabinetTransfer::resolveImpulseName(const juce::String& fileName, const juce::StringArray& names, bool& gone)
{
    const int maxLength = table.userImpulseNameLength;
    auto acceptable = [&](const juce::String& name) {
        // E.g. with maxLength 16, a free 20-character stem still goes to the rename dialog.
        return name.isNotEmpty() && name.length() <= maxLength && ! names.contains(name);
    };
    if (acceptable(fileName))
        return fileName;

    // A taken name, and also one the unit could not keep whole, goes through the rename dialog.
    juce::WeakReference<CabinetTransfer> self(this);
    const auto renamed = dialogs.runRename(fileName, names, maxLength);
    if (self == nullptr)
    {
        gone = true;
        return {};
    }
    // The rename is checked again; anything still unusable comes back empty, and callers treat
    // that as a cancel.
    return acceptable(renamed) ? renamed : juce::String();
}

void CabinetTransfer::begin(Kind newKind, const juce::String& path, int newSlot, int newBank, const juce::String& name)
{
    kind = newKind;
    // afterErase waits at phase 2 for the erase; a direct send starts at phase 4, where the next
    // finished operation is the file itself.
    phase = newKind == afterErase ? 2 : 4;
    filePath = path;
    slot = newSlot;
    bank = newBank;
    cabinetName = name;
    slotErased = false;
    // Read now so that watch can tell when the link was replaced during this transfer.
    linkReplacementsAtBegin = host.getLinkReplacements();
    // The reader raises the flag for every finished operation, and it starts raised: a stale
    // flag would otherwise be taken for the end of this transfer's first step.
    host.clearOperationDone();
    // Starts the time-out clock, so watch measures silence from this point.
    noteActivity();
}

bool CabinetTransfer::sendFile()
{
    const juce::File file(filePath);
    const bool sent = bank != 0 ? host.sendUserImpulse(file, bank, slot, cabinetName, channel)
                                : host.sendAccountCabinet(file, 0, slot, cabinetName);
    if (! sent)
    {
        programLog.logPrintf("Transfer of %s into slot %i of bank %i could not start", filePath, slot, bank);
        // started is already true when the erase has gone out, so the transfer ends in its window;
        // before that nothing has changed and a plain error dialog is enough.
        if (started)
            fail("Its file could not be sent.");
        else
            refuse("Its file is missing or cannot be read.");
        return false;
    }
    // advance and watch wait on started, and it also blocks a second Load.
    started = true;
    return true;
}

void CabinetTransfer::openProgressWindow()
{
    // The overlay stays until succeed or fail hides it.
    host.showWaitOverlay();
    const bool impulse = bank != 0;
    const auto title = impulse ? "User Impulse transfer" : "Cabinet transfer";
    dialogs.openTransferWindow(title, "Transferring " + cabinetName + itemWord(impulse) + " into your Corvane "
                                          + host.getDeviceName() + " ...");
}

void CabinetTransfer::advance()
{
    if (! started)
        return;
    dialogs.setTransferProgress(table.progressFromReader ? host.getReaderProgress() : host.getWriterProgress());
    // The flag is cleared straight away, so each finished operation moves exactly one phase.
    if (! host.isOperationDone())
        return;
    host.clearOperationDone();
    noteActivity();

    // Phases run 2 (erase) → 4 (file) → 5 (reinitialise) → 0 (list) → succeed. An afterErase
    // transfer needs four finished operations; a direct one needs three.
    if (phase == 5)
    {
        host.sendMessage({ UnitCommand::askList, (std::uint8_t) bank });
        phase = 0;
    }
    else if (phase == 4)
    {
        host.sendMessage({ UnitCommand::reinitialise });
        // The message changes only while the window is still modal.
        if (dialogs.isTransferWindowModal())
            dialogs.setTransferMessage("Reinitialising...");
        phase = 5;
    }
    else if (phase == 2 && kind == afterErase)
    {
        phase = 4;
        // A failed send here goes to fail, which clears started, so later ticks stop.
        sendFile();
    }
    else
    {
        succeed();
    }
}

void CabinetTransfer::watch()
{
    if (! started)
        return;
    // The bar moves while the file goes out too, when the page's timer otherwise stands still.
    dialogs.setTransferProgress(table.progressFromReader ? host.getReaderProgress() : host.getWriterProgress());
    // The link may have been lost and already replaced since the last look (a busy message
    // thread ticks late): the new link knows nothing of this transfer, which is over just the same.
    if (host.isDeviceLost() || host.getLinkReplacements() != linkReplacementsAtBegin)
    {
        fail("The unit was disconnected.");
        return;
    }
    // The writer's flag stays up for as long as a unit that stopped answering leaves a file
    // unacknowledged, so only progress counts as a sign of life.
    const double readerProgress = host.getReaderProgress();
    const double writerProgress = host.getWriterProgress();
    if (readerProgress != lastReaderProgress || writerProgress != lastWriterProgress)
    {
        lastReaderProgress = readerProgress;
        lastWriterProgress = writerProgress;
        noteActivity();
        return;
    }
    // Unsigned subtraction keeps the gap right across a wrap of the millisecond counter; e.g.
    // lastActivity 1000 and now 9000 give 8000, which fails when stepTimeoutMs is lower.
    if ((int) (juce::Time::getMillisecondCounter() - lastActivity) > table.stepTimeoutMs)
        fail("The unit did not answer.");
}

void CabinetTransfer::noteActivity()
{
    lastActivity = juce::Time::getMillisecondCounter();
}

void CabinetTransfer::succeed()
{
    const bool impulse = bank != 0;
    if (dialogs.isTransferWindowModal())
        dialogs.finishTransferWindow("Transfer succeeded!", successText(cabinetName, impulse && table.successNamesUserImpulses,
                                                                        host.getDeviceName()));
    host.resetTransferProgress();
    host.rebuildCabinetLists();

    // The channel's cabinet is rewritten to point at the new unit slot: the user bank goes back to
    // 0-based as bank - 1, and userPath is cleared now that the impulse lives in the unit.
    auto cabinet = host.getCurrentCabinet(channel);
    cabinet.location = locationUnit;
    cabinet.index = slot;
    CabinetSource source = table.unitCabinetSource;
    if (impulse)
    {
        cabinet.userBank = bank - 1;
        cabinet.name = cabinetName;
        cabinet.userPath = juce::File();
        host.setParameter(table.indexParameterOfImpulseBank(bank), slot, channel);
        source = table.sourceOfImpulseBank(bank);
    }
    else
    {
        host.setParameter(table.cabinetIndexParameter, slot, channel);
    }
    // The index parameter and the source parameter go out before setCurrentCabinet stores the new
    // description.
    host.setParameter(table.sourceParameter, source.value(), channel);
    host.cabinetSourceChanged(source);
    host.setCurrentCabinet(cabinet, channel);

    // Clearing started allows a new Load.
    started = false;
    host.hideWaitOverlay();
}

void CabinetTransfer::fail(const juce::String& reason)
{
    programLog.logPrintf("Transfer of %s ended at step %i: %s", cabinetName, phase, reason);
    started = false;
    // With phase 0 and started false, advance and watch both stop at once.
    phase = 0;
    host.resetTransferProgress();
    // Only a transfer that erased a slot asks the unit for that bank's list again.
    if (slotErased)
    {
        // The replaced slot is empty now: the lists must show it so.
        host.sendMessage({ UnitCommand::askList, (std::uint8_t) bank });
        host.rebuildCabinetLists();
    }
    const bool impulse = bank != 0;
    // Uses cabinetName, the name given after any rename.
    dialogs.finishTransferWindow("Transfer failed!", "The" + itemWord(impulse) + " " + cabinetName
                                                         + " could not be transferred into your Corvane "
                                                         + host.getDeviceName() + ". " + reason);
    host.hideWaitOverlay();
}

void CabinetTransfer::refuse(const juce::String& reason)
{
    DialogRequest request;
    request.name = "Error";
    request.title = "Transfer failed!";
    const auto current = host.getCurrentCabinet(channel);
    // The text is built from the channel's current cabinet, not from cabinetName, and a
    // non-cabinet is worded as a user impulse.
    request.message = "The" + itemWord(! current.isCabinet) + " " + current.name + " cannot be transferred into your Corvane "
                      + host.getDeviceName() + ". " + reason;
    request.buttons = { "OK" };
    dialogs.runMessage(request);
}
} // namespace zavori
