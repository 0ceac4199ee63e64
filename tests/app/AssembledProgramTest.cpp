// The program as a user meets it: started whole, with emulated units and a local store server,
// and driven through its pages, menus and windows.

#include "AssembledProgram.h"
#include "DialogTestSupport.h"

#include "app/DownloadMissingCabWindow.h"
#include "app/FactoryResetConfirmationWindow.h"
#include "controller/CabinetConverter.h"
#include "data/CurrentPresetBuffer.h"
#include "data/DeviceTables.h"
#include "data/DualPreset.h"
#include "data/SinglePreset.h"
#include "dialogs/QuorleMessageWindow.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/PelkaComponent.h"
#include "managers/ImpulseManagerPage.h"
#include "managers/ManagerPageFixture.h"
#include "support/DemoStore.h"
#include "support/JucePrinters.h"
#include "support/NamesOf.h"
#include "support/ScopedLogCapture.h"
#include "web/CabinetDescriptionFile.h"
#include "web/FilterThread.h"
#include "widgets/SavePresetComp.h"
#include "widgets/WidgetResources.h"

#include <gtest/gtest.h>

namespace zavori
{
namespace
{
using test::AssembledProgram;
using test::findFirst;
using test::installComputerCabinet;
using test::TestHttpServer;

// Reads the name field of a 217-byte cabinet entry: at most 58 characters starting at byte 3, with
// trailing whitespace trimmed so that padded names compare equal to the plain table names.
juce::String cabinetNameOf(const std::array<std::uint8_t, 217>& entry)
{
    return juce::String(reinterpret_cast<const char*>(entry.data() + 3), 58).trimEnd();
}

// Collects the names of the occupied cabinet slots in slot order, so comparing the result with a
// name table also checks the order of the cabinets.
juce::StringArray cabinetsOf(const EmulatedUnit& unit)
{
    juce::StringArray names;
    // An entry whose first byte is 0 or 255 counts as an empty slot and is left out, so the result
    // can be shorter than the family's slot count.
    for (int slot = 0; slot < unit.getFamily().cabinetSlots; ++slot)
        if (const auto entry = unit.getCabinetEntry(slot); entry[0] != 0 && entry[0] != 255)
            names.add(cabinetNameOf(entry));
    return names;
}

// Turns a fixed table of C strings into a StringArray, keeping the table's order, so it can be
// compared with cabinetsOf.
template <size_t N>
juce::StringArray namesIn(const std::array<const char*, N>& table)
{
    return juce::StringArray(table.data(), (int) N);
}

/** An account cabinet on the computer as the store installs it: its data file (its own header
    of 216 bytes, the cabinet header with the name at 2..59, then the responses), its
    description and, when given, its "C" picture. */
juce::Image plainPicture(int width, int height)
{
    // The image starts cleared and is then filled with one colour. The tests compare only its
    // bounds, so width and height are what tell one picture from another.
    juce::Image picture(juce::Image::ARGB, width, height, true);
    picture.clear(picture.getBounds(), juce::Colours::orange);
    return picture;
}

/** Every slot of a single-channel unit holds a simulation preset of the player's own ("MINE 1"
    ...), and the unit plays slot 0. */
void givePresetsOfThePlayersOwn(EmulatedUnit& unit)
{
    // Fills all 128 slots. Each preset has 35 values, all zero except value 2, which cycles
    // through slot % 30 (slot 31 gets 1). Both cabinet names are the first factory cabinet, and
    // slot 0 is named "MINE 1".
    for (int slot = 0; slot < 128; ++slot)
    {
        EmulatedPreset own;
        own.name = "MINE " + juce::String(slot + 1);
        own.values.assign(35, 0);
        own.values[2] = slot % 30;
        own.cabinetNames = { pelkaCabinetNames[0], pelkaCabinetNames[0] };
        unit.setPreset(slot, own);
    }
    // Playing slot 0 after all slots are written means the program first sees the player's own
    // simulation preset rather than a factory one.
    unit.playPreset(0);
}

bool signedInWithAccountCabinets(AssembledProgram& program, int cabinets)
{
    // Succeeds only when the sign-in returns 1 and the list thread then reports exactly the
    // expected number of account cabinets. The && skips the wait when the sign-in fails.
    return program.signIn("player@example.com", "secret") == 1
           && program.waitFor([&] { return program.controller().getTsrListThread().getNumCabinets() == cabinets; });
}
} // namespace

//==================================================================================================
TEST(AssembledProgram, TheSavePanelSavesThePresetIntoAUnitSlotAndIntoAFile)
{
    // The program is started without a store server, because this test saves only to the unit and
    // to a file.
    AssembledProgram program({ "pelka" });
    // A simulation preset makes the program show PelkaComponent, the page with the save button,
    // instead of the arcade page.
    program.unit().playPreset(AssembledProgram::firstSimulationPreset);
    ASSERT_TRUE(program.waitForPage("PelkaComponent"));
    auto& page = *program.page<PelkaComponent>();
    // Opens the save panel and polls for a visible SavePresetComp inside the page. If the wait
    // times out, the lambda returns null, which the ASSERT_NE checks below catch.
    const auto openPanel = [&] {
        test::clickByTrigger(*page.saveButton);
        SavePresetComp* panel = nullptr;
        program.waitFor([&] { return (panel = findFirst<SavePresetComp>(page, [](auto& p) { return p.isVisible(); })) != nullptr; });
        return panel;
    };

    auto* panel = openPanel();
    ASSERT_NE(panel, nullptr);
    EXPECT_TRUE(panel->saveToUnit); // the current preset is the unit's
    // Item id 5 is the slot shown as "05", which is unit slot index 4, as the check on
    // getPreset(4) below shows.
    panel->getSlotBox().setSelectedId(5, juce::sendNotificationSync); // "05"
    AssembledProgram::type(panel->getNameEditor(), "My Tone");
    test::clickByTrigger(panel->getOkButton());
    // The typed "My Tone" arrives on the unit upper-cased as "MY TONE".
    EXPECT_TRUE(program.waitFor([&] { return program.unit().getPreset(4).name == "MY TONE"; }));
    EXPECT_FALSE(panel->isVisible());

    // The answer is queued before the panel opens, so the faked chooser hands back this file
    // instead of asking.
    const auto file = program.getFolders().makerFolder.getChildFile("Presets/Mine.top");
    program.chooser().answers.push_back(file);
    panel = openPanel();
    ASSERT_NE(panel, nullptr);
    // The target button switches the panel from the unit to a file; saveToUnit must be false
    // before OK is pressed.
    test::clickByTrigger(panel->getTargetButton());
    ASSERT_FALSE(panel->saveToUnit);
    test::clickByTrigger(panel->getOkButton());

    // Exactly one chooser request is expected; its title, pattern and overwrite flag are then
    // checked.
    ASSERT_EQ(program.chooser().requests.size(), 1u);
    const auto& request = program.chooser().requests[0];
    EXPECT_EQ(request.title, "save the preset as");
    EXPECT_EQ(request.patterns, "*.top");
    EXPECT_TRUE(request.warnAboutOverwriting);
    ASSERT_TRUE(file.existsAsFile());
    SinglePreset saved;
    ASSERT_EQ(saved.loadFile(file), SinglePreset::loaded);
    // Only the first 34 values are compared with the controller's parameter entries, in index
    // order.
    for (unsigned n = 0; n < 34; ++n)
        EXPECT_EQ(saved.getValue(n), program.controller().getParameterEntryAt((int) n).value) << n;
    EXPECT_EQ(saved.getCabinetName(), pelkaCabinetNames[0]);
    // The saved file is the current preset now, for the panel and the editor alike.
    EXPECT_EQ(program.controller().getSettings().lastPresetFile, file);
    // After the save, the program no longer treats the current preset as a unit preset.
    EXPECT_FALSE(program.controller().getUnitState().unitPresetMode.load());
}

// A Pelka playing a simulation preset of the player's own in slot 0: after the factory reset it
// plays factory preset 01, an arcade preset, and the arcade page shows it with its values.
TEST(AssembledProgram, AfterAFactoryResetThePageFollowsTheModeOfThePresetPlaying)
{
    TestHttpServer server;
    AssembledProgram::serveStore(server);
    // The store server is passed to the program so that the sign-in and the factory reset can
    // reach it.
    AssembledProgram program({ "pelka", server.rootUrl() });
    auto& unit = program.unit();
    givePresetsOfThePlayersOwn(unit);
    ASSERT_TRUE(program.waitForPage("PelkaComponent")) << program.pageClass();
    // This account owns no cabinets, so the reset needs only the factory content the store serves.
    ASSERT_TRUE(signedInWithAccountCabinets(program, 0));

    // Drives the whole reset wizard from the user menu and returns its last message window, or
    // null if the wait of 120000 runs out.
    auto* last = runFactoryResetFromTheMenu(program, 120000);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->mTitleLabel->getText(), "Factory Reset Succeeded!") << program.controller().getFactoryReset().getError();
    test::clickByTrigger(*last->mSingleButton);

