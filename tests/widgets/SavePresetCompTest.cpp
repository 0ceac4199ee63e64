/*
 * Drives SavePresetComp against a fake PresetSaveService under a fixed widget environment that
 * picks the device family and GUI scale. Each test builds a PanelFixture, sets the fake's
 * parameters, then opens the panel, which builds it and places it at the scaled design rect 82,
 * 82, 180, 222. It then checks the slot list, name filtering, the OK, Escape and target paths, or
 * the layout.
 */
#include "widgets/SavePresetComp.h"
#include "widgets/WidgetEnvironment.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

namespace
{
// Plain fields feed the panel's queries (onUnit, presetFile, names, parameters), and the rest
// record what the panel asked the service to do.
struct FakePresetService : public PresetSaveService
{
    bool onUnit = true;
    juce::File presetFile;
    juce::StringArray names;
    std::map<int, int> parameters;
    bool listChanged = false;
    juce::Array<std::pair<int, juce::String>> unitSaves;
    juce::StringArray fileSaves;

    bool isCurrentPresetOnUnit() const override { return onUnit; }
    juce::File getCurrentPresetFile() const override { return presetFile; }
    juce::StringArray getUnitPresetNames() const override { return names; }
    // An index with no entry reads as -1, the same value a test uses for a preset number the unit
    // has not reported.
    int getParameterValue(int index) const override
    {
        const auto it = parameters.find(index);
        return it != parameters.end() ? it->second : -1;
    }
    void setPresetListChanged() override { listChanged = true; }
    void savePresetToUnit(int slot, const juce::String& name) override { unitSaves.add({ slot, name }); }
    void savePresetToFile(const juce::String& name) override { fileSaves.add(name); }
};

struct PanelFixture
{
    explicit PanelFixture(DeviceType deviceType, float scale = 1.0f)
    {
        env.deviceType = deviceType;
        env.guiScale = scale;
        // The names carry trailing spaces, so the expected "01 PRESET 0" and "PRESET 4" show the
        // panel trims them.
        for (int i = 0; i < 128; ++i)
            service.names.add("PRESET " + juce::String(i) + "   ");
    }

    SavePresetComp& open()
    {
        panel = std::make_unique<SavePresetComp>(service);
        // A throwaway layout, used only to place the panel at its design rect at the environment's
        // scale.
        ResizableEditor layout;
        layout.scale = env.guiScale;
        layout.setScaledBounds(panel.get(), 82, 82, 180, 222);
        panel->setVisible(true);
        return *panel;
    }

    void type(const juce::String& text)
    {
        auto& editor = panel->getNameEditor();
        // Inserting at the caret passes the text through the editor's input filter as typing
        // would, which setText alone does not.
        editor.setText({}, false);
        editor.insertTextAtCaret(text);
    }

    // Declaration order matters: env exists before scoped installs it, and panel, declared last,
    // is destroyed before the service and the environment.
    FixedWidgetEnvironment env;
    ScopedWidgetEnvironment scoped { env };
    FakePresetService service;
    std::unique_ptr<SavePresetComp> panel;
};
} // namespace

