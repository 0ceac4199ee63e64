#pragma once

#include "Knob.h"
#include "Picture.h"
#include "Style.h"

#include <functional>

// The drawing both arcade pages' families share: the rack modules' faceplates, seats, scales and
// displays, the needle meter and the lever switch; the road case's laminate, extrusions, corners
// and rails; the fly case's list bed, mask and information panel.
namespace zavori::artgen::arcade
{
/** The width of a rack module, the opening of the road case. */
inline constexpr float moduleWidth = 352.0f;
inline const juce::Colour faceColour { 0xff24262a };
inline const juce::Colour laminate { 0xff161618 };
inline const juce::Colour felt { 0xff1b1d22 };

/** Draws once and keeps the picture: the static part of a film strip whose frames only differ
    in what lights up. */
class Cached
{
public:
    Cached(std::function<void(juce::Graphics&)> paint, int w, int h) : paint(std::move(paint)), w(w), h(h) {}

    void drawAt(juce::Graphics& g, float x = 0.0f, float y = 0.0f);

private:
    std::function<void(juce::Graphics&)> paint;
    int w, h;
    juce::Image image;
};

// ---- Rack modules -----------------------------------------------------------------------------

/** A module's faceplate: brushed anthracite between two rack ears with their screws. */
void moduleFace(juce::Graphics& g, juce::Rectangle<float> area, int seed);
void moduleTitle(juce::Graphics& g, const juce::String& title, juce::Rectangle<float> area);
void smallCaption(juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area,
                  juce::Justification j = juce::Justification::centred);
/** The dark ring a knob is seated in. */
void knobSeat(juce::Graphics& g, juce::Point<float> centre, float radius);
/** A ring of LEDs around a knob, lit up to position (0..1), or from the top for centred scales. */
void ledRing(juce::Graphics& g, juce::Point<float> centre, float radius, int leds, float position, bool fromCentre);

/** The tone module (352 x 114, knob seat at 179, 57) and its lit scale for a frame. */
void toneBase(juce::Graphics& g);
void toneFrame(juce::Graphics& g, const Frame& f, Cached& base);
/** The contour module (352 x 114, knob seat at 226, 56, display at the left) and its display:
    the cabinet's midrange scooped at frame 0, flat at the last frame. */
void contourBase(juce::Graphics& g);
void contourFrame(juce::Graphics& g, const Frame& f, Cached& base);
/** The distance module: the knob's seat at knob, the display's window from displayX, the
    module's name in title. */
void distanceModule(juce::Graphics& g, juce::Rectangle<float> area, juce::Point<float> knob, float displayX,
                    juce::Rectangle<float> title);

/** The needle meter's dial (160 x 100), lit or dark (muted). The clip LED's seat is at 134, 55. */
void vuDial(juce::Graphics& g, const Frame& f, bool lit);
void vuNeedle(juce::Graphics& g, const Frame& f);
/** A lever switch (72 high): lever up and green LED lit while on, lever down and dark while off. */
void muteSwitch(juce::Graphics& g, const Frame& f, bool on);
/** A knob film strip of square frames. */
PictureRecipe knobStrip(const char* file, int size, int frames, Layout layout, KnobLook look);

// ---- Road case --------------------------------------------------------------------------------

void smallCaptionLeft(juce::Graphics& g, const juce::String& s, juce::Rectangle<float> area);
/** A black laminated board with its fine speckled texture. */
void laminateBoard(juce::Graphics& g, const juce::Path& shape, int seed, float shade = 1.0f);
/** An aluminium extrusion along a line, lit from above. */
void extrusion(juce::Graphics& g, juce::Rectangle<float> bar, bool vertical);
/** A chrome ball corner of a road case. */
void ballCorner(juce::Graphics& g, juce::Point<float> c, float r);
/** A rack rail with its square holes. */
void rackRail(juce::Graphics& g, juce::Rectangle<float> rail);

// ---- Fly case drawer --------------------------------------------------------------------------

/** The bed of the drawer's lists: dark felt, the current row's place (150 high from currentTop,
    rows pitch apart) lit and framed. */
void listBed(juce::Graphics& g, juce::Rectangle<float> area, float currentTop, float pitch);
/** Over the list: the rows above and below fade into the case over fade pixels. */
void listMask(juce::Graphics& g, juce::Rectangle<float> area, float fade);
/** The current cabinet's information, in the drawer. */
void informationPanel(juce::Graphics& g, const Frame& f);
} // namespace zavori::artgen::arcade
