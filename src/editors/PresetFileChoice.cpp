/*
 * Loads a chosen preset file into the session and, only when that succeeds, marks the file as
 * current, remembers its folder and sends it to the single-channel units' edit buffer; a file that
 * fails to load is logged and reported over the page.
 */
#include "editors/PresetFileChoice.h"

#include "data/UnitFamily.h"
#include "platform/LogWriter.h"

namespace zavori
{
namespace
{
/** The single-channel units' edit buffer: the file plays without replacing a stored preset. */
constexpr int editBuffer = UnitFamily::presetNumbersOf(false).editBuffer;
} // namespace

bool playPresetFile(EditorServices& services, const juce::File& file, const juce::String& pageName, juce::Component* page)
{
    auto& session = services.session;
    if (! session.loadPresetFile(file))
    {
        programLog.logPrintf("%s::comboBoxChanged() Error reading preset", pageName);
        services.messages.showMessage({ "Error", "Error", "This Corvane preset is invalid and cannot be loaded.",
                                        juce::Justification::centred },
                                      page);
        return false;
    }
    // Cleared before the file becomes current, so the preset menu treats the file and not a unit
    // slot as the current preset.
    services.unit.setUnitPresetSelected(false);
    session.setCurrentPresetFile(file);
    session.setLastPresetFolder(file.getParentDirectory());
    session.sendCurrentPresetToUnit(editBuffer);
    return true;
}
} // namespace zavori
