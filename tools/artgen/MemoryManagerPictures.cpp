#include "Catalogue.h"
#include "PanelFurniture.h"
#include "Style.h"
#include "resources/WidePageLayout.h"

// The memory manager page: its panels over the shared wide background (the light insets the page
// writes its black labels on), the "Action" display, the drag-and-drop and trash pictures and the
// bank buttons in their states.
namespace zavori::artgen
{
namespace
{
using namespace style;

layout::Box box(int x, int y, int w, int h)
{
    return { x, y, w, h };
}

/** The page's panels, laid over the wide rack front at its design size (1553 x 700). Every
    area is where the page places the children it belongs to. */
void memoryManagerPanels(juce::Graphics& g, const Frame&)
{

    // The title's nameplate: the page writes "MEMORY MANAGER" in white on it.
    const juce::Rectangle<float> nameplate(104.0f, 80.0f, 372.0f, 54.0f);
    well(g, nameplate, 6.0f, palette::anthraciteDark);
    g.setColour(palette::amber);
    g.fillRect(nameplate.withTrimmedLeft(8.0f).withTrimmedRight(8.0f).withY(nameplate.getBottom() - 7.0f).withHeight(2.0f));

    // The bank row: "BANK :" and the bank buttons, then the quit button.
    panel::lightInset(g, layout::wide::bankPlate, 72);

    // The two sides: the page writes their titles and counts in black above the lists.
    panel::lightInset(g, box(120, 134, 494, 516), 73);
    panel::lightInset(g, box(942, 134, 494, 516), 74);
    panel::recess(g, box(146, 266, 448, 370), 2.0f);
    panel::recess(g, box(969, 270, 440, 366), 2.0f);

    // The console between them: the "Action" display, then drag and drop over the trash.
    const juce::Rectangle<float> console(648.0f, 200.0f, 262.0f, 330.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.45f), 6, { 0, 2 }).drawForRectangle(g, console.toNearestInt());
    plate(g, console, 6.0f, palette::anthracite, 75);
    engraved(g, "ACTION", { console.getX(), 204.0f, console.getWidth(), 14.0f }, Face::sansBold, 9.5f,
             palette::labelMuted, juce::Justification::centred, 0.3f);
    panel::recess(g, box(680, 224, 198, 36), 3.0f);
    for (float y : { 284.0f, 418.0f })
    {
        g.setColour(palette::lineDark.withAlpha(0.7f));
        g.fillRect(console.getX() + 16.0f, y, console.getWidth() - 32.0f, 1.0f);
        g.setColour(palette::anthraciteLight.withAlpha(0.6f));
        g.fillRect(console.getX() + 16.0f, y + 1.0f, console.getWidth() - 32.0f, 1.0f);
    }
    engraved(g, "DRAG & DROP", { console.getX(), 402.0f, console.getWidth(), 14.0f }, Face::sansBold, 9.5f,
             palette::labelMuted, juce::Justification::centred, 0.3f);
    engraved(g, "TRASH", { console.getX(), 512.0f, console.getWidth(), 14.0f }, Face::sansBold, 9.5f,
             palette::labelMuted, juce::Justification::centred, 0.3f);

    // The transfer's progress, in black on light.
    panel::lightInset(g, box(622, 540, 310, 134), 76);
    engraved(g, "TRANSFER", { 622.0f, 544.0f, 310.0f, 12.0f }, Face::sansBold, 9.0f, palette::labelOnLight.withAlpha(0.45f),
             juce::Justification::centred, 0.3f);
}

/** The "Action" display: a dark glass the page writes white capitals on. */
void actionDisplay(juce::Graphics& g, const Frame& f)
{
    const auto area = f.area().reduced(1.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xff0b1a24), 0.0f, area.getY(), juce::Colour(0xff06121a), 0.0f,
                                           area.getBottom(), false));
    g.fillRoundedRectangle(area, 3.0f);
    g.setColour(juce::Colour(0xff1e4152).withAlpha(0.5f));
    for (float y = area.getY() + 3.0f; y < area.getBottom(); y += 3.0f)
        g.fillRect(area.getX() + 3.0f, y, area.getWidth() - 6.0f, 1.0f);
    g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.16f), 0.0f, area.getY(),
                                           juce::Colours::white.withAlpha(0.0f), 0.0f, area.getCentreY(), false));
    g.fillRoundedRectangle(area.withHeight(area.getHeight() * 0.5f), 3.0f);
    g.setColour(palette::lineDark);
    g.drawRoundedRectangle(area, 3.0f, 1.2f);
}

