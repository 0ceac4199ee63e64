#include "editors/PresetMenu.h"

#include "widgets/ComboBoxSelection.h"
#include "widgets/FileMenuScan.h"

namespace zavori
{
juce::String formatPresetNumber(int n)
{
    return n < 10 ? "0" + juce::String(n) : juce::String(n);
}

PresetMenu::PresetMenu(const SimulationPageTable& t, EditorUnit& u, EditorSession& s)
    : table(t), unit(u), session(s)
{
    FileMenuListings::instance().addListener(this);
}

PresetMenu::~PresetMenu()
{
    if (auto* listings = FileMenuListings::getInstanceWithoutCreating())
        listings->removeListener(this);
    if (folderMenu != nullptr)
        folderMenu->deleteFileLists();
}

void PresetMenu::folderListed(const juce::File& folder)
{
    if (folder == menuFolder)
        listingChanged = true;
}

bool PresetMenu::needsRefresh() const
{
    if (shownIn != nullptr && shownIn->isPopupActive())
        return false;
    return listingChanged || folderChanged();
}

juce::String PresetMenu::unitItemText(int slot, bool modifiedCopy) const
{
    const int flagSlot = modifiedCopy ? table.editBufferPreset : slot;
    return juce::String(unit.getUnitPresetArcadeFlag(flagSlot) ? "A" : "S") + formatPresetNumber(slot + 1)
           + (modifiedCopy ? "* " : " ") + unit.getUnitPresetName(slot);
}

bool PresetMenu::folderChanged() const
{
    return ! menuFolder.getFullPathName().equalsIgnoreCase(session.getPresetFolder().getFullPathName());
}

void PresetMenu::refresh(SubMenuComboBox& box)
{
    const bool unitSelected = unit.isUnitPresetSelected();
    const int currentId = unitSelected ? unit.getParameterEntry(table.presetParameter, 0).value + 1 : -1;

    // The unit's modified copy is listed right after the slot it comes from.
    int modifiedSource = -1;
    if (table.modifiedPresetId != 0 && unit.getParameterEntry(table.presetModifiedParameter, 0).value != 0)
        modifiedSource = unit.getParameterEntry(table.presetSourceParameter, 0).value;

    CorvPopupMenu top, unitMenu;
    box.clear(juce::dontSendNotification);

    for (int i = 0; i < table.presetSlotCount; ++i)
    {
        const auto text = unitItemText(i, false);
        unitMenu.addItem(i + 1, text, true, currentId - 1 == i);
        box.addItem(text, i + 1);

        if (i == modifiedSource)
        {
            const auto copyText = unitItemText(i, true);
            unitMenu.addItem(table.modifiedPresetId, copyText, true, currentId == table.modifiedPresetId);
            box.addItem(copyText, table.modifiedPresetId);
        }
    }

    const auto presetFolder = session.getPresetFolder();
    unitMenu.setOwnerComboBox(&box);
    menuFolder = presetFolder;

    if (folderMenu == nullptr)
    {
        folderMenu = std::make_unique<CorvPopupMenu>();
        folderMenu->setOwnerComboBox(&box);
        folderMenu->popupParam = &popupParam;
        folderMenu->createFileLists();
    }

    box.setExtraItem(selectDirectoryId, selectDirectoryText);
    const auto currentFile = unitSelected ? juce::File() : session.getCurrentPresetFile();
    // The folder as last read: a folder not read yet lists no files until its reading comes.
    builtFrom = FileMenuListings::instance().get(presetFolder);
    listingChanged = false;
    shownIn = &box;
    folderMenu->fillFromFolder(builtFrom != nullptr ? *builtFrom : FolderListing { presetFolder, {}, {}, {} },
                               currentFile, true, juce::File(), selectDirectoryText, selectDirectoryId);

    // The folder menu keeps its items: the box refills it at every press and gives its copy in
    // the menu the items again.
    top.addSubMenu("Corvane", std::move(unitMenu), true, {}, unitSelected, 0);
    top.addSubMenu("Computer", *folderMenu, true, {}, ! unitSelected, 0);
    top.setOwnerComboBox(&box);
    box.setMenu(std::move(top));
    box.setFolderMenu(folderMenu.get());
    box.setFolder(presetFolder);

    // The wheel's file list is given once per page, or once more when the folder it came from
    // had not been read yet.
    if (! box.hasFileList || wheelListUnread)
    {
        int index = -1;
        const auto files = wheelFileList(currentFile, index);
        box.setFileList(files, index);
        wheelListUnread = builtFrom == nullptr && ! currentFile.existsAsFile();
    }

    if (unitSelected)
    {
        box.selectItemId(currentId, juce::dontSendNotification);
        box.setTooltip(box.getText().trim());
    }
    else if (session.getCurrentPresetFile().existsAsFile())
    {
        const auto name = session.getCurrentPresetFile().getFileNameWithoutExtension();
        box.setText(name, juce::dontSendNotification);
        box.setTooltip(name);
    }
    else
    {
        box.setText({}, juce::dontSendNotification);
        box.setTooltip({});
    }
}

juce::StringArray PresetMenu::wheelFileList(const juce::File& currentFile, int& index) const
{
    juce::StringArray files;
    index = -1;
    if (currentFile.existsAsFile())
    {
        // Only the .top files beside the current one, whatever the menu lists.
        for (const auto& f : FileMenuScan::filesForPattern(currentFile.getParentDirectory(), "*.top"))
        {
            if (f.getFullPathName().equalsIgnoreCase(currentFile.getFullPathName()))
                index = files.size();
            files.add(f.getFullPathName());
        }
        return files;
    }

    files = *folderMenu->filePaths;
    for (int i = 0; i < files.size(); ++i)
        if (files[i].equalsIgnoreCase(currentFile.getFullPathName()) && currentFile != juce::File())
            index = i;
    return files;
}

void PresetMenu::chooseUnitPreset(SubMenuComboBox& box, int id)
{
    if (id == 0)
        return;
    unit.setUnitPresetSelected(true);
    if (table.unitChoiceSetsArcadeMode && id != table.modifiedPresetId && juce::isPositiveAndBelow(id - 1, table.presetSlotCount))
    {
        // Sent also when the unit plays that slot already, which the writer would leave out: chosen
        // again, a slot plays as it is stored (a conversion or changes not saved are dropped), and
        // the mode it reports then gives the slot its letter again.
        unit.playUnitPreset(id - 1);
        refresh(box);
        return;
    }
    unit.setParameter(table.presetParameter, id - 1, -1);

    if (table.unitChoiceSetsArcadeMode)
    {
        // The modified copy takes the flag of the slot it comes from; a slot number the unit
        // has not reported (or reported out of range) names no flag.
        const int slot = id == table.modifiedPresetId ? unit.getParameter(table.presetSourceParameter, nullptr, false, 0)
                                                      : id - 1;
        if (juce::isPositiveAndBelow(slot, table.presetSlotCount))
            unit.setArcadeMode(unit.getUnitPresetArcadeFlag(slot));
    }
    refresh(box);
}

std::optional<juce::File> PresetMenu::takeChoice(SubMenuComboBox& box)
{
    const int id = getRawSelectedId(box);
    if (! box.fileChosen)
    {
        chooseUnitPreset(box, id);
        return std::nullopt;
    }
    if (id == selectDirectoryId)
    {
        // The page timer rebuilds the menu once the folder has changed.
        box.setText(box.getTooltip(), juce::dontSendNotification);
        session.chooseFolder(1);
        return std::nullopt;
    }
    return box.currentFile;
}
} // namespace zavori