    // The reset has replaced the player's simulation preset in slot 0 with an arcade preset.
    ASSERT_TRUE(unit.getPreset(0).arcade());
    EXPECT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    EXPECT_TRUE(program.waitFor([&] { return program.tableHoldsPlayingPreset(); }, 10000));
    auto* arcade = program.page<PelkaArcadeComponent>();
    ASSERT_NE(arcade, nullptr);
    // Polls until the arcade page's power amp slider, truncated to int, shows value 29 of the
    // preset now in slot 0.
    EXPECT_TRUE(program.waitFor([&] { return (int) arcade->powerAmpSlider->getValue() == unit.getPreset(0).values[29]; }));
}

TEST(AssembledProgram, FactoryResetFromTheMenuBringsAPelkaBackToItsFactoryContent)
{
    TestHttpServer server;
    // The last factory cabinet, index 31, is served by the store and is also installed on the
    // computer before the program starts.
    const juce::String missing = pelkaCabinetNames[31];
    AssembledProgram::serveStore(server, { missing });
    AssembledProgram program({ "pelka", server.rootUrl(), {}, false,
                               [&](const ProgramFolders& folders) { installComputerCabinet(folders, missing); } });

    // A full memory: a foreign cabinet at 3, two factory cabinets swapped, the last one missing;
    // user impulses in two banks; presets of the player's own.
    auto& unit = program.unit();
    // Builds the unit's memory. Removing 31 leaves factory 0..30. Swapping 5 and 8, then inserting
    // the foreign cabinet at 3, gives 32 entries: slot 3 is foreign, slot 6 holds factory 8, slot
    // 9 holds factory 5, and slot 31 holds factory 30.
    const auto factory = namesIn(pelkaCabinetNames);
    auto memory = factory;
    memory.remove(31);
    std::swap(memory.getReference(5), memory.getReference(8));
    memory.insert(3, "Someone's Cab");
    unit.clearMemory();
    // Writes all 32 slots, so no slot keeps a cabinet from before clearMemory.
    for (int slot = 0; slot < 32; ++slot)
        unit.setCabinet(slot, memory[slot]);
    // User impulses are placed in banks 0 and 2; after the reset, userImpulsesInUse must be 0.
    unit.setUserImpulse(0, 1, "IR A");
    unit.setUserImpulse(2, 7, "IR B");
    givePresetsOfThePlayersOwn(unit);

    ASSERT_TRUE(program.waitForPage("PelkaComponent"));
    // The single account cabinet is the one installed on the computer before start.
    ASSERT_TRUE(signedInWithAccountCabinets(program, 1));

    auto* last = runFactoryResetFromTheMenu(program, 120000);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->mTitleLabel->getText(), "Factory Reset Succeeded!") << program.controller().getFactoryReset().getError();

    // After the reset, every slot holds its factory cabinet in factory order, including the
    // missing 31 and the swapped 5 and 8.
    EXPECT_EQ(cabinetsOf(unit), factory);
    EXPECT_EQ(unit.userImpulsesInUse(), 0);
    const auto presets = program.controller().getFactoryPresets();
    ASSERT_EQ(presets.size(), 128u);
    // Each factory preset's text is parsed the same way the program parses it; the unit's slot
    // must then carry the same name and value list.
    for (int p = 0; p < 128; ++p)
    {
        CurrentPresetBuffer expected;
        ASSERT_TRUE(expected.loadFromText(presets[(size_t) p].name, presets[(size_t) p].content));
        const auto stored = unit.getPreset(p);
        EXPECT_EQ(stored.name, presets[(size_t) p].name) << p;
        EXPECT_EQ(stored.values, std::vector<int>(expected.values.begin(), expected.values.end())) << p;
    }
    EXPECT_TRUE(program.waitFor([&] { return unit.getParameter(35) == 95 && unit.getParameter(49) == 3; }));

    // Closing the final window ends the wizard, and the main window then has no dialog.
    test::clickByTrigger(*last->mSingleButton);
    EXPECT_TRUE(program.waitFor([&] { return program.main().getDialog() == nullptr; }));
}

