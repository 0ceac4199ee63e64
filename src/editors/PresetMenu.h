#pragma once

#include "editors/SimulationPageTable.h"
#include "services/EditorSession.h"
#include "services/EditorUnit.h"
#include "widgets/FileMenuListing.h"
#include "widgets/PresetPopupParam.h"
#include "widgets/SubMenuComboBox.h"

#include <memory>
#include <optional>

namespace zavori
{
/** "01".."09", then "10", "11", ...: a preset number as the menus show it. */
juce::String formatPresetNumber(int n);

/** The preset menu of a simulation page: one popup with the unit's preset slots (sub-menu
    "Corvane", item ids 1..slots and, where the family has one, the unit's modified copy of a
    preset) and the preset files of the computer's preset folder (sub-menu "Computer", whose first
    item "Select directory..." has id 5000). The same unit items are the combo box's own items, so
    the box can show the current unit preset by id. What differs between the page families comes
    from the page table.

    The preset folder is read off the message thread (FileMenuListings): a build lists the
    folder as it was last read, and the menu asks to be built again (needsRefresh) once a
    newer reading has come. Message thread only. */
class PresetMenu : private FileMenuListings::Listener
{
public:
    static constexpr int selectDirectoryId = 5000;
    static constexpr const char* selectDirectoryText = "Select directory...";

    PresetMenu(const SimulationPageTable& table, EditorUnit& unit, EditorSession& session);
    ~PresetMenu() override;

    /** Rebuilds the popup, the box's items, its selection, text and tooltip from the unit's
        preset names and flags, the preset folder and which preset is current. */
    void refresh(SubMenuComboBox& box);

    /** The folder the popup was last built from. */
    const juce::File& getMenuFolder() const noexcept { return menuFolder; }
    /** The box shows a popup built from another folder than the session's preset folder. */
    bool folderChanged() const;
    /** The popup should be built again: the folder changed, or a newer listing of it came
        since the last build. Not while the popup is open: its file ids name the files of the
        lists it was opened with. */
    bool needsRefresh() const;

    /** A unit item was chosen (a plain item, id 1..slots or the modified copy): the unit switches
        to it, and the popup is rebuilt. Nothing for id 0. */
    void chooseUnitPreset(SubMenuComboBox& box, int id);

    /** A choice in the box: a unit item switches the unit to it, "Select directory..." puts the
        box's text back and asks for another preset folder; a preset file is returned for the
        page to load. */
    std::optional<juce::File> takeChoice(SubMenuComboBox& box);

    /** The text of a unit item: prefix "A" (arcade) or "S", number, and the slot's name. */
    juce::String unitItemText(int slot, bool modifiedCopy) const;


private:
    juce::StringArray wheelFileList(const juce::File& currentFile, int& index) const;
    void folderListed(const juce::File& folder) override;

    const SimulationPageTable& table;
    EditorUnit& unit;
    EditorSession& session;
    PresetPopupParam popupParam;
    std::unique_ptr<CorvPopupMenu> folderMenu;
    juce::File menuFolder;
    /** The listing the popup was built from, and whether a newer one has come since. */
    FileMenuListings::Listing builtFrom;
    bool listingChanged = false;
    /** The box's wheel list came from a folder not read yet. */
    bool wheelListUnread = false;
    juce::Component::SafePointer<SubMenuComboBox> shownIn;
};
} // namespace zavori
