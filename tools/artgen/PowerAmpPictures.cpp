/*
 * Paints the power-amp pictures. powerAmp makes a 140-pixel square recipe: a dark rounded window,
 * a warm gradient, one or two tubes, and the model name on an amber label. tube paints one tube:
 * its base or pins, the heater glow, the glass contents clipped to the envelope, then the glass
 * outline. envelope supplies the outline path for each TubeShape.
 */
#include "Catalogue.h"
#include "Style.h"

// The power-amp models: one output tube for the single-ended models, a pair for the push-pull
// ones, each tube with the shape of its type, glowing in a dark window with the model's name.
namespace zavori::artgen
{
namespace
{
using namespace style;

enum class TubeShape { sixL6, el34, el84, kt88 };

/** The glass envelope of a tube standing on baseY, centred on x. */
juce::Path envelope(TubeShape shape, float x, float baseY, float height)
{
    juce::Path p;
    // A straight tube has only its top corners rounded, at half the width, which makes a domed top
    // over a square bottom at baseY.
    auto straight = [&](float width, float top) {
        p.addRoundedRectangle(x - width * 0.5f, top, width, baseY - top, width * 0.5f, width * 0.5f, true, true, false, false);
    };
    switch (shape)
    {
        // The width is a fraction of the height: at height 80 a 6L6 is 28.8 wide and an EL34 26.4;
        // an EL84 at 66 is 17.82.
        case TubeShape::sixL6: straight(height * 0.36f, baseY - height); break;
        case TubeShape::el34:  straight(height * 0.33f, baseY - height); break;
        case TubeShape::el84:  straight(height * 0.27f, baseY - height); break;
        case TubeShape::kt88:
        {
            // The "coke bottle": a wide lower bulb narrowing to a straight neck.
            const float w = height * 0.46f;
            // At height 80 the bulb is 36.8 wide and the neck 25.6. The sides rise straight to
            // 0.32h, curve in to the neck by 0.62h, and the neck ends in a rounded top.
            const float neck = height * 0.32f;
            const float top = baseY - height;
            p.startNewSubPath(x - w * 0.5f, baseY);
            p.lineTo(x - w * 0.5f, baseY - height * 0.32f);
            p.quadraticTo(x - w * 0.5f, baseY - height * 0.5f, x - neck * 0.5f, baseY - height * 0.62f);
            p.lineTo(x - neck * 0.5f, top + neck * 0.5f);
            p.quadraticTo(x - neck * 0.5f, top, x, top);
            p.quadraticTo(x + neck * 0.5f, top, x + neck * 0.5f, top + neck * 0.5f);
            p.lineTo(x + neck * 0.5f, baseY - height * 0.62f);
            p.quadraticTo(x + w * 0.5f, baseY - height * 0.5f, x + w * 0.5f, baseY - height * 0.32f);
            p.lineTo(x + w * 0.5f, baseY);
            p.closeSubPath();
            break;
        }
    }
    return p;
}

void tube(juce::Graphics& g, TubeShape shape, float x, float baseY, float height)
{
    const auto glass = envelope(shape, x, baseY, height);
    // The glass bounds scale the base, plates, glow and sheen, so every shape fits its own
    // envelope.
    const auto box = glass.getBounds();

    // Octal base (the miniature EL84 stands on its pins).
    if (shape != TubeShape::el84)
    {
        // The base is 0.17h tall, centred 0.085h below baseY, so its top sits exactly on baseY,
        // and it is 0.8 of the glass width.
        const auto base = juce::Rectangle<float>(box.getWidth() * 0.8f, height * 0.17f).withCentre({ x, baseY + height * 0.085f });
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff3a302a), base.getX(), 0.0f, juce::Colour(0xff0e0c0b),
                                               base.getRight(), 0.0f, false));
        g.fillRoundedRectangle(base, 2.0f);
        g.setColour(juce::Colours::white.withAlpha(0.12f));
        g.fillRect(base.withWidth(base.getWidth() * 0.25f).translated(base.getWidth() * 0.12f, 0.0f));
    }
    else
    {
        g.setColour(juce::Colour(0xffa8adb5));
        // Five pins, 0.16 of the glass width apart, hanging 0.08h below baseY.
        for (int i = -2; i <= 2; ++i)
            g.fillRect(x + float(i) * box.getWidth() * 0.16f - 0.6f, baseY, 1.2f, height * 0.08f);
    }

    // The glow of the heaters through the glass.
    juce::Path glowSpot;
    glowSpot.addEllipse(juce::Rectangle<float>(box.getWidth() * 0.5f, height * 0.3f).withCentre({ x, baseY - height * 0.28f }));
    // The glow goes down before the glass so the tinted glass lies over it. Its radius is 0.22h,
    // which is 17 for an 80-high tube.
    glow(g, glowSpot, juce::Colour(0xffff7a1a).withAlpha(0.9f), int(height * 0.22f));

    {
        juce::Graphics::ScopedSaveState s(g);
        // Everything until the block ends is clipped to the glass; the save state removes the clip
        // before the outline.
        g.reduceClipRegion(glass);
        g.setColour(juce::Colour(0xff2b2622).withAlpha(0.55f));
        g.fillPath(glass);

        // Plates, getter flash on top, the orange heater glow at the bottom of the plates.
        const auto plates = juce::Rectangle<float>(box.getWidth() * 0.62f, height * 0.46f).withCentre({ x, baseY - height * 0.38f });
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xff5b5e63), plates.getX(), 0.0f, juce::Colour(0xff202225),
                                               plates.getRight(), 0.0f, false));
        g.fillRect(plates);
        g.setColour(juce::Colours::black.withAlpha(0.5f));
        // A dark band, 0.18 of the plate width, down the middle of the plates.
        g.fillRect(plates.withSizeKeepingCentre(plates.getWidth() * 0.18f, plates.getHeight()));
        // The getter flash fades out from the glass top over 0.22h.
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffc9ccd2), x, box.getY(), juce::Colour(0x00585b60), x,
                                               box.getY() + height * 0.22f, false));
        g.fillRect(box.withHeight(height * 0.22f));
        // A radial glow centred just above the plates' bottom, fading out 0.45 of the glass width
        // away.
        g.setGradientFill(juce::ColourGradient(juce::Colour(0xffffb347).withAlpha(0.95f), x, plates.getBottom() - height * 0.06f,
                                               juce::Colour(0x00ff7a1a), x + box.getWidth() * 0.45f, plates.getBottom(), true));
        g.fillRect(box);

        // Glass sheen.
        g.setGradientFill(juce::ColourGradient(juce::Colours::white.withAlpha(0.45f), box.getX() + box.getWidth() * 0.2f, 0.0f,
                                               juce::Colours::white.withAlpha(0.0f), box.getX() + box.getWidth() * 0.42f, 0.0f, false));
        // A sheen band from 0.12 to 0.42 of the glass width, fading as it goes right.
        g.fillRect(box.withWidth(box.getWidth() * 0.42f).withTrimmedLeft(box.getWidth() * 0.12f));
    }
    g.setColour(juce::Colours::white.withAlpha(0.35f));
    // The outline is drawn unclipped so the whole stroke shows.
    g.strokePath(glass, juce::PathStrokeType(1.0f));
}