TEST(SavePresetComp, SlotListsAndTheCurrentSlotPerFamily)
{
    struct Case
    {
        int deviceType;
        std::map<int, int> parameters;
        int items;
        const char* firstText;
        int selectedId;
        const char* proposal;
    };
    // The combo ids are the slot number plus one. In the second case parameter 38 reads 128, so
    // the slot comes from parameter 39 (17 -> id 18). Families on parameter 149 list 100 slots
    // numbered from 00, and family 0 gets no list at all.
    const Case cases[] = {
        { 3, { { 38, 4 } }, 128, "01 PRESET 0", 5, "PRESET 4" },
        { 4, { { 38, 128 }, { 39, 17 } }, 128, "01 PRESET 0", 18, "PRESET 17" }, // 128: the slot of parameter 39
        { 6, { { 149, 0 } }, 100, "00 PRESET 0", 1, "PRESET 0" },
        { 1, { { 149, 99 } }, 100, "00 PRESET 0", 100, "PRESET 99" },
        { 0, {}, 0, "", 0, "" },
    };
    for (const auto& c : cases)
    {
        PanelFixture f(deviceTypeFromNumber(c.deviceType));
        f.service.parameters = c.parameters;
        auto& panel = f.open();
        auto& slots = panel.getSlotBox();
        EXPECT_EQ(slots.getNumItems(), c.items) << c.deviceType;
        EXPECT_EQ(slots.getItemText(0), c.firstText) << c.deviceType;
        EXPECT_EQ(slots.getSelectedId(), c.selectedId) << c.deviceType;
        EXPECT_EQ(panel.presetName, c.proposal) << c.deviceType;
        EXPECT_EQ(panel.getNameEditor().getText(), c.proposal) << c.deviceType;
    }

    PanelFixture f(DeviceType::pelka);
    EXPECT_EQ(f.open().getSlotBox().getItemText(127), "128 PRESET 127");
}

TEST(SavePresetComp, NameRules)
{
    struct Case
    {
        int deviceType;
        juce::String typed;
        juce::String kept;
    };
    // Punctuation is dropped, the length is capped at 32 for family 3 and at 13 for family 6
    // ("Clean 2 Rhyth"), and the non-ASCII letter is removed.
    const Case cases[] = {
        { 3, "crunch, lead!", "crunch lead" },
        { 3, juce::String::repeatedString("a", 40), juce::String::repeatedString("a", 32) },
        { 6, "Clean 2 Rhythm Lead", "Clean 2 Rhyth" },
        { 1, "caf\xc3\xa9 tone", "caf tone" },
    };
    for (const auto& c : cases)
    {
        PanelFixture f(deviceTypeFromNumber(c.deviceType));
        f.service.parameters = { { 38, 2 }, { 149, 2 } };
        f.open();
        // Rebuilding from the raw bytes as UTF-8 turns the escaped pair into a single accented
        // character before it is typed.
        f.type(juce::String::fromUTF8(c.typed.toRawUTF8()));
        EXPECT_EQ(f.panel->getNameEditor().getText(), c.kept) << c.typed;

        // Stored on the unit in upper case, in the chosen slot.
        f.panel->getOkButton().triggerClick();
        // triggerClick delivers the click through the message loop, so the loop runs until the
        // save arrives.
        ASSERT_TRUE(test::runMessageLoopUntil([&] { return ! f.service.unitSaves.isEmpty(); })) << c.typed;
        // Both preset parameters are set to 2 so either family selects slot 2.
        EXPECT_EQ(f.service.unitSaves[0].first, 2);
        EXPECT_EQ(f.service.unitSaves[0].second, c.kept.toUpperCase());
        EXPECT_TRUE(f.service.listChanged);
        EXPECT_FALSE(f.panel->isVisible());
    }
}

TEST(SavePresetComp, OkWithoutASlotSavesNothing)
{
    PanelFixture f(DeviceType::pelka);
    f.service.parameters = { { 38, -1 } }; // the unit has not reported its preset number
    auto& panel = f.open();
    // Id 0 means no item is selected, because slot ids start at 1.
    EXPECT_EQ(panel.getSlotBox().getSelectedId(), 0);
    EXPECT_EQ(panel.getSlotBox().getTextWhenNothingSelected(), "(Choose a slot)");

    // A direct call runs the handler at once, so the checks that follow need no message loop.
    panel.buttonClicked(&panel.getOkButton());
    EXPECT_TRUE(f.service.unitSaves.isEmpty());
    EXPECT_FALSE(f.service.listChanged);
    EXPECT_TRUE(panel.isVisible());
    EXPECT_EQ(panel.getOkButton().getTooltip(), "Please choose a slot first");

    // Return in the name editor clicks OK once a slot is chosen; Escape cancels.
    panel.getSlotBox().setSelectedId(10, juce::dontSendNotification);
    // Selecting id 10 saves into slot 9; the OK this triggers arrives through the message loop.
    panel.textEditorReturnKeyPressed(panel.getNameEditor());
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return ! f.service.unitSaves.isEmpty(); }));
    EXPECT_EQ(f.service.unitSaves[0].first, 9);

    // The save hid the panel, so it is shown again to check that Escape hides it without a second
    // save.
    panel.setVisible(true);
    panel.textEditorEscapeKeyPressed(panel.getNameEditor());
    ASSERT_TRUE(test::runMessageLoopUntil([&] { return ! panel.isVisible(); }));
    EXPECT_EQ(f.service.unitSaves.size(), 1);
}

