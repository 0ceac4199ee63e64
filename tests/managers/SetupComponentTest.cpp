/*
 * Checks the setup page over two kinds of link. One kind is a fixture with an emulated unit on the
 * real USB link, where rows come from the unit and a choice must reach it. The other is a
 * `DetachedUnit` whose table the test fills by hand and whose sends go nowhere. The `shown` and
 * `choose` helpers read and drive a row whether it is a combo box or a label. With no message loop
 * running, the page is refreshed by calling `timerCallback` directly, which pulls in both the
 * table values and the window scale.
 */
#include "managers/SetupComponent.h"
#include "managers/UnitPageFixture.h"
#include "widgets/ComboBoxSelection.h"

#include <gtest/gtest.h>

namespace zavori::test
{
namespace
{
// Returns the combo text when the item is a combo box, else the label text when its control is a
// label, else an empty string. Read-only rows such as serial and firmware can then be checked like
// selectable ones.
juce::String shown(SetupComponent& page, SetupItem item)
{
    if (auto* box = page.getCombo(item))
        return box->getText();
    if (auto* label = dynamic_cast<juce::Label*>(&page.getControl(item)))
        return label->getText();
    return {};
}

/** Picks the item of that text as a user would (the page hears the change). */
void choose(SetupComponent& page, SetupItem item, const juce::String& text)
{
    // `ASSERT_NE` in a void helper ends only this helper. The calling test goes on and reports the
    // fatal failure.
    auto* box = page.getCombo(item);
    ASSERT_NE(box, nullptr);
    for (int i = 0; i < box->getNumItems(); ++i)
        if (box->getItemText(i) == text)
        {
            // Synchronous notification runs the page's change handling before the call returns.
            // The caller can then check what was sent without pumping messages.
            selectIndexWithChangeMessage(*box, i, juce::sendNotificationSync);
            return;
        }
    // Reached only when no item text matches exactly. The search is case-sensitive, and the first
    // match wins.
    FAIL() << "no item " << text;
}

/** A link over a unit state that no USB thread serves: the page reads the table the test
    writes, and whatever it sends is dropped. */
struct DetachedUnit
{
    // Only the device type is set. Every other row stays unreported until a test stores a value.
    explicit DetachedUnit(DeviceType deviceType) { state.deviceType = deviceType; }

