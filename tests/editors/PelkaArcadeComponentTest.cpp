#include "editors/ArcadePageFixture.h"
#include "data/ParameterTables.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/UnitCabinetRows.h"
#include "controller/WriterPresetSender.h"
#include "data/DeviceTables.h"
#include "editors/ParameterControls.h"
#include "support/TestHttpServer.h"
#include "widgets/ComboBoxSelection.h"
#include "widgets/WidgetResources.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
/** A connected emulated Pelka, the program's cabinet sender, and the arcade page over them. */
struct PelkaArcadePage : ArcadePageFixture<PelkaArcadeComponent>
{
    PelkaArcadePage() : ArcadePageFixture(UnitModel::pelka) {}

    void build() { page = std::make_unique<PelkaArcadeComponent>(services); }

    /** Names the unit's microphones of cabinet slot (kinds 0..3 in turn). */
    void nameMicrophones(int slot, const juce::StringArray& names)
    {
        auto entry = emulated->getCabinetEntry(slot);
        for (int m = 0; m < names.size(); ++m)
        {
            entry[(size_t) (76 + m)] = (std::uint8_t) (m % 4);
            for (int c = 0; c < names[m].length(); ++c)
                entry[(size_t) (84 + 12 * m + c)] = (std::uint8_t) names[m][c];
        }
        emulated->setCabinetEntry(slot, entry);
    }
};
} // namespace

TEST(PelkaArcadeComponent, BuildsOverTheUnitWithoutSendingAndShowsItsRoomMicrophoneAndCabinet)
{
    PelkaArcadePage p;
    p.nameMicrophones(1, { "CONDENSER 87", "DYNAMIC 57", "RIBBON 121" });
    for (auto [row, value] : std::vector<std::pair<int, int>> { { 7, 0 }, { 8, 1 }, { 13, 2 }, { 26, 6 }, { 29, 12 },
                                                                 { 30, 20 }, { 31, 30 }, { 32, 10 }, { 33, 80 }, { 35, 90 } })
        p.emulated->setParameter(row, value, false);
    ASSERT_TRUE(p.connect());
    p.emulated->clearLogs();
    p.build();
    auto& page = *p.page;

    EXPECT_EQ(page.reverbTypeLabel->getText(), "Crypt");
    EXPECT_EQ(page.reverbTypeComboBox->getSelectedId(), 7);
    EXPECT_EQ(juce::String(page.currentRoomImage), "crypt_jpg");
    EXPECT_EQ(page.micComboBox->getText(), "RIBBON 121");
    EXPECT_TRUE(page.micMenuImage->getImage() == page.micTypeImages[2]);
    EXPECT_EQ(p.session.getCurrentCabinet(-1).name, "EMULATED CAB 2");
    EXPECT_EQ(page.presetComboBox->getSelectedId(), 1);
    EXPECT_EQ(page.powerAmpSlider->getValue(), 12.0);
    EXPECT_EQ(page.distanceSlider->getValue(), 20.0);
    EXPECT_EQ(page.toneSlider->getValue(), 30.0);
    EXPECT_EQ(page.contourSlider->getValue(), 10.0);
    EXPECT_EQ(page.outputVolumeSlider->getValue(), 80.0);
    EXPECT_EQ(page.setupOutputVolumeSlider->getValue(), 90.0);
    for (auto* control : { (juce::Component*) page.powerAmpSlider, (juce::Component*) page.muteButton,
                           (juce::Component*) page.cabComboBox })
        EXPECT_TRUE(control->getProperties().contains(ParameterControls::numParam));

    // The page is as large as its room, fly case closed, rack shown.
    EXPECT_EQ(page.getWidth(), resourcePictureSize(page.currentRoomImage).x);
    EXPECT_EQ(page.flyCase.getMode(), ArcadeFlyCase::closed);
    EXPECT_FALSE(page.flyCaseContent->isVisible());
    EXPECT_FALSE(page.searchField->isVisible());

    // Once the filter lists the unit's cabinets, the cabinet menu names the current one.
    p.listUnitCabinets();
    EXPECT_TRUE(runMessageLoopUntil([&] { return page.cabComboBox->getText() == "EMULATED CAB 2"; }));
    EXPECT_EQ(page.selectedCabinetIndex, 1);

    ASSERT_TRUE(p.unitTookEverythingQueued());
    for (const auto& r : p.emulated->getReceivedReports())
        EXPECT_NE(r.bytes[0], 1) << "parameter " << (int) r.bytes[1] << " sent while the page was built";
}