TEST(AssembledProgram, FactoryResetFromTheMenuBringsAHalvoBackToItsFactoryContent)
{
    TestHttpServer server;
    AssembledProgram::serveStore(server);
    AssembledProgram program({ "halvo", server.rootUrl() });
    auto& unit = program.unit();
    // Cabinets 10 and 20 are swapped, so the reset must put both back in place.
    unit.setCabinet(10, ztCabinetNames[20]);
    unit.setCabinet(20, ztCabinetNames[10]);
    // All 100 presets are overwritten with 134 values of 1 and no cabinet names, so any slot the
    // reset skips would still show "OLD".
    for (int p = 0; p < 100; ++p)
        unit.setPreset(p, { "OLD " + juce::String(p), std::vector<int>(134, 1), {} });

    // A halvo unit is edited on the ZTComponent page.
    ASSERT_TRUE(program.waitForPage("ZTComponent"));
    ASSERT_TRUE(signedInWithAccountCabinets(program, 0));
    auto* last = runFactoryResetFromTheMenu(program, 120000);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->mTitleLabel->getText(), "Factory Reset Succeeded!") << program.controller().getFactoryReset().getError();

    EXPECT_EQ(cabinetsOf(unit), namesIn(ztCabinetNames));
    EXPECT_EQ(unit.userImpulsesInUse(), 0);
    const auto presets = program.controller().getFactoryPresets();
    ASSERT_EQ(presets.size(), 100u);
    // The unit stores both channels in one flat list of 134 values. Channel c, value j sits at
    // 67*c+j; for example, channel 1, value 0 is index 67.
    for (int p = 0; p < 100; ++p)
    {
        DualPreset expected;
        ASSERT_TRUE(expected.loadFromText(presets[(size_t) p].name, presets[(size_t) p].content, DeviceType::halvo));
        const auto stored = unit.getPreset(p);
        EXPECT_EQ(stored.name, presets[(size_t) p].name) << p;
        ASSERT_EQ(stored.values.size(), 134u);
        for (int c = 0; c < 2; ++c)
            for (int j = 0; j < 67; ++j)
                EXPECT_EQ(stored.values[(size_t) (67 * c + j)], expected.values[(size_t) c][(size_t) j]) << p << " " << c << " " << j;
    }
    EXPECT_TRUE(program.waitFor([&] { return unit.getParameter(140) == 100; }));
}

