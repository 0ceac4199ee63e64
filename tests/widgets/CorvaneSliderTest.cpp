#include "widgets/CorvaneSlider.h"
#include "widgets/ResizableEditor.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

namespace
{
struct TextCase
{
    const char* suffix;
    int mode;
    int decimals, limit;
    double interval;
    double value;
    const char* text;
};

void configure(CorvaneSlider& slider, const TextCase& c)
{
    slider.setRange(-1000.0, 1000.0, c.interval);
    slider.setTextValueSuffix(c.suffix);
    slider.setDisplayMode(c.mode);
    slider.setDecimals(c.decimals, c.limit);
}
} // namespace

TEST(CorvaneSlider, TextFromValueWithoutTable)
{
    const TextCase cases[] = {
        { "%", CorvaneSlider::pan, 0, 0, 1.0, -12.0, "12%L" },
        { "%", CorvaneSlider::pan, 0, 0, 1.0, 0.0, "0%" },
        { "%", CorvaneSlider::pan, 0, 0, 1.0, 5.0, "5%R" },
        { " dB", CorvaneSlider::offAtZero, 0, 0, 0.1, 0.0, "OFF" },
        { " dB", CorvaneSlider::offAtZero, 0, 0, 0.1, 0.4, "0 dB" },
        { "ms", CorvaneSlider::plainNumber, 1, 10, 0.1, 10.2, "10ms" },
        { "ms", CorvaneSlider::plainNumber, 1, 10, 0.1, 9.5, "9.5ms" },
        { "ms", CorvaneSlider::plainNumber, 2, 0, 0.01, 123.45, "123.45ms" },
        { "", CorvaneSlider::plainNumber, 0, 0, 0.1, 7.6, "8" },
    };
    for (const auto& c : cases)
    {
        CorvaneSlider slider("s", 1);
        configure(slider, c);
        EXPECT_EQ(slider.getTextFromValue(c.value), c.text) << c.value << " -> " << c.text;
    }
}

TEST(CorvaneSlider, ValueFromTextWithoutTable)
{
    struct Case
    {
        int mode;
        const char* text;
        double value;
    };
    const Case cases[] = {
        { CorvaneSlider::pan, "12L", -12.0 }, { CorvaneSlider::pan, "12", 12.0 },
        { CorvaneSlider::pan, "12%L", -12.0 }, { CorvaneSlider::pan, "  + +7%", 7.0 },
        { CorvaneSlider::plainNumber, "12L", 12.0 }, { CorvaneSlider::plainNumber, "-3.5%", -3.5 },
        { CorvaneSlider::plainNumber, "abc", 0.0 },
    };
    for (const auto& c : cases)
    {
        CorvaneSlider slider("s", 1);
        slider.setRange(-100.0, 100.0, 0.5);
        slider.setTextValueSuffix("%");
        slider.setDisplayMode(c.mode);
        EXPECT_DOUBLE_EQ(slider.getValueFromText(c.text), c.value) << c.text;
    }
}

TEST(CorvaneSlider, DisplayTableBothWays)
{
    double table[128];
    for (int i = 0; i < 128; ++i)
        table[i] = i * 0.5; // 0 .. 63.5
    table[127] = 20000.0;

    CorvaneSlider slider("s", 1);
    slider.setRange(0.0, 127.0, 1.0);
    slider.setTextValueSuffix(" Hz");
    slider.setDisplayTable(table);

    EXPECT_EQ(slider.getTextFromValue(3.0), "2 Hz");   // 1.5 rounds to even
    slider.setDecimals(1, 0);
    EXPECT_EQ(slider.getTextFromValue(3.0), "1.5 Hz");
    slider.setDecimals(1, 10);
    EXPECT_EQ(slider.getTextFromValue(25.0), "12.5 Hz"); // at the limit: general format
    EXPECT_EQ(slider.getTextFromValue(127.0), "20000 Hz");
    slider.setDisplayMode(CorvaneSlider::offAtZero);
    EXPECT_EQ(slider.getTextFromValue(0.0), "OFF");
    EXPECT_EQ(slider.getTextFromValue(3.0), "1.5 Hz");
    EXPECT_EQ(slider.getTextFromValue(1.0), "OFF Hz"); // a table value that rounds to 0 keeps the suffix
    slider.setDisplayMode(CorvaneSlider::pan);
    EXPECT_EQ(slider.getTextFromValue(-3.0), "3L Hz");

    slider.setDisplayMode(CorvaneSlider::plainNumber);
    struct Case
    {
        const char* text;
        double index;
    };
    const Case cases[] = {
        { "-1", 0.0 },       // below the first entry
        { "20000", 127.0 },  // at the last
        { "99999 Hz", 127.0 },
        { "1.25", 2.0 },     // halfway between 1.0 (index 2) and 1.5: the lower index
        { "1.3", 3.0 },
        { "63.5", 127.0 - 1.0 },
    };
    for (const auto& c : cases)
        EXPECT_DOUBLE_EQ(slider.getValueFromText(c.text), c.index) << c.text;
}

