#pragma once

#include "data/ParameterTables.h"
#include "widgets/BackgroundSlider.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/CorvaneRotaryVuMeter.h"
#include "widgets/CorvaneVUMeter.h"
#include "widgets/PowerAmpSlider.h"
#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace zavori
{
/** One channel's rack of the two-channel arcade page: the tube power amp standing on the fly
    case, the input module (boost knob, LED meter), the tone, contour, harmonics (with its
    "destroy" switch), compression (with make-up) and distance modules, and the output module
    (mute, pan, level, needle meter). Channel A's rack stands on the left of the case, channel
    B's on the right; the link switch that joins them is the page's.

    The rack's children are the page's (the page deletes them with its own); this class makes
    them, names them after its channel ("Tone Slider A"), places them and shows what the unit
    reports. Every knob carries its parameter number as "NumParam" and reports to the page's
    slider listener, which the rack adds only after the knob shows the unit's value. Message
    thread only. */
class ZTArcadeRack
{
public:
    /** The parameters with a knob on the rack, as channel A numbers them. */
    static constexpr int knobParameters[]
        = { ZTParameter::compMakeUp,     ZTParameter::inputVol,    ZTParameter::pan,
            ZTParameter::arcadePowerAmp, ZTParameter::arcadeDistance, ZTParameter::arcadeTone,
            ZTParameter::arcadeContour,  ZTParameter::arcadeHarmonics, ZTParameter::arcadeCompression,
            ZTParameter::arcadeLevel };

    explicit ZTArcadeRack(int channel);

    /** Makes the children on the page; the switches report to buttons. */
    void build(juce::Component& page, juce::Button::Listener& buttons);
    /** The knobs report to sliders from now on (once they show the unit's values). */
    void listen(juce::Slider::Listener& sliders) const;
    void layout(const ResizableEditor& editor) const;

    /** The knob of a parameter number (channel A's numbering); null for any other. */
    juce::Slider* knobFor(int parameter) const;
    /** The mute or destroy switch of a parameter number; null for any other. */
    CorvaneDrawableButton* switchFor(int parameter) const;

    /** Sets a knob to a value the unit reported, without notification. */
    void showKnobValue(int parameter, int value) const;
    /** The switch's state and what goes with it: the output meter's dark dial while muted; the
        harmonics module's "destroyed" scale while destroy is on. */
    void showMute(bool muted) const;
    void showDestroy(bool on) const;
    /** Levels 0..1 as the unit reports them (the power amp glows with the input). */
    void showLevels(float input, bool inputClip, float output, bool outputClip) const;

    /** The picture of input LED i: 0 red (the top), 1 and 2 yellow, 3 and below green. */
    static juce::Image inputLedPicture(int led);

    /** The controls a fly case covers, in the page's order; link is the page's link switch. */
    std::vector<juce::Component*> controls(juce::Component* link) const;

    const int channel;

    PowerAmpSlider* powerAmpSlider = nullptr;
    BackgroundSlider* inputBoostSlider = nullptr;
    BackgroundSlider* toneSlider = nullptr;
    BackgroundSlider* contourSlider = nullptr;
    BackgroundSlider* harmonicsSlider = nullptr;
    BackgroundSlider* compressionSlider = nullptr;
    BackgroundSlider* makeupSlider = nullptr;
    BackgroundSlider* distanceSlider = nullptr;
    BackgroundSlider* panSlider = nullptr;
    BackgroundSlider* outputVolumeSlider = nullptr;
    CorvaneDrawableButton* muteButton = nullptr;
    CorvaneDrawableButton* destroyButton = nullptr;
    juce::ImageComponent* inputMeterImage = nullptr;
    CorvaneVUMeter* inputMeter = nullptr;
    juce::ImageComponent* outputLevelImage = nullptr;
    juce::ImageComponent* outputMeterImage = nullptr;
    CorvaneRotaryVuMeter* outputRotaryMeter = nullptr;
    juce::ImageComponent* screwImage = nullptr;

private:
    /** A design x of channel A's rack, or channel B's. */
    int x(int a, int b) const noexcept { return channel == 0 ? a : b; }
    juce::String named(const juce::String& base) const;

    JUCE_DECLARE_NON_COPYABLE(ZTArcadeRack)
};
} // namespace zavori