TEST(PelkaArcadeComponent, UnitReportsReachTheRack)
{
    PelkaArcadePage p;
    p.nameMicrophones(0, { "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8" });
    p.emulated->setParameter(PelkaParameter::arcadeDistance, 20, false);
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;

    // A source the page cannot show goes back to the unit's cabinet.
    EXPECT_TRUE(p.unitSets(7, 3, [&] { return p.lastReportedValue(7) == 0; }));
    EXPECT_EQ(page.simuMode, PelkaCabinetSource::unitCabinet);
    // Values past the menus select their last item.
    EXPECT_TRUE(p.unitSets(13, 11, [&] { return page.micComboBox->getSelectedId() == 8; }));
    EXPECT_TRUE(p.unitSets(26, 7, [&] { return page.reverbTypeLabel->getText() == "Cathedral"; }));
    EXPECT_EQ(juce::String(page.currentRoomImage), "cathedral_jpg");
    EXPECT_EQ(page.flyCase.roomRow(2).label->getText(), "Cathedral");
    // A knob follows without sending its value back.
    EXPECT_TRUE(p.unitSets(30, 21, [&] { return page.distanceSlider->getValue() == 21.0; }));
    EXPECT_TRUE(p.unitSets(36, 1, [&] { return page.muteButton->getToggleState(); }));
    EXPECT_TRUE(page.outputScreen->getImage() == loadResourceImage("ecran_off_png"));
    EXPECT_TRUE(p.unitSets(36, 0, [&] { return ! page.muteButton->getToggleState(); }));
    EXPECT_TRUE(page.outputScreen->getImage() == loadResourceImage("ecran_on_png"));
    EXPECT_EQ(p.lastReportedValue(30), -1);
    EXPECT_EQ(p.lastReportedValue(36), -1);
}

// A page built over the writer's stand-in for a microphone the unit has not reported yet (0, its
// flag up) selects none; the unit's report selects its own.
TEST(PelkaArcadeComponent, APageBuiltOverTheWritersStandInSelectsNoMicrophone)
{
    PelkaArcadePage p;
    p.nameMicrophones(1, { "CONDENSER 87", "DYNAMIC 57", "RIBBON 121" });
    for (auto [row, value] : std::vector<std::pair<int, int>> { { 7, 0 }, { 8, 1 }, { 13, 2 } })
        p.emulated->setParameter(row, value, false);
    ASSERT_TRUE(p.connect());
    p.state.storeParameterValue(PelkaParameter::microphone, UnitState::noValueYet);
    p.build();
    auto& page = *p.page;
    ASSERT_GT(page.micComboBox->getNumItems(), 0);
    EXPECT_EQ(page.micComboBox->getSelectedId(), 0);
    EXPECT_TRUE(p.unitSets(PelkaParameter::microphone, 2, [&] { return page.micComboBox->getText() == "RIBBON 121"; }));
}

