#include "AssembledProgram.h"

#include "data/DeviceTables.h"
#include "editors/PelkaComponent.h"
#include "editors/ZTComponent.h"
#include "managers/ImpulseManagerPage.h"
#include "managers/ManagerDialogs.h"
#include "managers/PresetManagerPage.h"
#include "support/UnitFamilies.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace zavori
{
using test::runMessageLoopUntil;
using test::AssembledProgram;

// A window left alone polls nothing at full pace: once the editor page is up and the unit has
// said what it had to say, the state timer and the page's poll rest. A knob turned on the unit
// still reaches the page.
TEST(IdlePolls, AnIdleEditorPageRestsAndStillFollowsTheUnit)
{
    struct Case
    {
        UnitModel model;
        juce::String pageClass;
        int row;
        std::function<int(juce::Component&)> pollInterval;
        std::function<double(juce::Component&)> volumeKnob;
    };
    // The power amp's volume knob of each twin page.
    const auto caseOf = [](UnitModel model) -> Case {
        if (test::isTwoChannel(model))
            return { model, "ZTComponent", 3,
                     [](juce::Component& c) { return dynamic_cast<ZTComponent&>(c).getTimerInterval(ZTComponent::pollTimer); },
                     [](juce::Component& c) { return dynamic_cast<ZTComponent&>(c).powerAmpVolumeSlider->getValue(); } };
        return { model, "PelkaComponent", 2, [](juce::Component& c) { return dynamic_cast<PelkaComponent&>(c).getTimerInterval(); },
                 [](juce::Component& c) { return dynamic_cast<PelkaComponent&>(c).powerAmpVolumeSlider->getValue(); } };
    };
    for (const auto model : test::editedModels())
    {
        const auto c = caseOf(model);
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        AssembledProgram shell;
        auto unit = shell.addUnit(c.model);
        ASSERT_TRUE(shell.waitForPage(c.pageClass)) << shell.pageClass() << " " << shell.idleText();
        auto& page = *shell.main().getPage();
        EXPECT_TRUE(runMessageLoopUntil([&] {
            return shell.main().isStateTimerResting() && c.pollInterval(page) == PollPace::restPeriodMs;
        }, 10000)) << c.pollInterval(page);

        unit->setParameter(c.row, 17);
        EXPECT_TRUE(runMessageLoopUntil([&] { return c.volumeKnob(page) == 17.0; }, 20000)) << c.volumeKnob(page);
    }
}

// A name longer than a two-channel mixer's display moves along it at the status tick's own pace,
// one character every 300 ms, while the rest of the page rests; once the channel plays a cabinet
// whose name fits, the status tick rests too.
TEST(IdlePolls, ANameScrollingOnTheMixerKeepsItsPaceOnAnIdlePage)
{
    AssembledProgram shell;
    auto unit = shell.addUnit(UnitModel::halvo);
    ASSERT_TRUE(shell.waitForPage("ZTComponent")) << shell.pageClass() << " " << shell.idleText();
    auto& page = dynamic_cast<ZTComponent&>(*shell.main().getPage());
    auto& display = *page.mixerA.cabinetLabel;

    // Channel A plays the unit's first user impulse, "EMULATED IR 1": 13 characters.
    unit->setParameter(9, 0);
    unit->setParameter(7, 2);
    juce::StringArray shown;
    EXPECT_TRUE(runMessageLoopUntil([&] {
        if (shown.isEmpty() || shown[shown.size() - 1] != display.getText())
            shown.add(display.getText());
        return shown.size() > 4 && shell.main().isStateTimerResting()
               && page.getTimerInterval(ZTComponent::pollTimer) == PollPace::restPeriodMs;
    }, 20000)) << shown.joinIntoString(" | ");
    EXPECT_TRUE(shown.contains("MULATED IR 1")) << shown.joinIntoString(" | ");
    EXPECT_EQ(page.getTimerInterval(ZTComponent::statusTimer), 300);

    unit->setParameter(8, 0);
    unit->setParameter(7, 1);
    EXPECT_TRUE(runMessageLoopUntil([&] {
        const auto isFactoryCabinet = [&](const char* name) { return display.getText() == name; };
        return std::any_of(ztCabinetNames.begin(), ztCabinetNames.end(), isFactoryCabinet)
               && page.getTimerInterval(ZTComponent::statusTimer) == PollPace::restPeriodMs;
    }, 20000)) << display.getText() << " " << page.getTimerInterval(ZTComponent::statusTimer);
}

// The managers rest too once nothing is under way, and still follow the unit (a preset renamed
// on it shows in the preset manager) and the user (a drop on the memory manager's unit list
// is taken up and sent to the unit).
TEST(IdlePolls, IdleManagersRestAndStillFollowTheUnitAndADrop)
{
    for (const auto model : test::editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).displayName);
        AssembledProgram shell(AssembledProgram::withoutWelcomeWindows());
        auto unit = shell.addUnit(model);
        ASSERT_TRUE(shell.waitForPage(test::pageClassName(model, "Component"))) << shell.idleText();

        shell.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
        ASSERT_TRUE(shell.waitForPage(test::pageClassName(model, "PresetManager"))) << shell.pageClass();
        auto* presets = dynamic_cast<PresetManagerPage*>(shell.main().getPage());
        ASSERT_NE(presets, nullptr);
        EXPECT_TRUE(runMessageLoopUntil([&] {
            return shell.main().isStateTimerResting() && presets->getTimerInterval() == PollPace::restPeriodMs;
        }, 10000)) << presets->getTimerInterval();

        // The unit's own report of a new name for preset 5 (both families' firmware send a flag
        // byte before the name).
        UsbReport name {};
        name[0] = 3;
        name[1] = 5;
        const juce::String renamed = "RENAMED";
        for (int i = 0; i < renamed.length(); ++i)
            name[(size_t) (3 + i)] = (std::uint8_t) renamed[i];
        unit->sendReport(name);
        EXPECT_TRUE(runMessageLoopUntil([&] { return presets->mUnitList->items[5].name.contains(renamed); }, 20000))
            << presets->mUnitList->items[5].name;

        shell.chooseMenuItem(MainComponent::managersMenu, MainComponent::memoryManagerItem);
        ASSERT_TRUE(shell.waitForPage(test::pageClassName(model, "ImpulseManager"))) << shell.pageClass();
        auto* memory = dynamic_cast<ImpulseManagerPage*>(shell.main().getPage());
        ASSERT_NE(memory, nullptr);
        EXPECT_TRUE(runMessageLoopUntil([&] {
            return shell.main().isStateTimerResting()
                   && memory->getTimerInterval(ImpulseManagerPage::tickTimer) == PollPace::restPeriodMs;
        }, 10000)) << memory->getTimerInterval(ImpulseManagerPage::tickTimer);

        // Cabinet 1 dragged above cabinet 0, as the framework hands the list the drop.
        auto& list = *memory->mUnitList;
        ASSERT_GT(list.items.size(), 2);
        const auto second = list.items[1].name;
        list.selectRow(1);
        list.dropRow = 0;
        list.insertMode = true;
        list.itemDropped({ "rows", &list, { 10, 10 } });
        EXPECT_TRUE(runMessageLoopUntil([&] { return ! list.dropped && list.items[0].name == second; }, 10000))
            << list.items[0].name << " " << second;
    }
}

