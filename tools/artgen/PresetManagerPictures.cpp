#include "Catalogue.h"
#include "PanelFurniture.h"
#include "Style.h"

// The preset manager page: its panels over the shared wide background (the light insets the page
// writes its black labels on, the seats of the folder tree and of the unit's preset list, the
// console between them) and its drag-and-drop picture. The "Action" display and the trash are the
// memory manager's.
namespace zavori::artgen
{
namespace
{
using namespace style;

/** The page's panels at its design size (1553 x 700). Every area is where the page places the
    children it belongs to. */
void presetManagerPanels(juce::Graphics& g, const Frame&)
{
    // The title's nameplate: the page writes "PRESET MANAGER" in white on it.
    const juce::Rectangle<float> nameplate(104.0f, 74.0f, 372.0f, 54.0f);
    well(g, nameplate, 6.0f, palette::anthraciteDark);
    g.setColour(palette::amber);
    g.fillRect(nameplate.withTrimmedLeft(8.0f).withTrimmedRight(8.0f).withY(nameplate.getBottom() - 5.0f).withHeight(2.0f));

    // The computer's side and the unit's side: the page writes their titles in black above them.
    for (const auto& [side, seed] : { std::pair(layout::Box { 120, 136, 500, 466 }, 82), std::pair(layout::Box { 934, 136, 492, 466 }, 83) })
    {
        juce::DropShadow(juce::Colours::black.withAlpha(0.5f), 8, { 0, 2 }).drawForRectangle(g, panel::rect(side).toNearestInt());
        panel::lightInset(g, side, seed);
    }
    panel::recess(g, { 146, 216, 448, 368 }, 2.0f);
    panel::recess(g, { 960, 220, 440, 366 }, 2.0f);

    // The console between them: the "Action" display, then drag and drop over the trash.
    const juce::Rectangle<float> console(648.0f, 194.0f, 262.0f, 386.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.45f), 6, { 0, 2 }).drawForRectangle(g, console.toNearestInt());
    plate(g, console, 6.0f, palette::anthracite, 84);
    auto caption = [&](const char* s, float y) {
        engraved(g, s, { console.getX(), y, console.getWidth(), 14.0f }, Face::sansBold, 9.5f, palette::labelMuted,
                 juce::Justification::centred, 0.3f);
    };
    caption("ACTION", 202.0f);
    panel::recess(g, { 680, 224, 198, 36 }, 3.0f);
    for (float y : { 280.0f, 440.0f })
    {
        g.setColour(palette::lineDark.withAlpha(0.7f));
        g.fillRect(console.getX() + 16.0f, y, console.getWidth() - 32.0f, 1.0f);
        g.setColour(palette::anthraciteLight.withAlpha(0.6f));
        g.fillRect(console.getX() + 16.0f, y + 1.0f, console.getWidth() - 32.0f, 1.0f);
    }
    caption("DRAG & DROP", 418.0f);
    caption("TRASH", 560.0f);

    // The batch's progress, in black on light, under the three.
    const layout::Box transfer { 380, 612, 660, 74 };
    panel::lightInset(g, transfer, 85);
    text(g, "TRANSFER", { 380.0f, 615.0f, 660.0f, 12.0f }, Face::sansBold, 9.0f, palette::labelOnLight.withAlpha(0.45f),
         juce::Justification::centred, 0.3f);
}

/** A preset file going into the unit's numbered slots, and a slot coming back as a file. */
void presetDragAndDrop(juce::Graphics& g, const Frame& f)
{
    const float s = (float) f.width;

    // The file: a sheet with a folded corner and a knob on it.
    const juce::Rectangle<float> sheet(s * 0.05f, s * 0.10f, s * 0.27f, s * 0.36f);
    juce::Path page;
    const float fold = sheet.getWidth() * 0.32f;
    page.startNewSubPath(sheet.getX(), sheet.getY());
    page.lineTo(sheet.getRight() - fold, sheet.getY());
    page.lineTo(sheet.getRight(), sheet.getY() + fold);
    page.lineTo(sheet.getRight(), sheet.getBottom());
    page.lineTo(sheet.getX(), sheet.getBottom());
    page.closeSubPath();
    g.setColour(palette::anthraciteDark);
    g.fillPath(page);
    g.setColour(palette::ice);
    g.strokePath(page, juce::PathStrokeType(1.6f));
    const auto knob = juce::Rectangle<float>(s * 0.11f, s * 0.11f).withCentre({ sheet.getCentreX() - s * 0.02f, sheet.getCentreY() + s * 0.03f });
    g.drawEllipse(knob, 1.4f);
    g.drawLine(knob.getCentreX(), knob.getCentreY(), knob.getCentreX() + knob.getWidth() * 0.3f,
               knob.getCentreY() - knob.getHeight() * 0.35f, 1.4f);

    // The unit's slots: three numbered rows, the middle one lit.
    const juce::Rectangle<float> unit(s * 0.56f, s * 0.46f, s * 0.39f, s * 0.44f);
    g.setColour(palette::anthraciteDark);
    g.fillRoundedRectangle(unit, 3.0f);
    g.setColour(palette::amber);
    g.drawRoundedRectangle(unit, 3.0f, 1.6f);
    for (int row = 0; row < 3; ++row)
    {
        const float y = unit.getY() + unit.getHeight() * (0.2f + 0.3f * (float) row);
        const bool lit = row == 1;
        lamp(g, { unit.getX() + s * 0.06f, y }, s * 0.022f, palette::amber, lit);
        g.setColour(lit ? palette::amber : palette::iceDim.brighter(0.4f));
        g.fillRect(unit.getX() + s * 0.11f, y - 0.7f, unit.getWidth() - s * 0.15f, 1.6f);
    }

    glowingArrow(g, { s * 0.36f, s * 0.27f }, { s * 0.80f, s * 0.27f }, 4.0f, palette::amber);
    glowingArrow(g, { s * 0.50f, s * 0.70f }, { s * 0.10f, s * 0.70f }, 4.0f, palette::iceDim.brighter(0.6f));
}
} // namespace

PictureList presetManagerPictures()
{
    return {
        picture("preset_manager_panels.png", 1553, 700, presetManagerPanels),
        picture("dragdrop3.png", 112, 112, presetDragAndDrop),
    };
}
} // namespace zavori::artgen