TEST(PelkaArcadeComponent, ControlsSendTheirValues)
{
    PelkaArcadePage p;
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;

    page.outputVolumeSlider->setValue(47.9, juce::sendNotificationSync);
    EXPECT_TRUE(p.unitReceives(33, 47));
    page.powerAmpSlider->setValue(30.0, juce::sendNotificationSync);
    EXPECT_TRUE(p.unitReceives(29, 30));
    page.reverbTypeComboBox->setSelectedId(8, juce::sendNotificationSync);
    EXPECT_TRUE(p.unitReceives(26, 7));
    EXPECT_EQ(page.reverbTypeLabel->getText(), "Cathedral");

    // Mute sends the opposite of the unit's value and darkens the meter.
    clickByTrigger(*page.muteButton);
    EXPECT_TRUE(p.unitReceives(36, 1));
    EXPECT_TRUE(page.outputScreen->getImage() == loadResourceImage("ecran_off_png"));

    // The room arrows wrap and scroll the open room list by one row.
    page.reverbTypeComboBox->setSelectedId(1, juce::sendNotificationSync);
    // The first room reaches the unit before the arrow: else the wait for the last one below
    // would be over at once, with the arrow's choice still on its way.
    ASSERT_TRUE(p.unitReceives(26, 0));
    page.showFlyCase(ArcadeFlyCase::roomList, false);
    auto* rowBefore = page.flyCase.roomRow(4).picture;
    clickByTrigger(*page.arrowButtons[0]);
    EXPECT_TRUE(p.unitReceives(26, 7));
    EXPECT_EQ(page.flyCase.roomRow(0).picture, rowBefore);
    EXPECT_EQ(page.flyCase.roomRow(2).label->getText(), "Cathedral");

    // Keys: Ctrl+F opens the cabinet list with the search field focused; Shift+arrow nudges
    // the master knob by one pixel while the rack shows; Alt+arrow is not the page's.
    page.showFlyCase(ArcadeFlyCase::closed, false);
    const auto before = page.setupOutputVolumeSlider->getPosition();
    EXPECT_TRUE(page.keyPressed(juce::KeyPress(juce::KeyPress::leftKey, juce::ModifierKeys::shiftModifier, 0), &page));
    EXPECT_EQ(page.setupOutputVolumeSlider->getPosition(), before.translated(-1, 0));
    EXPECT_FALSE(page.keyPressed(juce::KeyPress(juce::KeyPress::leftKey, juce::ModifierKeys::altModifier, 0), &page));
    EXPECT_TRUE(page.keyPressed(juce::KeyPress('f', juce::ModifierKeys::commandModifier, 0), &page));
    EXPECT_EQ(page.flyCase.getMode(), ArcadeFlyCase::cabinetList);
    EXPECT_TRUE(page.searchField->isVisible());
}

// The unit's report of the value a menu shows may wait for the page's poll when an arrow is
// clicked (a report crossing the click): the arrow's step still reaches the unit.
TEST(PelkaArcadeComponent, ArrowsStepWhileAReportOfTheShownValueWaits)
{
    struct Arrow
    {
        int button, row, expected;
    };
    for (auto [button, row, expected] : { Arrow { 0, 26, 7 }, Arrow { 1, 26, 1 }, Arrow { 4, 13, 7 }, Arrow { 5, 13, 1 } })
    {
        PelkaArcadePage p;
        p.emulated->setParameter(row, 0, false);
        ASSERT_TRUE(p.connect());
        p.build();
        auto& page = *p.page;
        p.state.storeParameterValue(row, 0);
        page.buttonClicked(page.arrowButtons[(size_t) button]);
        page.timerCallback();
        EXPECT_TRUE(p.unitReceives(row, expected)) << "arrow " << button;
    }
}

TEST(PelkaArcadeComponent, ChoosingFromTheCabinetListSendsSourceAndSlotAndWraps)
{
    PelkaArcadePage p;
    p.emulated->setParameter(PelkaParameter::simuMode, cabinetSourceValue(PelkaCabinetSource::computerCabinet), false);
    p.emulated->setParameter(PelkaParameter::cabinet, 2, false);
    ASSERT_TRUE(p.connect());
    p.build();
    p.listUnitCabinets();
    auto& page = *p.page;
    page.showFlyCase(ArcadeFlyCase::cabinetList, false);
    ASSERT_EQ(page.selectedCabinetIndex, -1);
    EXPECT_EQ(page.flyCase.cabinetRow(2).name->getText(), ArcadeFlyCase::notInResultsText);

    // Next: the first cabinet of the list, a unit cabinet.
    clickByTrigger(*page.arrowButtons[3]);
    EXPECT_TRUE(p.unitReceives(7, 0));
    EXPECT_TRUE(p.unitReceives(8, 0));
    EXPECT_EQ(page.selectedCabinetIndex, 0);
    EXPECT_EQ(p.session.getCurrentCabinet(-1).name, "EMULATED CAB 1");

    // Previous from the first: the last one, with its neighbours wrapped around the list.
    clickByTrigger(*page.arrowButtons[2]);
    EXPECT_TRUE(p.unitReceives(8, 3));
    EXPECT_EQ(page.selectedCabinetIndex, 3);
    EXPECT_EQ(page.cabComboBox->getSelectedId(), 4);
    EXPECT_EQ(page.flyCase.cabinetRow(2).name->getText(), "EMULATED CAB 4");
    EXPECT_EQ(page.flyCase.cabinetRow(3).name->getText(), "EMULATED CAB 1");
    EXPECT_EQ(page.rowThreePosition, 0);
    EXPECT_EQ(page.rowOnePosition, 2);

    // A click on row 3 is the down button: the next cabinet.
    auto* rowThree = page.flyCase.cabinetRow(3).picture;
    page.mouseUp(juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), {}, {}, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                  rowThree, rowThree, juce::Time::getCurrentTime(), {}, juce::Time::getCurrentTime(), 1, false));
    EXPECT_TRUE(p.unitReceives(8, 0));
}