TEST(AssembledProgram, FactoryResetSaysWhichFactoryCabinetItCannotFind)
{
    TestHttpServer server;
    AssembledProgram::serveStore(server);
    AssembledProgram program({ "pelka", server.rootUrl() });
    // Slot 31 holds a foreign cabinet. The store serves no copy of factory cabinet 31 and the
    // computer has none, so the reset cannot restore it.
    program.unit().setCabinet(31, "Someone's Cab");

    program.unit().playPreset(AssembledProgram::firstSimulationPreset);
    ASSERT_TRUE(program.waitForPage("PelkaComponent"));
    ASSERT_TRUE(signedInWithAccountCabinets(program, 0));
    auto* last = runFactoryResetFromTheMenu(program, 60000);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->mTitleLabel->getText(), "Factory Reset Failed");
    // The failure message names the missing factory cabinet inside double quotes.
    EXPECT_TRUE(last->mMessageLabel->getText().contains(juce::String("\"") + pelkaCabinetNames[31] + "\""))
        << last->mMessageLabel->getText();
    // Saves a picture of the failure dialog under this name.
    test::saveDialogPicture(*last, "factory-reset-failed");

    // "Close" ends the wizard: there is no success to show.
    test::clickByTrigger(*last->mSingleButton);
    EXPECT_TRUE(program.waitFor([&] { return program.main().getDialog() == nullptr; }));
}