/** Two files going from the computer to the unit, and one back. */
void dragAndDrop(juce::Graphics& g, const Frame& f)
{
    const float s = (float) f.width;
    auto sheet = [&](juce::Rectangle<float> r, juce::Colour ink) {
        juce::Path page;
        const float fold = r.getWidth() * 0.3f;
        page.startNewSubPath(r.getX(), r.getY());
        page.lineTo(r.getRight() - fold, r.getY());
        page.lineTo(r.getRight(), r.getY() + fold);
        page.lineTo(r.getRight(), r.getBottom());
        page.lineTo(r.getX(), r.getBottom());
        page.closeSubPath();
        g.setColour(palette::anthraciteDark);
        g.fillPath(page);
        g.setColour(ink);
        g.strokePath(page, juce::PathStrokeType(1.6f));
        for (int line = 1; line <= 3; ++line)
            g.fillRect(r.getX() + 5.0f, r.getY() + fold + (float) line * r.getHeight() * 0.15f, r.getWidth() - 12.0f, 1.4f);
    };
    sheet({ s * 0.06f, s * 0.18f, s * 0.26f, s * 0.34f }, palette::ice);
    sheet({ s * 0.68f, s * 0.48f, s * 0.26f, s * 0.34f }, palette::amber);
    glowingArrow(g, { s * 0.34f, s * 0.36f }, { s * 0.86f, s * 0.36f }, 4.0f, palette::amber);
    glowingArrow(g, { s * 0.64f, s * 0.66f }, { s * 0.14f, s * 0.66f }, 4.0f, palette::iceDim.brighter(0.6f));
}

/** A bin with its lid, ribbed. */
void trashCan(juce::Graphics& g, const Frame& f)
{
    const float s = (float) f.width;
    const juce::Rectangle<float> body(s * 0.26f, s * 0.32f, s * 0.48f, s * 0.56f);
    juce::Path bin;
    bin.startNewSubPath(body.getX(), body.getY());
    bin.lineTo(body.getRight(), body.getY());
    bin.lineTo(body.getRight() - s * 0.05f, body.getBottom());
    bin.lineTo(body.getX() + s * 0.05f, body.getBottom());
    bin.closeSubPath();
    g.setGradientFill(juce::ColourGradient(palette::aluminium, body.getX(), 0.0f, palette::aluminiumDark.darker(0.3f),
                                           body.getRight(), 0.0f, false));
    g.fillPath(bin);
    g.setColour(palette::lineDark);
    g.strokePath(bin, juce::PathStrokeType(1.6f));
    for (int rib = 1; rib <= 3; ++rib)
    {
        const float x = body.getX() + body.getWidth() * (float) rib / 4.0f;
        g.setColour(palette::aluminiumDark.darker(0.5f));
        g.drawLine(x, body.getY() + s * 0.07f, x + (x < body.getCentreX() ? s * 0.01f : x > body.getCentreX() ? -s * 0.01f : 0.0f),
                   body.getBottom() - s * 0.07f, 2.0f);
    }
    const juce::Rectangle<float> lid(s * 0.2f, s * 0.22f, s * 0.6f, s * 0.08f);
    g.setColour(palette::aluminium);
    g.fillRoundedRectangle(lid, 2.0f);
    g.setColour(palette::lineDark);
    g.drawRoundedRectangle(lid, 2.0f, 1.4f);
    g.drawRoundedRectangle({ s * 0.42f, s * 0.15f, s * 0.16f, s * 0.08f }, 2.0f, 1.6f);
    g.setColour(palette::signalRed.withAlpha(0.85f));
    g.fillRoundedRectangle({ body.getX() + s * 0.1f, body.getBottom() - s * 0.12f, body.getWidth() - s * 0.2f, s * 0.03f }, 1.0f);
}

enum class Lit { off, on };

/** A bank button: a rack push button with a lamp that shows the bank shown in the unit list. */
PictureRecipe bankButton(const char* file, const char* label, Lit lit, bool pressed)
{
    return picture(file, 112, 26, [=](juce::Graphics& g, const Frame& f) {
        const auto area = f.area().reduced(0.5f);
        buttonBody(g, area, 4.0f, pressed);
        const auto face = buttonFace(area, pressed);
        lamp(g, { face.getX() + 11.0f, face.getCentreY() }, 4.0f, palette::amber, lit == Lit::on);
        text(g, label, face.withTrimmedLeft(20.0f), Face::sansBold, 12.5f,
             lit == Lit::on ? palette::amber : palette::labelOnDark, juce::Justification::centred, 0.06f);
    });
}

void addBank(PictureList& list, const char* stem, const char* label)
{
    const juce::String base(stem);
    for (auto [lit, litName] : { std::pair(Lit::on, "_on"), std::pair(Lit::off, "_off") })
    {
        list.push_back(bankButton((base + litName + ".png").toRawUTF8(), label, lit, false));
        list.push_back(bankButton((base + litName + "_down.png").toRawUTF8(), label, lit, true));
    }
}
} // namespace

PictureList memoryManagerPictures()
{
    PictureList list {
        picture("memory_manager_panels.png", 1553, 700, memoryManagerPanels),
        picture("lcd.png", 198, 36, actionDisplay),
        picture("dragdrop4.png", 112, 112, dragAndDrop),
        picture("trash.png", 96, 96, trashCan),
    };
    addBank(list, "btn_cabmic", "CABINETS");
    addBank(list, "btn_user_zero", "USER 0");
    addBank(list, "btn_user_one", "USER 1");
    addBank(list, "btn_user_two", "USER 2");
    addBank(list, "btn_user_three", "USER 3");
    addBank(list, "btn_user", "USER");
    return list;
}
} // namespace zavori::artgen
