#include "AssembledProgram.h"
#include "data/ParameterTables.h"
#include "support/WindowPointer.h"

#include "data/DualPreset.h"
#include "dialogs/QuorleMessageWindow.h"
#include "editors/ZTComponent.h"
#include "platform/DialogService.h"
#include "support/FakePlatform.h"
#include "widgets/ResizableEditor.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::runMessageLoopUntil;
using test::AnswerNextWindow;
using test::AssembledProgram;

namespace
{
/** The last value the unit took for a row with [1, row, value]; -1 when none. */
int lastValue(const EmulatedUnit& unit, int row)
{
    int value = -1;
    for (const auto& report : unit.getReceivedReports())
        if (report.bytes[0] == 1 && report.bytes[1] == row)
            value = report.bytes[2];
    return value;
}

bool tookCommand(const EmulatedUnit& unit, int code)
{
    for (const auto& report : unit.getReceivedReports())
        if (report.bytes[0] == 4 && report.bytes[1] == code)
            return true;
    return false;
}
} // namespace

// The program itself, with an emulated Halvo: its editor page edits channel A, then channel B
// once its strip is clicked, and shows what is turned on the unit.
TEST(TwoChannelEditor, TheProgramEditsBothChannelsOfAHalvo)
{
    AssembledProgram shell;
    auto unit = shell.addUnit(UnitModel::halvo);
    ASSERT_TRUE(shell.waitForPage("ZTComponent")) << shell.pageClass() << " " << shell.idleText();
    auto* page = dynamic_cast<ZTComponent*>(shell.main().getPage());
    ASSERT_NE(page, nullptr);
    // The page's questions (channel, compare, solo, levels) have been answered.
    ASSERT_TRUE(runMessageLoopUntil([&] { return tookCommand(*unit, 26); }, 20000));
    auto& state = shell.controller().getUnitState();
    state.setStatusValue(0, -1);
    ASSERT_TRUE(runMessageLoopUntil([&] { return state.getStatusValue(0) != -1; }, 20000));

    page->powerAmpVolumeSlider->setValue(20.0, juce::sendNotificationSync);
    EXPECT_TRUE(runMessageLoopUntil([&] { return lastValue(*unit, 3) == 20; }, 20000));

    // A click on B's strip: the unit edits B, and the same knob now sends B's parameter.
    const auto at = juce::Point<float>(1500.0f, 850.0f) * page->scale;
    const auto now = juce::Time::getCurrentTime();
    page->mouseDown(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), at, {},
                                     juce::MouseInputSource::defaultPressure,
                                     juce::MouseInputSource::defaultOrientation,
                                     juce::MouseInputSource::defaultRotation, juce::MouseInputSource::defaultTiltX,
                                     juce::MouseInputSource::defaultTiltY, page, page, now, at, now, 1, false));
    ASSERT_TRUE(runMessageLoopUntil([&] { return unit->getCurrentChannel() == 1; }, 20000));
    page->powerAmpVolumeSlider->setValue(25.0, juce::sendNotificationSync);
    EXPECT_TRUE(runMessageLoopUntil([&] { return lastValue(*unit, 67 + 3) == 25; }, 20000));
    EXPECT_EQ(lastValue(*unit, 3), 20);

    // A knob turned on the unit, on B, reaches the page.
    unit->setParameter(67 + 30, 13);
    EXPECT_TRUE(runMessageLoopUntil([&] { return page->compThresholdSlider->getValue() == -50.0; }, 20000));
    EXPECT_TRUE(page->showingChannelB);
}

