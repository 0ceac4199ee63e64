#include "AssembledProgram.h"

#include "data/ParameterTables.h"
#include "editors/CabinetRecords.h"
#include "editors/FlowTestSupport.h"
#include "editors/ZTArcadeComponent.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

// The program with a Halvo in Arcade mode (the program tells a ZT-515 it is not compatible and
// opens no page for it), as a player uses the preset block and the cabinet arrows: channel B's
// next arrow puts the following cabinet of the list on channel B of the unit, and "Save" names
// and stores the preset in the slot chosen; "Convert" turns the unit to Simulation mode. The page
// and the save dialog are kept as pictures (zt_arcade_selection.png, zt_arcade_save_dialog.png).
TEST(ZTArcadeSelectionProgram, TheCabinetArrowSaveAndConvertActOnTheUnit)
{
    AssembledProgram program({ "halvo" });
    ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
    auto& unit = program.unit();
    for (int c : { 0, 1 })
    {
        unit.setParameter(ZTParameter::simuMode + 67 * c, 1, true);
        unit.setParameter(ZTParameter::cabinet + 67 * c, 1 + c, true);
    }
    unit.setParameter(ZTParameter::setupPreset, 6, true);
    unit.setParameter(ZTParameter::arcadeLink + 67, 0, true); // both channels shown, whatever an earlier program left
    unit.setParameter(ZTParameter::arcadeMode, 1, true);
    ASSERT_TRUE(program.waitForPage("ZTArcadeComponent")) << program.pageClass();
    auto* page = program.page<ZTArcadeComponent>();
    ASSERT_NE(page, nullptr);
    auto& b = page->channel(1);
    // An earlier program of the test run may have left a search in the program's filter: the
    // player empties the search field. The page then settles on the cabinet the unit plays on
    // channel B: the filter's last pass is over and taken by the page, and the arrow starts from
    // where that list holds the cabinet (-1, its first entry, when it does not). A list read
    // before the page took it, or a position of -1 the page has not replaced yet, would have the
    // test expect another cabinet than the one the arrow chooses.
    page->searchField->setText({}, true);
    auto& session = page->getServices().session;
    auto& filter = session.getFilter();
    juce::Array<CabinetDescription> list;
    ASSERT_TRUE(program.waitFor([&] {
        list = page->combinedCabinetList();
        const auto current = session.getCurrentCabinet(1);
        return filter.passState.load() == 2 && ! filter.isThreadRunning() && ! page->filterResultsPending.load()
               && list.size() >= 2 && b.arrowButtons[3]->isShowing() && current.location == locationUnit
               && current.index == unit.getParameter(ZTParameter::cabinet + 67)
               && b.loadedCabinetIndex == cabinetRecords::positionByName(list, current.name);
    })) << b.loadedCabinetIndex << " of " << list.size();
    const auto next = list[(b.loadedCabinetIndex + 1) % list.size()];
    b.arrowButtons[3]->triggerClick();
    EXPECT_TRUE(program.waitFor([&] { return session.getCurrentCabinet(1).name == next.name; })) << next.name;
    if (next.location == locationUnit)
    {
        EXPECT_TRUE(program.waitFor([&] { return unit.getParameter(ZTParameter::cabinet + 67) == next.index; })) << next.name;
    }
    EXPECT_TRUE(program.waitFor([&] { return b.cabComboBox->getText() == next.name; })) << b.cabComboBox->getText();
    ASSERT_TRUE(program.waitFor([&] { return ! page->getAnimator().isAnimating(); }));
    test::writePageSnapshot(program.main(), "zt_arcade_selection.png");

    test::NextDialog save([](QuorleMessageWindow& window) {
        test::writePageSnapshot(window, "zt_arcade_save_dialog.png");
        EXPECT_EQ(window.mComboBox->getSelectedId(), 7);
        window.mComboBox->setSelectedId(9, juce::sendNotificationSync);
        window.mTextEditor->setText("stage");
        window.mRightButton->triggerClick(); // "OK"
    });
    page->savePresetButton->triggerClick();
    EXPECT_TRUE(program.waitFor([&] { return unit.getPreset(8).name == "STAGE"; })) << unit.getPreset(8).name;
    EXPECT_EQ(save.seen, "Save Preset");

    // "Convert", confirmed: the unit plays in Simulation mode and the window shows its page.
    test::NextDialog convert([](QuorleMessageWindow& window) { window.mRightButton->triggerClick(); });
    page->convertButton->triggerClick();
    EXPECT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
    EXPECT_EQ(unit.getParameter(ZTParameter::arcadeMode), 0);
}
} // namespace zavori
