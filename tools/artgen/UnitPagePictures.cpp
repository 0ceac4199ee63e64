#include "Catalogue.h"
#include "PanelFurniture.h"
#include "Style.h"
#include "resources/WidePageLayout.h"

// The unit management pages: the backgrounds of the setup page (one column on the single-channel
// units, three sections on the wide two-channel page, which the manager pages share), the quit
// button, and the firmware-update page's front with its display and button.
namespace zavori::artgen
{
namespace
{
using namespace style;

/** A small CORVANE wordmark engraved into the dark band, right-aligned in area. */
void bandWordmark(juce::Graphics& g, juce::Rectangle<float> area)
{
    engraved(g, "CORVANE", area, Face::brand, 22.0f, palette::labelOnDark.withAlpha(0.55f),
             juce::Justification::centredRight, 0.25f);
}

/** The amber rule between the title band and the work area. */
void titleRule(juce::Graphics& g, float x, float y, float width)
{
    juce::Path rule;
    rule.addRectangle(x, y, width, 2.0f);
    glow(g, rule, palette::amber.withAlpha(0.35f), 4);
    g.setColour(palette::amberDeep);
    g.fillPath(rule);
    g.setColour(palette::amber);
    g.fillRect(x, y, width, 1.0f);
}

/** The light work area where a manager page writes black text, under its amber rule. */
void workArea(juce::Graphics& g, layout::Box work, int seed)
{
    juce::DropShadow(juce::Colours::black.withAlpha(0.5f), 8, { 0, 2 }).drawForRectangle(g, panel::rect(work).toNearestInt());
    panel::lightInset(g, work, seed);
    titleRule(g, float(work.x) + 4.0f, float(work.y), float(work.w) - 8.0f);
}

/** The setup page of the single-channel units: the rack front and one column of rows. */
void setupBackground(juce::Graphics& g, const Frame& f)
{
    const layout::Box work { 130, 144, 724, 460 };
    panel::faceplate(g, f.area(), 71);
    bandWordmark(g, { float(work.right()) - 320.0f, float(work.y) - 56.0f, 200.0f, 40.0f });
    workArea(g, work, 78);
}

/** The wide rack front every wide page starts from (the two-channel setup, the managers); each
    page lays its own panels over it. */
void wideBackground(juce::Graphics& g, const Frame& f)
{
    panel::faceplate(g, f.area(), 73);
    bandWordmark(g, panel::rect(layout::wide::wordmark));
}

/** The two-channel setup page's work area, laid over the wide front. */
void wideSetupPanel(juce::Graphics& g, const Frame&)
{
    workArea(g, layout::wide::setupWorkArea, 80);
}

PictureRecipe pushButton(const char* file, int w, int h, const char* label, bool pressed)
{
    return picture(file, w, h, [=](juce::Graphics& g, const Frame& f) {
        const auto area = f.area().reduced(0.5f);
        buttonBody(g, area, 4.0f, pressed);
        text(g, label, buttonFace(area, pressed), Face::sansBold, float(h) * 0.5f,
             pressed ? palette::amber : palette::ice, juce::Justification::centred, 0.08f);
    });
}

/** The firmware page's front, drawn over the idle page's: a plain plate with a display for the
    page's texts and progress bar, the update button's seat and the lamps. */
void firmwareFront(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area();
    brushed(g, area, palette::anthracite, 81);
    bevel(g, area, 0.0f, true, 0.8f);

    engraved(g, "FIRMWARE UPDATE", { 0.0f, 28.0f, area.getWidth(), 28.0f }, Face::sansBold, 17.0f,
             palette::amber, juce::Justification::centred, 0.5f);

    // The display: the page's texts from y 90 to 315 and its bar at y 277 (page coordinates;
    // the front sits 34 pixels right of the page's edge).
    const juce::Rectangle<float> display(38.0f, 72.0f, area.getWidth() - 76.0f, 262.0f);
    well(g, display, 8.0f, juce::Colour(0xff111215));
    g.setColour(palette::amber.withAlpha(0.08f));
    g.drawRoundedRectangle(display.reduced(3.0f), 6.0f, 1.0f);

    // The button's seat below the display.
    well(g, { area.getCentreX() - 80.0f, 364.0f, 160.0f, 35.0f }, 6.0f, juce::Colour(0xff17181b));

    lamp(g, { 40.0f, 390.0f }, 5.0f, palette::amber, true);
    text(g, "POWER", { 54.0f, 382.0f, 80.0f, 16.0f }, Face::sansBold, 11.0f, palette::labelMuted,
         juce::Justification::centredLeft, 0.2f);
    lamp(g, { area.getRight() - 120.0f, 390.0f }, 5.0f, palette::ice, true);
    text(g, "USB", { area.getRight() - 106.0f, 382.0f, 80.0f, 16.0f }, Face::sansBold, 11.0f, palette::labelMuted,
         juce::Justification::centredLeft, 0.2f);
}
} // namespace

PictureList unitPagePictures()
{
    return {
        opaquePicture("background_empty_grey2.png", 984, 629, setupBackground),
        opaquePicture("background_empty_wide.png", 1553, 700, wideBackground),
        picture("setup_wide_panel.png", 1553, 700, wideSetupPanel),
        pushButton("btn_quit.png", 60, 26, "QUIT", false),
        pushButton("btn_quit_pressed.png", 60, 26, "QUIT", true),
        pushButton("button_firmware_update.png", 197, 26, "UPDATE", false),
        pushButton("button_firmware_update_pressed.png", 197, 26, "UPDATE", true),
        opaquePicture("firmware_update_front.png", 682, 423, firmwareFront),
    };
}
} // namespace zavori::artgen
