/*
 * Builds the small social and help icons. tileIcon and badgeIcon each turn a Symbol drawer into a
 * square picture recipe: they paint the tile or disc background, then call the symbol with an
 * inner box, an ink colour and a paper colour. The symbol functions either lay out paths in a unit
 * square and scale them to the box, or draw text through letter.
 */
#include "Catalogue.h"
#include "Style.h"

namespace zavori::artgen
{
namespace
{
using namespace style;

using Symbol = std::function<void(juce::Graphics&, juce::Rectangle<float> box, juce::Colour ink, juce::Colour paper)>;

/** A small bevelled tile with a symbol in cool white: the look of every icon. */
PictureRecipe tileIcon(const char* file, int size, Symbol symbol)
{
    return picture(file, size, size, [=](juce::Graphics& g, const Frame& f) {
        const auto tile = f.area().reduced(1.0f);
        // The corner is 22% of the size, which is 7.04 for a 32-pixel icon.
        const float corner = float(size) * 0.22f;
        // The shadow is the tile shifted down by 1 pixel. Because the plate is trimmed by 1 at the
        // bottom, that shadow shows as a thin dark lip under it.
        g.setColour(juce::Colours::black.withAlpha(0.4f));
        g.fillRoundedRectangle(tile.translated(0.0f, 1.0f), corner);
        plate(g, tile.withTrimmedBottom(1.0f), corner, palette::anthraciteLight, 11);
        // The symbol box is inset by 20% of the size; at 32, the 30 x 29 tile leaves 17.2 x 16.2.
        symbol(g, tile.withTrimmedBottom(1.0f).reduced(float(size) * 0.2f), palette::ice, palette::anthraciteLight);
    });
}

/** A round badge with a symbol in amber. */
PictureRecipe badgeIcon(const char* file, int size, Symbol symbol)
{
    return picture(file, size, size, [=](juce::Graphics& g, const Frame& f) {
        const auto disc = f.area().reduced(1.0f);
        // Both gradient points share x = 0, so the shading runs purely top to bottom.
        g.setGradientFill(juce::ColourGradient(palette::anthraciteLight, 0.0f, disc.getY(), palette::anthraciteDark,
                                               0.0f, disc.getBottom(), false));
        g.fillEllipse(disc);
        g.setColour(palette::amber);
        g.drawEllipse(disc.reduced(0.6f), 1.2f);
        // At size 24 the disc is 22 across, and the symbol gets 22 − 2 × 4.32 = 13.36.
        symbol(g, disc.reduced(float(size) * 0.18f), palette::amber, palette::anthracite);
    });
}

void letter(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour ink, const char* s, Face face, float scale)
{
    // The glyph is shifted down by 6% of the box height, and its font height is scale times the
    // box height.
    text(g, s, box.translated(0.0f, box.getHeight() * 0.06f), face, box.getHeight() * scale, ink);
}

void bird(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour ink, juce::Colour)
{
    juce::Path p;
    // All parts are placed in a unit square that the transform below stretches onto box.
    p.addEllipse(0.18f, 0.42f, 0.58f, 0.38f);                          // body
    p.addEllipse(0.56f, 0.24f, 0.26f, 0.26f);                          // head
    p.addTriangle(0.78f, 0.30f, 0.98f, 0.33f, 0.80f, 0.42f);           // beak
    p.addTriangle(0.02f, 0.40f, 0.30f, 0.52f, 0.20f, 0.72f);           // tail
    p.startNewSubPath(0.20f, 0.52f);                                   // wing
    p.quadraticTo(0.12f, 0.10f, 0.50f, 0.08f);
    p.quadraticTo(0.36f, 0.30f, 0.50f, 0.56f);
    p.closeSubPath();
    g.setColour(ink);
    g.fillPath(p, juce::AffineTransform::scale(box.getWidth(), box.getHeight()).translated(box.getPosition()));
}

void cloud(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour ink, juce::Colour)
{
    const auto t = juce::AffineTransform::scale(box.getWidth(), box.getHeight()).translated(box.getPosition());
    juce::Path p;
    p.addEllipse(0.38f, 0.22f, 0.42f, 0.42f);
    p.addEllipse(0.66f, 0.38f, 0.32f, 0.32f);
    p.addRoundedRectangle(0.38f, 0.46f, 0.45f, 0.24f, 0.02f);
    g.setColour(ink);
    g.fillPath(p, t);
    for (int i = 0; i < 3; ++i)
    {
        // The bars sit at x 0.02, 0.13 and 0.24, with tops at 0.50, 0.42 and 0.34. All of them end
        // at 0.70, the bottom of the rounded body (0.46 + 0.24).
        const float x = 0.02f + 0.11f * float(i);
        const float top = 0.50f - 0.08f * float(i);
        juce::Path bar;
        bar.addRoundedRectangle(x, top, 0.06f, 0.70f - top, 0.03f);
        g.fillPath(bar, t);
    }
}

void playScreen(juce::Graphics& g, juce::Rectangle<float> box, juce::Colour ink, juce::Colour paper)
{
    // The screen is 10% wider than box, so it reaches slightly into the margin, and 78% as tall.
    const auto screen = box.withSizeKeepingCentre(box.getWidth() * 1.1f, box.getHeight() * 0.78f);
    g.setColour(ink);
    g.fillRoundedRectangle(screen, screen.getHeight() * 0.28f);
    const auto c = screen.getCentre();
    const float r = screen.getHeight() * 0.24f;
    juce::Path play;
    // A right-pointing triangle filled in the paper colour, so it reads as cut out of the screen.
    play.addTriangle(c.x - r * 0.8f, c.y - r, c.x - r * 0.8f, c.y + r, c.x + r * 1.1f, c.y);
    g.setColour(paper);
    g.fillPath(play);
}
} // namespace

PictureList iconPictures()
{
    return {
        tileIcon("facebook.png", 32, [](auto& g, auto box, auto ink, auto) { letter(g, box, ink, "f", Face::brand, 1.25f); }),
        tileIcon("twitter.png", 32, bird),
        tileIcon("soundcloud.png", 32, cloud),
        tileIcon("youtube.png", 32, playScreen),
        badgeIcon("help3.png", 24, [](auto& g, auto box, auto ink, auto) { letter(g, box, ink, "?", Face::sansBold, 1.1f); }),
    };
}
} // namespace zavori::artgen
