#include "editors/ZTArcadePageFixture.h"
#include "data/DeviceTables.h"
#include "data/ParameterTables.h"
#include "editors/ParameterControls.h"
#include "widgets/WidgetResources.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

using namespace zavori;
using namespace zavori::test;

// Each channel shows its own unit values from the start, whatever channel the unit calls
// current, and the page asks the unit for the rest of its state without sending a value.
TEST(ZTArcadeComponent, BuildsOverAHalvoWithEachChannelsOwnStateAndSendsOnlyItsRequests)
{
    ZTArcadePage p;
    p.nameMicrophones(1, { "CONDENSER 87", "DYNAMIC 57", "RIBBON 121" });
    p.nameMicrophones(3, { "MIC ONE", "MIC TWO" });
    const std::vector<std::pair<int, int>> rows {
        { 7, 1 },  { 8, 1 },  { 10, 2 }, { 40, 6 },  { 58, 12 }, { 60, 30 }, { 63, 1 },  { 37, 30 }, { 38, 0 },
        { 7 + channelB, 1 }, { 8 + channelB, 3 }, { 10 + channelB, 1 }, { 40 + channelB, 2 }, { 58 + channelB, 25 },
        { 60 + channelB, 10 }, { 63 + channelB, 0 }, { 38 + channelB, 1 },
    };
    for (auto [row, value] : rows)
        p.emulated->setParameter(row, value, false);
    ASSERT_TRUE(p.connect());
    p.emulated->clearLogs();
    p.build();
    auto& page = *p.page;
    auto& a = page.channel(0);
    auto& b = page.channel(1);

    // Rooms: each half its own room, pictures from its side of the panorama.
    EXPECT_EQ(a.roomLabel->getText(), "Crypt");
    EXPECT_EQ(b.roomLabel->getText(), "Basement");
    EXPECT_EQ(juce::String(a.currentRoomPicture), "crypt_l_jpg");
    EXPECT_EQ(juce::String(b.currentRoomPicture), "basement_r_jpg");
    // Microphones and cabinets.
    EXPECT_EQ(a.micComboBox->getText(), "RIBBON 121");
    EXPECT_TRUE(a.micStandImage->getImage() == loadResourceImage("rib_png"));
    EXPECT_EQ(b.micComboBox->getText(), "MIC TWO");
    EXPECT_TRUE(b.micStandImage->getImage() == loadResourceImage("dyn_2_png"));
    EXPECT_EQ(p.session.getCurrentCabinet(0).name, "EMULATED CAB 2");
    EXPECT_EQ(p.session.getCurrentCabinet(1).name, "EMULATED CAB 4");
    EXPECT_FALSE(a.cabinetPicture.front()->getImage().isNull());
    // The rack: knobs, the pan as the unit reads it back (doubled), destroy and mute.
    EXPECT_EQ(a.rack.powerAmpSlider->getValue(), 12.0);
    EXPECT_EQ(b.rack.powerAmpSlider->getValue(), 25.0);
    EXPECT_EQ(a.rack.toneSlider->getValue(), 30.0);
    EXPECT_EQ(b.rack.toneSlider->getValue(), 10.0);
    EXPECT_EQ(a.rack.panSlider->getValue(), (double) p.editorUnit.getParameter(ZTParameter::pan, nullptr, false, 0));
    EXPECT_TRUE(a.rack.destroyButton->getToggleState());
    EXPECT_EQ(juce::String(a.rack.harmonicsSlider->overlayStrip.getResourceName()), "harmonics_d_png");
    EXPECT_EQ(juce::String(b.rack.harmonicsSlider->overlayStrip.getResourceName()), "harmonics_png");
    EXPECT_TRUE(b.rack.muteButton->getToggleState());
    EXPECT_TRUE(b.rack.outputMeterImage->getImage() == loadResourceImage("vu_off_png"));
    EXPECT_TRUE(a.rack.outputMeterImage->getImage() == loadResourceImage("vu_on_png"));
    // The preset block names the unit's current preset.
    EXPECT_EQ(page.presetComboBox->getSelectedId(), 1);
    EXPECT_TRUE(page.presetComboBox->getText().endsWith(p.editorUnit.getUnitPresetName(0))) << page.presetComboBox->getText();

    // The parameter map: channel B's controls 67 places after channel A's, the preset at 149.
    EXPECT_EQ(page.parameterControls[8], a.cabComboBox);
    EXPECT_EQ(page.parameterControls[8 + channelB], b.cabComboBox);
    EXPECT_EQ(page.parameterControls[40 + channelB], b.roomComboBox);
    EXPECT_EQ(page.parameterControls[65 + channelB], b.rack.outputVolumeSlider);
    EXPECT_EQ(page.parameterControls[ZTParameter::setupPreset], page.presetComboBox);
    EXPECT_EQ(ParameterControls::numberOf(*b.rack.outputVolumeSlider), 65);
    EXPECT_EQ(ParameterControls::numberOf(*a.rack.makeupSlider), 34);

    // At scale 1 the page is the whole panorama, fly cases closed.
    EXPECT_EQ(page.getWidth(), 2199);
    EXPECT_EQ(page.getHeight(), 1260);
    EXPECT_EQ(a.flyCase.getMode(), ArcadeFlyCase::closed);
    EXPECT_FALSE(b.flyCasePanel->isVisible());

    std::set<int> requests;
    ASSERT_TRUE(runMessageLoopUntil([&] {
        requests.clear();
        for (const auto& c : commandsTaken(*p.emulated, 1))
            requests.insert(c[0]);
        return requests.size() >= 6;
    })) << requests.size();
    EXPECT_EQ(requests, (std::set<int> { 10, 11, 22, 23, 24, 26 }));
    ASSERT_TRUE(p.unitTookEverythingQueued());
    for (const auto& r : p.emulated->getReceivedReports())
        EXPECT_NE(r.bytes[0], 1) << "parameter " << (int) r.bytes[1] << " sent while the page was built";
}

