/*
 * Builds one channel's mixer strip on a simulation page, places it, and writes the cabinet and
 * microphone names on its two display labels. build creates the labels, knobs, mute and solo
 * buttons and section switches, adds each to the page, sets each from the unit's current value for
 * the channel, and routes their events to the listeners given. It must run before layout and
 * showNames, which use the pointers and the channel it sets. showNames passes each label's current
 * text back through scrolled, so repeated calls step a long name along.
 */
#include "editors/MixerStrip.h"

#include "editors/ParameterControls.h"
#include "editors/SectionSwitches.h"
#include "editors/SimulationPageTable.h"
#include "resources/SimulationLayout.h"
#include "services/EditorUnit.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
namespace L = layout::zt;

namespace P = ZTParameter;
// The display is made for twelve characters a line (a longer name scrolls): wide letters.
constexpr int labelFontHeight = 20;
// Every display font is widened by this factor on top of its height.
constexpr float labelLetterWidth = 1.35f;

juce::Font displayFont(float height)
{
    return makeResourceFont("displaytf", height).withHorizontalScale(labelLetterWidth);
}

juce::Rectangle<int> rectOf(const layout::Box& b, int dx)
{
    // Only x moves, by dx; y, width and height are the layout's.
    return { b.x + dx, b.y, b.w, b.h };
}
} // namespace

// A name that fits is returned unchanged; a longer one loses one more leading character than the
// label shows now. For a 20-character name over the limit: empty shown text gives start 1, and
// shown text found at 2 gives start 3. Shown text equal to its last two characters gives start 19,
// which leaves 1, so the name wraps back to whole. Shown text not found in the name also restarts
// at 0.
juce::String MixerStrip::scrolled(const juce::String& name, const juce::String& shown)
{
    if (name.length() <= shownCharacters)
        return name;
    const int found = shown.isEmpty() ? 0 : name.indexOf(shown);
    int start = found < 0 ? 0 : found + 1;
    if (name.length() - start <= 1)
        start = 0;
    return name.substring(start);
}

void MixerStrip::build(juce::Component& page, int ch, EditorUnit& unit, juce::Button::Listener& buttons,
                       juce::Slider::Listener& sliders)
{
    channel = ch;
    // Channel 1 is B: it gets the B names and, for the section switches, the link sequences.
    const bool b = channel == 1;
    const auto letter = juce::String(b ? "B" : "A");
    auto value = [&unit, this](int number) { return unit.getParameter(number, nullptr, false, channel); };
    namespace S = sectionSwitches;

    auto label = [&page](const juce::String& name) {
        auto* l = new juce::Label(name, {});
        l->setLookAndFeel(&CorvaneLookAndFeel::getInstance());
        l->addMouseListener(&page, false);
        l->setFont(displayFont((float) labelFontHeight));
        l->setColour(juce::Label::backgroundColourId, juce::Colours::transparentBlack);
        l->setColour(juce::Label::outlineColourId, juce::Colours::transparentBlack);
        l->setColour(juce::Label::textColourId, juce::Colours::white);
        l->setJustificationType(juce::Justification::centredLeft);
        l->setMinimumHorizontalScale(0.85f);
        page.addAndMakeVisible(l);
        return l;
    };
    cabinetLabel = label("Cab Label " + letter);
    microphoneLabel = label("Mic " + letter + " label");

    // Volume and pan carry no "NumParam": the page sends them itself, to one or both channels.
    auto knob = [&](const juce::String& name, int number, int shownValue) {
        auto* slider = new CorvaneSlider(name, number);
        page.addAndMakeVisible(slider);
        ParameterControls::configureKnob(*slider, ztParameterRange(number), shownValue, 28);
        slider->addListener(&sliders);
        return slider;
    };
    outputVolumeSlider = knob(b ? "output volume R" : "output volume L", P::outputVol, value(P::outputVol));
    // The unit's pan reads 0..200.
    panSlider = knob(b ? "pan R" : "pan L", P::pan, value(P::pan));
    panSlider->setDisplayMode(CorvaneSlider::pan);

    auto onOff
        = [&](const juce::String& name, const char* off, const char* on, const char* offDown, const char* onDown) {
              auto* button = new CorvaneDrawableButton(name);
              page.addAndMakeVisible(button);
              button->setOnOffImages(loadResourceImage(off), loadResourceImage(on), loadResourceImage(offDown),
                                     loadResourceImage(onDown));
              button->addListener(&buttons);
              return button;
          };
    muteButton
        = onOff("Mute " + letter, "mutenew_off_png", "mutenew_on_png", "mutenew_off_pushed_png", "mutenew_pushed_png");
    soloButton = onOff("Solo " + letter, "solo_off_png", "solo_on_png", "solo_off_pushed_png", "solo_pushed_png");

    // Channel B steps through onOffLink and channel A through onOff; the miking and EQ switches
    // choose their own sequences the same way.
    const auto& onOffSequence = b ? S::onOffLink() : S::onOff();
    auto section = [&](const juce::String& name, int states, const std::vector<S::StatePicture>& pictures,
                       int shownValue, const juce::Array<int>& sequence) {
        auto* button = S::makeButton(name, states, pictures, shownValue, sequence);
        page.addAndMakeVisible(button);
        button->addListener(&buttons);
        return button;
    };
    // The pairs map parameter values to pictures: 1 on, 2 linked, 0 off.
    compButton = section("Comp " + letter, 3, { { 1, "cmp_on" }, { 2, "cmp_lnk" }, { 0, "cmp_off" } },
                         value(P::compOnOff), onOffSequence);
    reverbButton = section("Reverb " + letter, 3, { { 1, "rev_on" }, { 2, "rev_lnk" }, { 0, "rev_off" } },
                           value(P::reverbOnOff), onOffSequence);
    ampButton = section("Amp " + letter, 3, { { 1, "poweramp_on" }, { 2, "poweramp_lnk" }, { 0, "poweramp_off" } },
                        value(P::pwAmpOnOff), onOffSequence);
    mikingButton = section("Miking " + letter, S::mikingStates,
                           S::mikingPictures("miking_off", "miking_on", "miking_lnk"), value(P::simuMode),
                           b ? S::mikingLink() : S::miking());
    exciterButton = section("Exc " + letter, 3, { { 1, "exc_on" }, { 2, "exc_lnk" }, { 0, "exc_off" } },
                            value(P::excOnOff), onOffSequence);
    // The EQ button shows on for any EQ type; off and linked as they are.
    const int eqMode = value(P::eqMode);
    // So eqMode 2 is shown as 1, while 0 and 3 pass through unchanged; the button has 4 states but
    // pictures only for values 0, 1 and 3.
    eqButton = section("EQ " + letter, 4, { { 0, "eq_off" }, { 1, "eq_on" }, { 3, "eq_lnk" } },
                       eqMode == 0 || eqMode == 3 ? eqMode : 1, b ? S::eqLink() : S::eq());
}

