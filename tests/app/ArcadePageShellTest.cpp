#include "AssembledProgram.h"
#include "UnitSwitching.h"
#include "support/UnitFamilies.h"
#include "support/WindowPointer.h"

#include "data/ParameterTables.h"
#include "editors/FlowTestSupport.h"
#include "editors/UnitCabinetRows.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/PelkaComponent.h"
#include "web/FilterThread.h"
#include "widgets/WidgetResources.h"

#include <gtest/gtest.h>

#include <optional>
#include <type_traits>
#include <utility>
#include <vector>

namespace zavori
{
using test::AssembledProgram;

// The program as a player meets it: a Pelka that plays an arcade preset shows the arcade page,
// whose controls reach the unit, and converting the preset brings the simulation page back.
TEST(ArcadePageShell, AnArcadePresetShowsTheArcadePageAndConvertingItTheSimulationPage)
{
    AssembledProgram shell;
    auto unit = shell.addUnit(UnitModel::pelka);
    ASSERT_TRUE(shell.waitForPage("PelkaComponent")) << shell.pageClass() << " " << shell.idleText();
    // What the simulation page holds once the unit's cabinets have reached it; what is decoded
    // but no longer held (a window that went) does not count.
    // The page's art is decoded at its first paint: both counts are taken after one, which a
    // busy machine may otherwise not have reached yet.
    auto paintWindow = [&shell] { (void) shell.main().createComponentSnapshot(shell.main().getLocalBounds()); };
    ASSERT_TRUE(test::runMessageLoopUntil([] { return globalFilterThread().passState.load() == FilterThread::passEnded; }, 10000));
    paintWindow();
    releaseUnusedResourceImages();
    const int simulationPictures = decodedResourceImageCount();

    unit->setParameter(34, 1, true);
    ASSERT_TRUE(shell.waitForPage("PelkaArcadeComponent")) << shell.pageClass();
    const int arcadePictures = decodedResourceImageCount();
    EXPECT_EQ(shell.main().getCurrentPageNumber(), PageNumber::arcade);
    auto* page = dynamic_cast<PelkaArcadeComponent*>(shell.main().getPage());
    ASSERT_NE(page, nullptr);
    // The window follows the page through the window manager, which a busy machine keeps late.
    EXPECT_TRUE(shell.waitFor([&] { return shell.main().getWidth() == page->getWidth(); }))
        << shell.main().getWidth() << " " << page->getWidth();

    page->toneSlider->setValue(40.0, juce::sendNotificationSync);
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return unit->getParameter(31) == 40; }, 20000));

    test::NextDialog warning([](QuorleMessageWindow& window) { window.mRightButton->triggerClick(); });
    page->convertButton->triggerClick();
    ASSERT_TRUE(shell.waitForPage("PelkaComponent")) << shell.pageClass();
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return unit->getParameter(34) == 0; }, 20000));
    EXPECT_FALSE(shell.controller().getUnitState().mbArcadeMode.load());
    EXPECT_FALSE(shell.main().getWaitOverlay()->isVisible());
    // The arcade page's pictures went with it: nothing it held is held any more.
    paintWindow();
    releaseUnusedResourceImages();
    EXPECT_LE(decodedResourceImageCount(), simulationPictures) << arcadePictures;

    // The way back to the arcade mode first says what the conversion changes; Cancel keeps it.
    auto* simulation = shell.page<PelkaComponent>();
    ASSERT_NE(simulation, nullptr);
    juce::String warningText;
    test::NextDialog toArcade([&warningText](QuorleMessageWindow& window) {
        warningText = window.mMessageLabel->getText();
        window.mLeftButton->triggerClick();
    });
    test::clickByTrigger(*simulation->convertButton);
    EXPECT_EQ(toArcade.seen, "Preset conversion");
    EXPECT_TRUE(warningText.contains("Some parameters will be overridden, ")) << warningText;
    EXPECT_TRUE(warningText.contains(" but the overridden parameters will be lost.")) << warningText;
    EXPECT_EQ(shell.pageClass(), "PelkaComponent");
}

