/*
 * Binds a simulation page's parameter controls to their numbers in a vector indexed by number,
 * tagging each control with the NumParam property, and moves values between those controls and the
 * unit's parameter table. addKnob and bind fill the vector, and layoutKnobs places the table's
 * knobs. The page timer calls poll, which walks the parameters in order, lets the page's own rule
 * claim each one first, and otherwise runs the knob rule on knob controls. The apply functions
 * touch a control only when its shown value differs, and none of them notifies listeners, so the
 * page does not hear a refresh as an edit.
 */
#include "editors/ParameterControls.h"

#include <cmath>

namespace zavori
{
namespace
{
// Knob geometry in design pixels: the value box's top, its height and font height.
constexpr int valueBoxHeight = 20;
constexpr int valueBoxFontHeight = 22;
// The value boxes are as wide as their knobs: "-95dB" needs that room at a legible size.
constexpr int normalBoxY = 70, normalBoxWidth = 68;
// A bound width of largeKnobWidth or more chooses the large value box: an 86-wide knob gets an 86
// x 20 box at 84, while a 68-wide knob gets a 68 x 20 box at 70.
constexpr int largeKnobWidth = 86, largeBoxY = 84, largeBoxWidth = 86;
} // namespace

const juce::Identifier ParameterControls::numParam { "NumParam" };

// There is one slot per parameter of the table, and every slot starts null until bind fills it.
ParameterControls::ParameterControls(const SimulationPageTable& t, DeviceType type)
    : table(t), deviceType(type), controls(static_cast<size_t>(t.parameterCount), nullptr)
{
}

ParameterControls::~ParameterControls()
{
    // If the page has already called deleteControls, every slot is null and this call deletes
    // nothing.
    deleteControls();
}

CorvaneSlider* ParameterControls::addKnob(juce::Component& page, const KnobRow& row, int value,
                                          juce::Slider::Listener* listener)
{
    auto* slider = new CorvaneSlider(row.componentName, row.parameter);
    page.addAndMakeVisible(slider);
    bind(row.parameter, slider);
    // The range is looked up for this object's device type; the table value is shown as value plus
    // the range minimum.
    configureKnob(*slider, table.rangeOf(row.parameter, deviceType), value, row.valueBoxWidth);
    slider->setDisplayTable(row.displayTable);
    slider->setDecimals(row.decimals, row.decimalsLimit);
    slider->setDisplayMode(row.displayMode);
    slider->addListener(listener);
    return slider;
}

void ParameterControls::bind(int number, juce::Component* control)
{
    // A number outside 0..size()-1, or a null control, is ignored: nothing is stored and no
    // property is set.
    if (! juce::isPositiveAndBelow(number, size()) || control == nullptr)
        return;
    controls[static_cast<size_t>(number)] = control;
    control->getProperties().set(numParam, number);
}

juce::Component* ParameterControls::get(int number) const
{
    return juce::isPositiveAndBelow(number, size()) ? controls[static_cast<size_t>(number)] : nullptr;
}

void ParameterControls::deleteControls()
{
    // Slots are nulled rather than removed, so size() stays the same and get() returns nullptr
    // afterwards; a later call, such as the destructor's, finds nothing to delete.
    for (auto& control : controls)
    {
        delete control;
        control = nullptr;
    }
}

void ParameterControls::layoutKnobs(const ResizableEditor& editor) const
{
    // Each row's control is looked up by the row's parameter number.
    for (const auto& row : table.knobs)
        layoutKnob(editor, dynamic_cast<juce::Slider*>(get(row.parameter)), row.bounds);
}

void ParameterControls::layoutKnob(const ResizableEditor& editor, juce::Slider* slider, juce::Rectangle<int> b)
{
    if (b.getWidth() >= largeKnobWidth)
        editor.setScaledBoundsForSlider(slider, b.getX(), b.getY(), b.getWidth(), b.getHeight(), largeBoxWidth,
                                        valueBoxHeight, largeBoxY, valueBoxFontHeight);
    else
        editor.setScaledBoundsForSlider(slider, b.getX(), b.getY(), b.getWidth(), b.getHeight(), normalBoxWidth,
                                        valueBoxHeight, normalBoxY, valueBoxFontHeight);
}

int ParameterControls::numberOf(const juce::Component& control)
{
    const auto* v = control.getProperties().getVarPointer(numParam);
    return v != nullptr ? static_cast<int>(*v) : -1;
}

int ParameterControls::tableValueOf(const juce::Slider& slider)
{
    // Example: minimum -12 and value 3.7 give 15.7, which is narrowed to float and then truncated,
    // so 15 is sent.
    return static_cast<int>(static_cast<float>(slider.getValue() - slider.getMinimum()));
}

int ParameterControls::itemIdFor(int value, int lastId) noexcept
{
    // Examples with lastId 8: value 3 gives item 4, value 10 gives 8, and value -1 gives 0, which
    // no item uses.
    return value < 0 ? 0 : juce::jmin(value + 1, lastId);
}

void ParameterControls::countDownHold(CorvaneSlider& slider)
{
    // A positive count ticks down once per call and a zero count releases the box; a negative
    // count releases it only once the slider's value box is found and visible.
    if (slider.holdCounter > 0)
        --slider.holdCounter;
    else if (slider.holdCounter == 0)
        slider.setValueBoxHeld(false);
    else if (auto* box = findSliderValueBox(slider); box != nullptr && box->isVisible())
        slider.setValueBoxHeld(false);
}

bool ParameterControls::applyToKnob(CorvaneSlider& slider, int value)
{
    const double minimum = slider.getMinimum();
    const float shown = static_cast<float>(slider.getValue() - minimum);
    // Example with interval 1: a shown value of 5 and a table value of 5 leave the knob alone,
    // while 7 moves it to 7 plus the minimum.
    const double difference = std::abs(static_cast<double>(shown) - value);
    if (difference < slider.getInterval())
        return false;
    slider.setValue(value + minimum, juce::dontSendNotification);
    // The hold keeps the moved value on show; countDownHold decides when it is released.
    slider.setValueBoxHeld(true);
    return true;
}

bool ParameterControls::applyToSwitch(juce::Button& button, int value)
{
    const bool on = value != 0;
    if (button.getToggleState() == on)
        return false;
    button.setToggleState(on, juce::dontSendNotification);
    return true;
}

bool ParameterControls::applyToMenu(juce::ComboBox& box, int value, int lastId)
{
    const int id = itemIdFor(value, lastId);
    // Id 0 comes from a negative value, and the current selection stays.
    if (id == 0 || id == box.getSelectedId())
        return false;
    box.setSelectedId(id, juce::dontSendNotification);
    return true;
}

void ParameterControls::poll(EditorUnit& unit, const PageRule& pageRule, const KnobMoved& knobMoved)
{
    const int channel = table.channel();
    // The bound is inclusive, so pollLastParameter itself is polled too.
    for (int number = 0; number <= table.pollLastParameter; ++number)
    {
        if (table.pollSkipsUnreported && ! unit.isParameterGiven(number, channel))
            continue;
        // True from the page's rule means the page has dealt with this parameter itself, and the
        // knob rule is skipped.
        if (pageRule && pageRule(number))
            continue;
        // Controls that are not CorvaneSliders get nothing here, and knobMoved is called only when
        // the knob actually moved.
        if (auto* knob = dynamic_cast<CorvaneSlider*>(get(number)))
            if (applyKnobRule(unit, number, *knob) && knobMoved)
                knobMoved(number, *knob);
    }
}

bool ParameterControls::applyKnobRule(EditorUnit& unit, int number, CorvaneSlider& knob)
{
    // The hold counts down before the read, so a knob moved on this tick starts its hold after
    // this tick's count-down.
    countDownHold(knob);
    bool changed = false;
    const int value = unit.getParameter(number, &changed, true, table.channel());
    // Short-circuit: when the value is unchanged, applyToKnob is never reached and the knob keeps
    // what it shows.
    return changed && applyToKnob(knob, value);
}

void ParameterControls::configureKnob(CorvaneSlider& slider, const ParameterRange& range, int value, int boxWidth)
{
    // The range is set before the value, so the value is not clamped to the slider's previous
    // range.
    slider.setRange(range.minimum, range.maximum, range.step);
    slider.setResetValue(range.defaultValue);
    slider.setValue(value + range.minimum, juce::dontSendNotification);
    slider.setTextValueSuffix(range.unit);
    slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, boxWidth, 10);
    slider.setColour(juce::Slider::thumbColourId, juce::Colours::white);
    slider.setColour(juce::Slider::rotarySliderFillColourId, juce::Colour(0x7fffffff));
    slider.setColour(juce::Slider::textBoxTextColourId, juce::Colours::white);
    slider.setColour(juce::Slider::textBoxBackgroundColourId, juce::Colour(0x66000000));
    slider.setColour(juce::Slider::textBoxHighlightColourId, juce::Colours::black);
    slider.setColour(juce::Slider::textBoxOutlineColourId, juce::Colours::black);
}
} // namespace zavori
