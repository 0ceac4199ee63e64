#include "editors/PresetSaveDialog.h"

#include "editors/PresetMenu.h"
#include "platform/DialogService.h"
#include "platform/LegalFileName.h"
#include "platform/LogWriter.h"
#include "usb/UnitProtocol.h"
#include "usb/UnitText.h"

namespace zavori
{
namespace
{
/** The writer sends waiting commands before names, so the store command waits for the name to
    go out first: at most this long, for a writer that no longer sends. A busy machine can keep
    a name waiting for a good part of a second. */
constexpr juce::uint32 nameWaitMs = 2000;
} // namespace

DialogRequest PresetSaveDialog::makeRequest(const EditorUnit& unit, int proposedSlot, const juce::String& name) const
{
    DialogRequest request;
    request.name = request.title = "Save Preset";
    request.message = "Select preset slot to replace :";
    request.messageBounds = juce::Rectangle<int>(50, 60, -100, 100);
    request.comboName = "device preset list";
    for (int k = 1; k <= presets.count; ++k)
        request.comboItems.add(formatPresetNumber(k) + " " + unit.getUnitPresetName(k - 1).trimEnd());
    request.comboBounds = juce::Rectangle<int>(205, 130, 200, 20);
    request.comboChosen = juce::isPositiveAndBelow(proposedSlot, presets.count) ? proposedSlot + 1 : 1;
    request.labelName = "rename label";
    request.labelText = "Rename:";
    request.labelBounds = juce::Rectangle<int>(205, 170, 200, 20);
    request.textFieldName = "new preset name";
    request.textFieldText = name;
    request.textFieldBounds = juce::Rectangle<int>(205, 200, 200, 20);
    // The field takes what the unit keeps of a name, so nothing typed is dropped unseen.
    request.textFieldMaxLength = presets.nameLength;
    request.buttons = { "Cancel", "Save to computer", "OK" };
    return request;
}

juce::String PresetSaveDialog::proposedName(const EditorUnit& unit, const EditorSession& session, int slot)
{
    if (unit.isUnitPresetSelected())
        return slot >= 0 ? unit.getUnitPresetName(slot).trimEnd() : juce::String();
    return session.getCurrentPresetFile().getFileNameWithoutExtension();
}

bool PresetSaveDialog::run(juce::Component& page, EditorDialogs& dialogs, EditorUnit& unit, EditorSession& session,
                           int proposedSlot) const
{
    juce::Component::SafePointer<juce::Component> self(&page);
    const bool known = juce::isPositiveAndBelow(proposedSlot, presets.count);
    const auto request = makeRequest(unit, proposedSlot, proposedName(unit, session, known ? proposedSlot : -1));
    const auto answer = dialogs.runMessage(request);
    if (self == nullptr)
        return false;
    if (answer.result == 1)
    {
        // No slot chosen stores nothing: the store command and the name need one of the unit's.
        const int slot = answer.comboId - 1;
        if (! storeInUnit(unit, slot, answer.text))
            return false;
        if (currentPresetRow >= 0)
        {
            juce::Thread::sleep(5);
            unit.storeParameterValue(currentPresetRow, slot);
        }
        return true;
    }
    // The chooser runs a loop of its own.
    return answer.result == 2 && saveToComputer(unit, session, answer.text) && self != nullptr;
}

bool PresetSaveDialog::storeInUnit(EditorUnit& unit, int slot, const juce::String& name) const
{
    if (! juce::isPositiveAndBelow(slot, presets.count))
        return false;
    // What the unit keeps of the name is what the menu shows.
    const auto kept = unitPresetText(name).substring(0, presets.nameLength);
    unit.setUnitPresetName(slot, kept);
    unit.sendPresetName(presets.editBuffer, kept, presets.nameLength);
    // The unit stores under the name it holds: the name goes out before the store command.
    const auto until = juce::Time::getMillisecondCounter() + nameWaitMs;
    while (unit.isPresetNamePending() && juce::Time::getMillisecondCounter() < until)
        juce::Thread::sleep(1);
    juce::Thread::sleep(5);
    unit.sendMessage({ UnitCommand::savePreset, (std::uint8_t) slot });
    return true;
}

bool PresetSaveDialog::saveToComputer(EditorUnit& unit, EditorSession& session, const juce::String& name)
{
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::fileToSave;
    request.title = "save the preset as";
    request.patterns = "*.top";
    request.warnAboutOverwriting = true;
    const auto current = session.getCurrentPresetFile();
    if (unit.isUnitPresetSelected())
        request.initialFileOrFolder = session.getLastPresetFolder().getChildFile(legalFileName(name + ".top"));
    else
        request.initialFileOrFolder = current.existsAsFile() ? current : session.getLastPresetFolder();

    const auto chosen = getDialogService().chooseFile(request);
    if (! chosen)
        return false;
    unit.setUnitPresetSelected(false);
    session.setCurrentPresetFile(*chosen);
    session.setLastPresetFolder(chosen->getParentDirectory());
    if (! session.writePresetFile(*chosen))
    {
        programLog.logPrintf("Save Preset: %s could not be written", chosen->getFullPathName());
        return false;
    }
    return true;
}
} // namespace zavori
