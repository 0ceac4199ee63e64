#include "editors/ArcadePageFixture.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/ZTArcadeComponent.h"
#include "widgets/CorvaneTextLabel.h"
#include "support/UnitFamilies.h"

#include <gtest/gtest.h>

#include <memory>

// What both arcade pages do alike, through their engine (ArcadePage), run over every family.
using namespace zavori;
using namespace zavori::test;

namespace
{
constexpr int channelB = 67;

/** What the tests need to know of a family's arcade page, from its row of the family table. */
struct ArcadeFamily
{
    explicit ArcadeFamily(UnitModel m)
        : model(m),
          twoChannel(UnitFamily::get(m).twoChannel),
          arcadeRow(twoChannel ? 66 : 34),
          editedPresetFlag(twoChannel ? -1 : UnitFamily::get(m).editBufferPreset),
          unitName(juce::String("Corvane ") + UnitFamily::get(m).displayName),
          storeCabinetRefusal(twoChannel ? "You don't own the Quorle Virtual Cabinet"
                                         : "The Quorle Virtual Cabinet you are currently using is only a preview from the online")
    {
    }

    UnitModel model;
    bool twoChannel;
    /** The unit's arcade mode: parameter 34, or 66 of channel A on a two-channel unit. */
    int arcadeRow;
    /** The arcade flag the conversion clears along with the mode (-1: none): the single-channel
        edit buffer's. */
    int editedPresetFlag;
    /** The unit as the messages name it, and how the refusal to save a store cabinet begins. */
    juce::String unitName;
    const char* storeCabinetRefusal;
};

/** The family's arcade page, seen through the engine. */
struct FamilyPage : ArcadePageFixture<ArcadePage>
{
    explicit FamilyPage(UnitModel model) : ArcadePageFixture(model), family(model) {}

    bool twoChannel() const { return family.twoChannel; }

    /** Connects and waits until every channel's values are in. */
    bool connect()
    {
        return EditorPageFixture::connect()
               && (! twoChannel() || waitUntil([this] { return state.getParameterEntryAt(channelB + 66).value != -1; }));
    }

    /** A two-channel page asks the unit for its values as it opens: the page is built once the
        Halvo has answered (room B, changed quietly before, marks the answer), so that the answer
        cannot put old values back after the test's first moves. The ZT-515 has no arcade rows
        to mark it with. */
    bool build()
    {
        if (! twoChannel())
        {
            page = std::make_unique<PelkaArcadeComponent>(services);
            return true;
        }
        const bool marked = family.model == UnitModel::halvo;
        if (marked)
            emulated->setParameter(40 + channelB, 5, false);
        page = std::make_unique<ZTArcadeComponent>(services);
        return ! marked || runMessageLoopUntil([this] { return state.getParameterEntryAt(40 + channelB).value == 5; }, 20000);
    }

    const ArcadeFamily family;
};

struct ArcadePageSearch : testing::TestWithParam<UnitModel>
{
};

struct ArcadePageConversion : testing::TestWithParam<UnitModel>
{
};

struct ArcadePageSave : testing::TestWithParam<UnitModel>
{
};

struct ArcadePageLifetime : testing::TestWithParam<UnitModel>
{
};

struct ArcadePageInformation : testing::TestWithParam<UnitModel>
{
};

juce::Component* findDescendantNamed(juce::Component& parent, const juce::String& name)
{
    for (auto* child : parent.getChildren())
    {
        if (child->getName() == name)
            return child;
        if (auto* found = findDescendantNamed(*child, name))
            return found;
    }
    return nullptr;
}

/** The information panel's description of the page's first (or only) channel. */
CorvaneTextLabel* informationDescription(juce::Component& page)
{
    for (auto* label : { "Info description label", "Info description label A" })
        if (auto* found = dynamic_cast<CorvaneTextLabel*>(findDescendantNamed(page, label)))
            return found;
    return nullptr;
}
} // namespace

