#include "AssembledProgram.h"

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
    unit.setParameter(60 + 67, 17, false);
    unit.setParameter(66, 1, true);
    ASSERT_TRUE(program.waitForPage("ZTArcadeComponent")) << program.pageClass();
    EXPECT_EQ(program.main().getCurrentPageNumber(), arcadePageNumber);
    auto* page = program.page<ZTArcadeComponent>();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page->channel(1).rack.toneSlider->getValue(), 17.0);
    EXPECT_EQ(program.main().getWidth(), page->getWidth());
    ASSERT_TRUE(program.waitFor([&] { return ! page->getAnimator().isAnimating(); }));
    test::writePageSnapshot(program.main(), "zt_arcade_program.png");

    const int unlinked = page->getWidth();
    unit.setParameter(66 + 67, 1, true);
    EXPECT_TRUE(program.waitFor([&] { return page->getWidth() < unlinked && program.main().getWidth() == page->getWidth(); }));
}
} // namespace zavori
