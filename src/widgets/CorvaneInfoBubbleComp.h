#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A bubble pointing at a component, with a picture on its left and a text on its right. It hides
    after a mouse click or wheel move anywhere on the desktop (when asked) or once its time is up,
    then fading out. The outline, background and arrow come from the look-and-feel, as for any
    bubble (BubbleComponent::backgroundColourId, outlineColourId); the text is white by default.

    It stands right of what it points at, beside it, and within its parent (a page), however low
    on the page the target lies: the arrow still points at the target where the bubble is moved
    up or down to stay on the page. A text taller than the page's room shows what fits, cut before
    a whole character and ended with an ellipsis; the picture stays whole beside it, in its
    proportions. Its sizes are the largest window's, scaled as the page's are. Message thread
    only. */
class CorvaneInfoBubbleComp : public juce::BubbleComponent, private juce::Timer
{
public:
    explicit CorvaneInfoBubbleComp(int fadeOutLengthMs);
    ~CorvaneInfoBubbleComp() override;

    /** Lays the text out (balanced lines, at most 256 wide, less where the room right of the
        target is narrower; a word wider than a line is broken where it reaches the line's end),
        places the bubble beside the target and shows it. A time of 0 or less keeps it until a
        click (or a wheel move) removes it. */
    void showAt(juce::Component* target, const juce::AttributedString& text, int numMillisecondsBeforeRemoving,
                bool removeWhenMouseClicked = true, bool deleteSelfAfterUse = false);
    /** The same beside an area of the parent (of the screen, without a parent). */
    void showAt(juce::Rectangle<int> area, const juce::AttributedString& text, int numMillisecondsBeforeRemoving,
                bool removeWhenMouseClicked = true, bool deleteSelfAfterUse = false);

    void getContentSize(int& width, int& height) override;
    void paintContent(juce::Graphics&, int width, int height) override;
    void paint(juce::Graphics&) override;

    juce::Image picture;
    juce::Colour textColour { juce::Colours::white };
    /** The page's window-scale factor, set before showAt: the sizes above are the largest
        window's, and scale as the page's do. The text's font is the caller's. */
    float scale = 1.0f;

    /** The text as laid out: the one given, or its start and an ellipsis where it was cut. */
    const juce::TextLayout& getTextLayout() const noexcept { return textLayout; }

private:
    void placeBeside(juce::Rectangle<int> target, const juce::AttributedString& text);
    void createLayout(const juce::AttributedString& text, float maxWidth);
    void startShowing(int numMillisecondsBeforeRemoving, bool removeWhenMouseClicked, bool deleteSelfAfterUse);
    void timerCallback() override;
    void hide(bool fadeOut);
    float scaled(float designValue) const noexcept { return designValue * scale; }

    const int fadeOutLength;
    int mouseClickCounter = 0, mouseWheelCounter = 0;
    juce::TextLayout textLayout;
    juce::Rectangle<int> body;
    juce::Point<int> arrowTip;
    juce::int64 expiryTime = 0;
    bool deleteAfterUse = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneInfoBubbleComp)
};
} // namespace zavori
