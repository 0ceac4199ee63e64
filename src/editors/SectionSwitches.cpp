/*
 * Builds the click sequences and state pictures of the two-channel page's section switches, and
 * makes the picture buttons from them. Each sequence is a function-local static array that is
 * built on its first call and returned by reference, so callers may keep the reference for as long
 * as the program runs. makeButton loads each state's images by resource name, then sets the
 * sequence and the starting value without notifying anyone.
 */
#include "editors/SectionSwitches.h"

#include "widgets/WidgetResources.h"

namespace zavori::sectionSwitches
{
const juce::Array<int>& onOff()
{
    static const juce::Array<int> values { 1, 0 };
    return values;
}

const juce::Array<int>& onOffLink()
{
    static const juce::Array<int> values { 1, 2, 0 };
    return values;
}

const juce::Array<int>& miking()
{
    static const juce::Array<int> values { cabinetSourceValue(ZTCabinetSource::off),
                                           cabinetSourceValue(ZTCabinetSource::unitCabinet) };
    return values;
}

const juce::Array<int>& mikingLink()
{
    static const juce::Array<int> values { cabinetSourceValue(ZTCabinetSource::off),
                                           cabinetSourceValue(ZTCabinetSource::unitCabinet),
                                           cabinetSourceValue(ZTCabinetSource::linked) };
    return values;
}

// Each state value is mapped back to its source. Off takes the off stem, linked takes the link
// stem, and every other source up to the preview takes the on stem. The vector keeps the given
// pointers, not copies of the strings, so those strings must outlive every use of the pictures.
std::vector<StatePicture> mikingPictures(const char* off, const char* on, const char* link)
{
    std::vector<StatePicture> pictures;
    for (int state = 0; state < mikingStates; ++state)
    {
        const auto source = ztCabinetSourceFromValue(state);
        const char* stem = source == ZTCabinetSource::off ? off : source == ZTCabinetSource::linked ? link : on;
        pictures.push_back({ state, stem });
    }
    return pictures;
}

const juce::Array<int>& eq()
{
    static const juce::Array<int> values { 0, 1 };
    return values;
}

const juce::Array<int>& eqLink()
{
    static const juce::Array<int> values { 0, 1, 3 };
    return values;
}

const juce::Array<int>& eqType()
{
    static const juce::Array<int> values { 1, 2, 4 };
    return values;
}

const juce::Array<int>& eqBandType()
{
    static const juce::Array<int> values { 0, 1, 2 };
    return values;
}

// The button is created with new and returned to the caller, which owns it. For a stem s, the
// normal and over images are loaded from "s_png", and the down image from "s_pushed_png", or from
// "s_png" again when pushedPictures is false.
CorvaneImagesButton* makeButton(const juce::String& name, int states, const std::vector<StatePicture>& pictures,
                                int value, const juce::Array<int>& clickSequence, bool pushedPictures)
{
    auto* button = new CorvaneImagesButton();
    button->setName(name);
    button->setNumStates(states);
    for (const auto& p : pictures)
    {
        const juce::String stem(p.stem);
        const auto normal = loadResourceImage((stem + "_png").toRawUTF8());
        const auto down = pushedPictures ? loadResourceImage((stem + "_pushed_png").toRawUTF8()) : normal;
        button->setStateImages(p.state, normal, normal, down);
    }
    button->setValueSequence(clickSequence);
    // The value is set without notification, so building a button sends nothing to the unit.
    button->setValue(value, juce::dontSendNotification);
    return button;
}
} // namespace zavori::sectionSwitches
