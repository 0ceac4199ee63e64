#include "widgets/CorvaneInfoBubbleComp.h"

namespace zavori
{
CorvaneInfoBubbleComp::CorvaneInfoBubbleComp(int fadeOutLengthMs) : fadeOutLength(fadeOutLengthMs)
{
}

CorvaneInfoBubbleComp::~CorvaneInfoBubbleComp()
{
    juce::Desktop::getInstance().getAnimator().cancelAnimation(this, false);
}

namespace
{
constexpr float maxTextWidth = 256.0f;

/** The text with a line break wherever a word reaches the end of a line: the layout breaks lines
    between words only, and a word wider than a line (a description of one unbroken word) would
    make the bubble as wide as the word. */
juce::AttributedString withLongWordsBroken(const juce::AttributedString& text)
{
    juce::AttributedString broken(text);
    broken.clear();
    const auto whole = text.getText();
    for (int i = 0; i < text.getNumAttributes(); ++i)
    {
        const auto& attribute = text.getAttribute(i);
        juce::String piece;
        piece.preallocateBytes((size_t) attribute.range.getLength() * 4);
        float wordWidth = 0.0f;
        for (auto c = whole.getCharPointer() + attribute.range.getStart(), end = c + attribute.range.getLength(); c != end; ++c)
        {
            if (juce::CharacterFunctions::isWhitespace(*c))
            {
                wordWidth = 0.0f;
            }
            else
            {
                const float width = attribute.font.getStringWidthFloat(juce::String::charToString(*c));
                if (wordWidth > 0.0f && wordWidth + width > maxTextWidth)
                {
                    piece += '\n';
                    wordWidth = 0.0f;
                }
                wordWidth += width;
            }
            piece += *c;
        }
        broken.append(piece, attribute.font, attribute.colour);
    }
    return broken;
}
} // namespace

void CorvaneInfoBubbleComp::createLayout(const juce::AttributedString& text)
{
    textLayout.createLayoutWithBalancedLineLengths(text, maxTextWidth);
    if (textLayout.getWidth() > maxTextWidth)
        textLayout.createLayoutWithBalancedLineLengths(withLongWordsBroken(text), maxTextWidth);
}

void CorvaneInfoBubbleComp::showAt(juce::Component* target, const juce::AttributedString& text,
                                   int numMillisecondsBeforeRemoving, bool removeWhenMouseClicked,
                                   bool deleteSelfAfterUse)
{
    createLayout(text);
    if (target != nullptr)
        setPosition(target);
    startShowing(numMillisecondsBeforeRemoving, removeWhenMouseClicked, deleteSelfAfterUse);
}

void CorvaneInfoBubbleComp::showAt(juce::Rectangle<int> area, const juce::AttributedString& text,
                                   int numMillisecondsBeforeRemoving, bool removeWhenMouseClicked,
                                   bool deleteSelfAfterUse)
{
    createLayout(text);
    setPosition(area);
    startShowing(numMillisecondsBeforeRemoving, removeWhenMouseClicked, deleteSelfAfterUse);
}

void CorvaneInfoBubbleComp::startShowing(int numMillisecondsBeforeRemoving, bool removeWhenMouseClicked,
                                         bool deleteSelfAfterUse)
{
    setAlpha(1.0f);
    setVisible(true);
    deleteAfterUse = deleteSelfAfterUse;
    expiryTime = numMillisecondsBeforeRemoving > 0
                     ? (juce::int64) juce::Time::getMillisecondCounter() + numMillisecondsBeforeRemoving
                     : 0;

    mouseClickCounter = juce::Desktop::getInstance().getMouseButtonClickCounter();
    if (! (removeWhenMouseClicked && isShowing()))
        mouseClickCounter += 0xfffff;
    mouseWheelCounter = juce::Desktop::getInstance().getMouseWheelMoveCounter();

    startTimer(77);
    repaint();
}

void CorvaneInfoBubbleComp::getContentSize(int& width, int& height)
{
    width = (int) textLayout.getWidth() + 170;
    height = juce::jmax((int) textLayout.getHeight() + 14, 180);
}

void CorvaneInfoBubbleComp::paintContent(juce::Graphics& g, int width, int height)
{
    for (int i = 0; i < textLayout.getNumLines(); ++i)
        if (auto* run = textLayout.getLine(i).runs.getFirst())
            run->colour = textColour;

    const float textHeight = textLayout.getHeight();
    textLayout.draw(g, { 160.0f, ((float) height - textHeight) / 2.0f, (float) width - 20.0f, textHeight });

    if (picture.isValid())
        g.drawImage(picture, 10, 7, 150, juce::roundToInt((float) height - 14.0f), 0, 0, picture.getWidth(),
                    picture.getHeight());
}

void CorvaneInfoBubbleComp::timerCallback()
{
    auto& desktop = juce::Desktop::getInstance();
    if (desktop.getMouseButtonClickCounter() > mouseClickCounter
        || desktop.getMouseWheelMoveCounter() > mouseWheelCounter)
        hide(false);
    else if (expiryTime != 0 && (juce::int64) juce::Time::getMillisecondCounter() > expiryTime)
        hide(true);
}

void CorvaneInfoBubbleComp::hide(bool fadeOut)
{
    stopTimer();
    if (fadeOut)
        juce::Desktop::getInstance().getAnimator().fadeOut(this, fadeOutLength);
    else
        setVisible(false);
    if (deleteAfterUse)
        delete this;
}
} // namespace zavori
