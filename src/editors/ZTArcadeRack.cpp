/*
 * Makes, places and updates one channel's rack of the arcade page. build creates every child with
 * `new` through three small helpers, adds it to the page and keeps a raw pointer to it; it must
 * run before listen, layout or any show function, since these dereference the pointers. layout
 * picks channel A's or B's design x through x(a, b), while the y values are shared by both racks.
 * knobFor and switchFor map parameter numbers to those pointers. The show functions set what the
 * unit reports without notifying the listeners.
 */
#include "editors/ZTArcadeRack.h"

#include "data/ParameterTables.h"
#include "data/UnitFamily.h"
#include "editors/ParameterControls.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// LED count of the input meter; each LED takes its picture from inputLedPicture.
constexpr int ledCount = 6;
constexpr int ledSpacing = 14;
constexpr int verticalLeds = 0;
// Frame count shared by the distance, tone and harmonics strips, and by the harmonics overlay that
// showDestroy swaps.
constexpr int strips = 45;
/** The input boost knob turns through its strip's frames, one a dB of the unit's input gain. */
constexpr int inputBoostFrames = 21;

// Checked at compile time: each family with the two-channel arcade must have an input boost
// maximum of exactly inputBoostFrames - 1. With 21 frames, the unit's 0..20 then maps one value to
// one frame. Any other maximum fails the static_assert below.
constexpr bool inputBoostStripFitsEveryUnit() noexcept
{
    for (const auto& family : unitFamilies)
        if (UnitFamily::hasTwoChannelArcade(family.deviceKind)
            && UnitFamily::inputBoostMaximumOf(family.deviceKind) != inputBoostFrames - 1)
            return false;
    return true;
}
static_assert(inputBoostStripFitsEveryUnit(),
              "the input boost knob reads 0..frames - 1: a unit with the two-channel arcade and another "
              "input gain needs its own range");
} // namespace

// The channel is clamped, so that named and x only ever see 0 or 1: 5 becomes 1 and -3 becomes 0.
ZTArcadeRack::ZTArcadeRack(int ch) : channel(juce::jlimit(0, 1, ch)) {}

// Appends " A" on channel 0 and " B" otherwise, so "Tone Slider" becomes "Tone Slider A" or "Tone
// Slider B".
juce::String ZTArcadeRack::named(const juce::String& base) const
{
    return base + (channel == 0 ? " A" : " B");
}

// LED 0 is red; LEDs 1 and 2 are yellow; anything above 2 is green, so LED 3 takes the green
// branch.
juce::Image ZTArcadeRack::inputLedPicture(int led)
{
    if (led == 0)
        return loadResourceImage("led_input_red_png");
    return loadResourceImage(led > 2 ? "led_input_green_png" : "led_input_yellow_png");
}

