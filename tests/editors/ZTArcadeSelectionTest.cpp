#include "controller/WriterPresetSender.h"
#include "data/ParameterTables.h"
#include "editors/ZTArcadePageFixture.h"
#include "widgets/ComboBoxSelection.h"

#include <gtest/gtest.h>

using namespace zavori;
using namespace zavori::test;

namespace
{
/** The arcade page with the program's preset sender and a preset folder; the unit's current
    channel is the session's. */
struct SelectionPage : ZTArcadePage
{
    explicit SelectionPage(UnitModel model = UnitModel::halvo) : ZTArcadePage(model)
    {
        session.currentChannel = [this] { return editorUnit.getCurrentChannel(); };
        session.presetFolder = folder.folder();
        session.setPresetSender(&presetSender);
    }

    /** Builds the page once the unit has answered its opening requests (room B marks it). */
    void build() { ASSERT_TRUE(buildOnceAnswered(40 + channelB, 5)); }

    juce::File writePreset(const juce::String& name, int sourceA, const juce::String& cabinetA, int sourceB,
                           const juce::String& cabinetB)
    {
        return writeDualPreset(folder.file(name + ".top"), sourceA, cabinetA, sourceB, cabinetB);
    }

    void chooseFile(const juce::File& file)
    {
        auto& box = *page->presetComboBox;
        box.fileChosen = true;
        box.currentFile = file;
        selectIdWithChangeMessage(box, 1, juce::sendNotificationSync);
    }

    bool stored() const
    {
        for (const auto& c : commandsTaken(*emulated))
            if (c[0] == 115)
                return true;
        return false;
    }

    WriterPresetSender presetSender { [this] { return presence.getUSBThread(false); } };
};
} // namespace

// The dialog proposes the unit's current preset (or, while the unit plays an edited copy, the
// one it comes from) with its name; "OK" names and stores into the chosen slot, and without a
// chosen slot stores nothing.
TEST(ZTArcadeSelection, SaveProposesTheCurrentPresetAndStoresOnlyIntoAChosenSlot)
{
    SelectionPage p;
    EmulatedPreset lead;
    lead.name = "LEAD";
    lead.values.assign(134, 0);
    p.emulated->setPreset(4, lead);
    lead.name = "RHYTHM";
    p.emulated->setPreset(12, lead);
    p.emulated->setParameter(ZTParameter::setupPreset, 4, false);
    ASSERT_TRUE(p.connect());
    p.build();
    p.makeCurrent(cabinetAt("EMULATED CAB 1", 0, 0));
    p.editorUnit.setUnitPresetSelected(true);

    NextDialog save([](QuorleMessageWindow& window) {
        ASSERT_NE(window.mComboBox, nullptr);
        EXPECT_EQ(window.mComboBox->getNumItems(), 100);
        EXPECT_EQ(window.mComboBox->getSelectedId(), 5);
        EXPECT_EQ(window.mComboBox->getItemText(4), "05 LEAD");
        EXPECT_TRUE(window.mComboBox->getItemText(99).startsWith("100 "));
        EXPECT_EQ(window.mTextEditor->getText(), "LEAD");
        window.mTextEditor->setText("clean");
        window.mRightButton->triggerClick(); // "OK"
    });
    p.page->savePresetButton->triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.emulated->getPreset(4).name == "CLEAN"; }));
    EXPECT_EQ(save.seen, "Save Preset");
    const auto stores = commandsTaken(*p.emulated, 2);
    EXPECT_NE(std::find(stores.begin(), stores.end(), std::vector<int> { 115, 4 }), stores.end());
    EXPECT_EQ(p.state.getParameterEntryAt(ZTParameter::setupPreset).value, 4);

    // An edited copy (99) proposes the preset it comes from; "OK" with no slot stores nothing.
    p.editorUnit.storeParameterValue(ZTParameter::setupPreset, 99);
    p.editorUnit.storeParameterValue(ZTParameter::setupPresetSource, 12);
    p.emulated->clearLogs();
    NextDialog noSlot([](QuorleMessageWindow& window) {
        EXPECT_EQ(window.mComboBox->getSelectedId(), 13);
        EXPECT_EQ(window.mTextEditor->getText(), "RHYTHM");
        window.mComboBox->setSelectedId(0, juce::sendNotificationSync);
        window.mRightButton->triggerClick();
    });
    p.page->savePresetButton->triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return ! noSlot.seen.isEmpty() && juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }));
    ASSERT_TRUE(p.unitTookEverythingQueued());
    EXPECT_FALSE(p.stored());
    EXPECT_EQ(p.state.getParameterEntryAt(ZTParameter::setupPreset).value, 99);
}