    // Members are initialised in declaration order. The state must come before the presence and
    // the link that bind to it by reference.
    UnitState state;
    HidTransport transport;
    DeviceList devices;
    UnitPresence presence { state, transport, devices };
    ShellFlags flags;
    UnitPageLink link { state, presence, flags, {} };
};
} // namespace

// Each family's rows show what the emulated unit reports, and a choice reaches the unit as one
// parameter. The pages are also written to build/pages at the three window sizes:
// setup_<family>.png, setup_<family>_m.png and setup_<family>_s.png.
TEST(SetupPage, ShowsEachFamilysSetupAndSendsAChange)
{
    // One family per case. Each case holds the rows the emulated unit starts with, the texts
    // expected per item, the items that must be hidden, one choice to make, and the row and value
    // that choice must send.
    struct Case
    {
        UnitModel model;
        const char* name;
        std::vector<std::pair<int, int>> unitValues;
        std::vector<std::pair<SetupItem, const char*>> expected;
        std::vector<SetupItem> absent;
        SetupItem changed;
        const char* choice;
        int row, value;
    };
    const Case cases[] = {
        { UnitModel::pelka, "pelka", { { 48, 16 }, { 45, 1 }, { 49, 2 } },
          { { SetupItem::midiChannel, "All" }, { SetupItem::spdifFreq, "96kHz" }, { SetupItem::spdifMode, "Wet/Dry" },
            { SetupItem::midiCc, "On" }, { SetupItem::serial, "0A1B2C3D" }, { SetupItem::firmware, "3.14" } },
          { SetupItem::deviceId, SetupItem::switchA, SetupItem::input, SetupItem::brightness },
          SetupItem::spdifMode, "Wet/Wet", 49, 3 },
        // "Rev Bypass" (8) is listed before "Mute" (7).
        { UnitModel::drx, "drx", { { 41, 8 }, { 42, 7 }, { 48, 3 } },
          { { SetupItem::switchA, "Rev Bypass" }, { SetupItem::switchAHold, "Mute" }, { SetupItem::midiChannel, "4" } },
          { SetupItem::spdifFreq, SetupItem::spdifMode, SetupItem::deviceId },
          SetupItem::switchB, "Mute", 43, 7 },
        { UnitModel::zt515, "zt515", { { 134, 4 }, { 135, 3 }, { 146, 1 } },
          { { SetupItem::input, "Line" }, { SetupItem::sync, "Wordclock" }, { SetupItem::inputGainMode, "Global" },
            { SetupItem::fan, "Auto" }, { SetupItem::firmware, "3.99" }, { SetupItem::deviceId, "0A1B2C3D" } },
          { SetupItem::loadbox, SetupItem::spdifFreq, SetupItem::switchA },
          SetupItem::latency, "Low", 145, 1 },
        { UnitModel::halvo, "halvo", { { 134, 3 }, { 147, 1 } },
          { { SetupItem::input, "Line L + Amp" }, { SetupItem::loadbox, "Reactive" }, { SetupItem::fan, "On" },
            { SetupItem::autoGain, "Off" } },
          { SetupItem::inputGainMode, SetupItem::temperature, SetupItem::spdifMode },
          SetupItem::outputFreq, "96 kHz", 136, 3 },
    };

    // Each case builds its own fixture, so no unit state or page carries over between families.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        UnitPageFixture f(c.model);
        // Values are set on the emulated unit before the link opens. The page's first read of the
        // setup then already reports them.
        for (auto [row, value] : c.unitValues)
            f.emulated->setParameter(row, value, false);
        ASSERT_TRUE(f.openUnit());

        auto page = std::make_unique<SetupComponent>(f.link);
        // Values arrive over USB asynchronously, so this polls until every expected text shows at
        // once. On timeout, the input row's text is printed as a sample of what the page showed.
        EXPECT_TRUE(runMessageLoopUntil([&] {
            for (auto [item, text] : c.expected)
                if (shown(*page, item) != text)
                    return false;
            return true;
        })) << "e.g. input shows \"" << shown(*page, SetupItem::input) << "\"";
        // A hidden row must hide both its control and its caption. The item's number is printed
        // when either is still visible.
        for (auto item : c.absent)
            EXPECT_FALSE(page->getControl(item).isVisible() || page->getCaption(item).isVisible()) << (int) item;

        choose(*page, c.changed, c.choice);
        // Sending exactly one parameter means the unit receives that row with that value. For the
        // pelka case, choosing "Wet/Wet" must send row 49 with value 3.
        EXPECT_TRUE(f.unitReceives(c.row, c.value));

        // The page is rebuilt for each scale after `guiScale` is set. `timerCallback` then lays it
        // out and fills it before the snapshot is written.
        for (auto [scale, suffix] : { std::pair { 1.0f, "" }, std::pair { 0.75f, "_m" }, std::pair { 0.5f, "_s" } })
        {
            f.environment.guiScale = scale;
            page = std::make_unique<SetupComponent>(f.link);
            page->timerCallback();
            writePageSnapshot(*page, juce::String("setup_") + c.name + suffix + ".png");
        }
    }
}