void ZTArcadeRack::build(juce::Component& page, juce::Button::Listener& buttons)
{
    auto picture = [&page](const juce::String& name, const char* resource) {
        auto* p = new juce::ImageComponent(name);
        p->setImage(loadResourceImage(resource));
        page.addAndMakeVisible(p);
        return p;
    };
    // Stores the parameter number in the knob's numParam property, which lets one shared slider
    // listener tell the knobs apart.
    auto knob = [&page](const juce::String& name, int parameter, const char* strip, int frames) {
        auto* slider = new BackgroundSlider(name);
        slider->setKnobStrip(strip, frames, false);
        slider->getProperties().set(ParameterControls::numParam, parameter);
        page.addAndMakeVisible(slider);
        return slider;
    };
    // Clicking flips the toggle's state on its own; the page's button listener only hears about
    // the click.
    auto toggle = [&page, &buttons](const juce::String& name, const char* off, const char* on) {
        auto* button = new CorvaneDrawableButton(name);
        button->setButtonText({});
        button->setClickingTogglesState(true);
        button->setImagePair(loadResourceImage(off), loadResourceImage(on));
        button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        button->addListener(&buttons);
        page.addAndMakeVisible(button);
        return button;
    };

    inputMeterImage = picture(named("Input Vu Meter Image"), channel == 0 ? "input_a_png" : "input_b_png");
    inputBoostSlider = knob(named("Input boost volume"), ZTParameter::inputVol, "input_png", inputBoostFrames);
    inputMeter = new CorvaneVUMeter(1, ledCount);
    page.addAndMakeVisible(inputMeter);
    inputMeter->setLedLayout(ledSpacing, verticalLeds);
    for (int i = 0; i < ledCount; ++i)
        inputMeter->setLedImage(i, inputLedPicture(i));
    outputLevelImage = picture(named("Output level Image"), "level_rack_png");
    outputMeterImage = picture(named("Output vu meter Image"), "vu_on_png");

    // The power amp is a PowerAmpSlider rather than a BackgroundSlider, so it is built here by
    // hand instead of through knob. Its numParam property is therefore set separately, after the
    // strips and glow images.
    powerAmpSlider = new PowerAmpSlider(named("Power Amp Slider"));
    page.addAndMakeVisible(powerAmpSlider);
    powerAmpSlider->setBackgroundImage(loadResourceImage("socle_png"), 0, 162);
    powerAmpSlider->setOnImage(loadResourceImage("led_p_amp_on_png"), 39, 174);
    powerAmpSlider->setKnobStrip("p_amp_png", 31, 139, 163);
    powerAmpSlider->setFrontStrip("tubes_cold_hot_16_png", 16, 63, 15);
    const char* const halos[] = { "halo_20_png", "halo_40_png", "halo_60_png", "halo_80_png", "halo_100_png" };
    // Five halo images for the glow; showLevels drives the glow from the input level.
    powerAmpSlider->setGlowImages(5, halos, 15, 63, 15);
    powerAmpSlider->getProperties().set(ParameterControls::numParam, ZTParameter::arcadePowerAmp);

    distanceSlider = knob(named("Distance Slider"), ZTParameter::arcadeDistance, "distance_png", strips);
    distanceSlider->setBackgroundImage(loadResourceImage("distance_rack_png"));
    distanceSlider->setOverlayStrip("distance2_png", strips, false, true);
    distanceSlider->setKnobPosition(38, 6);
    distanceSlider->setOverlayPosition(146, 17);
    toneSlider = knob(named("Tone Slider"), ZTParameter::arcadeTone, "tone_png", strips);
    toneSlider->setOverlayStrip("tone_rack_halvo_png", strips, false, false);
    toneSlider->setKnobPosition(142, 20);
    harmonicsSlider = knob(named("Harmonics Slider"), ZTParameter::arcadeHarmonics, "harmonics_btn_png", strips);
    harmonicsSlider->setKnobPosition(217, 20);
    // Runs before destroyButton exists. The null check in showDestroy skips the button and still
    // gives the harmonics knob its normal overlay strip.
    showDestroy(false);
    compressionSlider = knob(named("Compression Slider"), ZTParameter::arcadeCompression, "comp_png", 36);
    compressionSlider->setOverlayStrip("comp_rack_png", 36, false, false);
    compressionSlider->setKnobPosition(159, 10);
    // This name, and the output volume and pan names, are spelled out here rather than built by
    // named; anything that finds them by name must use these exact strings.
    makeupSlider = knob(channel == 0 ? "Compression Makeup Slider A" : "CompressionMakeup Slider B", ZTParameter::compMakeUp, "comp_level_png", 37);
    contourSlider = knob(named("Contour Slider"), ZTParameter::arcadeContour, "contour_png", 41);
    contourSlider->setOverlayStrip("contour_halvo_png", 41, false, false);
    contourSlider->setKnobPosition(176, 6);
    screwImage = picture(named("Screw Image"), channel == 0 ? "screws_rack_a_png" : "screws_rack_b_png");
    // The screws draw over the rack but let clicks through to the controls beneath.
    screwImage->setInterceptsMouseClicks(false, false);

    outputRotaryMeter = new CorvaneRotaryVuMeter(named("Output Vu Meter"));
    page.addAndMakeVisible(outputRotaryMeter);
    outputRotaryMeter->setResponse(0.1f, 1.0f, 2, 1);
    outputRotaryMeter->setNeedleStrip("vu_png", 50);
    outputRotaryMeter->setClipLedImage(loadResourceImage("led_input_red_png"));
    // The needle meter also lets clicks through, so the knobs under it stay usable.
    outputRotaryMeter->setInterceptsMouseClicks(false, false);
    outputVolumeSlider = knob(channel == 0 ? "output volume A" : "output volume B", ZTParameter::arcadeLevel,
                              "level_output_png", 108);
    panSlider = knob(channel == 0 ? "pan A" : "pan B", ZTParameter::pan, "level_pan_png", 101);
    // The unit reads the pan back doubled: 0..200, centre 100.
    panSlider->setRange(0.0, 200.0, 2.0);
    muteButton = toggle(named("Mute"), "master_sw_on_png", "master_sw_off_png");
    destroyButton = toggle(named("Destroy"), "harmonics_switch_off_png", "harmonics_switch_on_png");
}

// Each entry of knobParameters has a case in knobFor, so after build none of these pointers is
// null. Before build, every pointer is still null.
void ZTArcadeRack::listen(juce::Slider::Listener& sliders) const
{
    for (int n : knobParameters)
        knobFor(n)->addListener(&sliders);
}

