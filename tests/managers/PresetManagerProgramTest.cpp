#include "app/AssembledProgram.h"
#include "data/DualPreset.h"
#include "data/SinglePreset.h"
#include "editors/EditorPageFixture.h"
#include "managers/PresetManagerPage.h"
#include "support/UnitFamilies.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
void writePresetFor(bool twoChannel, const juce::File& file)
{
    if (twoChannel)
    {
        DualPresetSource source;
        source.values[0][14] = 5;
        DualPresetWriteSettings settings;
        settings.unit.deviceType = DeviceType::halvo;
        settings.unit.firmwareMajor = 4;
        ASSERT_TRUE(writeDualPresetXml(file, source, settings));
        return;
    }
    SinglePreset preset;
    PresetUnitInfo pelka;
    pelka.deviceType = DeviceType::pelka;
    pelka.firmwareMajor = 3;
    pelka.firmwareMinor = 11;
    preset.initFromUnit(pelka, 0);
    preset.setValue(14, 5);
    ASSERT_TRUE(preset.writeFile(file));
}
} // namespace

// The program as it starts: the preset manager opens from the Managers menu over an emulated
// unit, greets once, loads a file dropped from the folder tree into the unit after asking, saves
// a unit preset dragged onto the tree, and quits back to the editor.
TEST(PresetManagerProgram, OpensFromTheMenuLoadsADroppedFileAndSavesAUnitPreset)
{
    for (const auto model : editedModels())
    {
        const juce::String editor = pageClassName(model, "Component"), manager = pageClassName(model, "PresetManager");
        AssembledProgram shell;
        auto unit = shell.addUnit(model);
        const bool twoChannel = isTwoChannel(model);
        ASSERT_TRUE(shell.waitForPage(editor)) << manager;
        shell.main().menuItemSelected(MainComponent::presetManagerItem, MainComponent::managersMenu);
        ASSERT_TRUE(shell.waitForPage(manager));
        auto* page = dynamic_cast<PresetManagerPage*>(shell.main().getPage());
        ASSERT_NE(page, nullptr);

        ASSERT_TRUE(acknowledgeMessageWindow("Welcome to the Preset Manager!")) << manager;

        // A preset file picked in the folder tree, dropped on the unit's tenth slot.
        const auto folder = shell.controller().getSettings().presetFolder;
        const auto file = folder.getChildFile("Dropped Sound.top");
        writePresetFor(twoChannel, file);
        auto* tree = page->getFileTree();
        ASSERT_NE(tree, nullptr);
        page->mFileBrowser->refresh();
        ASSERT_TRUE(runMessageLoopUntil([&] { return tree->getNumRowsInTree() > 0; }, 20000));
        tree->setSelectedFile(file);
        ASSERT_TRUE(runMessageLoopUntil([&] { return page->mSelectedItems.size() == 1; }, 20000));
        EXPECT_EQ(page->mSelectionLabel->getText(), "Selected files: 1");

        AlertAnswers yes("Yes");
        auto& list = *page->mUnitList;
        list.dropRow = 9;
        list.insertMode = false;
        list.dragFromSelf = false;
        list.dropped = true;
        // The batch is over once the unit's names are back in the list.
        ASSERT_TRUE(runMessageLoopUntil([&] { return list.items[9].name.trimEnd().equalsIgnoreCase("Dropped Sound") && list.isEnabled(); },
                                        20000))
            << manager;
        EXPECT_TRUE(unit->getPreset(9).name.trimEnd().equalsIgnoreCase("Dropped Sound"));
        EXPECT_EQ(unit->getPreset(9).values[14], 5);
        EXPECT_EQ(yes.titles, juce::StringArray { "Replace impulse" });
        // The program's window as it shows the page, for review.
        list.selectRow(9);
        writePageSnapshot(shell.main(), juce::String(UnitFamily::get(model).name) + "_preset_manager_program.png");

        // Unit preset 3 dragged onto the tree below its rows: saved into the preset folder.
        list.selectRow(2);
        const auto belowTheRows = page->getLocalPoint(tree, juce::Point<int>(20, tree->getHeight() - 4));
        page->queueSaveBatch(page->saveDestinationAt(belowTheRows));
        const auto saved = folder.getChildFile(unit->getPreset(2).name.trimEnd() + ".top");
        ASSERT_TRUE(runMessageLoopUntil([&] { return saved.existsAsFile() && page->mTransferQueue.isEmpty(); }, 20000))
            << saved.getFullPathName();

        // Quit, once the batch is over (the unit's names back) and QUIT no longer greyed: back to
        // the editor.
        ASSERT_TRUE(runMessageLoopUntil([&] { return page->mCloseButton->isEnabled(); }, 20000));
        page->mCloseButton->triggerClick();
        EXPECT_TRUE(shell.waitForPage(editor));
    }
}