TEST(ZTArcadeComponent, ThePresetChooserListsTheUnitsHundredPresetsAndTheComputersFolder)
{
    ZTArcadePage p;
    ASSERT_TRUE(p.connect());
    p.state.setUnitPresetArcadeFlag(2, true);
    p.build();
    const auto& menu = p.page->presetComboBox->menu;

    ASSERT_EQ(menu.items.size(), 2u);
    EXPECT_EQ(menu.items[0].text, "Corvane");
    EXPECT_EQ(menu.items[1].text, "Computer");
    const auto& unitMenu = *menu.items[0].subMenu;
    ASSERT_EQ(unitMenu.items.size(), 100u);
    for (int n : { 1, 3, 10, 100 })
    {
        const auto& item = unitMenu.items[(size_t) n - 1];
        EXPECT_EQ(item.itemID, n);
        const juce::String number = n < 10 ? "0" + juce::String(n) : juce::String(n);
        EXPECT_EQ(item.text, (n == 3 ? "A" : "S") + number + " " + p.editorUnit.getUnitPresetName(n - 1)) << n;
    }
    EXPECT_TRUE(unitMenu.items[0].isTicked);
    const auto& computer = *menu.items[1].subMenu;
    ASSERT_FALSE(computer.items.empty());
    EXPECT_EQ(computer.items[0].text, "Select directory...");
    EXPECT_EQ(computer.items[0].itemID, 5000);
    EXPECT_EQ(p.page->presetComboBox->getNumItems(), 100);
}

