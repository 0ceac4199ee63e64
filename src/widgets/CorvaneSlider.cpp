#include "widgets/CorvaneSlider.h"

#include "platform/NumberText.h"

#include "widgets/ResizableEditor.h"

#include <cmath>

namespace zavori
{
namespace
{
constexpr int displayTableSize = 128;
constexpr int heldTicks = 15;

/** The box has a reason to show that needs no timer: the pointer on the slider or on the box
    (the framework's record of the component under it, kept from the window's mouse events; no
    question to the display), a drag, an edit. */
bool pointerKeepsValueBox(const CorvaneSlider& slider, const juce::Label& box)
{
    return slider.isMouseOverOrDragging(true) || box.isBeingEdited();
}

void showValueBoxAsDue(CorvaneSlider& slider)
{
    if (auto* box = findSliderValueBox(slider))
        box->setVisible(pointerKeepsValueBox(slider, *box) || slider.valueBoxHeld);
}

/** Every slider's enter and exit events, its value box's included (which the slider's own mouse
    handlers do not see), without the clicks and drags: the pointer's coming and going shows and
    hides the box by itself, so a box shown for the pointer needs no page timer to go. */
struct PointerWatch final : juce::MouseListener
{
    static void update(const juce::MouseEvent& e)
    {
        auto* slider = dynamic_cast<CorvaneSlider*>(e.eventComponent);
        if (slider == nullptr && e.eventComponent != nullptr)
            slider = e.eventComponent->findParentComponentOfClass<CorvaneSlider>();
        if (slider != nullptr)
            showValueBoxAsDue(*slider);
    }
    void mouseEnter(const juce::MouseEvent& e) override { update(e); }
    void mouseExit(const juce::MouseEvent& e) override { update(e); }
};

/** Lives as long as the program: a slider that goes takes its listener list with it. */
PointerWatch pointerWatch;
} // namespace

juce::String formatGeneralDouble(double value)
{
    if (! std::isfinite(value))
        return juce::String(value);
    if (value == 0.0)
        return "0";

    const int integerDigits = (int) std::floor(std::log10(std::abs(value))) + 1;
    const int places = 6 - integerDigits;
    if (places <= 0) // whole numbers; the framework reads 0 places as "full precision"
        return juce::String((juce::int64) std::llround(value));
    auto text = juce::String(value, juce::jmin(places, 15));
    if (text.containsChar('.'))
        text = text.trimCharactersAtEnd("0").trimCharactersAtEnd(".");
    return text;
}

CorvaneSlider::CorvaneSlider(const juce::String& name, int parameter)
    : juce::Slider(name), parameterNumber(parameter)
{
    setBufferedToImage(true);
    keepFocusOffValueBox();
    addMouseListener(&pointerWatch, true);
}

void CorvaneSlider::setDisplayTable(const double* table)
{
    displayTable = table;
    updateText();
}

void CorvaneSlider::setDisplayMode(int mode)
{
    displayMode = mode;
    updateText();
}

void CorvaneSlider::setDecimals(int newDecimals, int limit)
{
    decimals = newDecimals;
    decimalsLimit = limit;
    updateText();
}

void CorvaneSlider::lookAndFeelChanged()
{
    juce::Slider::lookAndFeelChanged();
    keepFocusOffValueBox();
}

void CorvaneSlider::enablementChanged()
{
    juce::Slider::enablementChanged();
    keepFocusOffValueBox();
}

void CorvaneSlider::keepFocusOffValueBox()
{
    // The framework's box asks for the focus whenever it is made editable (a new box, a change of
    // enablement): a click on the knob would pass the focus down to it, and the keys then reach
    // the knob through it.
    if (auto* box = findSliderValueBox(*this))
        box->setWantsKeyboardFocus(false);
}

void CorvaneSlider::setValueBoxHeld(bool held)
{
    valueBoxHeld = held;
    holdCounter = held ? heldTicks : -1;
    updateValueBoxVisibility();
}

bool CorvaneSlider::anyShowsValueBox(juce::Component& area)
{
    for (auto* child : area.getChildren())
    {
        if (auto* slider = dynamic_cast<CorvaneSlider*>(child))
        {
            if (slider->valueBoxHeld)
                return true;
            if (const auto* box = findSliderValueBox(*slider); box != nullptr && box->isVisible() && ! pointerKeepsValueBox(*slider, *box))
                return true;
        }
        if (anyShowsValueBox(*child))
            return true;
    }
    return false;
}

void CorvaneSlider::updateValueBoxVisibility()
{
    if (auto* box = findSliderValueBox(*this))
        box->setWantsKeyboardFocus(false);
    showValueBoxAsDue(*this);
}

void CorvaneSlider::mouseEnter(const juce::MouseEvent& e)
{
    juce::Slider::mouseEnter(e);
    updateValueBoxVisibility();
}

void CorvaneSlider::mouseDown(const juce::MouseEvent& e)
{
    juce::Slider::mouseDown(e);
    if (e.mods.isAltDown())
        setValue(resetValue, juce::sendNotificationSync);
}

void CorvaneSlider::mouseUp(const juce::MouseEvent& e)
{
    juce::Slider::mouseUp(e);
    // Desktops often keep Alt-clicks for moving windows: a Ctrl-click (a click, not a Ctrl-drag,
    // which moves the knob finely) resets too.
    if (e.mods.isCommandDown() && ! e.mods.isAltDown() && ! e.mouseWasDraggedSinceMouseDown())
        setValue(resetValue, juce::sendNotificationSync);
}

void CorvaneSlider::mouseDrag(const juce::MouseEvent& e)
{
    if (! e.mods.isAltDown())
        juce::Slider::mouseDrag(e);
}

void CorvaneSlider::mouseDoubleClick(const juce::MouseEvent&)
{
    if (auto* box = findSliderValueBox(*this))
        box->showEditor();
}

void CorvaneSlider::mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    const double step = wheel.deltaY > 0.0f ? getInterval() : -getInterval();
    setValue(juce::jlimit(getMinimum(), getMaximum(), getValue() + step), juce::sendNotificationSync);
}

