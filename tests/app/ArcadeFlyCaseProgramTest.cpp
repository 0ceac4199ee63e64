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
                // The unit plays "ZEBRA BOX" again (the turn before chose another).
                program.unit().setParameter(twoChannel ? ZTParameter::cabinet : PelkaParameter::cabinet, 3, true);
                ASSERT_TRUE(program.waitFor([&] { return page.getServices().session.getCurrentCabinet(0).name == "ZEBRA BOX"; }));

                // Ctrl+F opens the cabinet list with the search field; the search leaves the
                // cabinet playing out.
                static_cast<juce::KeyListener&>(page).keyPressed(juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0), &page);
                ASSERT_EQ(flyCase.getMode(), ArcadeFlyCase::cabinetList);
                AssembledProgram::type(*page.searchField, {});
                ASSERT_TRUE(program.waitFor([&] { return page.searchLabel->getText() != "3 available items"; }));
                AssembledProgram::type(*page.searchField, "THUNDER");
                ASSERT_TRUE(program.waitFor([&] {
                    return page.searchLabel->getText() == "3 available items"
                           && flyCase.cabinetRow(2).name->getText() == ArcadeFlyCase::notInResultsText;
                })) << page.searchLabel->getText() << ", row 2: " << flyCase.cabinetRow(2).name->getText();
                ASSERT_TRUE(program.waitFor([&] { return ! page.getAnimator().isAnimating(); }));
                ASSERT_TRUE(test::deliverPostedMessages());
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
} // namespace zavori