// The five rows of a fly case are the current item with two either side, wrapping around the
// list's ends; a scroll moves them one place and fills them again.
TEST(ZTArcadeComponent, FlyCasesWrapTheirFiveRowsAroundTheCurrentItem)
{
    ZTArcadePage p;
    p.nameMicrophones(1, { "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8" });
    for (auto [row, value] : std::vector<std::pair<int, int>> { { 7, 1 }, { 8, 1 }, { 10, 7 }, { 40, 0 }, { 40 + channelB, 7 } })
        p.emulated->setParameter(row, value, false);
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;
    auto& a = page.channel(0);
    auto& b = page.channel(1);

    EXPECT_EQ(rowTexts(a.flyCase, ArcadeFlyCase::roomList).joinIntoString("|"), "Crypt|Cathedral|Studio A|Studio B|Basement");
    EXPECT_EQ(rowTexts(b.flyCase, ArcadeFlyCase::roomList)[2], "Cathedral");
    // The large room pictures are decoded when a room list opens, not with the page.
    EXPECT_EQ(b.flyCase.roomRow(2).picture->getResourceName(), nullptr);
    EXPECT_EQ(rowTexts(a.flyCase, ArcadeFlyCase::microphoneList).joinIntoString("|"), "M6|M7|M8|M1|M2");

    // The cabinets the search finds, centred on channel A's (the second of the list).
    p.listUnitCabinets();
    const auto list = page.combinedCabinetList();
    ASSERT_GE(list.size(), 3);
    EXPECT_EQ(a.loadedCabinetIndex, 1);
    const auto cabinets = rowTexts(a.flyCase, ArcadeFlyCase::cabinetList);
    for (int k = 0; k < ArcadeFlyCase::rowCount; ++k)
        EXPECT_EQ(cabinets[k], list[(1 + k - 2 + list.size()) % list.size()].name) << k;
    EXPECT_EQ(cabinets[2], "EMULATED CAB 2");

    // Opening channel A's rooms leaves B's rack alone; a scroll turns the rows.
    page.buttonClicked(a.changeRoomButton);
    ASSERT_TRUE(p.settled());
    EXPECT_EQ(a.flyCase.getMode(), ArcadeFlyCase::roomList);
    EXPECT_EQ(juce::String(a.flyCase.roomRow(2).picture->getResourceName()), "studio_a_l_jpg");
    EXPECT_EQ(juce::String(a.flyCase.roomRow(0).picture->getResourceName()), "crypt_l_jpg");
    EXPECT_EQ(b.flyCase.roomRow(2).picture->getResourceName(), nullptr);
    EXPECT_TRUE(a.flyCasePanel->isVisible());
    EXPECT_FALSE(a.rack.toneSlider->isVisible());
    EXPECT_EQ(b.flyCase.getMode(), ArcadeFlyCase::closed);
    EXPECT_TRUE(b.rack.toneSlider->isVisible());
    const int rowY = a.flyCase.roomRow(1).label->getY();
    page.scrollRoomList(1, 0);
    ASSERT_TRUE(p.settled());
    EXPECT_EQ(a.flyCase.roomRow(2).label->getY(), rowY + juce::roundToInt(250 * page.scale));
    page.buttonClicked(a.closeFlyCaseButton);
    ASSERT_TRUE(p.settled());
    EXPECT_EQ(a.flyCase.getMode(), ArcadeFlyCase::closed);
    EXPECT_TRUE(a.rack.toneSlider->isVisible());

    // The information panel tells of the cabinet in a neighbour row.
    page.fillFlyCase(ArcadeFlyCase::cabinetList, 1);
    page.setFlyCaseMode(ArcadeFlyCase::cabinetList, 1, false);
    ASSERT_TRUE(p.settled());
    page.buttonClicked(b.flyCase.cabinetRow(3).info);
    EXPECT_EQ(b.flyCase.getMode(), ArcadeFlyCase::information);
    EXPECT_EQ(b.infoTitleLabel->getText(), list[b.rowThreePosition].name);
    page.buttonClicked(b.infoBackButton);
    EXPECT_EQ(b.flyCase.getMode(), ArcadeFlyCase::cabinetList);
}

// At the list's first entry the row above shows the list's other end, here a favourite: its
// toggle tells of that entry, also when the page follows the unit's cabinet again.
TEST(ZTArcadeComponent, TheRowAboveTheFirstCabinetTellsOfTheFavouriteItShows)
{
    ZTArcadePage p;
    p.emulated->setParameter(ZTParameter::simuMode + channelB, cabinetSourceValue(ZTCabinetSource::unitCabinet), false);
    ASSERT_TRUE(p.connect());
    p.build();
    p.listUnitCabinets();
    auto& page = *p.page;
    auto& b = page.channel(1);
    auto first = p.filter.getResults()[0];
    // B starts on the first entry already: it goes there from the second, so that the wait
    // ends only once the unit's report is in.
    ASSERT_TRUE(p.unitSets(8 + channelB, p.filter.getResults()[1].index, [&] { return b.loadedCabinetIndex == 1; }));
    ASSERT_TRUE(p.unitSets(8 + channelB, first.index, [&] { return b.loadedCabinetIndex == 0; }));

    auto last = p.filter.getResults().getLast();
    ASSERT_NE(last.name, first.name);
    p.filter.toggleFavourite(last);
    p.filter.startFiltering(FilterThread::filterPass);
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.filter.passState.load() == FilterThread::passEnded && ! p.filter.isThreadRunning() && ! page.filterFinishedFlag; }));
    const auto list = page.combinedCabinetList();
    ASSERT_TRUE(list.getLast().favourite);
    auto& rowOne = *b.flyCase.cabinetRow(1).favourite;
    EXPECT_EQ(b.rowOnePosition, list.size() - 1);
    EXPECT_TRUE(rowOne.getToggleState());

    page.syncCurrentCabinetFromUnit(1);
    EXPECT_TRUE(rowOne.getToggleState());
    EXPECT_EQ(rowOne.getTooltip(), "Remove from favorites");
    EXPECT_FALSE(b.flyCase.cabinetRow(3).favourite->getToggleState());
}

