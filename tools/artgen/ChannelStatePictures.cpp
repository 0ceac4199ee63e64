/*
 * Draws the two plates a channel shows when it plays no cabinet of its own: one for simulation off
 * and one for a channel linked to A. Both come from one drawing routine that a State value steers.
 * It draws the same shaded rounded plate, then either a red lamp with amber text or ice-coloured
 * chain links, then a title, a rule and a smaller hint line. Both plates are registered at 320 by
 * 96 through picture.
 */
#include "Catalogue.h"
#include "Style.h"

// The plates the two-channel page shows in the cabinet's view while the edited channel plays no
// cabinet of its own: its simulation is off, or channel B follows channel A.
namespace zavori::artgen
{
namespace
{
using namespace style;

constexpr int plateWidth = 320;
constexpr int plateHeight = 96;

enum class State
{
    off,
    linked
};

void channelPlate(juce::Graphics& g, const Frame& f, State state)
{
    // The 4-pixel inset leaves room around the plate for the drop shadow, which is 8 wide and
    // offset 3 downwards.
    const auto area = f.area().reduced(4.0f);
    juce::Path shape;
    shape.addRoundedRectangle(area, 8.0f);
    juce::DropShadow(juce::Colours::black.withAlpha(0.7f), 8, { 0, 3 }).drawForPath(g, shape);
    g.setGradientFill(juce::ColourGradient(juce::Colour(0xf0202227), area.getCentreX(), area.getY(),
                                           juce::Colour(0xf00c0d0f), area.getCentreX(), area.getBottom(), false));
    g.fillPath(shape);
    g.setColour(juce::Colours::white.withAlpha(0.10f));
    g.strokePath(shape, juce::PathStrokeType(1.0f));

    const bool linked = state == State::linked;
    const auto colour = linked ? palette::ice : palette::amber;
    // The symbol column is 52 wide, starts 14 in from the plate's left edge and spans the plate's
    // full height.
    const auto symbol = juce::Rectangle<float>(area.getX() + 14.0f, area.getY(), 52.0f, area.getHeight());
    if (linked)
        chainLinks(g, symbol.withSizeKeepingCentre(44.0f, 44.0f), colour);
    else
        lamp(g, symbol.getCentre(), 8.0f, palette::signalRed, false);

    // The text column starts 6 past the symbol column and stops 14 short of the right edge. Its
    // top 56 % becomes the title, aligned to the bottom so that the title sits just above the
    // rule.
    auto words = area.withTrimmedLeft(symbol.getRight() - area.getX() + 6.0f).withTrimmedRight(14.0f);
    const auto title = words.removeFromTop(area.getHeight() * 0.56f).withTrimmedTop(12.0f);
    text(g, linked ? "LINKED TO CHANNEL A" : "CABINET SIMULATION OFF", title, Face::sansBold, 17.0f, colour,
         juce::Justification::bottomLeft, 0.08f);
    g.setColour(colour.withAlpha(0.45f));
    // This is a one-pixel rule 4 below the title's area, in the state colour at 45 % alpha.
    g.fillRect(words.getX(), words.getY() + 4.0f, words.getWidth(), 1.0f);
    text(g, linked ? "CHANNEL B PLAYS CHANNEL A'S CABINET" : "SWITCH THE CABINET ON TO PLACE A MICROPHONE",
         words.withTrimmedTop(8.0f).withTrimmedBottom(10.0f), Face::sansBold, 9.5f, palette::labelMuted,
         juce::Justification::topLeft, 0.08f);
}
} // namespace

PictureList channelStatePictures()
{
    return {
        picture("channel_off_plate.png", plateWidth, plateHeight,
                [](juce::Graphics& g, const Frame& f) { channelPlate(g, f, State::off); }),
        picture("channel_link_plate.png", plateWidth, plateHeight,
                [](juce::Graphics& g, const Frame& f) { channelPlate(g, f, State::linked); }),
    };
}
} // namespace zavori::artgen
