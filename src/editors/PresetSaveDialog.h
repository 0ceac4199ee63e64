#pragma once

#include "data/UnitFamily.h"
#include "editors/EditorDialogs.h"
#include "services/EditorSession.h"
#include "services/EditorUnit.h"

namespace zavori
{
/** The "Save Preset" dialog of the simulation pages and what its two ways of saving do: into a
    preset slot of the unit under a new name, or into a .top file on the computer. What differs
    between the unit families is the number of slots, the preset whose name the unit's store
    command takes (the edit buffer: a name is sent for it before [115, slot] stores the current
    preset under it) and how many characters of a name the unit keeps. Message thread only. */
struct PresetSaveDialog
{
    UnitFamily::PresetNumbers presets;
    /** The value-table row that says which slot the unit plays, set to a slot stored into; -1:
        the unit reports it itself. */
    int currentPresetRow = -1;

    /** The dialog: slots 1..presets.count with their names, proposedSlot (0-based; one outside the
        slots proposes the first) chosen, and proposedName to edit. Buttons "Cancel", "Save to
        computer", "OK" (results 0, 2, 1). */
    DialogRequest makeRequest(const EditorUnit& unit, int proposedSlot, const juce::String& proposedName) const;

    /** The name the editor field proposes: the unit slot's name for a unit preset, else the
        current preset file's. */
    static juce::String proposedName(const EditorUnit& unit, const EditorSession& session, int slot);

    /** The whole "Save Preset" of a page: the dialog proposing proposedSlot, then "OK" stores
        into the chosen slot, "Save to computer" into a file. A page deleted while the dialog
        runs saves nothing and is not touched again. True when a preset was saved and the page
        is still there, so its preset menu is to be rebuilt. */
    bool run(juce::Component& page, EditorDialogs& dialogs, EditorUnit& unit, EditorSession& session,
             int proposedSlot) const;

    /** "OK": the unit stores its current preset in slot under name (as much of it as it keeps,
        in capitals), and the program shows that name for the slot. False for a slot outside
        the unit's. */
    bool storeInUnit(EditorUnit& unit, int slot, const juce::String& name) const;

    /** "Save to computer": a native save chooser for a .top file, warning before it overwrites;
        the chosen file is written and becomes the current preset. False when the user cancelled
        or the file could not be written. */
    static bool saveToComputer(EditorUnit& unit, EditorSession& session, const juce::String& name);
};
} // namespace zavori