// The timer moves the controls of the channel whose value the unit reported, and nothing goes
// back to the unit. Linking the channels leaves channel A's half alone on the page.
TEST(ZTArcadeComponent, TheUnitsReportsMoveTheirOwnChannelAndTheLinkHalvesThePage)
{
    ZTArcadePage p;
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;
    auto& a = page.channel(0);
    auto& b = page.channel(1);
    const auto roomA = a.roomLabel->getText();

    EXPECT_TRUE(p.unitSets(40 + channelB, 8, [&] { return b.roomLabel->getText() == "Cathedral"; }));
    EXPECT_EQ(juce::String(b.currentRoomPicture), "cathedral_r_jpg");
    EXPECT_EQ(a.roomLabel->getText(), roomA);
    EXPECT_TRUE(p.unitSets(59 + channelB, 21, [&] { return b.rack.distanceSlider->getValue() == 21.0; }));
    EXPECT_NE(a.rack.distanceSlider->getValue(), 21.0);
    ASSERT_EQ(p.emulated->getParameter(ZTParameter::mute + channelB), 0);
    EXPECT_TRUE(p.unitSets(38, 1, [&] { return a.rack.muteButton->getToggleState(); }));
    EXPECT_FALSE(b.rack.muteButton->getToggleState());
    EXPECT_TRUE(p.unitSets(63 + channelB, 1, [&] {
        return juce::String(b.rack.harmonicsSlider->overlayStrip.getResourceName()) == "harmonics_d_png";
    }));

    EXPECT_TRUE(p.unitSets(66 + channelB, 1, [&] { return page.getWidth() == 1099; }));
    EXPECT_TRUE(page.linkButton->getToggleState());
    EXPECT_TRUE(p.unitSets(66 + channelB, 0, [&] { return page.getWidth() == 2199; }));
    EXPECT_FALSE(page.linkButton->getToggleState());

    for (int row : { 40 + channelB, 59 + channelB, 38, 63 + channelB, 66 + channelB })
        EXPECT_EQ(p.lastReportedValue(row), -1) << row;
}

