#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** A bubble pointing at a component, with a picture on its left and a text on its right. It hides
    after a mouse click or wheel move anywhere on the desktop (when asked) or once its time is up,
    then fading out. The outline, background and arrow come from the look-and-feel, as for any
    bubble (BubbleComponent::backgroundColourId, outlineColourId); the text is white by default.
    Message thread only. */
class CorvaneInfoBubbleComp : public juce::BubbleComponent, private juce::Timer
{
public:
    explicit CorvaneInfoBubbleComp(int fadeOutLengthMs);
    ~CorvaneInfoBubbleComp() override;

    /** Lays the text out (balanced lines, at most 256 wide; a word wider than that is broken
        where it reaches the end of a line), points at the target and shows the bubble. A time of 0 or less keeps it until a click (or a wheel move) removes it. */
    void showAt(juce::Component* target, const juce::AttributedString& text, int numMillisecondsBeforeRemoving,
                bool removeWhenMouseClicked = true, bool deleteSelfAfterUse = false);
    void showAt(juce::Rectangle<int> area, const juce::AttributedString& text, int numMillisecondsBeforeRemoving,
                bool removeWhenMouseClicked = true, bool deleteSelfAfterUse = false);

    void getContentSize(int& width, int& height) override;
    void paintContent(juce::Graphics&, int width, int height) override;

    juce::Image picture;
    juce::Colour textColour { juce::Colours::white };

    const juce::TextLayout& getTextLayout() const noexcept { return textLayout; }

private:
    void createLayout(const juce::AttributedString& text);
    void startShowing(int numMillisecondsBeforeRemoving, bool removeWhenMouseClicked, bool deleteSelfAfterUse);
    void timerCallback() override;
    void hide(bool fadeOut);

    const int fadeOutLength;
    int mouseClickCounter = 0, mouseWheelCounter = 0;
    juce::TextLayout textLayout;
    juce::int64 expiryTime = 0;
    bool deleteAfterUse = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneInfoBubbleComp)
};
} // namespace zavori