void MixerStrip::layout(const ResizableEditor& editor) const
{
    // The layout boxes are channel A's: channel 0 keeps them, and channel 1 shifts each one by
    // channelBOffset.
    const int dx = channel * L::channelBOffset;
    auto place = [&](juce::Component* c, const layout::Box& box) { editor.setScaledBoundsRect(c, rectOf(box, dx)); };
    // The label font follows the editor scale, so scale 1.5 gives height 30; labels not yet built
    // are skipped here.
    for (auto* l : { cabinetLabel, microphoneLabel })
        if (l != nullptr)
            l->setFont(displayFont((float) labelFontHeight * editor.scale));
    place(cabinetLabel, L::cabinetLabel);
    place(microphoneLabel, L::micLabel);

    // These arrays are matched by index to the layout tables: 3 boxes in stripButtonsTop and 5 in
    // stripButtonsBottom.
    juce::Component* top[] = { ampButton, mikingButton, soloButton };
    for (size_t i = 0; i < 3; ++i)
        place(top[i], L::stripButtonsTop[i]);
    juce::Component* bottom[] = { eqButton, exciterButton, compButton, reverbButton, muteButton };
    for (size_t i = 0; i < 5; ++i)
        place(bottom[i], L::stripButtonsBottom[i]);

    ParameterControls::layoutKnob(editor, panSlider, rectOf(L::stripKnobs[0].bounds, dx));
    ParameterControls::layoutKnob(editor, outputVolumeSlider, rectOf(L::stripKnobs[1].bounds, dx));
}

void MixerStrip::showNames(ZTCabinetSource cabinetSource, const juce::String& cabinetName,
                           const juce::String& microphoneName)
{
    // Off shows "Off" on either channel; linked shows "Link" only on channel B, while channel A
    // goes on to show its names. In both cases the microphone label is emptied and scrolling
    // stops.
    if (cabinetSource == ZTCabinetSource::off || (channel == 1 && cabinetSource == ZTCabinetSource::linked))
    {
        cabinetLabel->setText(cabinetSource == ZTCabinetSource::off ? "Off" : "Link", juce::dontSendNotification);
        microphoneLabel->setText({}, juce::dontSendNotification);
        scrolling = false;
        return;
    }
    // Scrolling stays on while either name is longer than shownCharacters.
    scrolling = cabinetName.length() > shownCharacters || microphoneName.length() > shownCharacters;
    // Passing the label's current text makes each call show the name one character further along.
    cabinetLabel->setText(scrolled(cabinetName, cabinetLabel->getText()), juce::dontSendNotification);
    microphoneLabel->setText(scrolled(microphoneName, microphoneLabel->getText()), juce::dontSendNotification);
}
} // namespace zavori
