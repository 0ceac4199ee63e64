// The single-channel editor inside the running program, over an emulated unit, as a player meets
// it: choosing a preset file, the microphones of the unit's cabinets, a preset file added while
// the program runs.

#include "../app/AssembledProgram.h"

#include "data/CurrentPresetBuffer.h"
#include "data/DeviceTables.h"
#include "data/ParameterTables.h"
#include "dialogs/QuorleMessageWindow.h"
#include "editors/PelkaComponent.h"
#include "resources/NamedResources.h"
#include "web/FilterThread.h"
#include "widgets/ComboBoxSelection.h"
#include "widgets/CorvPopupMenuWindow.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::runMessageLoopUntil;

namespace
{
/** The text of the first factory preset whose resource name starts with prefix. */
juce::String factoryPresetText(const juce::String& prefix)
{
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name(BinaryData::namedResourceList[i]);
        if (! name.startsWith(prefix) || ! name.endsWith("_top"))
            continue;
        int size = 0;
        const char* data = BinaryData::getNamedResource(name.toRawUTF8(), size);
        return data != nullptr ? juce::String::fromUTF8(data, size) : juce::String();
    }
    return {};
}

struct PelkaInProgram
{
    /** prepare changes the emulated unit before the program first reads it. */
    explicit PelkaInProgram(const std::function<void(EmulatedUnit&)>& prepare = {})
    {
        unit = shell.addUnit(UnitModel::pelka);
        if (prepare)
            prepare(*unit);
        // A player meets the page after its poll (every 50 ms) has taken the unit's report of its
        // preset; a report still waiting when a file is chosen would be taken for a preset the
        // unit switched to after that choice.
        ready = shell.waitForPage("PelkaComponent")
                && runMessageLoopUntil([] { return globalFilterThread().passState.load() == FilterThread::passEnded; }, 10000)
                && runMessageLoopUntil([this] { return pageHasTakenUnitPreset(); }, 20000);
    }

    /** The page's poll has taken the unit's last report of its preset slot (parameter 38). */
    bool pageHasTakenUnitPreset(int slot = -1) const
    {
        const auto entry = shell.controller().getParameterEntry(PelkaParameter::setupPreset, 0);
        return entry.value != -1 && ! entry.changed && (slot == -1 || entry.value == slot);
    }

    PelkaComponent& page() const { return *dynamic_cast<PelkaComponent*>(shell.main().getPage()); }
    juce::File presetFolder() { return shell.controller().getSettings().presetFolder; }

    /** The preset menu's choice of a file, as its popup reports it. */
    void choose(const juce::File& file) const
    {
        auto& box = *page().presetComboBox;
        box.fileChosen = true;
        box.currentFile = file;
        selectIdWithChangeMessage(box, 1, juce::sendNotificationSync);
    }

    AssembledProgram shell;
    std::shared_ptr<EmulatedUnit> unit;
    bool ready = false;
};
} // namespace

TEST(PelkaInProgram, PresetFileShowsItsValuesAndSaysThatItsCabinetIsMissing)
{
    // A unit whose "2x12 Blue" factory cabinet was replaced by another.
    PelkaInProgram p([](EmulatedUnit& unit) { unit.setCabinet(11, "2x12 Gold"); });
    ASSERT_TRUE(p.ready);
    const auto file = p.presetFolder().getChildFile("Surf Spring.top");
    ASSERT_TRUE(file.replaceWithText(factoryPresetText("PELKA_70_")));
    p.choose(file);

    // The unit plays its edit buffer and tells its values: every knob shows the preset's (the
    // percent knobs on their own scale, the unit counts 0..127).
    const auto& preset = currentPresetBuffer();
    ASSERT_EQ(preset.cabinetName, "2x12 Blue");
    const auto knobsShowThePreset = [&] {
        for (int i = 0; i < 34; ++i)
            if (auto* knob = dynamic_cast<juce::Slider*>(p.page().parameterControls.get(i)))
            {
                const int v = preset.values[(size_t) i];
                const int expected = knob->getTextValueSuffix() == "%" ? (200 * v + 127) / 254 : v;
                if (juce::roundToInt(knob->getValue() - knob->getMinimum()) != expected)
                    return false;
            }
        return true;
    };
    EXPECT_TRUE(runMessageLoopUntil(knobsShowThePreset, 5000));
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.unit->getParameter(PelkaParameter::setupPreset) == 128; }, 20000));
    // The unit's report that it plays its edit buffer leaves the menu on the file.
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.pageHasTakenUnitPreset(128); }, 20000));
    EXPECT_EQ(p.page().presetComboBox->getText(), "Surf Spring");

    // Neither the unit nor the computer has the preset's cabinet.
    auto* window = dynamic_cast<QuorleMessageWindow*>(juce::Component::getCurrentlyModalComponent());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mTitleLabel->getText(), "Warning");
    EXPECT_EQ(window->mMessageLabel->getText(),
              "This preset contains the 2x12 Blue cabinet, which is neither in your Corvane Pelka nor on your computer. "
              "The preset plays with another cabinet until this one is loaded into your Corvane device.");
    window->exitModalState(0);
}