// The application deletes the page while its save dialog or a preset warning is open (the unit
// went away): nothing more is stored, checked or touched.
TEST(ZTArcadeSelection, APageDeletedInsideItsDialogsIsNotTouchedAgain)
{
    SelectionPage p;
    ASSERT_TRUE(p.connect());
    p.build();
    p.makeCurrent(cabinetAt("EMULATED CAB 1", 0, 0));
    NextDialog whileSaving([&](QuorleMessageWindow&) { juce::MessageManager::callAsync([&] { p.page.reset(); }); });
    p.page->savePresetButton->triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.page == nullptr; }));
    ASSERT_TRUE(p.unitTookEverythingQueued());
    EXPECT_FALSE(p.stored());

    p.build();
    p.listUnitCabinets();
    auto entries = p.filter.getAllEntries();
    entries.insert(0, cabinetAt("2x12 Blue", 1));
    p.filter.setAllEntries(entries, p.filter.getCabinetCount() + 1);
    // A's cabinet is only on the computer (a warning that waits), B's user impulse nowhere.
    const auto file = p.writePreset("Blue", 1, "2x12 Blue", 2, "Lost Room");
    NextDialog whileWarning([&](QuorleMessageWindow&) { juce::MessageManager::callAsync([&] { p.page.reset(); }); });
    p.chooseFile(file);
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.page == nullptr; }));
    EXPECT_EQ(whileWarning.seen, "Preset Warning");
    EXPECT_TRUE(p.messages.shown.empty()); // channel B was not checked
}

