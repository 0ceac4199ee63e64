#pragma once

#include "data/DeviceType.h"
#include "editors/SimulationPageTable.h"
#include "services/EditorUnit.h"
#include "widgets/CorvaneSlider.h"
#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <vector>

namespace zavori
{
/** The controls of a simulation page that edit a parameter, by parameter number, and the rules
    that move values between them and the parameter value table. A control carries its number
    in the component property "NumParam". Encoding, the same both ways:

    - knob: table value = (slider value - minimum) narrowed to float and truncated; the table
      value v shows as v + minimum;
    - switch: 0 off, anything else on;
    - menu: item id = value + 1, capped at the last item.

    The page owns its parameter controls through this object (they are its children too);
    deleteControls() deletes them before the page deletes its other children. Message thread
    only. */
class ParameterControls
{
public:
    /** The knobs take the ranges the table gives for a unit of deviceType. */
    explicit ParameterControls(const SimulationPageTable& table, DeviceType deviceType = DeviceType::none);
    ~ParameterControls();

    /** The property every bound control carries. */
    static const juce::Identifier numParam;

    /** Makes the table's knob of the parameter, adds it visible to the page, binds it and sets
        it from value (the table value) without notification. */
    CorvaneSlider* addKnob(juce::Component& page, const KnobRow& row, int value, juce::Slider::Listener* listener);

    /** Binds a control made by the page (the page has added it as a child; this object now
        deletes it). */
    void bind(int number, juce::Component* control);
    juce::Component* get(int number) const;
    int size() const noexcept { return static_cast<int>(controls.size()); }

    /** Deletes every bound control and empties the array. */
    void deleteControls();

    /** Places every knob of the table at its design bounds with its value box below. */
    void layoutKnobs(const ResizableEditor& editor) const;
    /** Places one knob at design bounds (68 x 104, or 86 x 116 for a large one) with its value
        box below. */
    static void layoutKnob(const ResizableEditor& editor, juce::Slider* slider, juce::Rectangle<int> bounds);

    //==============================================================================================
    // Encoding.

    /** The "NumParam" of a control, or -1 when it carries none. */
    static int numberOf(const juce::Component& control);
    /** What a knob sends: (value - minimum) narrowed to float, truncated. */
    static int tableValueOf(const juce::Slider& slider);
    /** The menu item id of a table value: value + 1 capped at lastId; 0 for a negative value. */
    static int itemIdFor(int value, int lastId) noexcept;

    //==============================================================================================
    // Refresh rules of the page timers. None of them notifies the control's listeners.

    /** The value box's hold, counted down once per tick before the changed flag is read. */
    static void countDownHold(CorvaneSlider& slider);
    /** A changed table value moves the knob when it differs from the shown one by at least one
        interval; the moved knob holds its value box. True when it moved. */
    static bool applyToKnob(CorvaneSlider& slider, int value);
    /** Sets a switch to (value != 0) when it shows the other state; true when it changed. */
    static bool applyToSwitch(juce::Button& button, int value);
    /** Selects the item of a value when another is selected; true when the selection changed.
        A negative value selects nothing and changes nothing. */
    static bool applyToMenu(juce::ComboBox& box, int value, int lastId);

    /** Slider settings of the pages: range, Alt-click default, suffix, value, rotary style,
        colours, editable value box of boxWidth x 10 below the knob. */
    static void configureKnob(CorvaneSlider& slider, const ParameterRange& range, int value, int boxWidth);

    //==============================================================================================
    /** The page's rule for one parameter; false when the page has none and the knob rule
        applies. */
    using PageRule = std::function<bool(int number)>;
    /** Told when the knob rule moved a knob. */
    using KnobMoved = std::function<void(int number, CorvaneSlider& knob)>;

    /** One pass of the page timer's poll over parameters 0..pollLastParameter of the table, in
        order: the page's rule first; a parameter it leaves to the engine whose control is a knob
        gets the knob rule (hold count-down, then the value read with its changed flag cleared).
        Unreported parameters are skipped where the table says so. */
    void poll(EditorUnit& unit, const PageRule& pageRule, const KnobMoved& knobMoved);
    /** The knob rule for one parameter; true when the knob moved. */
    bool applyKnobRule(EditorUnit& unit, int number, CorvaneSlider& knob);

private:
    const SimulationPageTable& table;
    const DeviceType deviceType;
    std::vector<juce::Component*> controls;
};
} // namespace zavori