PictureRecipe powerAmp(const char* file, TubeShape shape, bool pushPull, const char* model)
{
    return picture(file, 140, 140, [=](juce::Graphics& g, const Frame& f) {
        const auto window = f.area().reduced(3.0f);
        well(g, window, 12.0f, juce::Colour(0xff0d0c0c));
        {
            juce::Graphics::ScopedSaveState s(g);
            juce::Path clip;
            clip.addRoundedRectangle(window.reduced(2.0f), 10.0f);
            g.reduceClipRegion(clip);
            g.setGradientFill(juce::ColourGradient(juce::Colour(0xff3a2412), window.getCentreX(), window.getBottom() - 40.0f,
                                                   juce::Colour(0xff0d0c0c), window.getCentreX(), window.getY(), true));
            g.fillRect(window);

            // Every tube stands on y 98, so an EL84 top is at 32 and the others at 18.
            const float height = shape == TubeShape::el84 ? 66.0f : 80.0f;
            const float baseY = 98.0f;
            if (pushPull)
            {
                // The push-pull pair sits 22 pixels either side of the single tube's x of 70.
                tube(g, shape, 48.0f, baseY, height);
                tube(g, shape, 92.0f, baseY, height);
            }
            else
            {
                tube(g, shape, 70.0f, baseY, height);
            }
        }
        // The label is the bottom 24 pixels of the window, inset 10 horizontally and 3 vertically:
        // x 13 to 127, y 116 to 134.
        const auto label = window.withTrimmedTop(window.getHeight() - 24.0f).reduced(10.0f, 3.0f);
        g.setColour(juce::Colours::black.withAlpha(0.55f));
        g.fillRoundedRectangle(label, 4.0f);
        text(g, model, label, Face::sansBold, 13.0f, palette::amber, juce::Justification::centred, 0.14f);
        // The bevel is drawn last, over the window's edge and the label.
        bevel(g, window, 12.0f, false, 0.6f);
    });
}
} // namespace

PictureList powerAmpPictures()
{
    // In the order of the power-amp model table: the single-ended models, then the push-pull ones.
    return {
        powerAmp("poweramp_6l6.png", TubeShape::sixL6, false, "SE 6L6"),
        powerAmp("poweramp_el34.png", TubeShape::el34, false, "SE EL34"),
        powerAmp("poweramp_el84.png", TubeShape::el84, false, "SE EL84"),
        powerAmp("poweramp_kt88.png", TubeShape::kt88, false, "SE KT88"),
        powerAmp("poweramp_2_6l6.png", TubeShape::sixL6, true, "PP 6L6"),
        powerAmp("poweramp_2_el34.png", TubeShape::el34, true, "PP EL34"),
        powerAmp("poweramp_2_el84.png", TubeShape::el84, true, "PP EL84"),
        powerAmp("poweramp_2_kt88.png", TubeShape::kt88, true, "PP KT88"),
    };
}
} // namespace zavori::artgen