// The two-channel page at each window size: rows from y 128 at a pitch of 50, the MIDI section 10
// lower, the captions at x 140 and the controls at x 400 (the right column 640 further), the
// panels from their captions' rows and the quit button at (1390, 100); every product truncated.
TEST(SetupPage, TwoChannelRowsPanelsAndQuitSitAtTheirDesignPlaces)
{
    // `column` 0 is the left column and 1 the right. `row` counts pitches down from the first row.
    // `midi` adds the 10-unit MIDI offset.
    struct Row
    {
        SetupItem item;
        int column, row;
        bool midi;
    };
    struct Case
    {
        DeviceType deviceType;
        std::vector<Row> rows;
        // Height of the system panel in rows, which differs per family: 7 for the zt515 and 6 for
        // the halvo.
        int systemRows;
    };
    const Case cases[] = {
        { DeviceType::zt515,
          { { SetupItem::deviceId, 0, 1, false }, { SetupItem::temperature, 0, 4, false }, { SetupItem::fan, 0, 6, false },
            { SetupItem::midiChannel, 0, 8, true }, { SetupItem::midiPc, 0, 10, true }, { SetupItem::input, 1, 1, false },
            { SetupItem::inputGainMode, 1, 4, false }, { SetupItem::outputFreq, 1, 8, false } },
          7 },
        { DeviceType::halvo,
          { { SetupItem::serial, 0, 2, false }, { SetupItem::brightness, 0, 4, false }, { SetupItem::fan, 0, 5, false },
            { SetupItem::midiCc, 0, 8, true }, { SetupItem::midiChannel, 0, 10, true }, { SetupItem::loadbox, 1, 4, false },
            { SetupItem::latency, 1, 6, false }, { SetupItem::outputFreq, 1, 8, false } },
          6 },
    };
    // Installed before the page is built, so the page reads this environment's `guiScale` on every
    // tick.
    FixedWidgetEnvironment environment;
    ScopedWidgetEnvironment installed(environment);
    for (const auto& c : cases)
    {
        DetachedUnit unit(c.deviceType);
        SetupComponent page(unit.link);
        for (float s : { 1.0f, 0.75f, 0.5f })
        {
            SCOPED_TRACE(juce::String(deviceTypeNumber(c.deviceType)) + " at " + juce::String(s));
            environment.guiScale = s;
            // One page is reused for all three scales. Each tick must redo the layout from the
            // current scale.
            page.timerCallback();
            const auto t = [s](float design) { return (int) (design * s); };
            // The pitch is truncated before it is multiplied, so rounding grows with the row. At
            // 0.75, `t(50)` is 37 and `y(10)` is 96 + 370 = 466, not 0.75 × 628 = 471.
            const int pitch = t(50);
            const auto y = [&](int row) { return t(128) + row * pitch; };
            // The offset is added before truncating. At 0.75, `y(8)` is 392, and 392 + 7.5 gives
            // `midiY(8)` = 399.
            const auto midiY = [&](int row) { return (int) ((float) y(row) + 10.0f * s); };

            for (const auto& r : c.rows)
            {
                const int rowY = r.midi ? midiY(r.row) : y(r.row);
                // The right column moves by `t(640)`, which is 480 at 0.75 and 320 at 0.5.
                const int shift = r.column == 1 ? t(640) : 0;
                EXPECT_EQ(page.getCaption(r.item).getBounds(), juce::Rectangle<int>(t(140) + shift, rowY, t(300), t(32)))
                    << page.getCaption(r.item).getText();
                EXPECT_EQ(page.getControl(r.item).getBounds(), juce::Rectangle<int>(t(400) + shift, rowY, t(300), t(32)))
                    << page.getCaption(r.item).getText();
            }
            EXPECT_EQ(page.getSectionLabel(SetupSection::system).getPosition(), juce::Point<int>(t(140), y(0)));
            EXPECT_EQ(page.getSectionLabel(SetupSection::audio).getPosition(), juce::Point<int>(t(140) + t(640), y(0)));
            EXPECT_EQ(page.getSectionLabel(SetupSection::midi).getPosition(), juce::Point<int>(t(140), midiY(7)));

            // Panel rectangles are floats. Their x and width are scaled without truncation, but
            // their tops and heights build on the truncated `y` and pitch.
            const float p = (float) pitch;
            EXPECT_EQ(page.getSectionPanel(SetupSection::system),
                      juce::Rectangle<float>(120.0f * s, (float) y(0), 590.0f * s, (float) c.systemRows * p));
            EXPECT_EQ(page.getSectionPanel(SetupSection::audio),
                      juce::Rectangle<float>((float) t(640) + 120.0f * s, (float) y(0), 590.0f * s, 9.0f * p));
            EXPECT_EQ(page.getSectionPanel(SetupSection::midi),
                      juce::Rectangle<float>(120.0f * s, (float) y(7) + 10.0f * s, 590.0f * s, 4.0f * p));
            EXPECT_EQ(page.getQuitButton().getBounds(), juce::Rectangle<int>(t(1390), t(100), t(60), t(26)));
        }
    }
}

