#include "AssembledProgram.h"
#include "TwoCabinetStore.h"
#include "support/WindowPointer.h"

#include "editors/FlowTestSupport.h"
#include "editors/PelkaComponent.h"
#include "editors/ZTComponent.h"
#include "store/PelkaMarkettaComponent.h"
#include "widgets/ResizableEditor.h"

#include <gtest/gtest.h>

// The keys reach the page a user works, whatever control the mouse used last: a menu choice, a
// knob turned, a list row clicked leave the page's keys (the channel arrows, the program's Page
// Up and Page Down) to the page.
namespace zavori
{
using test::AssembledProgram;
using test::TestHttpServer;
using test::WindowPointer;

namespace
{
const juce::KeyPress right(juce::KeyPress::rightKey), left(juce::KeyPress::leftKey);
} // namespace

// On a Halvo's editor page the arrow keys pick the channel: after a knob was turned with the
// mouse (the knob and its value box stay as they are), and after a preset was chosen from the
// preset menu (the preset stays, edits and all).
TEST(PageKeysProgram, TheArrowsPickTheChannelAfterAKnobTurnAndAfterAMenuChoice)
{
    AssembledProgram program({ "halvo" });
    ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
    auto* page = program.page<ZTComponent>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(program.waitFor([&] { return page->presetComboBox->getText().isNotEmpty(); }));
    auto& window = *page->getTopLevelComponent();
    ASSERT_TRUE(test::windowHasFocus(window));
    const WindowPointer mouse(window);

    // A turn of channel A's power amp volume, up by a third of the window's height.
    auto& volume = *page->powerAmpVolumeSlider;
    const auto centre = mouse.centreOf(volume);
    mouse.drag(centre, centre.translated(0.0f, -40.0f));
    const double turned = volume.getValue();
    ASSERT_TRUE(program.waitFor([&] { return program.unit().getParameter(3) == ParameterControls::tableValueOf(volume); }));

    EXPECT_TRUE(mouse.key(right));
    EXPECT_TRUE(program.waitFor([&] { return page->currentChannel() == 1; }));
    EXPECT_TRUE(mouse.key(left));
    EXPECT_TRUE(program.waitFor([&] { return page->currentChannel() == 0; }));
    EXPECT_TRUE(program.waitFor([&] { return volume.getValue() == turned; })) << volume.getValue() << " " << turned;

    // A preset chosen from the preset menu leaves the keyboard focus with the preset box. (The
    // menu itself is left out: it shuts at once whenever a window of a test running beside takes
    // the display's focus.)
    const auto& family = program.unit().getFamily();
    const int row = program.unit().getParameter(family.currentPresetRow);
    page->presetComboBox->grabKeyboardFocus();
    const int chosen = page->presetComboBox->getSelectedId();
    const auto shown = page->presetComboBox->getText();

    EXPECT_TRUE(mouse.key(right));
    EXPECT_EQ(page->presetComboBox->getSelectedId(), chosen);
    EXPECT_TRUE(program.waitFor([&] { return page->currentChannel() == 1; }));
    EXPECT_TRUE(mouse.key(left));
    EXPECT_TRUE(program.waitFor([&] { return page->currentChannel() == 0; }));
    EXPECT_EQ(page->presetComboBox->getText(), shown);
    EXPECT_EQ(program.unit().getParameter(family.currentPresetRow), row);
}

// In the store, a click on a catalogue row leaves Page Down to the program: it selects the next
// unit of the device list.
TEST(PageKeysProgram, PageDownSelectsTheNextUnitAfterACatalogueRowClick)
{
    TestHttpServer server;
    AssembledProgram program({ "pelka:0A1B2C3D,pelka:0A1B2C3E", test::serveTwoCabinets(server) });
    test::installTwoCabinetDescriptions(program);
    program.unit().playPreset(AssembledProgram::firstSimulationPreset);
    auto& unitState = program.controller().getUnitState();
    ASSERT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();
    ASSERT_EQ(unitState.getUnitSerial(), program.unit(0).getSerial());
    ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
    ASSERT_TRUE(program.waitFor([&] { return program.controller().getInternetInfosThread().isLastRunComplete(); }));
    ASSERT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();

    test::clickByTrigger(*program.page<PelkaComponent>()->storeButton);
    ASSERT_TRUE(program.waitForPage("PelkaMarkettaComponent")) << program.pageClass();
    auto* page = program.page<PelkaMarkettaComponent>();
    if (auto* welcome = page->getWelcomeWindow())
        test::clickByTrigger(*welcome->mSingleButton);
    ASSERT_TRUE(program.waitFor([&] { return page->searchLabel->getText() == "2 available items"; })) << page->searchLabel->getText();
    auto& window = *page->getTopLevelComponent();
    ASSERT_TRUE(test::windowHasFocus(window));
    const WindowPointer mouse(window);

    // The row's name, left of its buttons.
    auto& list = *page->cabListBox;
    const auto row = list.getRowPosition(1, true);
    mouse.click(mouse.at(list, { row.getX() + row.getWidth() / 5, row.getCentreY() }));
    ASSERT_TRUE(program.waitFor([&] { return list.getSelectedRow() == 1; })) << list.getSelectedRow();

    EXPECT_TRUE(mouse.key(juce::KeyPress(juce::KeyPress::pageDownKey)));
    EXPECT_EQ(unitState.getUnitSerial(), program.unit(1).getSerial());
}
} // namespace zavori