// A single-channel preset's letter in the unit's list is the mode it was saved in; converted and
// not saved, it plays in the other. Opened, and picked again after another unit (Page Down, Page
// Up), the unit shows the page of the mode it plays from the first page after the idle page, the
// preset's letter that mode's: the player suite met the Arcade page for a moment, then the editor,
// the window changing its size after its first paint.
TEST(ArcadePageShell, ASingleChannelUnitShowsThePageOfTheModeItPlaysFromTheFirstPaint)
{
    struct Case
    {
        const char* what;
        bool savedInArcadeMode;
        const char* page; // after the family's prefix
        const char* letter;
    };
    const Case cases[] = {
        { "an Arcade preset played in Simulation mode", true, "Component", "S01 " },
        { "a Simulation preset played in Arcade mode", false, "ArcadeComponent", "A01 " },
    };
    for (const auto model : test::singleChannelModels())
        for (const auto& c : cases)
        {
            const juce::String family = UnitFamily::get(model).name;
            SCOPED_TRACE(family + ", " + c.what);
            AssembledProgram program({ family + "," + family + ":0B0C0D0E" });
            auto& unit = program.unit(0);
            auto preset = unit.getPreset(0);
            preset.values[PelkaParameter::arcadeMode] = c.savedInArcadeMode ? 1 : 0;
            unit.setPreset(0, preset);
            unit.playPreset(0);
            unit.setParameter(PelkaParameter::arcadeMode, c.savedInArcadeMode ? 0 : 1, false);
            test::PagesShownFirst pages(program);
            const auto page = test::pageClassName(model, c.page);
            auto& state = program.controller().getUnitState();
            const auto expectFirstPaint = [&] {
                ASSERT_TRUE(program.waitFor([&] { return pages.unitPageAfterIdle(); })) << pages.shown.joinIntoString(", ");
                // The page has taken the unit's arcade row, and the window has had a tick since.
                ASSERT_TRUE(program.waitFor([&] { return ! state.getParameterEntryAt(PelkaParameter::arcadeMode).changed; }));
                program.main().timerCallback();
                const auto shown = pages.afterIdle();
                EXPECT_TRUE(shown[0].startsWith(page + " \"" + c.letter)) << shown.joinIntoString(", ");
                EXPECT_EQ(shown.size(), 1) << shown.joinIntoString(", ");
            };
            expectFirstPaint();

            pages.shown.clear();
            ASSERT_TRUE(test::selectUnit(program, program.unit(1), test::UnitSwitch::keys,
                                         juce::KeyPress(juce::KeyPress::pageDownKey)));
            ASSERT_TRUE(program.waitFor([&] { return pages.unitPageAfterIdle(); })) << pages.shown.joinIntoString(", ");
            pages.shown.clear();
            ASSERT_TRUE(test::selectUnit(program, unit, test::UnitSwitch::keys, juce::KeyPress(juce::KeyPress::pageUpKey)));
            expectFirstPaint();
        }
}

namespace
{
// The player previews a cabinet of the computer on the page, takes the unit away, stores that
// cabinet in it elsewhere and plugs it back in: the page makes the unit's own cabinet play.
// The page comes back before the unit has said which source it plays (its values from the
// source on are held back until then, so the window shows the page of the mode the unit played
// once its wait for the mode has run out): the table's 0 for it is not the unit's cabinet.
template <typename Page>
void previewTheUnitComesBackHolding(const juce::String& pageClass, int preset)
{
    test::TestHttpServer server;
    AssembledProgram::serveStore(server, { "Foo Bar" });
    AssembledProgram program({ "pelka", server.rootUrl(), {}, true,
                               [](const ProgramFolders& folders) { test::installComputerCabinet(folders, "Foo Bar"); } });
    auto& unit = program.unit();
    if (preset >= 0)
        unit.playPreset(preset);
    ASSERT_TRUE(program.waitForPage(pageClass)) << program.pageClass();
    ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
    std::optional<CabinetDescription> computer;
    ASSERT_TRUE(program.waitFor([&] {
        for (const auto& e : globalFilterThread().getAllEntries())
            if (e.name == "Foo Bar" && e.location == locationComputer)
                computer = e;
        return computer.has_value();
    }));
    auto* page = program.page<Page>();
    ASSERT_NE(page, nullptr);
    // As the player's choice in the page's lists does: the choice becomes current, then plays.
    page->getServices().session.setCurrentCabinet(*computer, -1);
    if constexpr (std::is_same_v<Page, PelkaArcadeComponent>)
        page->loadCabinet(*computer);
    else
        page->loadSelectedCabinet(*computer);
    ASSERT_TRUE(program.waitFor([&] {
        return unit.getParameter(7) == 6 && unit.getReceivedFiles().size() == 1 && ! page->getServices().unit.isFileTransferActive();
    }));

    unit.unplug();
    ASSERT_TRUE(program.waitFor([&] { return program.pageClass() != pageClass; })) << program.pageClass();
    unit.setCabinet(5, "Foo Bar");
    unit.clearLogs();
    unit.addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::hold, 1, UnitMessage::parameter, PelkaParameter::simuMode });
    unit.replug();
    ASSERT_TRUE(program.waitForPage(pageClass, 30000)) << program.pageClass();
    ASSERT_TRUE(unit.isHoldingReports());
    // A tick with the source still on its way: the player's page and cabinet stay.
    program.main().timerCallback();
    page = program.page<Page>();
    ASSERT_NE(page, nullptr) << program.pageClass();
    page->timerCallback();
    EXPECT_EQ(program.controller().getCurrentCabinet(-1).location, locationComputer);
    EXPECT_TRUE(test::cabinetRowsTaken(unit).empty());
    unit.releaseHeldReports();

    EXPECT_TRUE(program.waitFor([&] { return test::cabinetRowsTaken(unit).size() >= 2; }));
    EXPECT_EQ(test::cabinetRowsTaken(unit), (std::vector<std::pair<int, int>> { { 7, 0 }, { 8, 5 } }));
    EXPECT_EQ(unit.getParameter(7), 0);
    EXPECT_EQ(unit.getParameter(8), 5);
    const auto current = program.controller().getCurrentCabinet(-1);
    EXPECT_EQ(current.location, locationUnit);
    EXPECT_EQ(current.index, 5);
}
} // namespace