// The program with an emulated Halvo: "Save Preset" stores the edited preset in a slot of the
// unit under a new name (the field takes what the unit keeps of it), and "Save to computer"
// writes a two-channel preset file.
TEST(TwoChannelEditor, SavePresetStoresIntoTheUnitAndIntoAFile)
{
    AssembledProgram shell;
    auto unit = shell.addUnit(UnitModel::halvo);
    ASSERT_TRUE(shell.waitForPage("ZTComponent")) << shell.pageClass() << " " << shell.idleText();
    auto* page = dynamic_cast<ZTComponent*>(shell.main().getPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runMessageLoopUntil([&] { return tookCommand(*unit, 26); }, 20000));
    page->powerAmpVolumeSlider->setValue(20.0, juce::sendNotificationSync);
    ASSERT_TRUE(runMessageLoopUntil([&] { return lastValue(*unit, 3) == 20; }, 20000));
    // The name field takes as many characters as the unit keeps of a name, 13.
    juce::String typed;
    AnswerNextWindow toUnit([&typed](QuorleMessageWindow& window) {
        window.mComboBox->setSelectedId(7, juce::sendNotificationSync);
        window.mTextEditor->selectAll();
        window.mTextEditor->insertTextAtCaret("crunch two and more");
        typed = window.mTextEditor->getText();
        window.mRightButton->triggerClick();
    });
    page->saveButton->triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return unit->getPreset(6).name == "CRUNCH TWO AN"; }, 20000))
        << unit->getPreset(6).name;
    EXPECT_EQ(typed, "crunch two an");
    EXPECT_EQ(unit->getPreset(6).values[3], 20);

    // To a file, through the program's save chooser.
    test::FakeDialogService chooser;
    auto* programService = &getDialogService();
    setDialogService(&chooser);
    const auto file = shell.controller().getSettings().presetFolder.getChildFile("Crunch Two.top");
    file.getParentDirectory().createDirectory();
    chooser.chooserAnswers.push_back(file);
    AnswerNextWindow toFile([](QuorleMessageWindow& window) { window.mMiddleButton->triggerClick(); });
    page->saveButton->triggerClick();
    const bool written = runMessageLoopUntil([&] { return file.existsAsFile(); }, 20000);
    setDialogService(programService);
    ASSERT_TRUE(written);
    DualPreset preset;
    ASSERT_TRUE(preset.loadFile(file, DeviceType::halvo));
    EXPECT_EQ(preset.getParam(0, 3), 20);
    EXPECT_EQ(shell.controller().getSettings().presetFolder, file.getParentDirectory());
}

// A Halvo player turns channel A's power amp volume fast and clicks channel B's strip at once:
// channel B's knob shows B's value, and A keeps, on the unit and on the page, the value its box
// showed when the mouse let go. The unit's answer to the switch (its values) must not bring back
// a value from before the last turn (the writer's order: WriterReports).
TEST(TwoChannelEditor, AKnobTurnedFastThenTheOtherChannelKeepsBothChannelsValues)
{
    AssembledProgram program({ "halvo" });
    auto& unit = program.unit();
    ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
    auto* page = program.page<ZTComponent>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(runMessageLoopUntil([&] { return tookCommand(unit, 26); }, 20000));
    // B's volume (0..30 dB) lies above every value the turns of A pass.
    unit.setParameter(67 + 3, 28, true);
    ASSERT_TRUE(runMessageLoopUntil([&] {
        return program.controller().getUnitState().getParameterEntryAt(67 + 3).value == 28;
    }, 20000));
    auto& volume = *page->powerAmpVolumeSlider;
    volume.setValue(volume.getMinimum() + 24.0, juce::sendNotificationSync);
    ASSERT_TRUE(runMessageLoopUntil([&] { return unit.getParameter(ZTParameter::pwAmpVolume) == 24; }, 20000));

    auto& window = *page->getTopLevelComponent();
    ASSERT_NE(window.getPeer(), nullptr);
    const test::WindowPointer mouse(window);
    for (int round = 0; round < 3; ++round)
    {
        // Down by a few steps, then at once onto channel B's strip; back to A for the next round.
        const auto centre = mouse.centreOf(volume);
        mouse.drag(centre, centre.translated(0.0f, 12.0f), 12);
        const int released = ParameterControls::tableValueOf(volume);
        const auto shown = findSliderValueBox(volume)->getText();
        mouse.click(mouse.centreOf(*page->mixerB.cabinetLabel));

        ASSERT_TRUE(runMessageLoopUntil([&] { return page->currentChannel() == 1; }, 20000)) << round;
        EXPECT_TRUE(runMessageLoopUntil([&] { return ParameterControls::tableValueOf(volume) == 28; }, 20000))
            << round << ": " << ParameterControls::tableValueOf(volume);
        EXPECT_TRUE(runMessageLoopUntil([&] { return unit.getParameter(ZTParameter::pwAmpVolume) == released; }, 20000))
            << round << ": " << unit.getParameter(ZTParameter::pwAmpVolume) << " " << released;
        EXPECT_TRUE(program.controller().getUnitState().getParameterEntryAt(ZTParameter::pwAmpVolume).value == released)
            << round << ": " << program.controller().getUnitState().getParameterEntryAt(ZTParameter::pwAmpVolume).value << " " << released;

        mouse.click(mouse.centreOf(*page->mixerA.cabinetLabel));
        ASSERT_TRUE(runMessageLoopUntil([&] { return page->currentChannel() == 0; }, 20000)) << round;
        EXPECT_TRUE(runMessageLoopUntil([&] { return ParameterControls::tableValueOf(volume) == released; }, 20000))
            << round << ": " << ParameterControls::tableValueOf(volume) << " " << released;
        EXPECT_EQ(findSliderValueBox(volume)->getText(), shown) << round;
    }
}
} // namespace zavori