// The README's demo store: after the sign-in the account's cabinets are the six bought and every
// factory cabinet. A factory cabinet replaced in the unit stays on the computer, as the replace
// promises, and the factory reset finds it there.
TEST(AssembledProgram, TheDemoStoresAccountOwnsTheFactoryCabinetsAReplaceKeepsThemAndTheResetFindsThem)
{
    // Uses the demo store instead of a TestHttpServer; describe() explains a store that never
    // became ready.
    test::DemoStore store;
    ASSERT_TRUE(store.waitUntilReady()) << store.describe();
    AssembledProgram program({ "pelka", store.rootUrl(), {}, false });
    auto& unit = program.unit();
    const auto factory = namesIn(pelkaCabinetNames);
    // Before anything runs, the unit holds every factory cabinet in factory order.
    ASSERT_EQ(cabinetsOf(unit), factory);
    // Fresh from the factory, the unit plays preset 01, an arcade preset.
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass() << ", " << program.describeDialogs();
    ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);

    // The account owns the six bought cabinets plus every name in ztCabinetNames. That total is
    // both the length of the download offer and the final cabinet count.
    const int accountCabinets = 6 + (int) ztCabinetNames.size();
    auto* offer = program.waitForDialog<DownloadMissingCabWindow>(120000);
    ASSERT_NE(offer, nullptr) << program.describeDialogs();
    // The offer lists one cabinet per line. Empty lines are dropped before counting.
    auto offered = juce::StringArray::fromLines(offer->getCabinetList().getText());
    offered.removeEmptyStrings();
    EXPECT_EQ(offered.size(), accountCabinets);
    for (const auto* name : ztCabinetNames)
        EXPECT_TRUE(offered.contains(name)) << name;
    test::clickByTrigger(offer->getDownloadButton());
    auto& list = program.controller().getTsrListThread();
    // Waits until the download dialog has closed, the list thread has finished and it reports
    // every account cabinet.
    ASSERT_TRUE(program.waitFor([&] {
        return program.main().getDialog() == nullptr && list.getState() == TsrListThread::State::finished
               && list.getNumCabinets() == accountCabinets;
    }, 240000)) << list.getNumCabinets() << " " << program.describeDialogs();

    // Slot 0's factory cabinet replaced by a bought one.
    const juce::String replaced = factory[0], bought = "Foggy 112";
    // Opens the memory manager from the managers menu and acknowledges its welcome window.
    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::memoryManagerItem);
    ASSERT_TRUE(program.waitForPage("PelkaImpulseManager"));
    ASSERT_TRUE(test::acknowledgeMessageWindow("Welcome to the Memory Manager!"));
    auto* page = program.page<ImpulseManagerPage>();
    ASSERT_NE(page, nullptr);
    // Returns the row index of a cabinet in the computer list, or -1 when the name is not shown.
    const auto rowNamed = [&](const juce::String& name) {
        const auto& items = page->mComputerList->items;
        for (int i = 0; i < items.size(); ++i)
            if (items.getReference(i).name == name)
                return i;
        return -1;
    };
    // The unit's own cabinets are left out of the computer list, not out of the count.
    ASSERT_TRUE(program.waitFor([&] { return rowNamed(bought) >= 0; }, 20000));
    // The unit's factory cabinet at slot 0 is not shown among the computer's cabinets while it is
    // on the unit.
    EXPECT_EQ(rowNamed(replaced), -1);
    // The label counts the visible rows against all account cabinets, so rows left out for the
    // unit make the first number smaller than the second.
    EXPECT_EQ(page->mComputerListLabel->getText(),
              "Local Quorle cabinets : " + juce::String(page->mComputerList->getNumRows()) + "/" + juce::String(accountCabinets));

    // Selecting the bought cabinet and dropping it on unit row 0 replaces slot 0. AlertAnswers
    // replies "Yes" to the confirmation and records its text.
    page->mComputerList->selectRow(rowNamed(bought));
    test::AlertAnswers yes("Yes");
    test::recordDrop(*page->mUnitList, 0, false, false);
    // The replace is done only when slot 0 carries the new name, the transfer queue is empty and
    // the unit list is enabled again.
    ASSERT_TRUE(program.waitFor([&] {
        return cabinetNameOf(unit.getCabinetEntry(0)) == bought && page->mTransferQueue.isEmpty() && page->mUnitList->isEnabled();
    }, 60000)) << cabinetNameOf(unit.getCabinetEntry(0));
    ASSERT_EQ(yes.messages.size(), 1);
    EXPECT_TRUE(yes.messages[0].contains("The replaced cabinets will remain available on your hard drive and online.")) << yes.messages[0];
    // The replaced factory cabinet now appears on the computer list with onUnit 0 and stays in the
    // account's cabinet list.
    ASSERT_TRUE(program.waitFor([&] { return rowNamed(replaced) >= 0; }, 20000));
    EXPECT_EQ(page->mComputerList->items[rowNamed(replaced)].onUnit, 0);
    EXPECT_TRUE(test::namesOf(list.getCabinets()).contains(replaced));

    test::clickByTrigger(*page->mCloseButton);
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass() << ", " << program.describeDialogs();
    // The reset must bring the factory cabinet back into slot 0 from the computer copy that the
    // replace kept.
    auto* last = runFactoryResetFromTheMenu(program, 180000);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->mTitleLabel->getText(), "Factory Reset Succeeded!") << program.controller().getFactoryReset().getError();
    EXPECT_EQ(cabinetsOf(unit), factory);
}