// A computer cabinet on preview whose name the unit also holds becomes the unit's, whether the
// unit's lists reach the filter before the page is built or only after the page has taken all
// the unit's reports (then no report is left to ask for it).
TEST(PelkaArcadeComponent, AComputerCabinetTheUnitAlsoHoldsBecomesTheUnitsWhicheverComesFirst)
{
    for (const bool listsFirst : { true, false })
    {
        SCOPED_TRACE(listsFirst ? "lists before the page" : "lists after the unit's reports");
        PelkaArcadePage p;
        p.emulated->setParameter(7, 6, false);
        p.emulated->setParameter(8, 0, false);
        ASSERT_TRUE(p.connect());
        p.makeCurrent(cabinetAt("EMULATED CAB 3", locationComputer));
        if (listsFirst)
        {
            feedUnitLists(p.filter, *p.emulated);
            p.filter.startFiltering(FilterThread::rebuildPass);
            ASSERT_TRUE(runMessageLoopUntil([&] { return p.filter.passState.load() == FilterThread::passEnded && ! p.filter.isThreadRunning(); }));
        }
        p.emulated->clearLogs();
        p.build();
        if (! listsFirst)
        {
            ASSERT_TRUE(runMessageLoopUntil([&] {
                return ! p.state.getParameterEntryAt(7).changed && ! p.state.getParameterEntryAt(8).changed;
            }));
            ASSERT_EQ(p.page->simuMode, PelkaCabinetSource::computerCabinet);
            p.listUnitCabinets();
        }

        EXPECT_TRUE(runMessageLoopUntil([&] { return cabinetRowsTaken(*p.emulated).size() >= 2; }));
        EXPECT_EQ(cabinetRowsTaken(*p.emulated), (std::vector<std::pair<int, int>> { { 7, 0 }, { 8, 2 } }));
        EXPECT_EQ(p.page->simuMode, PelkaCabinetSource::unitCabinet);
        const auto current = p.session.getCurrentCabinet(-1);
        EXPECT_EQ(current.location, locationUnit);
        EXPECT_EQ(current.index, 2);
        EXPECT_FALSE(p.page->loadButton->isVisible());
    }
}

TEST(PelkaArcadeComponent, AStoreCabinetIsDownloadedOnceAndPlayedAgainFromMemory)
{
    TestHttpServer server;
    server.serve("/quorle_data/qvx/qvx_preview_cabinets/Foo Bar.qlcab", TestHttpServer::Reply::bytes(previewContainer("Foo Bar")));
    PelkaArcadePage p;
    p.session.storeAddress = StoreAddress(server.rootUrl());
    ASSERT_TRUE(p.connect());
    p.build();
    CabinetDescription online;
    online.name = "Foo Bar";
    online.isCabinet = true;
    online.type = cabinetTypeGuitar;
    online.location = locationOnline;
    online.storeId = 12;
    p.makeCurrent(online);

    p.page->loadCabinet(online);
    EXPECT_EQ(p.page->waitLabel->getText(), "Connecting to server...");
    EXPECT_TRUE(p.page->addToCartButton->isVisible());
    EXPECT_FALSE(p.page->loadButton->isVisible());
    ASSERT_TRUE(p.unitReceives(7, 7));
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == 1; }, 10000));
    // Once there, the rack shows the preview's picture.
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.page->cabinetPicture.front()->getImage().getWidth() == 40; }));

    p.page->loadCabinet(online);
    EXPECT_EQ(p.page->waitLabel->getText(), "Loading cabinet...");
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getReceivedFiles().size() == 2; }, 10000));
    ASSERT_EQ(server.getRequests().size(), 1u);
    EXPECT_EQ(server.getRequests()[0].rawTarget, "/quorle_data/qvx/qvx_preview_cabinets/Foo%20Bar.qlcab");
}

