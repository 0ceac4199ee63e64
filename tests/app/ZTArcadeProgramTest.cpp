#include "AssembledProgram.h"

#include "data/ParameterTables.h"
#include "editors/EditorPageFixture.h"
#include "editors/ZTArcadeComponent.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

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
} // namespace zavori
