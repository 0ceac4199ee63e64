#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The knob or fader that edits one unit parameter. Its value box shows only while it matters:
    pointer over the slider or the box, the box being edited, or held after an outside change
    (the owning page counts holdCounter down on its timer: above 0 decrement; at 0, or below 0
    while the box shows, call setValueBoxHeld(false)). The pointer's enter and exit events, the
    slider's and the box's, show and hide the box by themselves: a box shown for the pointer
    needs no timer, and no tick asks the display where the pointer is. Alt-click returns to resetValue, and so does
    a Ctrl-click (Cmd on a Mac), for the desktops that take Alt-clicks for themselves; the wheel
    moves by one interval. Values are shown with a unit suffix, decimals, "OFF" at zero, a pan
    position with "L"/"R", or through a table of 128 display values, and typed text is read back
    by the same rules; a change of those rules rewrites the box at once.

    Keys: the knob never keeps the keyboard focus, nor hands it to its value box (the framework
    makes an editable box a focus taker): a click or a drag leaves the focus with the page, whose
    keys (the arrows among them) would otherwise step the knob. Only the box's text editor takes
    the focus, while a value is typed. Message thread only. */
class CorvaneSlider : public juce::Slider
{
public:
    enum DisplayMode
    {
        plainNumber = 0,
        offAtZero = 1,
        pan = 2
    };

    CorvaneSlider(const juce::String& name, int parameterNumber);

    /** Ticks of the page timer the value box stays after an outside change; 15 when held, -1 when
        released. */
    int holdCounter = 0;
    /** Display value for each slider value 0..127; owned by the caller; nullptr for none. */
    const double* displayTable = nullptr;
    int parameterNumber;
    bool valueBoxHeld = false;
    double resetValue = 0.0;
    /** Number of decimals; 0 or less shows integers. */
    int decimals = 0;
    /** From this value on no decimals are shown; 0 means never. */
    int decimalsLimit = 0;
    int displayMode = plainNumber;

    void setResetValue(double value) { resetValue = value; }
    void setDisplayTable(const double* table);
    void setDisplayMode(int mode);
    void setDecimals(int newDecimals, int limit);
    void setValueBoxHeld(bool held);
    /** A slider in the area (at any depth) holds its value box, or shows it with nothing to keep
        it (no pointer on it, no edit): its page's timer still has a box to take down. */
    static bool anyShowsValueBox(juce::Component& area);

    void mouseEnter(const juce::MouseEvent&) override;
    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseDoubleClick(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    double getValueFromText(const juce::String& text) override;
    juce::String getTextFromValue(double value) override;
    void lookAndFeelChanged() override;
    void enablementChanged() override;

private:
    void updateValueBoxVisibility();
    void keepFocusOffValueBox();
    juce::String tableText(double value) const;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneSlider)
};

/** A double in the general format: at most six significant digits, no trailing zeros. */
juce::String formatGeneralDouble(double value);
} // namespace zavori
