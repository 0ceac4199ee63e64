#include "AssembledProgram.h"

#include "app/PageTable.h"
#include "editors/PelkaComponent.h"
#include "services/PageShell.h"
#include "support/UnitFamilies.h"
#include "widgets/CorvaneSlider.h"
#include "widgets/WidgetResources.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

TEST(MainComponent, StartsOnTheIdlePageWithoutAUnit)
{
    AssembledProgram shell;
    auto& main = shell.main();

    EXPECT_EQ(main.getCurrentPageNumber(), PageNumber::idle);
    ASSERT_NE(main.getIdlePage(), nullptr);
    EXPECT_EQ(main.getWidth(), main.getPage()->getWidth());
    EXPECT_EQ(main.getHeight(), main.getPage()->getHeight());
    ASSERT_NE(main.getWaitOverlay(), nullptr);
    EXPECT_EQ(main.getWaitOverlay()->getName(), "Transparent Top Component");
    EXPECT_FALSE(main.getWaitOverlay()->isVisible());

    ASSERT_TRUE(shell.waitForIdleText("Waiting for connection..."));
    EXPECT_EQ(shell.window().getName(), "Corvane Zavori ");
    EXPECT_EQ(shell.window().getMenuBarComponent()->isVisible(), true);
    EXPECT_EQ(main.getMenuBarNames(), juce::StringArray({ "File", "Device", "Managers", "User", "View", "Folders", "Help" }));
}

TEST(MainComponent, EmulatedUnitsReachTheirFamilysEditor)
{
    for (const auto model : test::editedModels())
    {
        const juce::String page = test::pageClassName(model, "Component");
        AssembledProgram shell;
        auto unit = shell.addUnit(model);
        ASSERT_TRUE(shell.waitForPage(page)) << page << " / shown: " << shell.pageClass() << " " << shell.idleText();
        EXPECT_EQ(shell.main().getCurrentPageNumber(), PageNumber::editor);
        EXPECT_EQ(shell.window().getName(), juce::String("Corvane ") + UnitFamily::get(model).displayName + " - " + unit->getSerial());
        // The window follows the page through the window manager, which a busy machine keeps late.
        EXPECT_TRUE(shell.waitFor([&] { return shell.main().getWidth() == shell.main().getPage()->getWidth(); }))
            << shell.main().getWidth() << " " << shell.main().getPage()->getWidth();
    }
}

TEST(MainComponent, AZT515IsNotEditedByThisVersion)
{
    AssembledProgram shell;
    shell.addUnit(UnitModel::zt515);
    EXPECT_TRUE(shell.waitForIdleText("This version of Corvane Zavori is not compatible\n with your Corvane ZT-515"
                                      "\nPlease use Corvane Zavori Version 3.1.15."))
        << shell.idleText();
    EXPECT_EQ(shell.main().getPage(), shell.main().getIdlePage());
}

TEST(MainComponent, IsTheShellOfItsPagesWhileItLives)
{
    {
        AssembledProgram shell;
        auto& main = shell.main();
        ASSERT_EQ(PageShell::installed(), &main);
        EXPECT_EQ(PageShell::holding(*main.getPage()), &main);
        juce::Component pageOnItsOwn;
        EXPECT_EQ(PageShell::holding(pageOnItsOwn), nullptr);

        PageShell::showWaitOverlay();
        EXPECT_TRUE(main.getWaitOverlay()->isVisible());
        PageShell::hideWaitOverlay();
        EXPECT_FALSE(main.getWaitOverlay()->isVisible());

        const PageShell::PageRequest requests[] = { PageShell::PageRequest::memoryManager,
                                                    PageShell::PageRequest::presetManager,
                                                    PageShell::PageRequest::setup };
        auto& raised = main.getPageRequests();
        for (const auto request : requests)
        {
            for (const auto other : requests)
                raised.raise(other);
            PageShell::endPageRequest(request);
            for (const auto other : requests)
                EXPECT_EQ(raised.isRaised(other), other != request);
        }
        raised.clear();
    }
    // A page that outlives the main window reaches nothing.
    EXPECT_EQ(PageShell::installed(), nullptr);
    PageShell::showWaitOverlay();
    PageShell::endPageRequest(PageShell::PageRequest::setup);
}