namespace
{
/** The page over a unit with a preset folder holding the test's one-instance preset, whose
    cabinet is "2x12 Blue", listed where `location` says (-1: nowhere). */
struct PresetFilePage : PelkaArcadePage
{
    explicit PresetFilePage(int location)
    {
        session.presetFolder = folder.folder();
        session.setPresetSender(&presetSender);
        presetFile = folder.file("Blue Crunch.top");
        testDataFile("presets/single_pelka.top").copyFileTo(presetFile);
        cabinet.name = location >= 0 ? "2x12 Blue" : "2x12 Green";
        cabinet.isCabinet = true;
        cabinet.type = cabinetTypeGuitar;
        cabinet.location = juce::jmax(0, location);
        cabinet.index = location == locationUnit ? 3 : -1;
    }

    void buildWithCabinetList()
    {
        build();
        // The page's poll has taken the unit's first report of its preset: a later poll would
        // otherwise take it for a choice of the unit's made after the file.
        ASSERT_TRUE(runMessageLoopUntil([this] {
            return filter.passState.load() == FilterThread::passEnded && ! filter.isThreadRunning() && ! state.getParameterEntryAt(PelkaParameter::setupPreset).changed;
        }));
        filter.setAllEntries({ cabinet }, 1);
    }

    /** The user picks a file of the preset menu's "Computer" folder. */
    void choose(const juce::File& file)
    {
        auto& box = *page->presetComboBox;
        box.fileChosen = true;
        box.currentFile = file;
        selectIdWithChangeMessage(box, 1, juce::sendNotificationSync);
    }

    WriterPresetSender presetSender { [this] { return presence.getUSBThread(false); } };
    juce::File presetFile;
    CabinetDescription cabinet;
};
} // namespace

TEST(PelkaArcadeComponent, APresetFileGoesToTheEditBufferAndWarnsWhereItsCabinetIsNotInTheUnit)
{
    struct Case
    {
        int location;
        const char* warningStart;
        int source;
    };
    const Case cases[] = {
        { 0, nullptr, -1 },
        { 1, "This preset contains the 2x12 Blue cabinet, which is currently not loaded in your Corvane Pelka. This cabinet "
             "has been loaded in Preview mode. Click the transfer icon at the bottom of the room", 6 },
        { 2, "This preset contains the 2x12 Blue cabinet of the online cabinet collection", 7 },
        { -1, "This preset contains the 2x12 Blue cabinet, which is found neither among your cabinets nor online.", -1 },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.location);
        PresetFilePage p(c.location);
        ASSERT_TRUE(p.connect());
        p.buildWithCabinetList();
        p.choose(p.presetFile);

        EXPECT_TRUE(runMessageLoopUntil([&] { return p.emulated->getEditBufferName() == "BLUE CRUNCH"; }));
        EXPECT_FALSE(p.editorUnit.isUnitPresetSelected());
        EXPECT_EQ(p.page->presetComboBox->getText(), "Blue Crunch");
        if (c.warningStart == nullptr)
        {
            EXPECT_TRUE(p.messages.shown.empty());
            EXPECT_EQ(p.session.getCurrentCabinet(-1).index, 3);
            continue;
        }
        ASSERT_EQ(p.messages.shown.size(), 1u);
        EXPECT_EQ(p.messages.shown[0].windowName, "Warning");
        EXPECT_TRUE(p.messages.shown[0].text.startsWith(c.warningStart)) << p.messages.shown[0].text;
        if (c.source >= 0)
        {
            EXPECT_TRUE(p.unitReceives(7, c.source));
        }
    }
}

