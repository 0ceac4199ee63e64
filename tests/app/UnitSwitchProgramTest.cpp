// Another unit selected with Page Down or Page Up while the old one is still open: the old unit's
// link goes on until the presence timer replaces it, and the old unit goes on talking. What it
// says lands nowhere: the unit state belongs to the unit selected, its identity, its lists and
// the page built on them are that unit's alone.

#include "AssembledProgram.h"
#include "ManagerBatches.h"
#include "UnitSwitching.h"
#include "support/ScopedLogCapture.h"
#include "support/UnitFamilies.h"
#include "support/WindowPointer.h"

#include "controller/EmulatedUnitLink.h"
#include "data/ParameterTables.h"
#include "editors/PelkaArcadeComponent.h"
#include "managers/ImpulseManagerPage.h"
#include "managers/PresetManagerPage.h"
#include "usb/UnitProtocol.h"

#include <gtest/gtest.h>

#include <atomic>

namespace zavori
{
using test::AssembledProgram;
using test::erasesTaken;
using test::holdTheAnswerAfter;
using test::Manager;
using test::StoppedBatchNotice;
using test::tickTheManager;
using test::WindowPointer;

namespace
{
const juce::KeyPress pageDown(juce::KeyPress::pageDownKey), pageUp(juce::KeyPress::pageUpKey);

/** The unit of that serial among the program's. */
EmulatedUnit* unitWithSerial(AssembledProgram& program, const juce::String& serial)
{
    for (auto& unit : program.controller().getEmulatedUnits()->getUnits())
        if (unit->getSerial() == serial)
            return unit.get();
    return nullptr;
}

/** The page of a unit of this family. */
bool isPageOf(const juce::String& pageClass, const EmulatedUnit& unit)
{
    return unit.getFamily().twoChannel ? pageClass.startsWith("ZT") : pageClass.startsWith("Pelka");
}

/** The state holds the unit selected and only what that unit said. */
::testing::AssertionResult holdsOnly(AssembledProgram& program, const EmulatedUnit& unit)
{
    auto& state = program.controller().getUnitState();
    const auto [major, minor] = unit.getFirmwareVersion();
    if (state.getUnitSerial() != unit.getSerial() || state.deviceType.load() != unit.getFamily().deviceKind
        || state.firmwareMajor.load() != major || state.firmwareMinor.load() != minor
        || state.cabinetLists.getUnitCabinetCount() != unit.cabinetsInUse())
        return ::testing::AssertionFailure()
               << "serial " << state.getUnitSerial() << ", type " << static_cast<int>(state.deviceType.load()) << ", firmware "
               << state.firmwareMajor.load() << "." << state.firmwareMinor.load() << ", cabinets "
               << state.cabinetLists.getUnitCabinetCount() << "; the unit is " << unit.getSerial() << ", type "
               << static_cast<int>(unit.getFamily().deviceKind) << ", firmware " << major << "." << minor << ", cabinets "
               << unit.cabinetsInUse();
    return ::testing::AssertionSuccess();
}

/** How the other unit comes: the player picks it with the Device menu, or with Page Down through
    the window, the main window's state tick coming before the manager's own (as in some runs);
    "and back": the first unit again at once, before the message loop turns. Or Page Down and the
    manager's tick first: at once, or once the presence timer has opened the other unit and it
    has reported (the state tick comes after it either way). Or the first unit is unplugged, and
    the presence timer's tick and then the state tick come before the manager's. */
enum class Switch
{
    deviceMenu,
    pageDown,
    deviceMenuAndBack,
    keysAndBack,
    pageDownAndTheManagersTick,
    pageDownAndTheManagersTickOnceReopened,
    unplugging
};

struct StoppedBatchCase
{
    const char* units;
    Manager manager;
    Switch how;
    /** The switch comes once the batch's last request and its end went out, the unit's answer to
        the end still awaited; otherwise with the batch's third request sent and unanswered. */
    bool endSent = false;
};

/** Device > the unit of that serial, as the menu bar chooses it. */
void chooseInDeviceMenu(AssembledProgram& program, const juce::String& serial)
{
    if (const int item = test::deviceMenuItemOf(program, serial))
        program.main().menuItemSelected(item, MainComponent::deviceMenu);
    else
        ADD_FAILURE() << "no Device item for " << serial;
}

/** Where the batch stopped, from the log line that says so with that text; -1 without one. */
int stoppedAt(const juce::StringArray& lines, const juce::String& manager, int requests, const juce::String& text)
{
    const auto start = manager + ": batch of " + juce::String(requests) + " requests stopped at ";
    for (const auto& line : lines)
        if (line.startsWith(start) && line.contains(text.replaceCharacter('\n', ' ')))
            return line.substring(start.length()).getIntValue();
    return -1;
}

/** Any notice of a stopped batch on the desktop. */
CorvaneAlertWindow* stoppedBatchNotice()
{
    auto& desktop = juce::Desktop::getInstance();
    for (int i = 0; i < desktop.getNumComponents(); ++i)
        if (auto* alert = dynamic_cast<CorvaneAlertWindow*>(desktop.getComponent(i)))
            if (alert->getMessageLabel().getText().contains("The transfer"))
                return alert;
    return nullptr;
}

std::string stoppedBatchCaseName(const ::testing::TestParamInfo<StoppedBatchCase>& info)
{
    static const char* const hows[] = { "DeviceMenu",       "PageDown",          "DeviceMenuAndBack",        "KeysAndBack",
                                        "ManagersTickFirst", "ManagersTickOnceReopened", "Unplugging" };
    const auto& c = info.param;
    const auto first = juce::String(c.units).upToFirstOccurrenceOf(",", false, false);
    return (juce::String(c.manager == Manager::presets ? "Presets_" : "Memory_") + first + "_" + hows[(int) c.how]
            + (c.endSent ? "_EndSent" : ""))
        .toStdString();
}

class StoppedBatchAtSwitch : public ::testing::TestWithParam<StoppedBatchCase>
{
};
} // namespace

// The Halvo, open and shown, says its identity, its cabinet list and the list's end again right
// after Page Down has selected the D.R.X., before the presence timer has had a tick to replace
// its link. The state keeps the D.R.X.'s identity and no cabinet list; the D.R.X. then opens as
// the single-channel unit it is, with its own identity, list and page.
TEST(UnitSwitchInProgram, WhatTheOldUnitSaysAfterTheSwitchLandsNowhere)
{
    AssembledProgram program({ "halvo:0A1B2C3D,drx:4A000001" });
    auto& halvo = program.unit(0);
    auto& drx = program.unit(1);
    halvo.setFirmwareVersion(4, 2);
    drx.setFirmwareVersion(4, 1);
    ASSERT_TRUE(program.waitFor([&] { return isPageOf(program.pageClass(), halvo); })) << program.pageClass();
    auto& state = program.controller().getUnitState();
    ASSERT_TRUE(program.waitFor([&] { return holdsOnly(program, halvo); })) << holdsOnly(program, halvo).message();

    std::vector<LoggedReport> again;
    for (const auto& r : halvo.getSentReports())
        if (r.bytes[0] == UnitMessage::identity || r.bytes[0] == UnitMessage::listBlock
            || (r.bytes[0] == UnitMessage::status && r.bytes[1] == 16))
            again.push_back(r);
    ASSERT_FALSE(again.empty());
    auto* halvoReader = program.controller().getUnitPresence().getCurrentReader();
    ASSERT_NE(halvoReader, nullptr);

    auto& window = *program.main().getTopLevelComponent();
    const WindowPointer mouse(window);
    test::ScopedLogCapture log;
    // With the focus held, the key is pressed before the message loop turns again.
    ASSERT_TRUE(test::windowHasFocus(window));
    ASSERT_TRUE(mouse.key(pageDown));
    ASSERT_EQ(state.getUnitSerial(), drx.getSerial());

    // The message loop stands still here: no tick of the presence timer replaces the Halvo's link.
    for (const auto& r : again)
        halvo.sendReport(r.bytes, r.length);
    const auto tookSomething = [&] {
        return state.deviceType.load() != DeviceType::drx || state.firmwareMajor.load() != 255
               || state.cabinetLists.isListCommitted(0) || state.cabinetLists.getUnitCabinetCount() != 0;
    };
    ASSERT_TRUE(test::waitUntil([&] { return tookSomething() || ! halvoReader->isThreadRunning(); }));
    EXPECT_FALSE(tookSomething()) << "type " << static_cast<int>(state.deviceType.load()) << ", firmware "
                                  << state.firmwareMajor.load() << ", cabinets " << state.cabinetLists.getUnitCabinetCount()
                                  << " | " << log.lines().joinIntoString(" | ");

    ASSERT_TRUE(program.waitFor([&] { return isPageOf(program.pageClass(), drx) && holdsOnly(program, drx); }))
        << program.pageClass() << " " << holdsOnly(program, drx).message();
    for (const auto& line : log.lines())
    {
        EXPECT_FALSE(line.contains("ignored: entry")) << line;
        EXPECT_FALSE(line.contains("serial " + drx.getSerial() + " version 4.02")) << line;
    }
}

// Page Down and Page Up, one after the other, each pressed at another point of the other unit's
// opening: at once, once its link is replaced, once its identity came, once its lists are in,
// once its page shows. Whatever unit the program ends on, its state and its page are its own, and
// no report of one unit was read as the other's.
TEST(UnitSwitchInProgram, FastSwitchingLeavesEachUnitItsOwnState)
{
    AssembledProgram program({ "drx:4A000001,halvo:0A1B2C3D" });
    program.unit(0).setFirmwareVersion(4, 1);
    program.unit(1).setFirmwareVersion(4, 2);
    ASSERT_TRUE(program.waitFor([&] { return isPageOf(program.pageClass(), program.unit(0)); })) << program.pageClass();
    auto& state = program.controller().getUnitState();
    const WindowPointer mouse(*program.main().getTopLevelComponent());
    test::ScopedLogCapture log;

    // How far the other unit's opening has come before the next key.
    const auto reached = [&](int stage, int replacementsBefore) {
        switch (stage)
        {
            case 0: return true;
            case 1: return state.linkReplacements.load() != replacementsBefore;
            case 2: return state.firmwareMajor.load() != 255;
            case 3: return state.cabinetLists.isListCommitted(0) && state.presetNamesComplete.load();
            default:
            {
                auto* unit = unitWithSerial(program, state.getUnitSerial());
                return unit != nullptr && isPageOf(program.pageClass(), *unit);
            }
        }
    };
    for (int round = 0; round < 10; ++round)
    {
        const int replacements = state.linkReplacements.load();
        ASSERT_TRUE(mouse.key(round % 2 == 0 ? pageDown : pageUp));
        ASSERT_TRUE(program.waitFor([&] { return reached(round % 5, replacements); })) << "round " << round;
    }

    auto* last = unitWithSerial(program, state.getUnitSerial());
    ASSERT_NE(last, nullptr);
    EXPECT_TRUE(program.waitFor([&] { return isPageOf(program.pageClass(), *last) && holdsOnly(program, *last); }))
        << program.pageClass() << " " << holdsOnly(program, *last).message();
    for (const auto& line : log.lines())
    {
        EXPECT_FALSE(line.contains("ignored: entry")) << line;
        for (int i = 0; i < 2; ++i)
        {
            const auto [major, minor] = program.unit(i).getFirmwareVersion();
            const juce::String version(major + minor / 100.0, 2);
            if (line.contains("Corvane Device serial " + program.unit(i).getSerial() + " version"))
            {
                EXPECT_TRUE(line.contains("version " + version + " ")) << line;
            }
        }
    }
}

// The Pelka being edited hangs on the report of the tone the player turned, and the player picks
// the other Pelka in the Device menu meanwhile. The presence timer sets the hung unit's threads
// aside after their time and opens the other Pelka, whose page shows that Pelka's tone. When the
// hung unit takes the report at last, its writer, back from the write, leaves the table alone:
// the other Pelka's tone stays its own.
TEST(UnitSwitchInProgram, AValueTheOldUnitTakesLateIsNotTakenForTheNewUnits)
{
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows("pelka:4A000001,pelka:0A1B2C3D"));
    // The emulator opens a unit by looking through its units in turn, each under its own lock:
    // the unit that hangs, holding its lock, comes after the other.
    auto& other = program.unit(0);
    auto& hung = program.unit(1);
    constexpr int tone = PelkaParameter::arcadeTone;
    other.setParameter(tone, 90, false);
    auto& state = program.controller().getUnitState();
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    program.main().menuItemSelected(test::deviceMenuItemOf(program, hung.getSerial()), MainComponent::deviceMenu);
    ASSERT_TRUE(program.waitFor([&] { return holdsOnly(program, hung) && program.pageClass() == "PelkaArcadeComponent"; }))
        << program.pageClass() << " " << holdsOnly(program, hung).message();
    // The player opens the Device menu before the unit hangs: listing the units looks at each.
    const int otherItem = test::deviceMenuItemOf(program, other.getSerial());
    ASSERT_GT(otherItem, 0);