void ZTArcadeRack::layout(const ResizableEditor& editor) const
{
    auto picture = [&editor](juce::ImageComponent* c, int px, int py) { editor.setScaledBoundsForImageComponent(c, px, py); };
    // Each rack knob is sized from its own design size rather than from a fixed box.
    auto knob = [&editor](BackgroundSlider* s, int px, int py) {
        editor.setScaledBounds(s, px, py, s->getDesignSize().x, s->getDesignSize().y);
    };

    editor.setScaledBounds(powerAmpSlider, x(727, 1094), -6, 372, 364);
    picture(screwImage, x(753, 1109), 320);
    picture(inputMeterImage, x(742, 1101), 316);
    editor.setScaledBoundsForVUMeter(inputMeter, x(946, 1235), 331, 29, 120);
    editor.setScaledBounds(inputBoostSlider, x(803, 1330), 356, 67, 67);
    knob(toneSlider, x(745, 1101), 431);
    knob(contourSlider, x(745, 1101), 545);
    knob(harmonicsSlider, x(745, 1101), 659);
    editor.setScaledBoundsForDrawableButton(destroyButton, x(779, 1135), 705, 1.0f);
    knob(compressionSlider, x(745, 1101), 773);
    editor.setScaledBounds(makeupSlider, x(988, 1344), 792, 90, 90);
    knob(distanceSlider, x(745, 1101), 887);
    picture(outputLevelImage, x(745, 1101), 1000);
    picture(outputMeterImage, x(880, 1236), 1040);
    // Placed at the dial picture's origin and sized to one needle frame, so the needle lies over
    // the dial.
    editor.setScaledBounds(outputRotaryMeter, x(880, 1236), 1040, outputRotaryMeter->frameWidth, outputRotaryMeter->frameHeight);
    editor.setScaledBoundsForDrawableButton(muteButton, x(747, 1103), 1030, 1.0f);
    editor.setScaledBounds(panSlider, x(798, 1154), 1020, 84, 84);
    editor.setScaledBounds(outputVolumeSlider, x(798, 1154), 1114, 84, 84);
}

// Covers exactly the ten entries of knobParameters; mute and destroy are switches, so they return
// null here.
juce::Slider* ZTArcadeRack::knobFor(int parameter) const
{
    switch (parameter)
    {
        case ZTParameter::compMakeUp: return makeupSlider;
        case ZTParameter::inputVol: return inputBoostSlider;
        case ZTParameter::pan: return panSlider;
        case ZTParameter::arcadePowerAmp: return powerAmpSlider;
        case ZTParameter::arcadeDistance: return distanceSlider;
        case ZTParameter::arcadeTone: return toneSlider;
        case ZTParameter::arcadeContour: return contourSlider;
        case ZTParameter::arcadeHarmonics: return harmonicsSlider;
        case ZTParameter::arcadeCompression: return compressionSlider;
        case ZTParameter::arcadeLevel: return outputVolumeSlider;
        default: return nullptr;
    }
}

CorvaneDrawableButton* ZTArcadeRack::switchFor(int parameter) const
{
    return parameter == ZTParameter::mute ? muteButton : parameter == ZTParameter::arcadeDestroy ? destroyButton : nullptr;
}

// No notification is sent, so the page's slider listener never takes the unit's own value for a
// user move. A parameter without a knob is ignored.
void ZTArcadeRack::showKnobValue(int parameter, int value) const
{
    if (auto* knob = knobFor(parameter))
        knob->setValue((double) value, juce::dontSendNotification);
}

// Besides the switch, the output meter's picture changes: vu_off while muted, vu_on otherwise.
void ZTArcadeRack::showMute(bool muted) const
{
    muteButton->setToggleState(muted, juce::dontSendNotification);
    outputMeterImage->setImage(loadResourceImage(muted ? "vu_off_png" : "vu_on_png"));
}

void ZTArcadeRack::showDestroy(bool on) const
{
    // Null only during build, before the destroy switch has been made.
    if (destroyButton != nullptr)
        destroyButton->setToggleState(on, juce::dontSendNotification);
    // Switching the overlay strip alone does not redraw the knob, hence the explicit repaint.
    harmonicsSlider->setOverlayStrip(on ? "harmonics_d_png" : "harmonics_png", strips, false, false);
    harmonicsSlider->repaint();
}

void ZTArcadeRack::showLevels(float input, bool inputClip, float output, bool outputClip) const
{
    inputMeter->setLevel(input);
    inputMeter->setClipLed(inputClip);
    // One input level feeds both the LED meter and the power amp's glow.
    powerAmpSlider->setGlowLevel(input);
    outputRotaryMeter->clipOn = outputClip;
    outputRotaryMeter->setLevel(output);
}

// Fixed order; the page's link switch, passed in, comes last.
std::vector<juce::Component*> ZTArcadeRack::controls(juce::Component* link) const
{
    return { screwImage,      powerAmpSlider,   inputBoostSlider, contourSlider,    toneSlider,
             distanceSlider,  harmonicsSlider,  compressionSlider, makeupSlider,    destroyButton,
             inputMeterImage, outputLevelImage, outputMeterImage, outputVolumeSlider, inputMeter,
             muteButton,      panSlider,        outputRotaryMeter, link };
}
} // namespace zavori