//==============================================================================
juce::String CorvaneSlider::tableText(double value) const
{
    if (displayMode == pan)
    {
        if (value < 0.0)
            return juce::String(juce::roundToInt(-value)) + "L";
        if (value > 0.0)
            return juce::String(juce::roundToInt(value)) + "R";
        return "0";
    }

    const int index = juce::jlimit(0, displayTableSize - 1, (int) (value + 0.5));
    const double shown = displayTable[index];
    if (displayMode == offAtZero && juce::roundToInt(shown) == 0)
        return "OFF";
    if (decimals <= 0)
        return juce::String(juce::roundToInt(shown));
    if (decimalsLimit > 0 && shown >= decimalsLimit)
        return formatGeneralDouble(shown);
    return juce::String(shown, decimals);
}

juce::String CorvaneSlider::getTextFromValue(double value)
{
    const auto suffix = getTextValueSuffix();

    if (displayTable != nullptr)
    {
        if (displayMode == offAtZero && value == 0.0)
            return tableText(value);
        return tableText(value) + suffix;
    }

    if (displayMode == offAtZero && value == 0.0)
        return "OFF";

    if (displayMode == pan)
    {
        if (value < 0.0)
            return juce::String(juce::roundToInt(-value)) + suffix + "L";
        if (value > 0.0)
            return juce::String(juce::roundToInt(value)) + suffix + "R";
        return "0" + suffix;
    }

    if (decimals <= 0 || (decimalsLimit > 0 && value >= decimalsLimit))
        return juce::String(juce::roundToInt(value)) + suffix;

    const int places = getNumDecimalPlacesToDisplay();
    return (places > 0 ? juce::String(value, places) : juce::String(juce::roundToInt(value))) + suffix;
}

double CorvaneSlider::getValueFromText(const juce::String& text)
{
    const auto suffix = getTextValueSuffix();
    auto t = text.trimStart();
    if (suffix.isNotEmpty() && t.endsWith(suffix))
        t = t.dropLastCharacters(suffix.length());
    while (t.startsWithChar('+'))
        t = t.substring(1).trimStart();

    const double n = NumberText::readDouble(t.initialSectionContainingOnly("0123456789.,-"), 0.0);

    if (displayTable != nullptr)
    {
        if (n < displayTable[0])
            return 0.0;
        if (n >= displayTable[displayTableSize - 1])
            return displayTableSize - 1;

        int nearest = 0;
        for (int i = 0; i < displayTableSize - 1; ++i)
        {
            const double low = displayTable[i], high = displayTable[i + 1];
            if (low <= n && n <= high)
                nearest = (n - low > high - n) ? i + 1 : i;
        }
        return nearest;
    }

    if (displayMode == pan && t.endsWithChar('L'))
        return -n;
    return n;
}
} // namespace zavori