// The cabinet steppers (arrows, or the open list's up and down buttons) choose the neighbour in
// the list and wrap around its ends; an up or down button over the information panel does
// nothing. A button carrying a parameter number sets it, except the cabinet source.
TEST(ZTArcadeSelection, CabinetSteppersWrapAroundTheListAndLoadOnTheirChannel)
{
    SelectionPage p;
    p.emulated->setParameter(ZTParameter::simuMode, cabinetSourceValue(ZTCabinetSource::unitCabinet), false);
    p.emulated->setParameter(ZTParameter::simuMode + channelB, cabinetSourceValue(ZTCabinetSource::unitCabinet), false);
    ASSERT_TRUE(p.connect());
    p.build();
    p.listUnitCabinets();
    auto& page = *p.page;
    auto& a = page.channel(0);
    auto& b = page.channel(1);
    const auto list = page.combinedCabinetList();
    ASSERT_GE(list.size(), 3);
    const int last = list.size() - 1;
    ASSERT_TRUE(p.unitSets(8 + channelB, list[last].index, [&] { return b.loadedCabinetIndex == last; }));
    // A starts on the first entry already: it goes there from the second, so that the wait
    // ends only once the unit's report is in.
    ASSERT_TRUE(p.unitSets(8, list[1].index, [&] { return a.loadedCabinetIndex == 1; }));
    ASSERT_TRUE(p.unitSets(8, list[0].index, [&] { return a.loadedCabinetIndex == 0; }));

    struct Step
    {
        const char* what;
        int channel;
        std::function<void()> click;
        int expected; // list position afterwards
    };
    const Step steps[] = {
        { "B next from the last", 1, [&] { page.buttonClicked(b.arrowButtons[3]); }, 0 },
        { "A previous from the first", 0, [&] { page.buttonClicked(a.arrowButtons[2]); }, last },
        { "A's open list, down", 0, [&] {
              page.fillFlyCase(ArcadeFlyCase::cabinetList, 0);
              page.setFlyCaseMode(ArcadeFlyCase::cabinetList, 0, false);
              page.buttonClicked(a.flyCaseDownButton);
          }, 0 },
    };
    for (const auto& s : steps)
    {
        SCOPED_TRACE(s.what);
        s.click();
        auto& ch = page.channel(s.channel);
        ASSERT_TRUE(runMessageLoopUntil([&] { return ch.loadedCabinetIndex == s.expected; }));
        EXPECT_EQ(p.session.getCurrentCabinet(s.channel).name, list[s.expected].name);
        EXPECT_TRUE(p.unitReceives(8 + channelB * s.channel, list[s.expected].index));
        EXPECT_TRUE(runMessageLoopUntil([&] { return ch.cabComboBox->getText() == list[s.expected].name; }));
    }
    EXPECT_TRUE(p.settled());

    page.setFlyCaseMode(ArcadeFlyCase::information, 1, false);
    page.buttonClicked(b.flyCaseDownButton);
    ASSERT_TRUE(p.unitTookEverythingQueued());
    EXPECT_EQ(b.loadedCabinetIndex, 0);

    juce::ToggleButton generic;
    generic.setToggleState(true, juce::dontSendNotification);
    generic.getProperties().set("NumParam", 7);
    page.buttonClicked(&generic);
    generic.getProperties().set("NumParam", 38);
    page.buttonClicked(&generic);
    EXPECT_TRUE(p.unitReceives(38, 1));
    EXPECT_EQ(p.lastReportedValue(7), -1);
}

// Two quick clicks on a room or microphone arrow take two steps, even when a unit report of the
// old item is handled between them (before any message of the first click has run).
TEST(ZTArcadeSelection, TwoQuickArrowClicksTakeTwoSteps)
{
    SelectionPage p;
    // Both channels play the unit's second cabinet, which has eight microphones.
    p.nameMicrophones(1, { "M1", "M2", "M3", "M4", "M5", "M6", "M7", "M8" });
    for (int row : { 7, 8, 7 + channelB, 8 + channelB })
        p.emulated->setParameter(row, 1, false);
    ASSERT_TRUE(p.connect());
    p.build();
    auto& page = *p.page;
    struct Case
    {
        const char* what;
        int channel;
        size_t nextArrow;
        int number;
        CorvaneComboBox* ZTArcadeComponent::Channel::*box;
    };
    const Case cases[] = {
        { "room A", 0, 1, 40, &ZTArcadeComponent::Channel::roomComboBox },
        { "room B", 1, 1, 40, &ZTArcadeComponent::Channel::roomComboBox },
        { "microphone A", 0, 5, 10, &ZTArcadeComponent::Channel::micComboBox },
        { "microphone B", 1, 5, 10, &ZTArcadeComponent::Channel::micComboBox },
    };
    // The test gives the page its ticks itself: its own timer would take the unit's report
    // before the first click, or lower the flag the test waits for.
    page.stopTimer();
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        auto& ch = page.channel(c.channel);
        const int row = c.number + channelB * c.channel;
        const int before = p.editorUnit.getParameter(c.number, nullptr, false, c.channel);
        ASSERT_TRUE(juce::isPositiveAndBelow(before, 8));
        // The flag may still stand from the opening answers: lowered, it rises with this report.
        p.state.clearParameterChanged(row);
        ASSERT_TRUE(p.unitSets(row, before, [&] { return p.state.getParameterEntryAt(row).changed; }));
        const int expected = (before + 2) % 8;

        page.buttonClicked(ch.arrowButtons[c.nextArrow]);
        page.timerCallback();
        page.buttonClicked(ch.arrowButtons[c.nextArrow]);
        EXPECT_TRUE(p.unitReceives(row, expected));
        ASSERT_TRUE(p.unitTookEverythingQueued());
        EXPECT_EQ(p.lastReportedValue(row), expected);
        EXPECT_EQ((ch.*c.box)->getSelectedId(), expected + 1);
    }
}

