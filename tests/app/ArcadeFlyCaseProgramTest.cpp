#include "AssembledProgram.h"
#include "editors/EditorPageFixture.h"

#include "data/ParameterTables.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/ZTArcadeComponent.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

namespace
{
/** What the test reaches of an arcade page: the fly case it searches in (channel A's on the
    two-channel page) and that case's arrows (2 and 3 step the cabinet). */
struct SearchedCase
{
    ArcadePage* page = nullptr;
    ArcadeFlyCase* flyCase = nullptr;
    std::array<CorvaneDrawableButton*, 6> arrows {};
};

SearchedCase searchedCaseOf(AssembledProgram& program)
{
    if (auto* pelka = program.page<PelkaArcadeComponent>())
        return { pelka, &pelka->flyCase, pelka->arrowButtons };
    if (auto* zt = program.page<ZTArcadeComponent>())
        return { zt, &zt->channel(0).flyCase, zt->channel(0).arrowButtons };
    return {};
}

/** The unit's cabinet in slot 3, "ZEBRA BOX", plays; three others in slots 4 to 6 ("THUNDER ...")
    are what a search for "THUNDER" finds. The page is the Arcade page. */
::testing::AssertionResult arcadePageOverSearchableCabinets(AssembledProgram& program, bool twoChannel)
{
    auto& unit = program.unit();
    unit.setCabinet(3, "ZEBRA BOX");
    unit.setCabinet(4, "THUNDER 810");
    unit.setCabinet(5, "THUNDER 412");
    unit.setCabinet(6, "THUNDER 115");
    if (twoChannel)
    {
        if (! program.waitForPage("ZTComponent"))
            return ::testing::AssertionFailure() << "no editor: " << program.pageClass();
        unit.setParameter(ZTParameter::simuMode, 1, true);
        unit.setParameter(ZTParameter::cabinet, 3, true);
        unit.setParameter(ZTParameter::arcadeMode, 1, true);
    }
    else
    {
        unit.setParameter(PelkaParameter::simuMode, 0, true);
        unit.setParameter(PelkaParameter::cabinet, 3, true);
    }
    const juce::String pageClass = twoChannel ? "ZTArcadeComponent" : "PelkaArcadeComponent";
    if (! program.waitForPage(pageClass))
        return ::testing::AssertionFailure() << "no " << pageClass << ": " << program.pageClass();
    return ::testing::AssertionSuccess();
}

/** The unit plays "ZEBRA BOX" (again, when a turn before chose another); Ctrl+F opens the
    cabinet list with the search field, and a search for "THUNDER" leaves the cabinet playing out:
    the middle row says so, and nothing moves any more. */
::testing::AssertionResult searchAwayFromThePlayingCabinet(AssembledProgram& program, const SearchedCase& searched,
                                                           bool twoChannel)
{
    auto& page = *searched.page;
    auto& flyCase = *searched.flyCase;
    program.unit().setParameter(twoChannel ? ZTParameter::cabinet : PelkaParameter::cabinet, 3, true);
    if (! program.waitFor([&] { return page.getServices().session.getCurrentCabinet(0).name == "ZEBRA BOX"; }))
        return ::testing::AssertionFailure() << "the page plays " << page.getServices().session.getCurrentCabinet(0).name;

    static_cast<juce::KeyListener&>(page).keyPressed(juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0), &page);
    if (flyCase.getMode() != ArcadeFlyCase::cabinetList)
        return ::testing::AssertionFailure() << "Ctrl+F opened no cabinet list";
    AssembledProgram::type(*page.searchField, {});
    if (! program.waitFor([&] { return page.searchLabel->getText() != "3 available items"; }))
        return ::testing::AssertionFailure() << "an empty search still finds " << page.searchLabel->getText();
    AssembledProgram::type(*page.searchField, "THUNDER");
    if (! program.waitFor([&] {
            return page.searchLabel->getText() == "3 available items"
                   && flyCase.cabinetRow(2).name->getText() == ArcadeFlyCase::notInResultsText;
        }))
        return ::testing::AssertionFailure() << page.searchLabel->getText() << ", row 2: " << flyCase.cabinetRow(2).name->getText();
    if (! program.waitFor([&] { return ! page.getAnimator().isAnimating(); }) || ! test::deliverPostedMessages())
        return ::testing::AssertionFailure() << "the rows kept moving";
    return ::testing::AssertionSuccess();
}
} // namespace

