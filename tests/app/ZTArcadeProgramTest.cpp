#include "AssembledProgram.h"
#include "UnitSwitching.h"

#include "data/ParameterTables.h"
#include "editors/EditorPageFixture.h"
#include "editors/ZTArcadeComponent.h"
#include "usb/UnitProtocol.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::UnitSwitch;

// The program as a player meets it with a Halvo: once the unit plays in Arcade mode the window
// shows the two-channel arcade page with both channels' values; linking the channels leaves
// channel A's half alone, and the window follows the page. The window is kept as a picture
// (zt_arcade_program.png).
TEST(ZTArcadeProgram, AHalvoInArcadeModeShowsTheTwoChannelArcadePage)
{
    AssembledProgram program({ "halvo" });
    ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();

    auto& unit = program.unit();
    unit.setParameter(ZTParameter::arcadeTone + 67, 17, false);
    for (int c : { 0, 1 })
    {
        unit.setParameter(ZTParameter::simuMode + 67 * c, 1, true);
        unit.setParameter(ZTParameter::cabinet + 67 * c, 2 + c, true);
    }
    unit.setParameter(ZTParameter::arcadeMode, 1, true);
    ASSERT_TRUE(program.waitForPage("ZTArcadeComponent")) << program.pageClass();
    EXPECT_EQ(program.main().getCurrentPageNumber(), PageNumber::arcade);
    auto* page = program.page<ZTArcadeComponent>();
    ASSERT_NE(page, nullptr);
    // The tone was set on the unit quietly: it reaches the page with the values the unit tells
    // once it plays in Arcade mode, which may come after the page has opened.
    EXPECT_TRUE(program.waitFor([&] { return page->channel(1).rack.toneSlider->getValue() == 17.0; }))
        << page->channel(1).rack.toneSlider->getValue();
    EXPECT_TRUE(program.waitFor([&] { return program.main().getWidth() == page->getWidth(); }));
    // Each channel shows the unit's cabinet it plays.
    for (int c : { 0, 1 })
    {
        const auto entry = unit.getCabinetEntry(2 + c);
        juce::String name;
        for (size_t i = 3; i < 3 + 58 && entry[i] != 0; ++i)
            name += (juce::juce_wchar) entry[i];
        EXPECT_TRUE(program.waitFor([&] { return page->channel(c).cabComboBox->getText() == name; }, 5000))
            << name << " / " << page->channel(c).cabComboBox->getText();
        EXPECT_TRUE(program.waitFor([&] { return ! page->channel(c).cabinetPicture.front()->getImage().isNull(); }));
    }
    ASSERT_TRUE(program.waitFor([&] { return ! page->getAnimator().isAnimating(); }));
    test::writePageSnapshot(program.main(), "zt_arcade_program.png");

    const int unlinked = page->getWidth();
    unit.setParameter(ZTParameter::arcadeLink + 67, 1, true);
    EXPECT_TRUE(program.waitFor([&] { return page->getWidth() < unlinked && program.main().getWidth() == page->getWidth(); }));
}

// A Halvo in Arcade mode picked again (Page Down then Page Up, or the Device menu there and
// back) shows its Arcade page from the first page after the switch, its preset numbered "A" as
// the unit plays it, as a fresh opening does. The mode comes with the preset's values, after the
// unit's lists and names: here the unit holds those values back until the window has had a
// tick with everything else, so the page that would show without them shows.
TEST(ZTArcadeProgram, AHalvoInArcadeModePickedAgainShowsItsArcadePageFromTheFirstPaint)
{
    for (const auto way : { UnitSwitch::keys, UnitSwitch::deviceMenu })
    {
        SCOPED_TRACE(way == UnitSwitch::keys ? "Page Down, Page Up" : "Device menu");
        AssembledProgram program({ "halvo,pelka" });
        auto& halvo = program.unit(0);
        auto& pelka = program.unit(1);
        // The player turned the preset the unit plays (01, a simulation preset) to Arcade mode.
        halvo.setParameter(ZTParameter::arcadeMode, 1, false);
        ASSERT_TRUE(program.waitForPage("ZTArcadeComponent")) << program.pageClass();
        auto* page = program.page<ZTArcadeComponent>();
        ASSERT_TRUE(program.waitFor([&] { return page->presetComboBox->getText().startsWith("A01 "); }))
            << page->presetComboBox->getText();

        ASSERT_TRUE(test::selectUnit(program, pelka, way, juce::KeyPress(juce::KeyPress::pageDownKey)));
        ASSERT_TRUE(test::waitForPageOfUnitSelected(program, "PelkaArcadeComponent")) << program.pageClass();

        const test::PagesShownFirst pages(program);
        halvo.addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::hold, 1, UnitMessage::presetDump,
                         UnitFamily::presetNumbersOf(true).editBuffer });
        ASSERT_TRUE(test::selectUnit(program, halvo, way, juce::KeyPress(juce::KeyPress::pageUpKey)));
        auto& state = program.controller().getUnitState();
        ASSERT_TRUE(program.waitFor([&] {
            return halvo.isHoldingReports() && state.getUnitSerial() == halvo.getSerial() && state.presetNamesComplete.load()
                   && state.cabinetLists.isListCommitted(0) && state.cabinetLists.isListCommitted(1);
        }));
        // The window's tick with the lists and names in and the preset's values held back.
        program.main().timerCallback();
        halvo.releaseHeldReports();

        ASSERT_TRUE(program.waitForPage("ZTArcadeComponent")) << program.pageClass();
        page = program.page<ZTArcadeComponent>();
        ASSERT_TRUE(program.waitFor([&] { return page->presetComboBox->getText().startsWith("A01 "); }))
            << page->presetComboBox->getText();
        const auto shown = pages.afterIdle();
        ASSERT_FALSE(shown.isEmpty());
        EXPECT_TRUE(shown[0].startsWith("ZTArcadeComponent \"A01 ")) << shown.joinIntoString(", ");
        EXPECT_EQ(shown.size(), 1) << shown.joinIntoString(", ");
    }
}
} // namespace zavori
