#pragma once

#include "data/ParameterTables.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/CorvaneImagesButton.h"
#include "widgets/CorvaneSlider.h"
#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
class EditorUnit;

/** One channel's strip of the two-channel page's mixer, along the bottom of the page: a display
    with the channel's cabinet and microphone names, the buttons that mirror the channel's
    section switches (amp, miking, EQ, exciter, compressor, reverb), solo, mute, pan and level.
    The strips of A and B differ only in the channel they read and in the linked state that
    channel B's buttons offer. The controls are the page's children (it deletes them); the strip
    makes, names and places them. Message thread only. */
class MixerStrip
{
public:
    /** Makes the strip's controls as children of page, with their values read from the unit on
        this strip's channel (0 A, 1 B); listener hears every button and slider, the page every
        mouse click on the display. */
    void build(juce::Component& page, int channel, EditorUnit& unit, juce::Button::Listener& buttons,
               juce::Slider::Listener& sliders);

    /** Places the controls, B's 955 design pixels right of A's. */
    void layout(const ResizableEditor& editor) const;

    /** The display's lines: "Off" (and no microphone) for a channel without a cabinet, "Link" on
        channel B while it follows A, else the names, each moved on by one character when it is
        too long to show whole. Called on the page's 300 ms status tick. */
    void showNames(ZTCabinetSource cabinetSource, const juce::String& cabinetName, const juce::String& microphoneName);
    /** Whether the display, as showNames last left it, shows a name that moves on at every call:
        the page's status tick then has work under way. */
    bool isScrolling() const noexcept { return scrolling; }

    /** Names longer than this scroll. */
    static constexpr int shownCharacters = 12;
    /** The text that follows shown on the display for a long name: the name from one character
        further on, back from its start once at most one character would remain. A name of
        shownCharacters or fewer is shown whole. */
    static juce::String scrolled(const juce::String& name, const juce::String& shown);

    int channel = 0;
    juce::Label* cabinetLabel = nullptr;
    juce::Label* microphoneLabel = nullptr;
    CorvaneSlider* outputVolumeSlider = nullptr;
    CorvaneSlider* panSlider = nullptr;
    CorvaneDrawableButton* muteButton = nullptr;
    CorvaneDrawableButton* soloButton = nullptr;
    CorvaneImagesButton* ampButton = nullptr;
    CorvaneImagesButton* mikingButton = nullptr;
    CorvaneImagesButton* eqButton = nullptr;
    CorvaneImagesButton* exciterButton = nullptr;
    CorvaneImagesButton* compButton = nullptr;
    CorvaneImagesButton* reverbButton = nullptr;

private:
    bool scrolling = false;
};
} // namespace zavori