// The page lists cabinets only: user impulses a simulation page listed leave the filter's
// results, while the "User" toggle of the other pages stays as the player left it. It hears the
// filter while it lives; deleted, it lets go of it and of the user impulses and closes the
// messages it showed, so that a filter pass ending later reaches no page.
TEST_P(ArcadePageLifetime, ListsCabinetsOnlyAndLetsGoOfTheFilterOnceDeleted)
{
    for (const bool userTicked : { true, false })
    {
        SCOPED_TRACE(userTicked ? "User ticked" : "User unticked");
        FamilyPage p(GetParam());
        p.filter.setTypeFilter(2, userTicked);
        ASSERT_TRUE(p.connect());
        ASSERT_TRUE(p.build());
        EXPECT_TRUE(p.filter.isCabinetsOnly());
        EXPECT_EQ(p.filter.getTypeFilter(2), userTicked);
        FilterThread::Listener* listener = p.page.get();
        EXPECT_TRUE(p.filter.isListening(listener));

        const int dismissals = p.messages.dismissals;
        p.page.reset();
        EXPECT_FALSE(p.filter.isListening(listener));
        EXPECT_EQ(p.messages.dismissals, dismissals + 1);
        EXPECT_FALSE(p.filter.isCabinetsOnly());
        EXPECT_EQ(p.filter.getTypeFilter(2), userTicked);
        p.filter.startFiltering(0);
        EXPECT_TRUE(runMessageLoopUntil([&] { return p.filter.passState.load() == 2 && ! p.filter.isThreadRunning(); }));
    }
}

INSTANTIATE_TEST_SUITE_P(Families, ArcadePageLifetime, testing::ValuesIn(modelsWithPages()), familyTestName);

// The fly case's information panel shows the current cabinet's description again each time the
// page fills its lists (every filter pass while a search is typed or the store's information comes
// in): the text is set, and laid out, only when it is another.
TEST_P(ArcadePageInformation, TheDescriptionIsSetOnlyWhenItChanges)
{
    FamilyPage p(GetParam());
    ASSERT_TRUE(p.connect());
    ASSERT_TRUE(p.build());
    auto* description = informationDescription(*p.page);
    ASSERT_NE(description, nullptr);

    auto store = cabinetAt("Foo Bar", 2);
    store.description = "A closed back of four twelves.";
    p.makeCurrent(store);
    p.listUnitCabinets();
    ASSERT_EQ(description->getText(), store.description);
    const int set = description->getTextsSet();

    for (int pass = 0; pass < 3; ++pass)
    {
        p.filter.startFiltering(0);
        ASSERT_TRUE(runMessageLoopUntil([&] {
            return p.filter.passState.load() == 2 && ! p.filter.isThreadRunning() && ! p.page->filterResultsPending;
        }));
    }
    deliverPostedMessages();
    EXPECT_EQ(description->getTextsSet(), set) << "the same text was set again";

    store.description = "An open back.";
    p.makeCurrent(store);
    p.filter.startFiltering(0);
    ASSERT_TRUE(runMessageLoopUntil([&] { return description->getText() == store.description; }));
    EXPECT_EQ(description->getTextsSet(), set + 1);
}

INSTANTIATE_TEST_SUITE_P(Families, ArcadePageInformation, testing::ValuesIn(modelsWithPages()), familyTestName);

// Typing in the search field starts a filter-only pass with the text each time; the page shows
// the count of what it finds (also on a ZT-515, whose page does not follow the unit's values);
// the clear button's cross, smaller than the magnifier, shows while there is text, and a click
// on it clears the search.
TEST_P(ArcadePageSearch, TypingRestartsTheSearchAndShowsTheClearButton)
{
    FamilyPage p(GetParam());
    ASSERT_TRUE(p.connect());
    ASSERT_TRUE(p.build());
    p.listUnitCabinets();
    auto& page = *p.page;
    const auto loupe = page.clearSearchButton->getBounds();
    const int all = p.filter.getResults().size();
    ASSERT_GT(all, 1);

    page.searchField->setText("CAB 3", true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.filter.getSearchText() == "CAB 3"; }));
    EXPECT_TRUE(runMessageLoopUntil([&] { return page.searchLabel->getText() == "1 available items"; })) << page.searchLabel->getText();
    EXPECT_EQ(page.clearSearchButton->getWidth(), juce::roundToInt(15 * page.scale));
    EXPECT_NE(page.clearSearchButton->getBounds(), loupe);

    page.searchField->setText({}, true);
    EXPECT_TRUE(runMessageLoopUntil([&] { return page.searchLabel->getText() == juce::String(all) + " available items"; }));
    EXPECT_EQ(page.clearSearchButton->getBounds(), loupe);

    // The clear button empties the field and the filter's search, and is the magnifier again.
    page.searchField->setText("CAB 3", true);
    ASSERT_TRUE(runMessageLoopUntil([&] { return page.searchLabel->getText() == "1 available items"; }));
    ASSERT_NE(page.clearSearchButton->getBounds(), loupe);
    page.clearSearchButton->triggerClick();
    EXPECT_TRUE(runMessageLoopUntil([&] { return page.searchLabel->getText() == juce::String(all) + " available items"; }));
    EXPECT_TRUE(page.searchField->isEmpty());
    EXPECT_EQ(p.filter.getSearchText(), "");
    EXPECT_EQ(page.clearSearchButton->getBounds(), loupe);
}