// With the preset coming from a file, the panel opens set to save to the computer. The proposed
// name is the file name without its extension, and the slot controls are hidden.
TEST(SavePresetComp, PresetFromAFileOpensInComputerMode)
{
    PanelFixture f(DeviceType::pelka);
    f.service.onUnit = false;
    f.service.presetFile = juce::File("/presets/Warm Crunch.top");
    f.service.parameters = { { 38, 4 } };
    auto& panel = f.open();

    EXPECT_FALSE(panel.saveToUnit);
    EXPECT_FALSE(panel.getTargetButton().getToggleState());
    EXPECT_FALSE(panel.getSlotBox().isVisible());
    EXPECT_FALSE(panel.getNameEditor().isVisible());
    EXPECT_FALSE(panel.getRenameLabel().isVisible());
    EXPECT_TRUE(panel.getSaveLabel().isVisible());
    EXPECT_EQ(panel.presetName, "Warm Crunch");

    panel.buttonClicked(&panel.getOkButton());
    EXPECT_EQ(f.service.fileSaves, juce::StringArray("Warm Crunch"));
    EXPECT_TRUE(f.service.unitSaves.isEmpty());
    EXPECT_FALSE(panel.isVisible());

    // The target button switches to the unit and shows its controls.
    panel.getTargetButton().setToggleState(true, juce::dontSendNotification);
    // The toggle state is set without notification and the handler is called by hand, so it runs
    // exactly once.
    panel.buttonClicked(&panel.getTargetButton());
    EXPECT_TRUE(panel.saveToUnit);
    EXPECT_TRUE(panel.getSlotBox().isVisible());
    EXPECT_TRUE(panel.getNameEditor().isVisible());
}

TEST(SavePresetComp, LayoutFollowsTheScale)
{
    for (float scale : { 1.0f, 0.5f })
    {
        PanelFixture f(DeviceType::pelka, scale);
        auto& panel = f.open();
        // The expected bounds are the design values times the scale, rounded like the editor's own
        // rounding.
        const auto s = [scale](int v) { return juce::roundToInt((float) v * scale); };
        EXPECT_EQ(panel.getBounds(), juce::Rectangle<int>(s(82), s(82), s(180), s(222)));
        EXPECT_EQ(panel.getOkButton().getBounds(), juce::Rectangle<int>(s(132), s(180), s(39), s(24)));
        EXPECT_EQ(panel.getCancelButton().getBounds(), juce::Rectangle<int>(s(12), s(180), s(72), s(24)));
        EXPECT_EQ(panel.getTargetButton().getBounds(), juce::Rectangle<int>(s(36), s(56), s(108), s(28)));
        EXPECT_EQ(panel.getSlotBox().getBounds(), juce::Rectangle<int>(s(22), s(86), s(136), s(20)));
        EXPECT_EQ(panel.getNameEditor().getBounds(), juce::Rectangle<int>(s(18), s(142), s(144), s(20)));
        EXPECT_FLOAT_EQ(panel.getSaveLabel().getFont().getHeight(), 18.0f * scale);

        // The background fills the panel.
        const auto picture = test::render(panel);
        // An opaque pixel near the top centre shows the panel paints its background across its
        // width.
        EXPECT_EQ(picture.getPixelAt(panel.getWidth() / 2, 2).getAlpha(), 255) << scale;
    }
}
