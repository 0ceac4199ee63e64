// A preset saved to the computer under a name typed without ".top", in the running program: the
// file gets the extension, so the preset menu lists it, on both editor families (the
// single-channel save panel and the two-channel save dialog reach the chooser by different ways).

#include "AssembledProgram.h"

#include "editors/PelkaComponent.h"
#include "editors/ZTComponent.h"
#include "widgets/SavePresetComp.h"

#include <gtest/gtest.h>

#include <memory>

namespace zavori
{
using test::AnswerNextWindow;
using test::AssembledProgram;

namespace
{
/** The names the "Computer" sub-menu of the page's preset menu lists. */
template <typename Page>
juce::StringArray computerPresetsListed(Page& page)
{
    page.refreshPresetMenu();
    juce::StringArray listed;
    for (const auto& item : page.presetComboBox->menu.items)
        if (item.subMenu != nullptr && item.text == "Computer")
            for (const auto& file : item.subMenu->items)
                if (file.itemID > 0 && file.itemID != PresetMenu::selectDirectoryId)
                    listed.add(file.text);
    return listed;
}

/** Saves the current preset to the computer through the page's own save control; what it
    returns answers the page's dialog and lives until the file is written. */
std::unique_ptr<AnswerNextWindow> saveToComputer(AssembledProgram& program, PelkaComponent& page)
{
    test::clickByTrigger(*page.saveButton);
    SavePresetComp* panel = nullptr;
    if (! program.waitFor([&] { return (panel = test::findFirst<SavePresetComp>(page, [](auto& p) { return p.isVisible(); })) != nullptr; }))
    {
        ADD_FAILURE() << "no save panel";
        return nullptr;
    }
    if (panel->saveToUnit)
        test::clickByTrigger(panel->getTargetButton());
    test::clickByTrigger(panel->getOkButton());
    return nullptr;
}

std::unique_ptr<AnswerNextWindow> saveToComputer(AssembledProgram&, ZTComponent& page)
{
    auto toFile = std::make_unique<AnswerNextWindow>([](QuorleMessageWindow& window) { window.mMiddleButton->triggerClick(); });
    page.saveButton->triggerClick();
    return toFile;
}

template <typename Page>
void savesUnderEachName(const juce::String& units, const juce::String& pageClass, int simulationPreset)
{
    const juce::String names[] = { "my tone", juce::String::fromUTF8("d\xc3\xa9j\xc3\xa0 vu \xf0\x9f\x8e\xb8 $(ls) & `x` 'q'"),
                                   "v1.2", "already.top" };
    for (const auto& name : names)
    {
        SCOPED_TRACE(name);
        AssembledProgram program({ units });
        program.unit().playPreset(simulationPreset);
        ASSERT_TRUE(program.waitForPage(pageClass));
        auto& page = *program.page<Page>();
        const auto folder = program.controller().getSettings().presetFolder;
        folder.createDirectory();
        program.chooser().answers.push_back(folder.getChildFile(name));

        const auto answering = saveToComputer(program, page);
        const auto stem = name.endsWith(".top") ? name.dropLastCharacters(4) : name;
        const auto expected = folder.getChildFile(stem + ".top");
        ASSERT_TRUE(program.waitFor([&] { return expected.existsAsFile(); }));
        EXPECT_FALSE(folder.getChildFile(stem).exists());
        EXPECT_EQ(program.controller().getSettings().lastPresetFile, expected);
        // The folder is read again off the message thread; the menu lists the file once it is.
        EXPECT_TRUE(program.waitFor([&] { return computerPresetsListed(page).contains(stem); }))
            << computerPresetsListed(page).joinIntoString("|");
    }
}
} // namespace

TEST(PresetFileNameInProgram, ASingleChannelPresetSavedWithoutItsExtensionGetsItAndIsListed)
{
    savesUnderEachName<PelkaComponent>("pelka", "PelkaComponent", 64);
}

TEST(PresetFileNameInProgram, ATwoChannelPresetSavedWithoutItsExtensionGetsItAndIsListed)
{
    savesUnderEachName<ZTComponent>("halvo", "ZTComponent", 0);
}
} // namespace zavori