    std::atomic<bool> hanging { false }, takesIt { false };
    hung.setReceiveObserver([&](const LoggedReport& r) {
        if (r.bytes[0] == 1 && r.bytes[1] == tone && ! hanging.exchange(true))
            test::waitUntil([&] { return takesIt.load(); }, 60000);
    });
    program.page<PelkaArcadeComponent>()->toneSlider->setValue(40.0, juce::sendNotificationSync);
    ASSERT_TRUE(program.waitFor([&] { return hanging.load(); }));

    test::ScopedLogCapture log;
    program.main().menuItemSelected(otherItem, MainComponent::deviceMenu);
    ASSERT_TRUE(program.waitFor([&] {
        return holdsOnly(program, other) && program.pageClass() == "PelkaArcadeComponent"
               && state.getParameterEntryAt(tone).value == 90;
    })) << program.pageClass() << " " << holdsOnly(program, other).message() << ", tone " << state.getParameterEntryAt(tone).value;

    takesIt = true;
    ASSERT_TRUE(program.waitFor([&] { return log.contains("USB unit 0A1B2C3D: another unit was selected; its writer leaves"); }))
        << log.lines().joinIntoString(" | ");
    EXPECT_EQ(state.getParameterEntryAt(tone).value, 90) << "the hung unit's tone taken for the other's";
    hung.setReceiveObserver({});
}