// A page built again after another page shows as it did the first time: the same pixels, with
// the pictures it had and its menus filled from listings kept since.
TEST(MainComponent, APageBuiltAgainShowsAsItDidTheFirstTime)
{
    AssembledProgram shell;
    shell.addUnit(UnitModel::pelka);
    ASSERT_TRUE(shell.waitForPage("PelkaComponent"));
    auto snapshot = [&shell] {
        auto* page = shell.main().getPage();
        return page->createComponentSnapshot(page->getLocalBounds(), true, 1.0f);
    };
    auto differingPixels = [](const juce::Image& a, const juce::Image& b) {
        if (a.getBounds() != b.getBounds())
            return -1;
        int differing = 0;
        for (int y = 0; y < a.getHeight(); ++y)
            for (int x = 0; x < a.getWidth(); ++x)
                differing += a.getPixelAt(x, y) != b.getPixelAt(x, y) ? 1 : 0;
        return differing;
    };
    // The unit's first answers show every value in its box for a while, and the cabinet filter
    // lists the unit's cabinets a moment later: two equal snapshots alone could catch that
    // passing state on a busy machine. The page is at rest once the boxes are down again and the
    // cabinets are counted.
    ASSERT_TRUE(shell.waitFor([&] {
        auto* page = shell.page<PelkaComponent>();
        return page != nullptr && ! CorvaneSlider::anyShowsValueBox(*page) && page->searchLabel->getText().getIntValue() > 0;
    }));
    juce::Image first = snapshot();
    ASSERT_TRUE(test::runMessageLoopUntil([&] {
        auto next = snapshot();
        const bool same = differingPixels(first, next) == 0;
        first = next;
        return same;
    }, 20000));

    for (int item : { MainComponent::setupManagerItem, MainComponent::memoryManagerItem })
    {
        shell.chooseMenuItem(MainComponent::managersMenu, item);
        ASSERT_TRUE(shell.waitFor([&] { return shell.main().getCurrentPageNumber() != PageNumber::editor; }));
        shell.chooseMenuItem(MainComponent::managersMenu, MainComponent::editWindowItem);
        ASSERT_TRUE(shell.waitForPage("PelkaComponent"));
        int differing = -1;
        EXPECT_TRUE(test::runMessageLoopUntil([&] { return (differing = differingPixels(first, snapshot())) == 0; }, 20000))
            << differing << " pixels differ after page " << item;
    }
}

// A player goes from the editor to a manager and back: the editor comes back with the pictures
// it had, none decoded again. Once another page shows, they are let go.
TEST(MainComponent, TheEditorComesBackFromAManagerWithThePicturesItHad)
{
    AssembledProgram shell;
    auto unit = shell.addUnit(UnitModel::pelka);
    ASSERT_TRUE(shell.waitForPage("PelkaComponent"));
    // The pages' art is decoded at their first paint.
    auto paintWindow = [&shell] { (void) shell.main().createComponentSnapshot(shell.main().getLocalBounds()); };
    paintWindow();

    for (int item : { MainComponent::memoryManagerItem, MainComponent::setupManagerItem })
    {
        shell.chooseMenuItem(MainComponent::managersMenu, item);
        ASSERT_TRUE(shell.waitFor([&] { return shell.main().getCurrentPageNumber() != PageNumber::editor; }));
        paintWindow();
        releaseUnusedResourceImages();
        const auto decodedBeforeTheReturn = resourcePicturesDecodedSoFar();

        shell.chooseMenuItem(MainComponent::managersMenu, MainComponent::editWindowItem);
        ASSERT_TRUE(shell.waitForPage("PelkaComponent"));
        paintWindow();
        EXPECT_EQ(resourcePicturesDecodedSoFar(), decodedBeforeTheReturn) << "after page " << item;
    }

    // From a manager to another page (the unit chosen again from the Device menu shows the idle
    // page first): what the editor drew is let go.
    shell.chooseMenuItem(MainComponent::managersMenu, MainComponent::memoryManagerItem);
    ASSERT_TRUE(shell.waitFor([&] { return shell.main().getCurrentPageNumber() == PageNumber::memoryManager; }));
    ASSERT_TRUE(isResourcePictureDecoded("save_simu_up_png"));
    shell.chooseMenuItem(MainComponent::deviceMenu, 1);
    ASSERT_EQ(shell.main().getCurrentPageNumber(), PageNumber::idle);
    releaseUnusedResourceImages();
    EXPECT_FALSE(isResourcePictureDecoded("save_simu_up_png"));
}
} // namespace zavori