//==================================================================================================
TEST(AssembledProgram, TheStoreIsLeftFromTheMenuAndWhenTheUnitComesBack)
{
    TestHttpServer server;
    AssembledProgram::serveStore(server);
    AssembledProgram program({ "pelka", server.rootUrl() });
    program.unit().playPreset(AssembledProgram::firstSimulationPreset);
    ASSERT_TRUE(program.waitForPage("PelkaComponent"));
    ASSERT_TRUE(signedInWithAccountCabinets(program, 0));
    // Clicks the editor's store button and reports whether the store page appeared.
    const auto enterStore = [&] {
        test::clickByTrigger(*program.page<PelkaComponent>()->storeButton);
        return program.waitForPage("PelkaMarkettaComponent");
    };

    ASSERT_TRUE(enterStore());
    // While the store page shows, the cabinet sender is in Marketta mode; leaving the store must
    // turn that mode off.
    EXPECT_TRUE(program.controller().getCabinetSender().isMarkettaMode());
    // The first way out of the store is the edit window item in the managers menu.
    program.chooseMenuItem(MainComponent::managersMenu, MainComponent::editWindowItem);
    EXPECT_TRUE(program.waitForPage("PelkaComponent"));
    EXPECT_FALSE(program.controller().getCabinetSender().isMarkettaMode());

    ASSERT_TRUE(enterStore());
    // The second way out: unplugging and replugging the unit sends the program back to the editor
    // page.
    program.unit().unplug();
    program.unit().replug();
    EXPECT_TRUE(program.waitForPage("PelkaComponent", 30000)) << program.pageClass();
    EXPECT_FALSE(program.controller().getCabinetSender().isMarkettaMode());
}