TEST(SetupPage, ControlsFollowTheValueTableAlone)
{
    struct Case
    {
        DeviceType deviceType;
        // Rows not given stay unreported (-1); UnitState::noValueYet puts the writer's stand-in.
        std::vector<std::pair<int, int>> values;
        const char* what;
        std::function<void(SetupComponent&)> check;
    };
    // "Enabled" is read from the item's control alone. The caption is not checked.
    const auto enabled = [](SetupComponent& page, SetupItem item) { return page.getControl(item).isEnabled(); };
    const Case cases[] = {
        { DeviceType::zt515, { { 134, 2 } }, "Amp+Line routes the output itself", [&](SetupComponent& page) {
              EXPECT_FALSE(enabled(page, SetupItem::output));
              EXPECT_TRUE(enabled(page, SetupItem::loadCompensation));
          } },
        { DeviceType::zt515, { { 134, 1 }, { 137, 16 }, { 140, 40 } }, "a ZT-515 has no input 1", [&](SetupComponent& page) {
              EXPECT_EQ(shown(page, SetupItem::input), "");
              EXPECT_TRUE(enabled(page, SetupItem::output));
              EXPECT_EQ(shown(page, SetupItem::midiChannel), "All");
              EXPECT_EQ(page.getBrightnessSlider().getValue(), 40.0);
          } },
        { DeviceType::halvo, { { 134, 3 }, { 147, 1 } }, "reactive load", [&](SetupComponent& page) {
              EXPECT_FALSE(enabled(page, SetupItem::output));
              EXPECT_FALSE(enabled(page, SetupItem::loadCompensation));
          } },
        { DeviceType::halvo, { { 141, 1 } }, "input unknown; Auto is the ZT-515's", [&](SetupComponent& page) {
              EXPECT_TRUE(enabled(page, SetupItem::output));
              EXPECT_FALSE(enabled(page, SetupItem::loadCompensation));
              EXPECT_EQ(shown(page, SetupItem::fan), "");
          } },
        { DeviceType::halvo, { { 134, UnitState::noValueYet }, { 141, UnitState::noValueYet } }, "the writer's stand-ins",
          [&](SetupComponent& page) {
              EXPECT_TRUE(enabled(page, SetupItem::output));
              EXPECT_FALSE(enabled(page, SetupItem::loadCompensation));
              EXPECT_EQ(shown(page, SetupItem::input), "");
              EXPECT_EQ(shown(page, SetupItem::fan), "");
          } },
    };
    // Every case starts from a fresh detached unit. Rows a case does not store stay unreported,
    // which some checks rely on.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.what);
        DetachedUnit unit(c.deviceType);
        for (auto [row, value] : c.values)
            unit.state.storeParameterValue(row, value);
        SetupComponent page(unit.link);
        // A single tick is enough, since the page only reads the value table and nothing arrives
        // from a unit.
        page.timerCallback();
        c.check(page);
    }

    // Without a writer a choice goes nowhere, and the next tick shows the table's value again.
    DetachedUnit halvo(DeviceType::halvo);
    // Row 145 is the latency row; in the first test, choosing "Low" sends row 145 with value 1.
    // Stored here as 0, it shows as "Normal".
    halvo.state.storeParameterValue(145, 0);
    SetupComponent page(halvo.link);
    page.timerCallback();
    choose(page, SetupItem::latency, "Low");
    // The selection left the table untouched, because the detached link drops sends instead of
    // writing them back.
    EXPECT_EQ(halvo.state.getParameterEntryAt(145).value, 0);
    page.timerCallback();
    // The tick overwrites the user's "Low" with the table's value. The combo shows only what the
    // table holds.
    EXPECT_EQ(shown(page, SetupItem::latency), "Normal");

    // The window size setting takes effect at the next tick.
    FixedWidgetEnvironment environment;
    // Installed after the page was built. The size changes only when the next tick reads the new
    // scale.
    ScopedWidgetEnvironment installed(environment);
    page.timerCallback();
    EXPECT_EQ(page.getWidth(), 1553);
    environment.guiScale = 0.5f;
    page.timerCallback();
    // 1553 × 0.5 = 776.5, truncated to 776, the same truncation as the layout.
    EXPECT_EQ(page.getWidth(), 776);
    EXPECT_EQ(page.getHeight(), 350);

    // A unit without a setup page gets an empty page.
    DetachedUnit kyo(DeviceType::ky626);
    // No tick is run. A family without setup rows leaves the page at its zero default size from
    // construction.
    SetupComponent empty(kyo.link);
    EXPECT_EQ(empty.getWidth(), 0);
    EXPECT_EQ(empty.getHeight(), 0);
}
} // namespace zavori::test