// The preset manager resets the Pelka's 128 slots; Page Down comes in the middle. The batch stops
// there: the Halvo, the unit selected, is asked to erase nothing, and the message that the batch
// stopped stays over the Halvo's preset manager until the player closes it.
TEST(UnitSwitchInProgram, ABatchUnderWayStopsAtTheSwitchAndSaysSoUntilClosed)
{
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows("pelka,halvo"));
    auto& pelka = program.unit(0);
    auto& halvo = program.unit(1);
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
    ASSERT_TRUE(program.waitForPage("PelkaPresetManager")) << program.pageClass();
    auto* page = program.page<PresetManagerPage>();
    auto& list = *page->mUnitList;
    ASSERT_TRUE(program.waitFor([&] { return list.items.size() == 128 && list.isEnabled(); }));

    const auto erased = [](const EmulatedUnit& unit) {
        int n = 0;
        for (const auto& r : unit.getReceivedReports())
            n += r.bytes[0] == 4 && r.bytes[1] == UnitCommand::erasePreset ? 1 : 0;
        return n;
    };
    test::ScopedLogCapture log;
    {
        test::AlertAnswers yes("Yes");
        list.selectRangeOfRows(0, 127);
        page->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), &list);
        ASSERT_TRUE(program.waitFor([&] { return erased(pelka) >= 3; })) << yes.titles.joinIntoString(", ");
    }

    StoppedBatchNotice notice(program, "ZTPresetManager", test::otherUnitChosenText(pelka));
    ASSERT_TRUE(program.main().keyPressed(juce::KeyPress(juce::KeyPress::pageDownKey), &program.main()));
    ASSERT_TRUE(program.waitFor([&] { return notice.closed; }, 30000)) << notice.describe() << ", page " << program.pageClass();

    ASSERT_TRUE(program.waitForPage("ZTPresetManager")) << program.pageClass();
    ASSERT_TRUE(program.unitTookEverythingQueued(1));
    EXPECT_EQ(erased(halvo), 0);
    EXPECT_LT(erased(pelka), 128);
    bool stopped = false;
    for (const auto& line : log.lines())
        stopped = stopped
                  || (line.startsWith("Preset manager: batch of 128 requests stopped at ")
                      && line.contains("Another Corvane device was selected."));
    EXPECT_TRUE(stopped) << log.lines().joinIntoString(" | ");
}