// The writer's stand-ins for the values it opens the unit with (0, their flags up) are not the
// unit's: a page polling over them keeps the played preset's Arcade mode, the link and what it
// shows, a preset number that is a stand-in marks no preset, and a page built over them (the
// unit's answer to its questions held back) shows no room or microphone of theirs. The unit's
// values then move the page as ever.
TEST(ZTArcadeComponent, TheWritersStandInsForValuesNotReportedYetMoveNothing)
{
    ZTArcadePage p;
    p.nameMicrophones(1, { "CONDENSER 87", "DYNAMIC 57", "RIBBON 121" });
    EmulatedPreset preset;
    preset.values.assign(2 * channelB, 0);
    preset.name = "SIM";
    p.emulated->setPreset(0, preset);
    preset.name = "ARC";
    preset.values[ZTParameter::arcadeMode] = 1;
    p.emulated->setPreset(3, preset);
    for (auto [row, value] : std::vector<std::pair<int, int>> { { 7, 1 }, { 8, 1 }, { 10, 2 }, { 40, 6 }, { 66, 1 },
                                                                 { 66 + channelB, 1 }, { ZTParameter::setupPreset, 3 } })
        p.emulated->setParameter(row, value, false);
    ASSERT_TRUE(p.connect());
    ASSERT_TRUE(p.buildOnceAnswered(40 + channelB, 5)); // room B, which the test leaves alone
    p.listUnitCabinets();
    auto& a = p.page->channel(0);
    ASSERT_TRUE(runMessageLoopUntil([&] { return a.micComboBox->getText() == "RIBBON 121"; }));
    ASSERT_TRUE(p.editorUnit.getUnitPresetArcadeFlag(3));
    ASSERT_FALSE(p.editorUnit.getUnitPresetArcadeFlag(0));
    ASSERT_EQ(p.page->getWidth(), 1099);
    ASSERT_EQ(a.roomLabel->getText(), "Crypt");

    for (int row : { (int) ZTParameter::arcadeMode, ZTParameter::arcadeLink + channelB, (int) ZTParameter::revRoom,
                     (int) ZTParameter::microphone })
        p.state.storeParameterValue(row, UnitState::noValueYet);
    p.page->timerCallback();
    EXPECT_TRUE(p.editorUnit.getUnitPresetArcadeFlag(3)) << "the played preset is no longer an Arcade preset";
    EXPECT_EQ(p.page->getWidth(), 1099) << "the channels are no longer linked";
    EXPECT_TRUE(p.page->linkButton->getToggleState());
    EXPECT_EQ(a.roomLabel->getText(), "Crypt");
    EXPECT_EQ(a.micComboBox->getText(), "RIBBON 121");

    p.state.storeParameterValue(ZTParameter::setupPreset, UnitState::noValueYet);
    p.emulated->setParameter(ZTParameter::arcadeMode, 1, true);
    ASSERT_TRUE(p.unitReportsTaken());
    p.page->timerCallback();
    EXPECT_FALSE(p.editorUnit.getUnitPresetArcadeFlag(0)) << "the stand-in's preset is marked as the one played";

    p.emulated->addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::hold, 1, UnitMessage::presetDump });
    p.build();
    auto& rebuilt = p.page->channel(0);
    EXPECT_EQ(rebuilt.roomComboBox->getSelectedId(), 0);
    EXPECT_EQ(rebuilt.micComboBox->getSelectedId(), 0);
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->isHoldingReports(); }));
    p.emulated->releaseHeldReports();
    EXPECT_TRUE(runMessageLoopUntil([&] {
        return rebuilt.roomLabel->getText() == "Crypt" && rebuilt.micComboBox->getText() == "RIBBON 121" && p.page->getWidth() == 1099;
    })) << rebuilt.roomLabel->getText() << ", " << rebuilt.micComboBox->getText() << ", " << p.page->getWidth();
}

// The ZT-515 has no arcade parameters: its page stands still whatever the unit reports.
TEST(ZTArcadeComponent, AZt515sPageStandsStill)
{
    ZTArcadePage p(UnitModel::zt515);
    ASSERT_TRUE(p.connect());
    p.build();
    auto& b = p.page->channel(1);
    const auto room = b.roomLabel->getText();
    p.emulated->setParameter(ZTParameter::revRoom + channelB, room == "Loft" ? 2 : 3, true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.state.getParameterEntryAt(ZTParameter::revRoom + channelB).changed; }));
    p.page->timerCallback();
    EXPECT_EQ(b.roomLabel->getText(), room);
    EXPECT_TRUE(p.state.getParameterEntryAt(ZTParameter::revRoom + channelB).changed);
}

// A cabinet description whose height is 0 (the zoom would divide by it) stands with the default
// geometry: 3 x 76 / 208 of its picture, centred on its channel's column.
TEST(ZTArcadeComponent, ACabinetWithoutAHeightStandsWithTheDefaultGeometry)
{
    ZTArcadePage p;
    ASSERT_TRUE(p.connect());
    CabinetListEntry record;
    record.name = "Flat Box";
    record.frontImage = loadResourceImage("cabimgdefault_png");
    record.backImage = loadResourceImage("cabimgdefault_b_png");
    record.topImage = loadResourceImage("cabimgdefault_t_png");
    record.hauteur = 0;
    record.hauteurCm = 0;
    record.offsetY = 12;
    p.session.cabinetRecords.add(record);
    p.build();

    CabinetDescription cabinet;
    cabinet.name = record.name;
    cabinet.isCabinet = true;
    cabinet.type = cabinetTypeGuitar;
    cabinet.location = locationComputer;
    cabinet.listIndex = 0;
    for (int c : { 0, 1 })
    {
        p.session.setCurrentCabinet(cabinet, c);
        p.page->layoutCabinetPicture(c, true);
        EXPECT_EQ(p.page->channel(c).cabinetPicture.front()->getBounds(),
                  c == 0 ? juce::Rectangle<int>(257, 570, 374, 395) : juce::Rectangle<int>(1644, 570, 374, 395))
            << c;
    }
}