TEST(ArcadePageShell, AComputerCabinetOnPreviewThatTheUnitComesBackHoldingBecomesTheUnits)
{
    previewTheUnitComesBackHolding<PelkaArcadeComponent>("PelkaArcadeComponent", -1);
}

TEST(SimulationPageShell, AComputerCabinetOnPreviewThatTheUnitComesBackHoldingBecomesTheUnits)
{
    previewTheUnitComesBackHolding<PelkaComponent>("PelkaComponent", AssembledProgram::firstSimulationPreset);
}

// The pointer leaves the window straight from the cabinet or from the microphone: the name it
// showed fades and the arrows lose their hover colour.
TEST(ArcadePageShell, LeavingTheWindowFromTheCabinetOrTheMicrophoneEndsItsHover)
{
    AssembledProgram program({ "pelka" });
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    auto* page = program.page<PelkaArcadeComponent>();
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(program.waitFor([&] {
        return ! page->cabinetPicture.front()->getImage().isNull() && page->micComboBox->getText().isNotEmpty();
    }));
    ASSERT_TRUE(program.waitFor([&] { return ! page->getAnimator().isAnimating(); }));

    auto* window = page->getTopLevelComponent();
    ASSERT_NE(window->getPeer(), nullptr);
    const test::WindowPointer mouse(*window);
    const juce::Point<float> outside(-20.0f, -20.0f);

    struct Zone
    {
        const char* name;
        juce::Point<float> at;
        juce::Label* hint;
        int arrow;
    };
    // The page's first picture has no area to replace: its area waits for the pointer, which
    // finds the cabinet where its picture stands.
    const auto& picture = page->cabinetPicture;
    const auto cabinet = (picture.isAreaWaiting() ? picture.getWaitingArea() : picture.getHitArea()).getCentre().roundToInt();
    const Zone zones[] = {
        { "cabinet", mouse.at(*page, cabinet), page->flyCaseHintLabel, 2 },
        { "microphone", mouse.centreOf(*page->micZone), page->micHintLabel, 4 },
    };
    for (const auto& zone : zones)
    {
        SCOPED_TRACE(zone.name);
        auto& arrow = *page->arrowButtons[(size_t) zone.arrow];
        mouse.move(zone.at);
        ASSERT_TRUE(program.waitFor([&] {
            mouse.keepAt(zone.at);
            return zone.hint->isVisible() && zone.hint->getAlpha() == 1.0f && arrow.getState() == juce::Button::buttonOver;
        }));
        mouse.move(outside);
        EXPECT_TRUE(program.waitFor([&] { return ! zone.hint->isVisible(); }));
        EXPECT_EQ(arrow.getState(), juce::Button::buttonNormal);
        EXPECT_EQ(page->arrowButtons[(size_t) zone.arrow + 1]->getState(), juce::Button::buttonNormal);
    }
}
} // namespace zavori