TEST(PelkaArcadeComponent, SavingIntoAUnitSlotSendsTheNameAsTheUnitKeepsItThenStores)
{
    struct Case
    {
        juce::String typed, stored;
    };
    const Case cases[] = {
        { "clean tone", "CLEAN TONE" },
        // What the unit keeps: 32 characters of one byte each (Latin-1 letters stay as they are).
        { juce::CharPointer_UTF8("na\xc3\xafve \xe2\x80\x94 a name far longer than the unit keeps"),
          juce::CharPointer_UTF8("NA\xc3\xafVE ? A NAME FAR LONGER THAN T") },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.typed);
        PelkaArcadePage p;
        p.emulated->setParameter(PelkaParameter::setupFlagModifPreset, 1, false);
        p.emulated->setParameter(PelkaParameter::setupPresetSource, 4, false);
        p.emulated->setParameter(PelkaParameter::setupPreset, 128, false);
        ASSERT_TRUE(p.connect());
        p.build();
        p.editorUnit.setUnitPresetSelected(true);

        NextDialog save([&](QuorleMessageWindow& window) {
            // The edit buffer's source slot is proposed, with its name.
            EXPECT_EQ(window.mComboBox->getSelectedId(), 5);
            EXPECT_EQ(window.mComboBox->getItemText(4), "05 PRESET 005");
            EXPECT_EQ(window.mTextEditor->getText(), "PRESET 005");
            window.mComboBox->setSelectedId(12, juce::sendNotificationSync);
            window.mTextEditor->setText(c.typed, false);
            window.mRightButton->triggerClick(); // "OK"
        });
        clickByTrigger(*p.page->saveButton);
        EXPECT_EQ(save.seen, "Save Preset");

        EXPECT_EQ(p.editorUnit.getUnitPresetName(11), c.stored);
        EXPECT_TRUE(runMessageLoopUntil([&] { return p.emulated->getPreset(11).name == c.stored; }));
        bool stored = false;
        for (const auto& command : commandsTaken(*p.emulated))
            stored = stored || (command[0] == 115 && command[1] == 11);
        EXPECT_TRUE(stored);
    }
}

TEST(PelkaArcadeComponent, LoadIntoAFullMemoryReplacesTheChosenCabinet)
{
    PelkaArcadePage p;
    p.emulated->clearMemory();
    for (int i = 0; i < 32; ++i)
        p.emulated->setCabinet(i, "Cab " + juce::String(i));
    p.installed.add(writeAccountCabinet(p.session.cabinetsFolder.getChildFile("Foo Bar.qvx"), "Foo Bar"));
    ASSERT_TRUE(p.connect());
    p.build();
    feedUnitLists(p.filter, *p.emulated);
    CabinetDescription computer;
    computer.name = "Foo Bar";
    computer.isCabinet = true;
    computer.type = cabinetTypeGuitar;
    computer.location = locationComputer;
    p.makeCurrent(computer);
    p.page->updateCabinetPanel();
    ASSERT_TRUE(p.page->loadButton->isVisible());

    NextDialog replace([](QuorleMessageWindow& window) {
        EXPECT_EQ(window.mTitleLabel->getText(), "Your Corvane cabinet memory is full!");
        window.mComboBox->setSelectedId(3, juce::sendNotificationSync); // "Cab 2"
        window.mRightButton->triggerClick();
    });
    clickByTrigger(*p.page->loadButton);
    EXPECT_EQ(replace.seen, "Warning!");

    auto& transfer = p.page->getFlows().getTransfer();
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! transfer.isStarted(); }, 20000));
    auto* window = p.page->getFlows().getDialogs().getTransferWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->mTitleLabel->getText(), "Transfer succeeded!");
    EXPECT_EQ(window->mMessageLabel->getText(), "The Foo Bar cabinet has been successfully transferred into your Corvane Pelka.");
    EXPECT_TRUE(p.unitReceives(8, 2));
    EXPECT_EQ(p.page->simuMode, PelkaCabinetSource::unitCabinet);
    EXPECT_EQ(p.session.getCurrentCabinet(-1).location, 0);
    window->mSingleButton->triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return p.page->getFlows().getDialogs().getTransferWindow() == nullptr; }));
}

