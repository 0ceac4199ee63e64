#pragma once

#include "data/ParameterTables.h"
#include "widgets/CorvaneImagesButton.h"

#include <vector>

namespace zavori
{
/** The section switches of the two-channel page: picture buttons whose value is the section's
    parameter itself. Channel B's switches have a third state, linked to channel A; what a click
    steps through depends on the channel the switch shows. */
namespace sectionSwitches
{
// Click sequences (CorvaneImagesButton::setValueSequence).
/** On, off; on channel B also linked (2). */
const juce::Array<int>& onOff();
const juce::Array<int>& onOffLink();
/** The cabinet simulation: off, on (a unit cabinet, for which the page puts back the channel's
    last cabinet source); on channel B also linked. */
const juce::Array<int>& miking();
const juce::Array<int>& mikingLink();
/** The equaliser: off, on (the channel's last EQ type); on channel B also linked (3). */
const juce::Array<int>& eq();
const juce::Array<int>& eqLink();
/** The EQ type: guitar 1, bass 2, parametric 4. */
const juce::Array<int>& eqType();
/** The low and high bands' shape: 0, 1, 2. */
const juce::Array<int>& eqBandType();

/** The pictures of one state: stem_png when normal and under the pointer, stem_pushed_png
    while pressed (or stem_png throughout when pushed is false). */
struct StatePicture
{
    int state;
    const char* stem;
};

/** The cabinet simulation switch shows the channel's cabinet source: a state for each source up
    to the preview, the highest the value table keeps. */
inline constexpr int mikingStates = cabinetSourceValue(ZTCabinetSource::preview) + 1;
/** Its pictures: off while the simulation is off, link while channel B follows A, on for every
    source that plays a cabinet or user impulse. */
std::vector<StatePicture> mikingPictures(const char* off, const char* on, const char* link);

/** A states button named name with n states and their pictures, showing value, stepping
    through sequence (empty: every state in turn). */
CorvaneImagesButton* makeButton(const juce::String& name, int states, const std::vector<StatePicture>& pictures,
                                int value, const juce::Array<int>& sequence, bool pushedPictures = true);
} // namespace sectionSwitches
} // namespace zavori