// A batch under way on the first unit (its preset slots reset, or the user impulses of its first
// bank erased) when the other unit comes, its third request sent and not yet answered. However the
// manager's page goes, and whichever of the window's tick and the manager's comes first, the batch
// ends there with its log line, which counts the requests answered and names the one sent, and the
// notice, which first shows over the page of the unit selected (a unit unplugged: of the unit
// left) and says why, naming the unit whose batch stopped; it stays until the player closes it,
// and nothing more of the batch goes to either unit. A batch whose every request and end went out
// is over: no notice.
TEST_P(StoppedBatchAtSwitch, SaysSoUntilClosedAndSendsNothingMore)
{
    const auto c = GetParam();
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows(c.units));
    auto& first = program.unit(0);
    auto& second = program.unit(1);
    const bool presets = c.manager == Manager::presets;
    // The memory manager erases from the first user bank, which needs no account.
    constexpr int rows = 6;
    if (! presets)
        for (int slot = 0; slot < rows; ++slot)
            first.setUserImpulse(0, slot, "Impulse " + juce::String(slot + 1));
    ASSERT_TRUE(program.waitFor([&] { return isPageOf(program.pageClass(), first); })) << program.pageClass();

    const auto pageOf = [&](const EmulatedUnit& unit) {
        return test::pageClassName(unit.getFamily().model, presets ? "PresetManager" : "ImpulseManager");
    };
    program.chooseMenuItem(MainComponent::managersMenu, presets ? MainComponent::presetManagerItem : MainComponent::memoryManagerItem);
    ASSERT_TRUE(program.waitForPage(pageOf(first))) << program.pageClass();
    test::ManagerOnScreen shown(program, c.manager, rows);
    ASSERT_TRUE(shown.ready);
    juce::Component* page = shown.page;

    // The unit answers the first requests (or all of them), then says nothing more.
    const int answered = c.endSent ? rows : 2;
    holdTheAnswerAfter(first, answered);
    test::ScopedLogCapture log;
    shown.eraseTheRows();
    // Waiting with the next request sent, or with the batch's end sent.
    const auto waiting = c.endSent ? std::make_pair(rows + 1, rows) : std::make_pair(answered, rows);
    const int erased = answered + (c.endSent ? 0 : 1);
    ASSERT_TRUE(program.waitFor([&] { return shown.progress() == waiting && erasesTaken(first, c.manager) == erased; }))
        << "at " << shown.progress().first << " of " << shown.progress().second << ", " << erasesTaken(first, c.manager)
        << " erases";

    auto& window = *program.main().getTopLevelComponent();
    const WindowPointer keys(window);
    const bool back = c.how == Switch::deviceMenuAndBack || c.how == Switch::keysAndBack;
    auto& selected = back ? first : second;
    const juce::String text = c.how == Switch::unplugging ? test::connectionLostText(first) : test::otherUnitChosenText(first);
    // Watching from now on: a key waits for the window's focus in the message loop, where the
    // manager's tick may tell the stop in a loop of its own.
    StoppedBatchNotice notice(program, pageOf(selected), text);
    auto& state = program.controller().getUnitState();
    switch (c.how)
    {
        case Switch::deviceMenu:
        case Switch::deviceMenuAndBack:
        {
            // Offered, unlike the unit under the batch, which would only be opened again.
            const auto other = test::deviceMenuEntryOf(program, second.getSerial());
            EXPECT_TRUE(other.has_value() && other->isEnabled);
            chooseInDeviceMenu(program, second.getSerial());
            if (back)
                chooseInDeviceMenu(program, first.getSerial());
            break;
        }
        case Switch::unplugging:
            first.unplug();
            ASSERT_TRUE(test::waitUntil([&] { return state.linkLost.load(); }));
            program.controller().getUnitPresence().timerCallback(UnitPresence::connectionTimer);
            program.main().timerCallback();
            break;
        case Switch::pageDownAndTheManagersTick:
        case Switch::pageDownAndTheManagersTickOnceReopened:
            // Taken at once, without a turn of the message loop in which the window could tick.
            ASSERT_TRUE(program.main().keyPressed(pageDown, &program.main()));
            if (c.how == Switch::pageDownAndTheManagersTickOnceReopened)
            {
                // The message loop stands still: the presence timer opens the other unit, which
                // reports, and only then does the manager's tick come, the window's after it.
                const int replacements = state.linkReplacements.load();
                program.controller().getUnitPresence().timerCallback(UnitPresence::connectionTimer);
                ASSERT_NE(state.linkReplacements.load(), replacements);
                ASSERT_TRUE(test::waitUntil([&] { return state.reportSeen.load(); }));
            }
            tickTheManager(page);
            program.main().timerCallback();
            break;
        case Switch::pageDown:
        case Switch::keysAndBack:
            // Both keys are taken before the message loop turns again: the manager's tick cannot
            // come between them (its notice, had it come first, would take the second key).
            ASSERT_TRUE(test::windowHasFocus(window));
            if (back)
            {
                ASSERT_TRUE(keys.keysInOneTurn({ pageDown, pageUp }));
            }
            else
            {
                ASSERT_TRUE(keys.key(pageDown));
            }
            program.main().timerCallback();
            break;
    }
    if (c.how != Switch::unplugging)
    {
        ASSERT_EQ(state.getUnitSerial(), selected.getSerial());
    }

    const int index = back ? 0 : 1;
    const auto managerName = presets ? juce::String("Preset manager") : juce::String("Memory manager");
    if (c.endSent)
    {
        // The page of the unit selected up and the window at rest, then a turn of the queue: no
        // notice came.
        ASSERT_TRUE(program.waitFor([&] {
            return program.pageClass() == pageOf(selected) && program.main().isStateTimerResting();
        })) << program.pageClass();
        ASSERT_TRUE(test::deliverPostedMessages());
        EXPECT_FALSE(notice.seen) << notice.describe();
        EXPECT_EQ(stoppedBatchNotice(), nullptr);
        EXPECT_TRUE(log.contains(managerName + ": batch of " + juce::String(rows) + " requests finished: its end went out; the unit "
                                 "went before its " + (presets ? "names" : "list") + " came back"))
            << log.lines().joinIntoString(" | ");
        EXPECT_EQ(stoppedAt(log.lines(), managerName, rows, {}), -1) << log.lines().joinIntoString(" | ");
    }
    else
    {
        ASSERT_TRUE(program.waitFor([&] { return notice.closed; }, StoppedBatchNotice::giveUpMs + 5000))
            << notice.describe() << ", page " << program.pageClass() << " | " << log.lines().joinIntoString(" | ");
        EXPECT_TRUE(notice.cameWithLaterPage()) << notice.describe();
        // The request under way at the stop had reached the unit, unanswered: the line names it.
        EXPECT_EQ(stoppedAt(log.lines(), managerName, rows, text), answered) << log.lines().joinIntoString(" | ");
        bool namesTheRequestSent = false;
        for (const auto& line : log.lines())
            namesTheRequestSent = namesTheRequestSent || line.contains(", request " + juce::String(erased) + " sent and not answered: ");
        EXPECT_TRUE(namesTheRequestSent) << log.lines().joinIntoString(" | ");
    }
    ASSERT_TRUE(program.unitTookEverythingQueued(index));
    EXPECT_EQ(erasesTaken(first, c.manager), erased);
    EXPECT_EQ(erasesTaken(second, c.manager), 0);
}