// The page as a player sees it, written to build/pages for review at the three window sizes
// (zt_arcade.png, _m, _s): the racks (zt_arcade), channel A's rooms and channel B's microphones
// (zt_arcade_rooms_mics), channel A's cabinets and channel B's cabinet information
// (zt_arcade_cabinets_info); and the linked channels (zt_arcade_linked.png).
TEST(ZTArcadeComponent, TheSizeAtEachScaleAndSnapshotsOfThePage)
{
    for (auto [scale, suffix, width, height] : { std::tuple(1.0f, "", 2199, 1260), std::tuple(0.75f, "_m", 1649, 945),
                                                 std::tuple(0.5f, "_s", 1100, 630) })
    {
        ZTArcadePage p;
        p.environment.guiScale = scale;
        p.nameMicrophones(2, { "CONDENSER 87", "DYNAMIC 57", "RIBBON 121", "DYNAMIC 421" });
        p.nameMicrophones(3, { "RIBBON 160", "CONDENSER 47", "DYNAMIC 609" });
        auto entry = p.emulated->getCabinetEntry(2);
        entry[61] = 6;
        p.emulated->setCabinetEntry(2, entry);
        for (auto [row, value] : std::vector<std::pair<int, int>> {
                 { 7, 1 }, { 8, 2 }, { 10, 1 }, { 40, 0 }, { 58, 22 }, { 59, 14 }, { 60, 30 }, { 61, 12 }, { 62, 20 },
                 { 64, 18 }, { 34, 20 }, { 65, 82 }, { 35, 10 },
                 { 7 + channelB, 1 }, { 8 + channelB, 3 }, { 10 + channelB, 2 }, { 40 + channelB, 0 }, { 58 + channelB, 10 },
                 { 59 + channelB, 30 }, { 60 + channelB, 12 }, { 61 + channelB, 30 }, { 62 + channelB, 40 }, { 63 + channelB, 1 },
                 { 64 + channelB, 6 }, { 34 + channelB, 12 }, { 65 + channelB, 70 }, { 38 + channelB, 1 } })
            p.emulated->setParameter(row, value, false);
        ASSERT_TRUE(p.connect());
        for (auto [index, level] : { std::pair(0, 170), std::pair(2, 90), std::pair(4, 200), std::pair(6, 120) })
            p.emulated->setStatusValue(index, level);
        p.build();
        p.listUnitCabinets();
        auto& page = *p.page;
        ASSERT_TRUE(p.settled());
        // The needles reach the unit's levels.
        ASSERT_TRUE(runMessageLoopUntil([&] {
            for (int c : { 0, 1 })
            {
                const auto* meter = page.channel(c).rack.outputRotaryMeter;
                if (meter->shownFrame == 0 || meter->shownFrame != meter->targetFrame)
                    return false;
            }
            return true;
        }));
        EXPECT_EQ(page.getWidth(), width);
        EXPECT_EQ(page.getHeight(), height);
        writePageSnapshot(page, juce::String("zt_arcade") + suffix + ".png");

        page.fillFlyCase(ArcadeFlyCase::roomList, 0);
        page.setFlyCaseMode(ArcadeFlyCase::roomList, 0, false);
        page.fillFlyCase(ArcadeFlyCase::microphoneList, 1);
        page.setFlyCaseMode(ArcadeFlyCase::microphoneList, 1, false);
        ASSERT_TRUE(p.settled());
        writePageSnapshot(page, juce::String("zt_arcade_rooms_mics") + suffix + ".png");

        page.fillFlyCase(ArcadeFlyCase::cabinetList, 0);
        page.setFlyCaseMode(ArcadeFlyCase::cabinetList, 0, false);
        page.fillFlyCase(ArcadeFlyCase::cabinetList, 1);
        page.setFlyCaseMode(ArcadeFlyCase::information, 1, false);
        ASSERT_TRUE(p.settled());
        writePageSnapshot(page, juce::String("zt_arcade_cabinets_info") + suffix + ".png");

        if (scale == 1.0f)
        {
            page.setFlyCaseMode(ArcadeFlyCase::closed, 0, false);
            page.setFlyCaseMode(ArcadeFlyCase::closed, 1, false);
            ASSERT_TRUE(p.unitSets(66 + channelB, 1, [&] { return page.getWidth() == 1099; }));
            ASSERT_TRUE(p.settled());
            writePageSnapshot(page, "zt_arcade_linked.png");
        }
    }
}

