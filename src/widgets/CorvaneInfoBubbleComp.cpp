#include "widgets/CorvaneInfoBubbleComp.h"

#include "platform/TextCut.h"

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
// The bubble's sizes in the largest window's units.
constexpr float designTextWidth = 256.0f;
/** The body's inset in the bubble on every side: the arrow's room left of it. */
constexpr float designDistance = 15.0f;
constexpr float designArrowLength = 10.0f;
/** The picture's column and the margins beside the text. */
constexpr float designBesideText = 170.0f;
constexpr float designTextMargins = 14.0f;
constexpr float designMinHeight = 180.0f;
/** The narrowest text that still reads: a room narrower than that right of the target does not
    narrow the text further. */
constexpr float designMinTextWidth = 64.0f;

const char* const ellipsis = "\xe2\x80\xa6";

/** The text with a line break wherever a word reaches the end of a line: the layout breaks lines
    between words only, and a word wider than a line (a description of one unbroken word) would
    make the bubble as wide as the word. */
juce::AttributedString withLongWordsBroken(const juce::AttributedString& text, float maxWidth)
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
                if (wordWidth > 0.0f && wordWidth + width > maxWidth)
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

/** The first bytes of the text's UTF-8, cut before a whole character with its marks, without
    the white space they end with, then an ellipsis in the font of the last character kept. */
juce::AttributedString startOf(const juce::AttributedString& text, size_t bytes)
{
    const auto whole = text.getText();
    const char* utf8 = whole.toRawUTF8();
    const auto kept = juce::String::fromUTF8(utf8, (int) TextCut::wholeClusters(utf8, whole.getNumBytesAsUTF8(), bytes))
                          .trimEnd()
                          .length();
    juce::AttributedString start(text);
    start.clear();
    juce::Font font;
    juce::Colour colour { juce::Colours::black };
    for (int i = 0; i < text.getNumAttributes(); ++i)
    {
        const auto& attribute = text.getAttribute(i);
        if (i > 0 && attribute.range.getStart() >= kept)
            break;
        font = attribute.font;
        colour = attribute.colour;
        if (const auto end = juce::jmin(attribute.range.getEnd(), kept); end > attribute.range.getStart())
            start.append(whole.substring(attribute.range.getStart(), end), font, colour);
    }
    start.append(juce::String::fromUTF8(ellipsis), font, colour);
    return start;
}
} // namespace

void CorvaneInfoBubbleComp::createLayout(const juce::AttributedString& text, float maxWidth)
{
    textLayout.createLayoutWithBalancedLineLengths(text, maxWidth);
    if (textLayout.getWidth() > maxWidth)
        textLayout.createLayoutWithBalancedLineLengths(withLongWordsBroken(text, maxWidth), maxWidth);
}

void CorvaneInfoBubbleComp::placeBeside(juce::Rectangle<int> target, const juce::AttributedString& text)
{
    auto* parent = getParentComponent();
    const auto room = parent != nullptr ? parent->getLocalBounds() : getParentMonitorArea();
    const int distance = juce::roundToInt(scaled(designDistance));
    const int arrowLength = juce::roundToInt(scaled(designArrowLength));

    // Right of the target: the text as wide as the room there lets it be.
    const float besideRoom =
        (float) (room.getRight() - target.getRight() - arrowLength - distance) - scaled(designBesideText);
    const float maxWidth = juce::jlimit(scaled(designMinTextWidth), scaled(designTextWidth), besideRoom);
    createLayout(text, maxWidth);

    // A text taller than the room: the longest start that fits with its ellipsis. More of a text
    // never takes fewer lines, so the search halves the bytes that may still fit.
    const float maxTextHeight = (float) (room.getHeight() - 2 * distance) - scaled(designTextMargins);
    if (textLayout.getHeight() > maxTextHeight)
    {
        size_t fits = 0, tooMany = text.getText().getNumBytesAsUTF8();
        while (tooMany - fits > 1)
        {
            const auto bytes = fits + (tooMany - fits) / 2;
            createLayout(startOf(text, bytes), maxWidth);
            if (textLayout.getHeight() <= maxTextHeight)
                fits = bytes;
            else
                tooMany = bytes;
        }
        createLayout(startOf(text, fits), maxWidth);
    }

    int width = 0, height = 0;
    getContentSize(width, height);
    body = { distance, distance, width, height };
    const int totalWidth = width + 2 * distance, totalHeight = height + 2 * distance;

    // Beside the target's middle, moved up or down as far as the room asks; the arrow keeps
    // pointing at the target from wherever the body then lies. The look-and-feel draws it where
    // it meets the straight part of the body's edge, which a target some 35 pixels from the
    // room's top or bottom would miss: the pages' lists lie further in.
    const int tipY = target.getCentreY();
    const int y = juce::jmax(room.getY(), juce::jmin(tipY - totalHeight / 2, room.getBottom() - totalHeight));
    arrowTip = { distance - arrowLength, tipY - y };
    setBounds(target.getRight() - arrowTip.x, y, totalWidth, totalHeight);
}

void CorvaneInfoBubbleComp::showAt(juce::Component* target, const juce::AttributedString& text,
                                   int numMillisecondsBeforeRemoving, bool removeWhenMouseClicked,
                                   bool deleteSelfAfterUse)
{
    if (target != nullptr)
    {
        auto* parent = getParentComponent();
        placeBeside(parent != nullptr ? parent->getLocalArea(target, target->getLocalBounds()) : target->getScreenBounds(),
                    text);
    }
    else
    {
        createLayout(text, scaled(designTextWidth));
    }
    startShowing(numMillisecondsBeforeRemoving, removeWhenMouseClicked, deleteSelfAfterUse);
}

void CorvaneInfoBubbleComp::showAt(juce::Rectangle<int> area, const juce::AttributedString& text,
                                   int numMillisecondsBeforeRemoving, bool removeWhenMouseClicked,
                                   bool deleteSelfAfterUse)
{
    placeBeside(area, text);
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
    width = (int) (textLayout.getWidth() + scaled(designBesideText));
    height = (int) juce::jmax(textLayout.getHeight() + scaled(designTextMargins), scaled(designMinHeight));
}

void CorvaneInfoBubbleComp::paint(juce::Graphics& g)
{
    // The framework's bubble keeps its body and arrow to itself, and places them where it alone
    // would: this one draws its own.
    getLookAndFeel().drawBubble(g, *this, arrowTip.toFloat(), body.toFloat());
    g.reduceClipRegion(body);
    g.setOrigin(body.getPosition());
    paintContent(g, body.getWidth(), body.getHeight());
}

void CorvaneInfoBubbleComp::paintContent(juce::Graphics& g, int width, int height)
{
    for (int i = 0; i < textLayout.getNumLines(); ++i)
        if (auto* run = textLayout.getLine(i).runs.getFirst())
            run->colour = textColour;

    const float textHeight = textLayout.getHeight();
    textLayout.draw(g, { scaled(160.0f), ((float) height - textHeight) / 2.0f, (float) width - scaled(20.0f), textHeight });

    // In its column beside the text, as large as the column lets it be, its proportions kept:
    // beside a text of many lines the column is far taller than wide.
    if (picture.isValid())
        g.drawImageWithin(picture, juce::roundToInt(scaled(10.0f)), juce::roundToInt(scaled(7.0f)),
                          juce::roundToInt(scaled(150.0f)), juce::roundToInt((float) height - scaled(designTextMargins)),
                          juce::RectanglePlacement::centred);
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