INSTANTIATE_TEST_SUITE_P(
    BothManagers, StoppedBatchAtSwitch,
    ::testing::Values(StoppedBatchCase { "pelka,halvo", Manager::presets, Switch::deviceMenu },
                      StoppedBatchCase { "drx,halvo", Manager::presets, Switch::pageDown },
                      StoppedBatchCase { "pelka,halvo", Manager::presets, Switch::keysAndBack },
                      StoppedBatchCase { "pelka,halvo", Manager::presets, Switch::pageDownAndTheManagersTick },
                      StoppedBatchCase { "drx,halvo", Manager::presets, Switch::pageDownAndTheManagersTickOnceReopened },
                      StoppedBatchCase { "pelka,halvo", Manager::memory, Switch::deviceMenu },
                      StoppedBatchCase { "drx,halvo", Manager::memory, Switch::pageDown },
                      StoppedBatchCase { "halvo,drx", Manager::memory, Switch::deviceMenuAndBack },
                      StoppedBatchCase { "pelka,halvo", Manager::memory, Switch::pageDownAndTheManagersTick },
                      StoppedBatchCase { "halvo,pelka", Manager::memory, Switch::pageDownAndTheManagersTickOnceReopened },
                      StoppedBatchCase { "halvo,pelka", Manager::presets, Switch::unplugging },
                      StoppedBatchCase { "pelka,halvo", Manager::memory, Switch::unplugging },
                      StoppedBatchCase { "pelka,halvo", Manager::memory, Switch::pageDown, true },
                      StoppedBatchCase { "halvo,drx", Manager::presets, Switch::deviceMenu, true }),
    stoppedBatchCaseName);