// The filter toggles' words stay on the search block's plate, and the type column's clear of the
// groove between the columns, at every window size: measured on what the page draws.
TEST(ZTArcadeComponent, TheFilterWordsStayOnTheirPlateAtEverySize)
{
    /** A row of a child drawn alone: the columns whose pixel is at least that opaque. */
    const auto inkedColumns = [](juce::Component& c, int row, int minAlpha) {
        const auto picture = c.createComponentSnapshot(c.getLocalBounds(), true, 1.0f);
        std::vector<int> columns;
        for (int y = 0; y < picture.getHeight(); ++y)
            if (row < 0 || y == row)
                for (int x = 0; x < picture.getWidth(); ++x)
                    if (picture.getPixelAt(x, y).getAlpha() >= minAlpha)
                        columns.push_back(x + c.getX());
        return columns;
    };
    for (const float scale : { 0.5f, 0.75f, 1.0f })
    {
        SCOPED_TRACE(scale);
        ZTArcadePage p;
        p.environment.guiScale = scale;
        ASSERT_TRUE(p.connect());
        p.build();
        auto& page = *p.page;
        for (auto* toggle : { page.guitarToggle, page.bassToggle, page.unitToggle, page.computerToggle, page.onlineToggle })
        {
            SCOPED_TRACE(toggle->getButtonText());
            const auto ink = inkedColumns(*toggle, -1, 1);
            ASSERT_FALSE(ink.empty());
            const int inkRight = *std::max_element(ink.begin(), ink.end());
            // The plate on the toggle's middle row: the block's opaque pixels.
            const int row = toggle->getBounds().getCentreY();
            const auto plate = inkedColumns(*page.searchImage, row - page.searchImage->getY(), 255);
            ASSERT_FALSE(plate.empty());
            EXPECT_LE(inkRight + 2, *std::max_element(plate.begin(), plate.end())) << "past the plate's edge";
            if (toggle == page.guitarToggle || toggle == page.bassToggle)
            {
                // The groove: the separator's darkest line on that row.
                const auto picture = page.filterSeparator->createComponentSnapshot(page.filterSeparator->getLocalBounds(), true, 1.0f);
                const int y = row - page.filterSeparator->getY();
                ASSERT_TRUE(juce::isPositiveAndBelow(y, picture.getHeight()));
                int groove = 0;
                for (int x = 0; x < picture.getWidth(); ++x)
                    if (picture.getPixelAt(x, y).getAlpha() > picture.getPixelAt(groove, y).getAlpha())
                        groove = x;
                EXPECT_LE(inkRight + 2, groove + page.filterSeparator->getX()) << "on the groove between the columns";
            }
        }
    }
}