INSTANTIATE_TEST_SUITE_P(Families, ArcadePageSearch, testing::ValuesIn(modelsWithPages()), familyTestName);

// Convert asks first: "Cancel" sends nothing; "Continue" switches the unit to Simulation mode
// (its arcade row alone: channel B's half of row 66 is the link) and the program with it.
TEST_P(ArcadePageConversion, ConvertAsksThenSwitchesTheUnitToSimulationMode)
{
    FamilyPage p(GetParam());
    const auto& family = p.family;
    p.emulated->setParameter(family.arcadeRow, 1, false);
    ASSERT_TRUE(p.connect());
    p.editorUnit.setArcadeMode(true);
    if (family.editedPresetFlag >= 0)
        p.editorUnit.setUnitPresetArcadeFlag(family.editedPresetFlag, true);
    ASSERT_TRUE(p.build());
    // The unit's arcade mode is in the page's table: a conversion sets it back to 0, which the
    // table would not send while it still held the 0 the link opens with.
    ASSERT_TRUE(runMessageLoopUntil([&] { return p.state.getParameterEntryAt(family.arcadeRow).value == 1; }));
    p.session.setShowConvertPreset(true);

    NextDialog cancel([](QuorleMessageWindow& window) { window.mLeftButton->triggerClick(); });
    p.page->convertButton->triggerClick();
    ASSERT_TRUE(runMessageLoopUntil([&] { return cancel.seen == "Preset conversion"; }));
    ASSERT_TRUE(p.unitTookEverythingQueued());
    EXPECT_EQ(p.lastReportedValue(family.arcadeRow), -1);
    EXPECT_TRUE(p.editorUnit.getArcadeMode());

    NextDialog proceed([](QuorleMessageWindow& window) {
        EXPECT_TRUE(window.mMessageLabel->getText().startsWith("The conversion from the Arcade mode to the Simulation mode"));
        window.mRightButton->triggerClick();
    });
    p.page->convertButton->triggerClick();
    EXPECT_TRUE(p.unitReceives(family.arcadeRow, 0));
    EXPECT_EQ(proceed.seen, "Preset conversion");
    EXPECT_FALSE(p.editorUnit.getArcadeMode());
    if (family.editedPresetFlag >= 0)
    {
        EXPECT_FALSE(p.editorUnit.getUnitPresetArcadeFlag(family.editedPresetFlag));
    }
    if (p.twoChannel())
    {
        EXPECT_EQ(p.lastReportedValue(66 + channelB), -1);
    }
}

// The ZT-515 has no arcade rows to convert (its firmware reports none).
INSTANTIATE_TEST_SUITE_P(Families, ArcadePageConversion, testing::ValuesIn(editedModels()), familyTestName);

// A cabinet the unit does not hold is refused with the reason for where it comes from, naming
// the unit (twice for a computer cabinet on preview); nothing is stored.
TEST_P(ArcadePageSave, SaveIsRefusedForAComputerOrAStoreCabinet)
{
    FamilyPage p(GetParam());
    const auto& family = p.family;
    ASSERT_TRUE(p.connect());
    ASSERT_TRUE(p.build());
    for (auto [location, start] : { std::pair(1, "The Quorle Virtual Cabinet you are currently using is only a preview, it is"),
                                    std::pair(2, family.storeCabinetRefusal) })
    {
        SCOPED_TRACE(location);
        p.makeCurrent(cabinetAt("Foo Bar", location));
        juce::String text;
        NextDialog refusal([&](QuorleMessageWindow& window) {
            EXPECT_EQ(window.mTitleLabel->getText(), " You can't save this preset");
            text = window.mMessageLabel->getText();
            window.mSingleButton->triggerClick();
        });
        p.page->saveButton->triggerClick();
        ASSERT_TRUE(runMessageLoopUntil([&] { return text.isNotEmpty(); }));
        EXPECT_EQ(refusal.seen, "Save Preset");
        EXPECT_TRUE(text.startsWith(start)) << text;
        if (location == 1)
        {
            EXPECT_NE(text.indexOf(family.unitName), text.lastIndexOf(family.unitName)) << text;
        }
    }
    ASSERT_TRUE(p.unitTookEverythingQueued());
    for (const auto& command : commandsTaken(*p.emulated))
        EXPECT_NE(command[0], 115);
}

INSTANTIATE_TEST_SUITE_P(Families, ArcadePageSave, testing::ValuesIn(modelsWithPages()), familyTestName);
