/*
 * Tests the picture-based buttons and animations: a multi-state images button stepping through
 * values, a two-picture toggle, the film-strip frame arithmetic, a progress-driven animated button
 * and a looping animated image that ticks only while on screen. Clicks, and value changes that
 * send a notification, arrive through the message loop, so those tests pump it until the listener
 * or the value shows the result. Drawing is checked by sampling pixels of solid or frame-coded
 * test images.
 */
#include "widgets/CorvaneAnimButton.h"
#include "widgets/CorvaneAnimImage.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/CorvaneImagesButton.h"
#include "widgets/FilmStrip.h"
#include "widgets/ResizableEditor.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

namespace
{
// Stores the button's value as each listener call sees it, which is after the button has applied
// the click.
struct ValueRecorder : juce::Button::Listener
{
    CorvaneImagesButton* button = nullptr;
    juce::Array<int> seen;
    void buttonClicked(juce::Button*) override { seen.add((int) button->getValue()); }

    // A user click as the framework delivers it: the button's own handling, then the listeners.
    void click()
    {
        const int before = seen.size();
        // triggerClick posts the click rather than running it at once, hence the wait for the
        // array to grow.
        button->triggerClick();
        EXPECT_TRUE(test::runMessageLoopUntil([&] { return seen.size() > before; }));
    }
};
} // namespace

TEST(CorvaneImagesButton, ClicksStepThroughStatesOrTheSequence)
{
    CorvaneImagesButton button;
    ValueRecorder recorder;
    recorder.button = &button;
    button.addListener(&recorder);

    // A fresh button has three states, so four clicks from 0 wrap around once.
    for (int i = 0; i < 4; ++i)
        recorder.click();
    EXPECT_EQ(recorder.seen, juce::Array<int>({ 1, 2, 0, 1 })); // listeners see the new value

    button.setValueSequence({ 2, 0 });
    recorder.seen.clear();
    for (int i = 0; i < 3; ++i)
        recorder.click();
    EXPECT_EQ(recorder.seen, juce::Array<int>({ 2, 0, 2 })); // 1 is not in the sequence: its first value
    button.removeListener(&recorder);
}

TEST(CorvaneImagesButton, ValuesAndPicturesPerState)
{
    CorvaneImagesButton button;
    const auto red = test::solidImage(30, 10, juce::Colours::red);
    const auto blue = test::solidImage(40, 10, juce::Colours::blue);

    button.setStateImages(1, red, red, red);
    // A fractional value is cut to its whole state: 1.9 reads back as 1 and shows state 1's
    // 30-wide picture.
    button.setValue(1.9, juce::dontSendNotification);
    EXPECT_DOUBLE_EQ(button.getValue(), 1.0);
    EXPECT_EQ(button.getCurrentImage().getWidth(), 30);
    EXPECT_EQ(button.getNormalImage().getPixelAt(0, 0), juce::Colours::red);

    button.setStateImages(7, blue, blue, blue); // past the end: appended as state 3
    button.setValue(3, juce::dontSendNotification);
    EXPECT_EQ(button.getCurrentImage().getWidth(), 40);

    // A value with no state shows no picture at all rather than another state's.
    button.setValue(-1, juce::dontSendNotification);
    EXPECT_FALSE(button.getCurrentImage().isValid());

    button.setValue(1, juce::dontSendNotification);
    button.setNumStates(3); // discards every picture
    EXPECT_FALSE(button.getCurrentImage().isValid());
    EXPECT_DOUBLE_EQ(button.getValue(), 1.0);

    button.setValue(0, juce::sendNotification); // an asynchronous click follows
    // The posted click moves state 0 on to 1 once the loop runs.
    EXPECT_TRUE(test::runMessageLoopUntil([&] { return button.getValue() == 1.0; }));
}

TEST(CorvaneDrawableButton, ValueIsTheToggleState)
{
    CorvaneDrawableButton button("switch");
    // The value mirrors the toggle state: any non-zero value turns it on and reads back as 1.
    EXPECT_TRUE(button.getClickingTogglesState());
    button.setImagePair(test::solidImage(20, 10, juce::Colours::black), test::solidImage(20, 10, juce::Colours::white));

    button.setValue(0.5, juce::dontSendNotification);
    EXPECT_TRUE(button.getToggleState());
    EXPECT_DOUBLE_EQ(button.getValue(), 1.0);
    button.setValue(0.0, juce::dontSendNotification);
    EXPECT_DOUBLE_EQ(button.getValue(), 0.0);

    ResizableEditor editor;
    editor.scale = 0.5f;
    // At editor scale 0.5 the position (10, 10) becomes (5, 5), and the 20 x 10 picture at factor
    // 2 ends up 20 x 10.
    editor.setScaledBoundsForDrawableButton(&button, 10, 10, 2.0f);
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(5, 5, 20, 10));

    button.setBounds(0, 0, 20, 10);
    // The first picture of the pair shows while off, the second while on.
    EXPECT_EQ(test::render(button).getPixelAt(10, 5), juce::Colours::black);
    button.setValue(1.0, juce::dontSendNotification);
    EXPECT_EQ(test::render(button).getPixelAt(10, 5), juce::Colours::white);
}