// A unit preset plays at once; a preset file goes to the edit buffer, then each channel's
// cabinet is put where the preset expects it, with one window for each warning, A before B,
// and the store cabinet's warning once.
TEST(ZTArcadeSelection, APresetFileWarnsOncePerChannelAboutCabinetsTheUnitDoesNotHold)
{
    SelectionPage p;
    ASSERT_TRUE(p.connect());
    p.build();
    p.listUnitCabinets();

    selectIdWithChangeMessage(*p.page->presetComboBox, 3, juce::sendNotificationSync);
    EXPECT_TRUE(runMessageLoopUntil([&] {
        const auto taken = commandsTaken(*p.emulated, 2);
        return std::find(taken.begin(), taken.end(), std::vector<int> { 101, 2 }) != taken.end();
    }));
    EXPECT_TRUE(p.editorUnit.isUnitPresetSelected());

    auto entries = p.filter.getAllEntries();
    entries.insert(0, cabinetAt("2x12 Blue", 1));
    entries.insert(0, cabinetAt("4x10 Store", 2));
    p.filter.setAllEntries(entries, p.filter.getCabinetCount() + 2);
    const auto file = p.writePreset("Two Rooms", 1, "2x12 Blue", 1, "4x10 Store");
    juce::StringArray seen;
    std::function<void()> next;
    std::unique_ptr<NextDialog> dialog;
    next = [&] {
        dialog = std::make_unique<NextDialog>([&](QuorleMessageWindow& window) {
            seen.add(window.mMessageLabel->getText());
            window.mSingleButton->triggerClick();
            juce::MessageManager::callAsync([&] { next(); });
        });
    };
    next();
    p.chooseFile(file);

    EXPECT_TRUE(runMessageLoopUntil([&] { return p.emulated->getEditBufferName() == "TWO ROOMS"; }));
    ASSERT_TRUE(p.unitTookEverythingQueued());
    ASSERT_EQ(seen.size(), 2) << seen.joinIntoString("\n");
    EXPECT_EQ(seen[0], "This preset contains the 2x12 Blue cabinet on channel A, which is currently not loaded in your "
                       "Corvane Halvo. This cabinet has been loaded in Preview mode. Click the transfer icon at the top "
                       "of the room to transfer it into your Corvane device.\n");
    EXPECT_TRUE(seen[1].startsWith("This preset contains the 4x10 Store cabinet, which you don't own.")) << seen[1];
    EXPECT_TRUE(p.session.sendLog.contains("computer cabinet 2x12 Blue 0"));
    EXPECT_EQ(p.session.getCurrentCabinet(0).name, "2x12 Blue");
    EXPECT_EQ(p.session.getCurrentCabinet(1).name, "4x10 Store");
    EXPECT_FALSE(p.editorUnit.isUnitPresetSelected());
    EXPECT_EQ(p.page->presetComboBox->getText(), "Two Rooms");
    EXPECT_TRUE(p.messages.shown.empty());

    // A file that is no preset says so and leaves the menu blank.
    const auto broken = p.folder.file("Broken.top");
    broken.replaceWithText("<TOP><INSTANCES>");
    p.chooseFile(broken);
    ASSERT_EQ(p.messages.shown.size(), 1u);
    EXPECT_EQ(p.messages.shown[0].windowName, "Preset Error");
    EXPECT_TRUE(p.page->presetComboBox->getText().isEmpty());
}
