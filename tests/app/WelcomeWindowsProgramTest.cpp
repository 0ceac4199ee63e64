#include "AssembledProgram.h"
#include "TwoCabinetStore.h"
#include "support/UnitFamilies.h"
#include "support/XScreen.h"

#include "editors/ArcadePage.h"
#include "editors/SimulationPage.h"
#include "managers/ImpulseManagerPage.h"
#include "store/MarkettaPage.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

namespace
{
/** The welcome window open now stands inside the page, on the screen as the X server shows both,
    centred over it: the program window's title bar and menu bar stay clear. */
::testing::AssertionResult welcomeStandsInsideThePage(AssembledProgram& program, const juce::String& title)
{
    QuorleMessageWindow* welcome = nullptr;
    if (! program.waitFor([&] {
            welcome = dynamic_cast<QuorleMessageWindow*>(juce::ModalComponentManager::getInstance()->getModalComponent(0));
            return welcome != nullptr && welcome->isShowing();
        }))
        return ::testing::AssertionFailure() << "no welcome window";
    if (welcome->mTitleLabel->getText() != title)
        return ::testing::AssertionFailure() << "the window says \"" << welcome->mTitleLabel->getText() << "\"";
    const auto display = test::programDisplay();
    auto* page = program.main().getPage();
    const auto pageOnScreen = [&] {
        // The page's place in the program's window, where the server has that window.
        const auto window = test::screenBoundsOf(display, test::windowOf(program.window()));
        return page->getScreenBounds() + (window.getPosition() - program.window().getScreenPosition());
    };
    const auto shown = [&] { return test::screenBoundsOf(display, test::windowOf(*welcome)); };
    const bool inside = program.waitFor([&] {
        const auto area = pageOnScreen();
        const auto dialog = shown();
        return area.contains(dialog) && std::abs(dialog.getCentreX() - area.getCentreX()) <= 2
               && std::abs(dialog.getCentreY() - area.getCentreY()) <= 2;
    });
    const auto result = inside ? ::testing::AssertionSuccess()
                               : ::testing::AssertionFailure() << shown().toString() << " over the page at "
                                                               << pageOnScreen().toString();
    welcome->mSingleButton->triggerClick();
    program.waitFor([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; });
    return result;
}
} // namespace

// At the program's small size (a 1280 x 800 screen's), the memory manager's welcome window is
// drawn smaller, inside the page, on every family's page.
TEST(WelcomeWindowsProgram, TheMemoryManagersWelcomeStaysInsideThePageAtTheSmallSize)
{
    for (const auto model : test::editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).name);
        AssembledProgram program({ UnitFamily::get(model).name });
        ASSERT_TRUE(program.waitFor([&] { return program.pageClass().startsWith(test::pageClassName(model, "")); }))
            << program.pageClass();
        program.chooseMenuItem(MainComponent::viewMenu, MainComponent::smallViewItem);
        program.chooseMenuItem(MainComponent::managersMenu, MainComponent::memoryManagerItem);
        ASSERT_TRUE(program.waitForPage(test::pageClassName(model, "ImpulseManager"))) << program.pageClass();
        EXPECT_TRUE(welcomeStandsInsideThePage(program, "Welcome to the Memory Manager!"));
    }
}

// The same for the store's welcome window, signed in, from the editor's store button.
TEST(WelcomeWindowsProgram, TheStoresWelcomeStaysInsideThePageAtTheSmallSize)
{
    for (const auto model : test::editedModels())
    {
        SCOPED_TRACE(UnitFamily::get(model).name);
        test::TestHttpServer server;
        AssembledProgram program({ UnitFamily::get(model).name, test::serveTwoCabinets(server) });
        if (! UnitFamily::get(model).twoChannel)
            program.unit().playPreset(AssembledProgram::firstSimulationPreset);
        const auto editor = test::pageClassName(model, "Component");
        ASSERT_TRUE(program.waitForPage(editor)) << program.pageClass();
        program.chooseMenuItem(MainComponent::viewMenu, MainComponent::smallViewItem);
        ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
        ASSERT_TRUE(program.waitForPage(editor)) << program.pageClass();
        test::clickByTrigger(*program.page<SimulationPage>()->storeButton);
        ASSERT_TRUE(program.waitForPage(test::pageClassName(model, "MarkettaComponent"))) << program.pageClass();
        EXPECT_TRUE(welcomeStandsInsideThePage(program, "Welcome to La Marketta!"));
    }
}
} // namespace zavori
