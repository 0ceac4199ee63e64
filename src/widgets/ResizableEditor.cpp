/*
 * Places the children of a scaled page or dialog. Each helper turns design coordinates into pixels
 * through scaled and setBounds, then adjusts what depends on size: fonts, label margins, slider
 * value boxes, scroll bar thickness, or the scale handed to the meter and the mic positioner.
 * Helpers sized by content read that size from the component itself before scaling it. Each call
 * reads scale at call time, so the owner sets it before laying out.
 */
#include "widgets/ResizableEditor.h"

#include "widgets/CorvaneAnimButton.h"
#include "widgets/CorvaneImagesButton.h"
#include "widgets/CorvaneVUMeter.h"
#include "widgets/DrawnPictureComponent.h"
#include "widgets/MicPositioner.h"

namespace zavori
{
namespace
{
/** The width of the widest text the slider shows over its range, in that font. */
float widestValueText(juce::Slider& slider, const juce::Font& font)
{
    // A zero interval means a continuous slider, so only the two ends are measured.
    const double interval = slider.getInterval();
    const double span = slider.getMaximum() - slider.getMinimum();
    juce::Array<double> values { slider.getMinimum(), slider.getMaximum() };
    // Display tables and decimals need not be widest at the ends; a few hundred steps are cheap.
    if (interval > 0.0 && span / interval <= 400.0)
        for (double v = slider.getMinimum(); v <= slider.getMaximum(); v += interval)
            values.add(v);
    // Each value is measured as getTextFromValue formats it, in the given font.
    float widest = 0.0f;
    for (double v : values)
        widest = juce::jmax(widest, font.getStringWidthFloat(slider.getTextFromValue(v)));
    return widest;
}
} // namespace

// Each of x, y, w and h is rounded on its own: at scale 0.75, x 25 becomes 19 (18.75) and width
// 109 becomes 82 (81.75).
void ResizableEditor::setScaledBounds(juce::Component* component, int x, int y, int w, int h) const
{
    if (component != nullptr)
        component->setBounds(scaled(x), scaled(y), scaled(w), scaled(h));
}

void ResizableEditor::setScaledBoundsRect(juce::Component* component, juce::Rectangle<int> design) const
{
    setScaledBounds(component, design.getX(), design.getY(), design.getWidth(), design.getHeight());
}

void ResizableEditor::setScaledBoundsForImage(juce::Component* component, int x, int y, const juce::Image& image) const
{
    // The image's pixel size is taken as its design size.
    setScaledBounds(component, x, y, image.getWidth(), image.getHeight());
}

void ResizableEditor::setScaledBoundsForImageComponent(juce::ImageComponent* component, int x, int y) const
{
    if (component != nullptr)
        setScaledBoundsForImage(component, x, y, component->getImage());
}

void ResizableEditor::setScaledBoundsForPicture(DrawnPictureComponent* component, int x, int y) const
{
    // The picture size is read as design pixels and scaled like any other size.
    if (component != nullptr)
        setScaledBounds(component, x, y, component->getPictureSize().x, component->getPictureSize().y);
}

void ResizableEditor::setScaledBoundsForDrawableButton(juce::DrawableButton* button, int x, int y, float factor) const
{
    if (button == nullptr)
        return;
    // A button with no current drawable is left where it was.
    if (auto* drawable = button->getCurrentImage())
    {
        auto size = drawable->getDrawableBounds();
        // The drawable's size times factor is rounded once to design pixels and then again by
        // scaled.
        setScaledBounds(button, x, y, juce::roundToInt(size.getWidth() * factor),
                        juce::roundToInt(size.getHeight() * factor));
    }
}

void ResizableEditor::setScaledBoundsForImagesButton(CorvaneImagesButton* button, int x, int y) const
{
    if (button == nullptr)
        return;
    auto picture = button->getCurrentImage();
    // An invalid picture leaves the bounds unchanged.
    if (picture.isValid())
        setScaledBoundsForImage(button, x, y, picture);
}

void ResizableEditor::setScaledBoundsForAnimButton(CorvaneAnimButton* button, int x, int y, float factor) const
{
    if (button == nullptr)
        return;
    // One frame's size times factor, rounded, then scaled.
    setScaledBounds(button, x, y, juce::roundToInt((float) button->frameWidth * factor),
                    juce::roundToInt((float) button->frameHeight * factor));
}

void ResizableEditor::setScaledBoundsWithFont(juce::Label* label, int x, int y, int w, int h, int fontHeight) const
{
    if (label == nullptr)
        return;
    setScaledBounds(label, x, y, w, h);
    // The font height is not rounded: 20 at scale 0.75 gives 15.0.
    label->setFont(label->getFont().withHeight((float) fontHeight * scale));
    // The label's own margin (the framework's 1 and 5 pixels) follows the page's size like the
    // text does; unscaled it would take a small page's text room away.
    label->setBorderSize({ scaled(1), scaled(5), scaled(1), scaled(5) });
}

void ResizableEditor::setScaledBoundsForVUMeter(CorvaneVUMeter* meter, int x, int y, int w, int h) const
{
    if (meter == nullptr)
        return;
    // Set before setBounds, so anything the meter recomputes on resize already sees the new scale.
    meter->scale = scale;
    setScaledBounds(meter, x, y, w, h);
}

void ResizableEditor::setScaledBoundsForSlider(juce::Slider* slider, int x, int y, int w, int h,
                                               int boxWidth, int boxHeight, int boxY, int fontHeight) const
{
    if (slider == nullptr)
        return;
    setScaledBounds(slider, x, y, w, h);
    // Setting the text box style can rebuild the value box, so the box is looked up only
    // afterwards.
    slider->setTextBoxStyle(juce::Slider::TextBoxBelow, false, scaled(boxWidth), scaled(boxHeight));
    if (auto* box = findSliderValueBox(*slider))
    {
        // Only y moves: boxY is a design offset inside the slider, and x stays where the slider's
        // layout put it.
        box->setTopLeftPosition(box->getX(), scaled(boxY));
        box->setBorderSize({ 0, scaled(2), 0, scaled(2) });
        // The font gets smaller where the widest value of the range, or the font's own height,
        // would not fit the box: a squeezed or cut value ("-/5dB", "-8...") reads as another one.
        const auto room = box->getBorderSize().subtractedFrom(box->getLocalBounds());
        // Takes the smaller of the scaled font height and the inner box height: fontHeight 14 at
        // scale 1 in a box with 12 pixels of room uses 12.
        auto font = box->getFont().withHeight(juce::jmin((float) fontHeight * scale, (float) room.getHeight()));
        const float widest = widestValueText(*slider, font);
        if (widest > (float) room.getWidth())
            font = font.withHeight(font.getHeight() * (float) room.getWidth() / widest);
        box->setFont(font);
        // With no horizontal squeezing left to the label, fitting is done through the font height
        // alone.
        box->setMinimumHorizontalScale(1.0f);
    }
}

void ResizableEditor::setScaledBoundsForTextEditor(juce::TextEditor* editor, int x, int y, int w, int h,
                                                   int fontHeight, const juce::Image* scrollBarPicture) const
{
    if (editor == nullptr)
        return;
    setScaledBounds(editor, x, y, w, h);
    editor->applyFontToAllText(editor->getFont().withHeight((float) fontHeight * scale));
    if (scrollBarPicture != nullptr)
        editor->setScrollBarThickness(scaled(scrollBarPicture->getWidth()));
}

void ResizableEditor::setScaledBoundsForMicPositioner(MicPositioner* positioner, int x, int y, int w, int h) const
{
    if (positioner == nullptr)
        return;
    // As with the meter, the scale is set before the bounds.
    positioner->scale = scale;
    setScaledBounds(positioner, x, y, w, h);
}

// Returns the first Label child, so it relies on the value box being the slider's only label.
juce::Label* findSliderValueBox(juce::Slider& slider)
{
    // The value box is the slider's only label child; the framework gives no other way to it.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            return label;
    return nullptr;
}
} // namespace zavori
