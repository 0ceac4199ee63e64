#include "AssembledProgram.h"
#include "TwoCabinetStore.h"
#include "UnitSwitching.h"

#include "dialogs/MarkettaLoginWindow.h"
#include "dialogs/QuorleYesNoMessageWindow.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/PelkaComponent.h"
#include "editors/ZTArcadeComponent.h"
#include "editors/ZTComponent.h"
#include "support/SamePixels.h"
#include "widgets/WidgetResources.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;
using test::TestHttpServer;

namespace
{
/** The program over the two-cabinet store, with the cabinets' descriptions installed. */
struct ProgramOverAStore
{
    explicit ProgramOverAStore(const char* units) : program({ units, test::serveTwoCabinets(server) })
    {
        test::installTwoCabinetDescriptions(program);
    }

    TestHttpServer server;
    AssembledProgram program;
};

/** The picture a picture button shows at rest. */
juce::Image restingPicture(juce::DrawableButton& button)
{
    auto* drawn = dynamic_cast<juce::DrawableImage*>(button.getNormalImage());
    return drawn != nullptr ? drawn->getImage() : juce::Image();
}

/** Answers each modal Window that comes, once, with act; counts them. */
template <typename Window>
struct ModalAnswers : private juce::Timer
{
    explicit ModalAnswers(std::function<void(Window&)> a) : act(std::move(a)) { startTimer(10); }

    void timerCallback() override
    {
        if (auto* window = dynamic_cast<Window*>(juce::Component::getCurrentlyModalComponent()); window != nullptr && window != last)
        {
            last = window;
            ++answered;
            act(*window);
        }
    }

    std::function<void(Window&)> act;
    juce::Component::SafePointer<juce::Component> last;
    int answered = 0;
};
} // namespace

// The player signs in, then picks User > Log Out, answers Yes and closes the sign-in window that
// follows without signing in again: at once the window's title names no account, the Arcade
// page's badge and the editor's account box (on the page shown and on another unit's page after
// a switch) say signed out, and the badge asks for the account before it opens any store.
TEST(AccountProgram, ALogOutShowsSignedOutAtOnceInTheTitleThePagesAndTheStoreEntry)
{
    ProgramOverAStore over("pelka,halvo");
    auto& program = over.program;
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
    ASSERT_TRUE(program.waitFor([&] { return program.controller().getInternetInfosThread().isLastRunComplete(); }));
    ASSERT_TRUE(program.window().getName().endsWith(" - player@example.com")) << program.window().getName();
    auto* arcade = program.page<PelkaArcadeComponent>();
    ASSERT_NE(arcade, nullptr);
    ASSERT_TRUE(test::samePixels(restingPicture(*arcade->storeButton), loadResourceImage("marketta_on_up_png")));
    const auto signedInTitle = program.window().getName();

    ModalAnswers<QuorleYesNoMessageWindow> yes([](QuorleYesNoMessageWindow& window) { window.mRightButton->triggerClick(); });
    program.chooseMenuItem(MainComponent::userMenu, MainComponent::logOutItem);
    auto* signIn = program.waitForDialog<MarkettaLoginWindow>();
    ASSERT_NE(signIn, nullptr) << program.describeDialogs();
    signIn->getCancelButton().triggerClick();
    ASSERT_TRUE(program.waitFor([&] { return program.main().getDialog() == nullptr; }));

    EXPECT_EQ(program.window().getName(), signedInTitle.upToLastOccurrenceOf(" - player@example.com", false, false));
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    arcade = program.page<PelkaArcadeComponent>();
    EXPECT_TRUE(test::samePixels(restingPicture(*arcade->storeButton), loadResourceImage("marketta_off_up_png")));

    // The badge asks for the account (Cancel), and no store opens.
    {
        ModalAnswers<MarkettaLoginWindow> cancel([](MarkettaLoginWindow& window) { window.getCancelButton().triggerClick(); });
        test::clickByTrigger(*arcade->storeButton);
        EXPECT_TRUE(program.waitFor([&] { return cancel.answered == 1; }));
    }
    ASSERT_TRUE(test::deliverPostedMessages());
    EXPECT_FALSE(program.controller().getCabinetSender().isMarkettaMode());
    EXPECT_EQ(program.pageClass(), "PelkaArcadeComponent");

    // The other unit's editor, built after the switch.
    ASSERT_TRUE(test::selectUnit(program, program.unit(1), test::UnitSwitch::deviceMenu, {}));
    ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
    auto* editor = program.page<ZTComponent>();
    EXPECT_TRUE(test::samePixels(editor->onlineIndicator->getImage(), loadResourceImage("online1_png")));
    EXPECT_FALSE(program.window().getName().contains("player@example.com")) << program.window().getName();
}
} // namespace zavori