TEST(AssembledProgram, SearchingBank2OnAPelkaFindsThatBanksUserImpulses)
{
    AssembledProgram program({ "pelka" });
    // A user impulse in bank 2, slot 4. Its name contains both words of the search.
    program.unit().setUserImpulse(2, 4, "Room Take");
    // A single-channel unit's names are Latin-1: these two bytes would read as one UTF-8 "é".
    const auto latin1 = juce::String(juce::CharPointer_UTF8("Caf\xc3\x83\xc2\xa9"));
    program.unit().setUserImpulse(2, 5, latin1);
    program.unit().playPreset(AssembledProgram::firstSimulationPreset);
    ASSERT_TRUE(program.waitForPage("PelkaComponent"));
    // The filter thread is global, so its text and results are read after the typed search has
    // finished a full pass.
    auto& filter = globalFilterThread();

    AssembledProgram::type(*program.find<juce::TextEditor>("Search Field"), "Bank 2");
    // Waits until the thread holds the typed text and its pass state is passEnded, so the results
    // are complete.
    ASSERT_TRUE(program.waitFor([&] { return filter.getSearchText() == "Bank 2" && filter.passState.load() == FilterThread::passEnded; }));
    juce::StringArray found;
    // Each result is recorded as "name / bank", so the bank number is checked along with the name.
    for (const auto& entry : filter.getResults())
        found.add(entry.name + " / " + juce::String(entry.userBank));
    // Each word is looked for in the entry's texts: "Bank 2" names the bank, and "EMULATED IR 2"
    // of bank 0 holds both words too; "EMULATED IR 1" does not.
    EXPECT_TRUE(found.contains("Room Take / 2")) << found.joinIntoString(", ");
    EXPECT_TRUE(found.contains(latin1 + " / 2")) << found.joinIntoString(", ");
    EXPECT_FALSE(found.contains("EMULATED IR 1 / 0")) << found.joinIntoString(", ");
}

TEST(AssembledProgram, UnitAndComputerCabinetsShowTheirPictures)
{
    TestHttpServer server;
    // The store serves two cabinets, which are also installed on the computer before start.
    AssembledProgram::serveStore(server, { "Studio Cab", "Plain Cab" });
    // The pictures get different sizes, so the bounds of a loaded picture show where it came from.
    const auto studioPicture = plainPicture(40, 30), unitPicture = plainPicture(24, 18);
    AssembledProgram program({ "pelka", server.rootUrl(), {}, true, [&](const ProgramFolders& folders) {
                                   installComputerCabinet(folders, "Studio Cab", studioPicture);
                                   installComputerCabinet(folders, "Plain Cab");
                                   // A unit cabinet's picture lies beside the account's cabinets.
                                   juce::FileOutputStream out(folders.qvxCabinetsFolder.getChildFile(juce::String(pelkaCabinetNames[0]) + "C"));
                                   juce::PNGImageFormat().writeImageToStream(unitPicture, out);
                               } });
    program.unit().playPreset(AssembledProgram::firstSimulationPreset);
    ASSERT_TRUE(program.waitForPage("PelkaComponent"));
    ASSERT_TRUE(signedInWithAccountCabinets(program, 2));

    auto& filter = globalFilterThread();
    // Returns the picture of the entry with that name, or an invalid image when there is no such
    // entry.
    const auto pictureOf = [&](const juce::String& name) {
        for (const auto& entry : filter.getAllEntries())
            if (entry.name == name)
                return entry.picture;
        return juce::Image();
    };
    // Polls until pictures have loaded for a computer cabinet without its own picture and for a
    // unit cabinet.
    ASSERT_TRUE(program.waitFor([&] { return pictureOf("Plain Cab").isValid() && pictureOf("1x10 Combo").isValid(); }));
    EXPECT_EQ(pictureOf("Studio Cab").getBounds(), studioPicture.getBounds());
    // A computer cabinet without its own picture gets one default resource, and a unit cabinet
    // without one gets the other.
    EXPECT_EQ(pictureOf("Plain Cab").getBounds(), loadResourceImage("cabimgdefault_png").getBounds());
    EXPECT_EQ(pictureOf(pelkaCabinetNames[0]).getBounds(), unitPicture.getBounds());
    EXPECT_EQ(pictureOf(pelkaCabinetNames[1]).getBounds(), loadResourceImage("cabimgdefault_t_png").getBounds());
}