// A player searches the Arcade page's cabinets for ones other than the cabinet playing: the
// list's middle row says that cabinet is not among them. An arrow scrolls the rows to the first
// or last one found, and every row then shows its cabinet's name beside its picture, the row
// that said so included, at every window size and either way.
TEST(ArcadeFlyCaseProgram, AfterScrollingAwayFromTheMessageEveryNameStandsBesideItsPicture)
{
    for (const bool twoChannel : { false, true })
    {
        SCOPED_TRACE(twoChannel ? "two-channel" : "single-channel");
        AssembledProgram program({ twoChannel ? "halvo" : "pelka" });
        ASSERT_TRUE(arcadePageOverSearchableCabinets(program, twoChannel));
        for (const int viewItem : { MainComponent::smallViewItem, MainComponent::mediumViewItem, MainComponent::largeViewItem })
            for (const int arrow : { 2, 3 })
            {
                SCOPED_TRACE("view item " + juce::String(viewItem) + ", arrow " + juce::String(arrow));
                program.chooseMenuItem(MainComponent::viewMenu, viewItem);
                auto searched = searchedCaseOf(program);
                ASSERT_NE(searched.page, nullptr) << program.pageClass();
                auto& page = *searched.page;
                auto& flyCase = *searched.flyCase;
                ASSERT_TRUE(program.waitFor([&] { return program.main().getWidth() == page.getWidth(); }));
                ASSERT_TRUE(searchAwayFromThePlayingCabinet(program, searched, twoChannel));
                // The message takes the whole row, from its (empty) picture on.
                const auto& message = flyCase.cabinetRow(2);
                EXPECT_EQ(message.name->getX(), message.picture->getX());
                EXPECT_GT(message.name->getRight(), message.picture->getRight());

                test::clickByTrigger(*searched.arrows[(size_t) arrow]);
                ASSERT_TRUE(program.waitFor([&] { return flyCase.cabinetRow(2).name->getText().startsWith("THUNDER"); }))
                    << flyCase.cabinetRow(2).name->getText();
                ASSERT_TRUE(program.waitFor([&] { return ! page.getAnimator().isAnimating(); }));
                ASSERT_TRUE(test::deliverPostedMessages());
                for (int k = 1; k <= 3; ++k)
                {
                    const auto& row = flyCase.cabinetRow(k);
                    SCOPED_TRACE("row " + juce::String(k) + ": " + row.name->getText());
                    ASSERT_TRUE(row.name->getText().startsWith("THUNDER"));
                    EXPECT_GE(row.name->getX(), row.picture->getRight())
                        << row.name->getBounds().toString() << " beside " << row.picture->getBounds().toString();
                    EXPECT_EQ(row.name->getJustificationType(), juce::Justification(juce::Justification::bottomLeft));
                }
                test::writePageSnapshot(page, juce::String(twoChannel ? "zt" : "pelka") + "_arcade_scrolled_from_message_"
                                                  + juce::String(viewItem) + "_" + juce::String(arrow) + ".png");
            }
    }
}

// The same, while the rows slide: each name slides beside its picture from the first frame of
// the scroll, the name that comes into the row that said so included (for the three quarters of
// a second the slide takes, a name drawn over its picture would read as a fault).
TEST(ArcadeFlyCaseProgram, WhileScrollingAwayFromTheMessageEveryNameSlidesBesideItsPicture)
{
    for (const bool twoChannel : { false, true })
    {
        SCOPED_TRACE(twoChannel ? "two-channel" : "single-channel");
        AssembledProgram program({ twoChannel ? "halvo" : "pelka" });
        ASSERT_TRUE(arcadePageOverSearchableCabinets(program, twoChannel));
        for (const int arrow : { 2, 3 })
        {
            SCOPED_TRACE("arrow " + juce::String(arrow));
            auto searched = searchedCaseOf(program);
            ASSERT_NE(searched.page, nullptr) << program.pageClass();
            auto& page = *searched.page;
            auto& flyCase = *searched.flyCase;
            auto& animator = page.getAnimator();
            ASSERT_TRUE(searchAwayFromThePlayingCabinet(program, searched, twoChannel));

            // The click's handler, called here rather than through the message loop, so that
            // the slide it starts has certainly not ended when the rows are looked at.
            auto& arrowButton = *searched.arrows[(size_t) arrow];
            static_cast<juce::Button::Listener&>(page).buttonClicked(&arrowButton);
            ASSERT_TRUE(animator.isAnimating());
            for (int k = 1; k <= 3; ++k)
            {
                const auto& row = flyCase.cabinetRow(k);
                SCOPED_TRACE("row " + juce::String(k) + ": " + row.name->getText());
                ASSERT_TRUE(row.name->getText().startsWith("THUNDER"));
                const auto name = animator.getComponentDestination(row.name);
                const auto picture = animator.getComponentDestination(row.picture);
                EXPECT_GE(name.getX(), picture.getRight()) << name.toString() << " beside " << picture.toString();
                EXPECT_EQ(row.name->getJustificationType(), juce::Justification(juce::Justification::bottomLeft));
            }
            test::writePageSnapshot(page, juce::String(twoChannel ? "zt" : "pelka") + "_arcade_scrolling_from_message_"
                                              + juce::String(arrow) + ".png");
            ASSERT_TRUE(program.waitFor([&] { return ! animator.isAnimating(); }));
        }
    }
}
} // namespace zavori