TEST(FilmStripLayout, FrameCountsAndSquareFrames)
{
    struct Case
    {
        int w, h, frames;
        bool horizontal;
        FilmStripLayout expected;
    };
    // 2945 / 31 gives 95-high frames; with -1 the frames are square, so 1984 / 64 = 31 frames and
    // 310 / 31 = 10; 300 / 4 gives 75-wide frames; zero frames give an empty layout.
    const Case cases[] = {
        { 103, 2945, 31, false, { 31, 103, 95 } },
        { 64, 1984, -1, false, { 31, 64, 64 } },
        { 310, 31, -1, true, { 10, 31, 31 } },
        { 300, 20, 4, true, { 4, 75, 20 } },
        { 300, 20, 0, true, { 0, 0, 0 } },
    };
    for (const auto& c : cases)
    {
        const auto layout = FilmStripLayout::of(juce::Image(juce::Image::ARGB, c.w, c.h, true), c.frames, c.horizontal);
        EXPECT_EQ(layout.numFrames, c.expected.numFrames) << c.w << "x" << c.h;
        EXPECT_EQ(layout.frameWidth, c.expected.frameWidth);
        EXPECT_EQ(layout.frameHeight, c.expected.frameHeight);
    }
    // Index 31 of 31 frames is clamped to 30 and lands 30 x 5 = 150 down; index -2 clamps to 0.
    EXPECT_EQ(FilmStrip::frameBounds(31, 31, 10, 5, true), juce::Rectangle<int>(0, 150, 10, 5)); // clamped
    EXPECT_EQ(FilmStrip::frameBounds(-2, 31, 10, 5, false), juce::Rectangle<int>(0, 0, 10, 5));
}

TEST(CorvaneAnimButton, FrameFollowsProgressAndTimerStopsAtOne)
{
    double progress = 0.0;
    // The button reads progress through the pointer on each update, so changing the local is
    // enough.
    CorvaneAnimButton button("Download", &progress, false);
    button.setFilmStrip(test::makeStrip(31, 20, 10, true), 31);
    button.setScale(0.5f);

    ResizableEditor editor;
    editor.setScaledBoundsForAnimButton(&button, 0, 0, 1.0f);
    EXPECT_EQ(button.getBounds(), juce::Rectangle<int>(0, 0, 20, 10));

    button.startTimer(50);
    struct Step
    {
        double progress;
        int frame;
        bool running;
    };
    // With 31 frames, progress maps onto 0..30: 0.5 gives 15 and 0.999 gives 30 (29.97 rounded);
    // only reaching 1 stops the timer.
    const Step steps[] = { { 0.5, 15, true }, { 0.999, 30, true }, { 1.0, 30, false } };
    for (const auto& s : steps)
    {
        progress = s.progress;
        button.updateFrame();
        EXPECT_EQ(button.currentFrame, s.frame) << s.progress;
        EXPECT_EQ(button.isTimerRunning(), s.running) << s.progress;
    }

    const auto image = test::render(button);
    EXPECT_EQ(test::frameOf(image.getPixelAt(5, 2)), 30); // drawn at half size
    EXPECT_EQ(image.getPixelAt(15, 7).getAlpha(), 0);
}

TEST(CorvaneAnimImage, LoopsThroughAllFrames)
{
    CorvaneAnimImage image("Wait", false);
    image.setFilmStrip(test::makeStrip(31, 8, 8, true), 31);
    image.setBounds(0, 0, 16, 16);

    juce::Array<int> frames;
    // Thirty-two renders cover all 31 frames and one more, which must wrap to frame 0.
    for (int i = 0; i < 32; ++i)
    {
        frames.add(test::frameOf(test::render(image).getPixelAt(8, 8)));
        image.advanceFrame();
    }
    for (int i = 0; i < 31; ++i)
        EXPECT_EQ(frames[i], i);
    EXPECT_EQ(frames[31], 0);
}

// The wait indicator stays started while its page works but ticks only while it is on screen:
// a page that hides it leaves nothing waking up, and showing it again (itself or a parent)
// brings the animation back.
TEST(CorvaneAnimImage, TicksOnlyWhileOnScreen)
{
    juce::Component window, panel;
    window.setSize(100, 100);
    panel.setBounds(0, 0, 50, 50);
    window.addAndMakeVisible(panel);
    CorvaneAnimImage image("Wait", false);
    panel.addAndMakeVisible(image);

    image.startTimer(100);
    EXPECT_TRUE(image.isTimerRunning());
    EXPECT_FALSE(image.isTicking()) << "not on the desktop yet";

    // Ticking needs the whole chain: a started timer, a visible image and parents, and a window on
    // the desktop.
    window.addToDesktop(0);
    window.setVisible(true);
    EXPECT_TRUE(image.isTicking());

    image.setVisible(false);
    EXPECT_FALSE(image.isTicking());
    image.setVisible(true);
    EXPECT_TRUE(image.isTicking());

    panel.setVisible(false);
    EXPECT_FALSE(image.isTicking()) << "a hidden parent hides it too";
    panel.setVisible(true);
    EXPECT_TRUE(image.isTicking());

    image.stopTimer();
    EXPECT_FALSE(image.isTimerRunning());
    EXPECT_FALSE(image.isTicking());
    window.removeFromDesktop();
}