TEST(CorvaneSlider, GeneralFormatKeepsSixSignificantDigits)
{
    EXPECT_EQ(formatGeneralDouble(12.5), "12.5");
    EXPECT_EQ(formatGeneralDouble(1234.5678), "1234.57");
    EXPECT_EQ(formatGeneralDouble(0.000123456789), "0.000123457");
    EXPECT_EQ(formatGeneralDouble(20000.0), "20000");
    EXPECT_EQ(formatGeneralDouble(-3.25), "-3.25");
}

TEST(CorvaneSlider, AltClickResetsAndAltDragDoesNotMove)
{
    CorvaneSlider slider("s", 4);
    slider.setSliderStyle(juce::Slider::LinearHorizontal);
    slider.setRange(0.0, 100.0, 1.0);
    slider.setBounds(0, 0, 200, 30);
    slider.setValue(80.0);
    slider.setResetValue(25.0);

    int changes = 0;
    slider.onValueChange = [&] { ++changes; };

    const juce::ModifierKeys altLeft(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::altModifier);
    slider.mouseDown(test::mouseEvent(slider, { 20, 15 }, altLeft));
    EXPECT_DOUBLE_EQ(slider.getValue(), 25.0);
    EXPECT_GE(changes, 1);

    slider.mouseDrag(test::mouseEvent(slider, { 180, 15 }, altLeft));
    EXPECT_DOUBLE_EQ(slider.getValue(), 25.0);
    slider.mouseUp(test::mouseEvent(slider, { 180, 15 }, altLeft));
}

// Window managers (openbox, among others) keep Alt + press for moving windows, so the knob never
// hears an Alt-click there: a Ctrl-click resets as well, a Ctrl-drag still moves.
TEST(CorvaneSlider, CtrlClickResetsAndCtrlDragMoves)
{
    CorvaneSlider slider("s", 4);
    slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    slider.setRange(0.0, 100.0, 1.0);
    slider.setBounds(0, 0, 68, 104);
    slider.setValue(80.0);
    slider.setResetValue(25.0);

    const juce::ModifierKeys ctrlLeft(juce::ModifierKeys::leftButtonModifier | juce::ModifierKeys::commandModifier);
    slider.mouseDown(test::mouseEvent(slider, { 34, 40 }, ctrlLeft));
    slider.mouseUp(test::mouseEvent(slider, { 34, 40 }, ctrlLeft));
    EXPECT_DOUBLE_EQ(slider.getValue(), 25.0);

    slider.mouseDown(test::mouseEvent(slider, { 34, 40 }, ctrlLeft));
    const auto now = juce::Time::getCurrentTime();
    const juce::MouseEvent dragged(juce::Desktop::getInstance().getMainMouseSource(), { 34.0f, 10.0f }, ctrlLeft, 1.0f,
                                   0.0f, 0.0f, 0.0f, 0.0f, &slider, &slider, now, { 34.0f, 40.0f }, now, 1, true);
    slider.mouseDrag(dragged);
    slider.mouseUp(dragged);
    EXPECT_GT(slider.getValue(), 25.0);
}

TEST(CorvaneSlider, WheelStepsOneIntervalAndHorizontalWheelStepsDown)
{
    CorvaneSlider slider("s", 4);
    slider.setRange(0.0, 10.0, 0.5);
    slider.setValue(5.0);

    juce::MouseWheelDetails wheel {};
    wheel.deltaY = 0.3f;
    slider.mouseWheelMove(test::mouseEvent(slider, { 1, 1 }, {}), wheel);
    EXPECT_DOUBLE_EQ(slider.getValue(), 5.5);

    wheel.deltaY = 0.0f;
    wheel.deltaX = 1.0f;
    slider.mouseWheelMove(test::mouseEvent(slider, { 1, 1 }, {}), wheel);
    slider.mouseWheelMove(test::mouseEvent(slider, { 1, 1 }, {}), wheel);
    EXPECT_DOUBLE_EQ(slider.getValue(), 4.5);

    slider.setValue(10.0);
    wheel.deltaY = 1.0f;
    slider.mouseWheelMove(test::mouseEvent(slider, { 1, 1 }, {}), wheel);
    EXPECT_DOUBLE_EQ(slider.getValue(), 10.0);
}

TEST(CorvaneSlider, HeldValueBoxStaysFifteenTicksThenHides)
{
    CorvaneSlider slider("s", 4);
    slider.setRange(0.0, 10.0, 1.0);
    slider.setBounds(0, 0, 80, 100);
    slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 60, 20);
    auto* box = findSliderValueBox(slider);
    ASSERT_NE(box, nullptr);

    // The page timer's part of the contract.
    auto tick = [&]
    {
        if (slider.holdCounter > 0)
            --slider.holdCounter;
        else if (slider.holdCounter == 0 || box->isVisible())
            slider.setValueBoxHeld(false);
    };

    tick();
    EXPECT_FALSE(box->isVisible());

    slider.setValueBoxHeld(true);
    EXPECT_TRUE(box->isVisible());
    int ticksShown = 0;
    while (box->isVisible() && ticksShown < 100)
    {
        tick();
        ++ticksShown;
    }
    EXPECT_EQ(ticksShown, 16); // 15 counted down, hidden at the 16th
    EXPECT_EQ(slider.holdCounter, -1);
}