namespace
{
void writeSnapshot(const juce::Image& snapshot, const juce::String& name)
{
    const auto folder = juce::File(ZAVORI_BINARY_DIR).getChildFile("pages");
    folder.createDirectory();
    const auto file = folder.getChildFile(name);
    file.deleteFile();
    juce::FileOutputStream out(file);
    ASSERT_TRUE(out.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat().writeImageToStream(snapshot, out);
}

juce::Image snapshotOf(juce::Component& page)
{
    return page.createComponentSnapshot(page.getLocalBounds(), true, 1.0f);
}
} // namespace

// The page as a player sees it, written to build/pages for review: pelka_arcade.png with the
// rack (pelka_arcade_m.png and pelka_arcade_s.png at the smaller window sizes),
// pelka_arcade_flycase.png with the cabinet list open, pelka_arcade_rooms.png with the room list,
// pelka_arcade_info.png with a cabinet's information, pelka_arcade_transfer.png with a cabinet
// on its way into the unit.
TEST(PelkaArcadeComponent, SnapshotsOfThePage)
{
    for (auto [scale, name] : { std::pair(1.0f, "pelka_arcade.png"), std::pair(0.75f, "pelka_arcade_m.png"),
                                std::pair(0.5f, "pelka_arcade_s.png") })
    {
        PelkaArcadePage p;
        p.environment.guiScale = scale;
        p.nameMicrophones(2, { "CONDENSER 87", "DYNAMIC 57", "RIBBON 121", "DYNAMIC 421" });
        auto entry = p.emulated->getCabinetEntry(2);
        entry[61] = 6; // 4x12
        p.emulated->setCabinetEntry(2, entry);
        for (auto [row, value] : std::vector<std::pair<int, int>> { { 7, 0 }, { 8, 2 }, { 13, 1 }, { 26, 0 }, { 29, 22 },
                                                                     { 30, 14 }, { 31, 30 }, { 32, 12 }, { 33, 82 }, { 35, 96 } })
            p.emulated->setParameter(row, value, false);
        p.installed.add(writeAccountCabinet(p.session.cabinetsFolder.getChildFile("Blue Vintage 2x12.qvx"), "Blue Vintage 2x12"));
        ASSERT_TRUE(p.connect());
        p.state.setStatusValue(0, 170);
        p.state.setStatusValue(1, 200);
        p.build();
        p.listUnitCabinets();
        runMessageLoopUntil([] { return false; }, 400); // the room fades in and the meters take the levels
        EXPECT_EQ(p.page->getWidth(), juce::roundToInt(1240 * scale));
        writeSnapshot(snapshotOf(*p.page), name);
        if (scale != 1.0f)
            continue;

        auto& page = *p.page;
        page.showFlyCase(ArcadeFlyCase::cabinetList, false);
        runMessageLoopUntil([] { return false; }, 250);
        writeSnapshot(snapshotOf(page), "pelka_arcade_flycase.png");

        clickByTrigger(*page.flyCase.cabinetRow(2).info);
        runMessageLoopUntil([] { return false; }, 250);
        writeSnapshot(snapshotOf(page), "pelka_arcade_info.png");

        clickByTrigger(*page.changeRoomButton);
        runMessageLoopUntil([] { return false; }, 250);
        writeSnapshot(snapshotOf(page), "pelka_arcade_rooms.png");
        page.showFlyCase(ArcadeFlyCase::closed, false);

        // A computer cabinet goes into the unit, slowly enough to be seen on its way.
        CabinetDescription computer;
        computer.name = "Blue Vintage 2x12";
        computer.isCabinet = true;
        computer.type = cabinetTypeGuitar;
        computer.location = locationComputer;
        p.makeCurrent(computer);
        page.updateCabinetPanel();
        auto slow = EmulatorSettings::unpaced();
        slow.paced = true;
        slow.frameMicros = 600;
        p.emulated->setSettings(slow);
        clickByTrigger(*page.loadButton);
        auto* window = page.getFlows().getDialogs().getTransferWindow();
        ASSERT_NE(window, nullptr);
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.editorUnit.getReaderProgress() > 0.4; }, 10000));
        runMessageLoopUntil([] { return false; }, 150); // the bar shows the progress
        auto picture = snapshotOf(page);
        {
            juce::Graphics g(picture);
            g.setColour(juce::Colours::black.withAlpha(0.35f));
            g.fillAll();
            const auto dialog = window->createComponentSnapshot(window->getLocalBounds(), true, 1.0f);
            g.setOpacity(1.0f);
            g.drawImageAt(dialog, (picture.getWidth() - dialog.getWidth()) / 2, (picture.getHeight() - dialog.getHeight()) / 2);
        }
        writeSnapshot(picture, "pelka_arcade_transfer.png");
        p.emulated->setSettings(EmulatorSettings::unpaced());
        ASSERT_TRUE(runMessageLoopUntil([&] { return ! page.getFlows().getTransfer().isStarted(); }, 20000));
    }
}