TEST(PelkaInProgram, EveryCabinetOfTheUnitOffersItsMicrophones)
{
    PelkaInProgram p;
    ASSERT_TRUE(p.ready);
    auto& page = p.page();
    for (int cabinet = 0; cabinet < 4; ++cabinet)
    {
        p.unit->setParameter(PelkaParameter::cabinet, cabinet);
        const juce::String name(pelkaCabinetNames[static_cast<size_t>(cabinet)]); // the unit's factory cabinets
        ASSERT_TRUE(runMessageLoopUntil([&] { return page.cabNameLabel->getText() == name; }, 20000));
        EXPECT_EQ(page.micComboBox->getNumItems(), 6) << cabinet;
        EXPECT_EQ(page.micComboBox->getItemText(0), "DYNAMIC 57") << cabinet;
        EXPECT_EQ(page.micComboBox->getSelectedId(), p.unit->getParameter(PelkaParameter::microphone) + 1) << cabinet;
    }

    // The arrows step through them and the unit follows.
    const int before = page.micComboBox->getSelectedId();
    page.arrowButtons[5]->triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.unit->getParameter(PelkaParameter::microphone) == before; }, 20000));
    EXPECT_EQ(page.micComboBox->getSelectedId(), before + 1);
}

TEST(PelkaInProgram, PresetFileAddedWhileTheProgramRunsShowsInTheMenu)
{
    PelkaInProgram p;
    ASSERT_TRUE(p.ready);
    ASSERT_TRUE(p.presetFolder().getChildFile("B.top").replaceWithText(factoryPresetText("PELKA_66_")));
    p.page().refreshPresetMenu();
    ASSERT_TRUE(p.presetFolder().getChildFile("A.top").replaceWithText(factoryPresetText("PELKA_67_")));

    // Opening the menu: its "Computer" sub-menu lists the folder as last read, and the folder is
    // read again off the message thread; once it has been, the menu lists it as it is now, and
    // each item's id names its own file in the list the choice is read from.
    auto& box = *p.page().presetComboBox;
    const auto centre = box.getLocalBounds().getCentre().toFloat();
    const auto listedNow = [&] {
        box.mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), centre,
                                       juce::ModifierKeys::leftButtonModifier, 1.0f, 0.0f, 0.0f, 0.0f, 0.0f, &box, &box,
                                       juce::Time::getCurrentTime(), centre, juce::Time::getCurrentTime(), 1, false));
        for (auto* window : CorvPopupMenu::Window::getOpenWindows())
            window->dismissMenu(nullptr);
        juce::StringArray names;
        if (const auto* computer = box.menu.items[1].subMenu.get())
            for (const auto& item : computer->items)
                if (item.itemID > 0 && item.itemID != 5000)
                    names.add(item.text);
        return names;
    };
    ASSERT_TRUE(runMessageLoopUntil([&] { return listedNow() == juce::StringArray("A", "B"); }));

    const auto* computer = box.menu.items[1].subMenu.get();
    ASSERT_NE(computer, nullptr);
    juce::StringArray listed;
    for (const auto& item : computer->items)
        if (item.itemID > 0 && item.itemID != 5000)
        {
            listed.add(item.text);
            EXPECT_EQ(juce::File((*computer->filePaths)[item.itemID - 1]).getFileNameWithoutExtension(), item.text);
        }
    EXPECT_EQ(listed, juce::StringArray("A", "B"));
}
} // namespace zavori