//==================================================================================================
TEST(AssembledProgram, LogInSignsInATypedAccountAndSaysWhenTheServerIsAway)
{
    {
        // Without a store server, logging in shows the no-server text, and the login window stays
        // the current dialog.
        AssembledProgram program({ "pelka" });
        ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent"));
        program.chooseMenuItem(MainComponent::userMenu, MainComponent::logInItem);
        auto* window = program.waitForDialog<MarkettaLoginWindow>();
        ASSERT_NE(window, nullptr);
        EXPECT_FALSE(window->getLoginEditor().isReadOnly());
        AssembledProgram::type(window->getLoginEditor(), "player@example.com");
        AssembledProgram::type(window->getPasswordEditor(), "secret");
        test::clickByTrigger(window->getLoginButton());
        EXPECT_TRUE(program.waitFor([&] { return window->getErrorLabel().getText() == MarkettaLoginWindow::noServerText; }));
        EXPECT_EQ(program.main().getDialog(), window);
    }
    {
        TestHttpServer server;
        AssembledProgram::serveStore(server);
        AssembledProgram program({ "pelka", server.rootUrl() });
        ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent"));
        ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
        // After sign-in, the enabled entries of the user menu, separators skipped, must be exactly
        // these three, in this order.
        const auto menu = program.main().getMenuForIndex(MainComponent::userMenu, {});
        juce::PopupMenu::MenuItemIterator items(menu);
        juce::StringArray enabled;
        while (items.next())
            if (items.getItem().isEnabled && ! items.getItem().isSeparator)
                enabled.add(items.getItem().text);
        EXPECT_EQ(enabled, (juce::StringArray { "Log Out", "Go to my Quorle account...", "Factory Reset" }))
            << enabled.joinIntoString(", ");
        // The main window's title then contains the signed-in account.
        EXPECT_TRUE(program.window().getName().contains("player@example.com")) << program.window().getName();
    }
}

TEST(AssembledProgram, ThePresetImportAndAFailedFirmwareDownloadSayWhatWentWrong)
{
    TestHttpServer server;
    // The server starts with no replies, so the firmware file requested below is never served.
    AssembledProgram program({ "pelka", server.rootUrl() });
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent"));

    const auto broken = program.getFolders().makerFolder.getChildFile("Presets/Broken.preset");
    // A preset file that is too short makes loadPresetFile return false and opens an alert titled
    // "Preset", which is then dismissed.
    broken.replaceWithText("too short");
    EXPECT_FALSE(loadPresetFile(broken));
    auto* box = AssembledProgram::findAlert("Preset");
    ASSERT_NE(box, nullptr);
    box->triggerButtonClick("OK");

    // A firmware the update list offers but the server does not have.
    const juce::String list = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<quorle><firmware><PelkaV3>"
                              "<id>Pelka</id><vermaj>9</vermaj><vermin>9</vermin><name>Pelka firmware</name>"
                              "<fileurl>fw/pelka.tfu</fileurl><filesize>10</filesize><filechecksum>1;2</filechecksum>"
                              "</PelkaV3></firmware></quorle>";
    auto& updates = program.controller().getDownloadUpdateThread();
    // Waits for the update check made at connection to finish first, so the next check reads the
    // list served below.
    ASSERT_TRUE(program.waitFor([&] { return ! updates.isThreadRunning(); })); // the check at connection
    // The list offers a firmware whose file the server does not have, so the download can only
    // fail.
    server.serve("/modules/qlLicenses/update.php", TestHttpServer::Reply::text(list));
    updates.requestFirmwareUpdateCheck();
    // The check and the download are requested first; startRun then runs them on the update
    // thread.
    updates.requestFirmwareDownload();
    updates.startRun();
    ASSERT_TRUE(program.waitFor([] { return AssembledProgram::findAlert("Download error") != nullptr; }));
    // Closed: a box left open outlives this program in the test process, and the next
    // program's state timer would never rest while it is modal. (The update the list offers may
    // have its window in front of it.)
    AssembledProgram::findAlert("Download error")->triggerButtonClick("OK");
    // Waits until the closed alert is really gone before the program is destroyed.
    EXPECT_TRUE(program.waitFor([] { return AssembledProgram::findAlert("Download error") == nullptr; }));
}
} // namespace zavori