// A knob sets its own channel's parameter; with Shift the input boost and output volume move
// both channels and the pans sit mirrored about the centre. The unit receives the values (the
// pan as 0..127), and the other channel's knob follows a linked change.
TEST(ZTArcadeComponent, KnobsSetTheirChannelAndShiftLinksBoostVolumeAndMirrorsPan)
{
    struct Case
    {
        const char* what;
        int channel, number;
        double position;
        bool shift;
        int own, other; // the table's values afterwards (the pan reads back doubled); -1: untouched
    };
    const Case cases[] = {
        { "input boost A", 0, 35, 12, false, 12, -1 },
        { "input boost A, Shift", 0, 35, 12, true, 12, 12 },
        { "output volume B, Shift", 1, 65, 90, true, 90, 90 },
        { "pan B", 1, 37, 150, false, 150, -1 },
        { "pan B, Shift", 1, 37, 150, true, 150, 50 },
        { "pan A at 0, Shift", 0, 37, 0, true, 0, 200 },
        { "tone A, Shift", 0, 60, 30, true, 30, -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        ZTArcadePage p;
        for (int row : { 35, 65, 60 })
        {
            p.emulated->setParameter(row, 5, false);
            p.emulated->setParameter(row + channelB, 6, false);
        }
        p.emulated->setParameter(ZTParameter::pan, 64, false);
        p.emulated->setParameter(ZTParameter::pan + channelB, 64, false);
        ASSERT_TRUE(p.connect());
        ASSERT_TRUE(p.buildOnceAnswered(40, 3)); // room A, which no case reads
        auto& page = *p.page;
        const int other = 1 - c.channel;
        const int before = p.editorUnit.getParameter(c.number, nullptr, false, other);

        juce::ModifierKeys::currentModifiers = c.shift ? juce::ModifierKeys(juce::ModifierKeys::shiftModifier) : juce::ModifierKeys();
        page.channel(c.channel).rack.knobFor(c.number)->setValue(c.position, juce::sendNotificationSync);
        juce::ModifierKeys::currentModifiers = juce::ModifierKeys();

        EXPECT_EQ(p.editorUnit.getParameter(c.number, nullptr, false, c.channel), c.own);
        EXPECT_EQ(p.editorUnit.getParameter(c.number, nullptr, false, other), c.other == -1 ? before : c.other);
        const int row = c.number + channelB * c.channel;
        const int sent = c.number == 37 ? juce::roundToInt(c.own / 2 * 127 / 100.0) : c.own;
        EXPECT_TRUE(runMessageLoopUntil([&] { return std::abs(p.emulated->getParameter(row) - sent) <= 1; })) << p.emulated->getParameter(row);
        if (c.other != -1)
        {
            EXPECT_TRUE(runMessageLoopUntil([&] {
                return page.channel(other).rack.knobFor(c.number)->getValue() == (double) c.other;
            }));
        }
    }
}

// The steppers wrap the rooms and microphones around their ends and the channel's menu carries
// the choice to the unit; the switches set their channel's parameter and show it; the link
// switch halves the page.
TEST(ZTArcadeComponent, SteppersWrapAndSwitchesSetTheirChannel)
{
    ZTArcadePage p;
    p.nameMicrophones(1, { "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8" });
    for (auto [row, value] : std::vector<std::pair<int, int>> {
             { 7, 1 }, { 8, 1 }, { 10, 7 }, { 40, 7 }, { 40 + channelB, 0 }, { 38 + channelB, 0 }, { 63, 0 }, { 66 + channelB, 0 } })
        p.emulated->setParameter(row, value, false);
    ASSERT_TRUE(p.connect());
    ASSERT_TRUE(p.buildOnceAnswered(10 + channelB, 2)); // microphone B, which the test leaves alone
    auto& page = *p.page;
    auto& a = page.channel(0);
    auto& b = page.channel(1);

    // Room A next from Cathedral (8) is Studio A (1); room B previous from Studio A is Cathedral.
    page.buttonClicked(a.arrowButtons[1]);
    EXPECT_TRUE(p.unitReceives(40, 0));
    EXPECT_EQ(a.roomLabel->getText(), "Studio A");
    EXPECT_EQ(juce::String(a.currentRoomPicture), "studio_a_l_jpg");
    page.buttonClicked(b.arrowButtons[0]);
    EXPECT_TRUE(p.unitReceives(40 + channelB, 7));
    EXPECT_EQ(b.roomLabel->getText(), "Cathedral");
    EXPECT_EQ(juce::String(b.currentRoomPicture), "cathedral_r_jpg");

    // The open room list's down button steps too; the microphone list wraps from the eighth.
    page.fillFlyCase(ArcadeFlyCase::roomList, 0);
    page.setFlyCaseMode(ArcadeFlyCase::roomList, 0, false);
    page.buttonClicked(a.flyCaseDownButton);
    EXPECT_TRUE(p.unitReceives(40, 1));
    EXPECT_TRUE(p.settled());
    EXPECT_EQ(rowText(a.flyCase, ArcadeFlyCase::roomList, 2), "Studio B");
    page.buttonClicked(a.arrowButtons[5]);
    EXPECT_TRUE(p.unitReceives(10, 0));
    EXPECT_EQ(a.micComboBox->getText(), "M1");

    b.rack.muteButton->triggerClick();
    EXPECT_TRUE(p.unitReceives(38 + channelB, 1));
    EXPECT_TRUE(b.rack.outputMeterImage->getImage() == loadResourceImage("vu_off_png"));
    a.rack.destroyButton->triggerClick();
    EXPECT_TRUE(p.unitReceives(63, 1));
    EXPECT_EQ(juce::String(a.rack.harmonicsSlider->overlayStrip.getResourceName()), "harmonics_d_png");
    EXPECT_EQ(p.lastReportedValue(38), -1);

    page.linkButton->triggerClick();
    EXPECT_TRUE(p.unitReceives(66 + channelB, 1));
    EXPECT_EQ(page.getWidth(), juce::roundToInt(1099 * page.scale));
    page.linkButton->triggerClick();
    EXPECT_TRUE(p.unitReceives(66 + channelB, 0));
    EXPECT_EQ(page.getWidth(), juce::roundToInt(2199 * page.scale));
}