// The notice of a batch stopped by the Device menu is still open when the player chooses File >
// Exit: the program leaves as it does without it, and the notice goes with the program's window.
TEST(UnitSwitchInProgram, TheNoticeOfAStoppedBatchGoesWithTheProgram)
{
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows("pelka,halvo"));
    auto& pelka = program.unit(0);
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
    ASSERT_TRUE(program.waitForPage("PelkaPresetManager")) << program.pageClass();
    auto& list = *program.page<PresetManagerPage>()->mUnitList;
    ASSERT_TRUE(program.waitFor([&] { return list.items.size() == 128 && list.isEnabled(); }));
    {
        test::AlertAnswers yes("Yes");
        list.selectRangeOfRows(0, 127);
        program.page<PresetManagerPage>()->keyPressed(juce::KeyPress(juce::KeyPress::deleteKey), &list);
        ASSERT_TRUE(program.waitFor([&] { return erasesTaken(pelka, Manager::presets) >= 2; }));
    }

    chooseInDeviceMenu(program, program.unit(1).getSerial());
    const auto notice = [&] {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<CorvaneAlertWindow*>(desktop.getComponent(i)))
                if (alert->getMessageLabel().getText().contains(test::otherUnitChosenText(pelka)))
                    return alert;
        return (CorvaneAlertWindow*) nullptr;
    };
    ASSERT_TRUE(program.waitFor([&] { return program.pageClass() == "ZTPresetManager" && notice() != nullptr; }))
        << program.pageClass();
    ASSERT_TRUE(notice()->isCurrentlyModal());

    program.chooseMenuItem(MainComponent::fileMenu, MainComponent::exitItem);
    EXPECT_EQ(program.quitRequests(), 1);
    program.getLifetime().shutdown();
    EXPECT_EQ(notice(), nullptr);
    EXPECT_EQ(juce::ModalComponentManager::getInstance()->getNumModalComponents(), 0);
}
// The Device menu to a blank unit, which has no pages of its own: the window says on the idle
// page why it shows none ("No serial..."), and the notice of the batch stopped on the first unit
// comes with that reason, not with the wait for the unit before it, naming the unit whose
// transfer stopped.
TEST(UnitSwitchInProgram, TheNoticeOfAStoppedBatchComesWithTheIdlePagesReason)
{
    AssembledProgram program(AssembledProgram::withoutWelcomeWindows("pelka,pelka:FFFFFFFF"));
    auto& pelka = program.unit(0);
    auto& blank = program.unit(1);
    ASSERT_TRUE(program.waitFor([&] { return isPageOf(program.pageClass(), pelka); })) << program.pageClass();
    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::presetManagerItem);
    ASSERT_TRUE(program.waitForPage("PelkaPresetManager")) << program.pageClass();
    test::ManagerOnScreen shown(program, Manager::presets, 6);
    ASSERT_TRUE(shown.ready);
    holdTheAnswerAfter(pelka, 2);
    shown.eraseTheRows();
    ASSERT_TRUE(program.waitFor([&] { return erasesTaken(pelka, Manager::presets) == 3; }));

    StoppedBatchNotice notice(program, "IdleComponent", test::otherUnitChosenText(pelka));
    chooseInDeviceMenu(program, blank.getSerial());
    ASSERT_TRUE(program.waitFor([&] { return notice.seen; })) << notice.describe();
    EXPECT_TRUE(notice.cameWithLaterPage()) << notice.describe();
    EXPECT_EQ(notice.firstIdleText, "No serial...") << notice.describe();
}

} // namespace zavori