// A manager's welcome window may stay open for long: the state timer rests under it too, and
// once the window is closed the page has the keys again (the state tick gives them back).
TEST(IdlePolls, TheStateTimerRestsUnderAWelcomeWindowAndThePageHasTheKeysAfterIt)
{
    AssembledProgram shell;
    auto unit = shell.addUnit(UnitModel::pelka);
    ASSERT_TRUE(shell.waitForPage("PelkaComponent")) << shell.idleText();
    shell.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
    ASSERT_TRUE(shell.waitForPage("PelkaPresetManager")) << shell.pageClass();
    auto* presets = dynamic_cast<PresetManagerPage*>(shell.main().getPage());
    ASSERT_NE(presets, nullptr);
    auto* dialogs = dynamic_cast<CorvaneManagerDialogs*>(&presets->getDialogs());
    ASSERT_NE(dialogs, nullptr);
    ASSERT_TRUE(runMessageLoopUntil([&] {
        return dialogs->getWelcomeWindow() != nullptr && dialogs->getWelcomeWindow()->isCurrentlyModal();
    }, 10000));

    // Something wakes the state tick while the window is up (a report from the unit, say).
    PollPace::wakeAll();
    EXPECT_TRUE(runMessageLoopUntil([&] { return shell.main().isStateTimerResting(); }, 10000));
    test::clickByTrigger(*dialogs->getWelcomeWindow()->mSingleButton);
    EXPECT_TRUE(runMessageLoopUntil([&] { return dialogs->getWelcomeWindow() == nullptr; }, 5000));
    // The display's focus is shared by every test process on it: the window takes it back as the
    // user's click on it would.
    EXPECT_TRUE(runMessageLoopUntil([&] {
        if (auto* peer = presets->getPeer(); peer != nullptr && ! peer->isFocused())
            peer->grabFocus();
        return presets->hasKeyboardFocus(true);
    }, 5000));
}
} // namespace zavori
