// A unit preset dragged from the preset manager's unit list onto its folder tree, in the running
// program: the file takes the preset's name as the framework makes it a legal file name, which
// leaves out what other systems refuse (";", "|", ":").

#include "AssembledProgram.h"
#include "support/WindowPointer.h"

#include "managers/FolderTree.h"
#include "managers/PresetManagerPage.h"
#include "widgets/CorvaneListBox.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::WindowPointer;

TEST(PresetManagerSaveInProgram, AUnitPresetDraggedOntoTheTreeIsSavedUnderItsLegalName)
{
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows("pelka"));
    auto preset = program.unit().getPreset(3);
    preset.name = "RIFF;LEAD|2";
    program.unit().setPreset(3, preset);
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
    ASSERT_TRUE(program.waitForPage("PelkaPresetManager")) << program.pageClass();
    auto* presets = dynamic_cast<PresetManagerPage*>(program.main().getPage());
    ASSERT_NE(presets, nullptr);
    auto& list = *presets->mUnitList;
    ASSERT_TRUE(program.waitFor([&] { return list.items.size() > 3 && list.items[3].name.contains("RIFF;LEAD|2"); }))
        << (list.items.size() > 3 ? list.items[3].name : juce::String("no row 3"));

    const auto folder = program.controller().getSettings().presetFolder;
    auto* tree = presets->getFileTree();
    ASSERT_NE(tree, nullptr);
    WindowPointer mouse(program.window());
    const auto row = list.getRowPosition(3, true).getCentre();
    mouse.drag(mouse.at(list, row), mouse.at(*tree, { 20, tree->getHeight() - 4 }), 12);

    const auto saved = folder.getChildFile("RIFFLEAD2.top");
    EXPECT_TRUE(program.waitFor([&] { return saved.existsAsFile(); }))
        << folder.findChildFiles(juce::File::findFiles, false, "*.top").size();
}
} // namespace zavori