// A page sets a knob's value before the rules that show it (a pan knob: range, value, then the
// pan mode): the value box shows the value by the rules from the first paint on, as after a move.
TEST(CorvaneSlider, TheValueBoxFollowsRulesGivenAfterTheValue)
{
    CorvaneSlider pan("pan L", 37);
    pan.setRange(-100.0, 100.0, 2.0);
    pan.setValue(-52.0, juce::dontSendNotification);
    pan.setTextValueSuffix("%");
    pan.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 60, 20);
    auto* box = findSliderValueBox(pan);
    ASSERT_NE(box, nullptr);
    pan.setDisplayMode(CorvaneSlider::pan);
    EXPECT_EQ(box->getText(), "52%L");
    pan.setValue(26.0, juce::dontSendNotification);
    EXPECT_EQ(box->getText(), "26%R");

    double table[128];
    for (int i = 0; i < 128; ++i)
        table[i] = i * 0.25;
    CorvaneSlider frequency("freq", 19);
    frequency.setRange(0.0, 127.0, 1.0);
    frequency.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 60, 20);
    frequency.setValue(6.0, juce::dontSendNotification);
    frequency.setDisplayTable(table);
    EXPECT_EQ(findSliderValueBox(frequency)->getText(), "2"); // 1.5 rounds to even
    frequency.setDecimals(2, 0);
    EXPECT_EQ(findSliderValueBox(frequency)->getText(), "1.50");
}

// The knob's value box never takes the keyboard focus that a click on the knob passes on (the
// framework makes an editable box a focus taker, also when it is made anew or enabled again).
TEST(CorvaneSlider, TheValueBoxTakesNoKeyboardFocus)
{
    CorvaneSlider knob("volume", 3);
    knob.setRange(0.0, 100.0, 1.0);
    knob.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 60, 20);
    ASSERT_NE(findSliderValueBox(knob), nullptr);
    EXPECT_FALSE(knob.getWantsKeyboardFocus());
    EXPECT_FALSE(findSliderValueBox(knob)->getWantsKeyboardFocus());
    knob.setEnabled(false);
    knob.setEnabled(true);
    EXPECT_FALSE(findSliderValueBox(knob)->getWantsKeyboardFocus());
    knob.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 70, 20);
    EXPECT_FALSE(findSliderValueBox(knob)->getWantsKeyboardFocus());
}

// The value box follows the pointer through the mouse events the window gets from the display:
// it shows on the knob and on the box itself and goes as the pointer leaves either. A box shown
// for the pointer keeps no page timer at its period (only a held one does), so an editor whose
// knob has the pointer resting on it can rest.
TEST(CorvaneSlider, ValueBoxFollowsThePointerWithoutThePageTimer)
{
    juce::Component window;
    window.setBounds(100, 100, 300, 200);
    CorvaneSlider slider("s", 4);
    slider.setRange(0.0, 10.0, 1.0);
    slider.setSliderStyle(juce::Slider::RotaryVerticalDrag);
    slider.setTextBoxStyle(juce::Slider::TextBoxBelow, false, 60, 20);
    slider.setBounds(20, 20, 80, 100);
    window.addAndMakeVisible(slider);
    window.addToDesktop(0);
    window.setVisible(true);
    auto* box = findSliderValueBox(slider);
    ASSERT_NE(box, nullptr);
    slider.setValueBoxHeld(false);
    ASSERT_FALSE(box->isVisible());

    auto moveMouseTo = [&](juce::Point<int> local) {
        window.getPeer()->handleMouseEvent(juce::MouseInputSource::InputSourceType::mouse, local.toFloat(), {},
                                           juce::MouseInputSource::defaultPressure,
                                           juce::MouseInputSource::defaultOrientation, juce::Time::currentTimeMillis());
    };
    const auto onKnob = window.getLocalPoint(&slider, juce::Point<int>(40, 30));
    const auto away = juce::Point<int>(250, 180);

    moveMouseTo(onKnob);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(CorvaneSlider::anyShowsValueBox(window));
    moveMouseTo(away);
    EXPECT_FALSE(box->isVisible());

    moveMouseTo(onKnob);
    const auto onBox = window.getLocalPoint(box, box->getLocalBounds().getCentre());
    moveMouseTo(onBox);
    EXPECT_TRUE(box->isVisible());
    EXPECT_FALSE(CorvaneSlider::anyShowsValueBox(window));
    moveMouseTo(onKnob);
    EXPECT_TRUE(box->isVisible());
    moveMouseTo(onBox);
    moveMouseTo(away);
    EXPECT_FALSE(box->isVisible());

    // A box held after an outside change needs the timer to take it down.
    slider.setValueBoxHeld(true);
    EXPECT_TRUE(CorvaneSlider::anyShowsValueBox(window));
    window.removeFromDesktop();
}
