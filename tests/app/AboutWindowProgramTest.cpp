#include "AssembledProgram.h"
#include "support/XScreen.h"

#include <gtest/gtest.h>

#include <optional>

namespace zavori
{
using test::AssembledProgram;

// Help > About comes up over the program's window wherever the player has put that window: its
// middle on the window's middle, as the X server shows both (the window manager places them).
TEST(AboutWindowProgram, OpensOverTheMainWindowWhereverItStands)
{
    AssembledProgram program({ "pelka" });
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    const auto display = test::programDisplay();
    ASSERT_NE(display, nullptr);
    const auto mainWindow = test::windowOf(program.window());
    ASSERT_NE(mainWindow, 0u);
    const auto screen = test::screenBoundsOf(display, test::rootWindow(display));

    // Moved by the player, then grown by the View menu (the window manager keeps a grown window
    // on the screen as it can).
    const std::optional<juce::Point<int>> places[] = { juce::Point<int>(screen.getWidth() / 2, screen.getHeight() / 3),
                                                       juce::Point<int>(40, 60), std::nullopt };
    for (const auto& move : places)
    {
        SCOPED_TRACE(move ? "window at " + move->toString() : juce::String("window grown"));
        if (move)
        {
            // The player's next step comes before the program has had a turn of its loop: the
            // window manager's word of the move may still wait in the program's queue.
            test::moveWindow(display, mainWindow, *move);
            ASSERT_TRUE(test::waitUntil([&] { return test::screenBoundsOf(display, mainWindow).getPosition() == *move; }))
                << test::screenBoundsOf(display, mainWindow).toString();
        }
        else
        {
            const auto before = test::screenBoundsOf(display, mainWindow);
            program.chooseMenuItem(MainComponent::viewMenu, MainComponent::mediumViewItem);
            ASSERT_TRUE(program.waitFor([&] { return test::screenBoundsOf(display, mainWindow).getWidth() > before.getWidth(); }))
                << test::screenBoundsOf(display, mainWindow).toString();
        }

        program.chooseMenuItem(MainComponent::helpMenu, MainComponent::aboutItem);
        auto* about = program.waitForDialog<QuorleMessageWindow>();
        ASSERT_NE(about, nullptr);
        ASSERT_EQ(about->mTitleLabel->getText(), "About");
        const auto aboutWindow = test::windowOf(*about);
        ASSERT_NE(aboutWindow, 0u);
        // The window's page, below its menu bar, where the server has the window.
        const auto window = test::screenBoundsOf(display, mainWindow);
        const auto page = program.main().getScreenBounds() + (window.getPosition() - program.window().getScreenPosition());
        // Where the window is partly off the screen, the dialog stays on it.
        const auto expected = about->getScreenBounds().withCentre(page.getCentre()).constrainedWithin(screen.reduced(12));
        EXPECT_TRUE(program.waitFor([&] {
            const auto shown = test::screenBoundsOf(display, aboutWindow);
            return std::abs(shown.getCentreX() - expected.getCentreX()) <= 2 && std::abs(shown.getCentreY() - expected.getCentreY()) <= 2;
        })) << test::screenBoundsOf(display, aboutWindow).toString() << " over " << page.toString() << ", the program's idea of its window "
             << program.window().getScreenPosition().toString();

        test::clickByTrigger(*about->mSingleButton);
        ASSERT_TRUE(program.waitFor([&] { return program.main().getDialog() == nullptr; }));
    }
}
} // namespace zavori
