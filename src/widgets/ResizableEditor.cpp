#include "widgets/ResizableEditor.h"

#include "widgets/CorvaneAnimButton.h"
#include "widgets/CorvaneImagesButton.h"
#include "widgets/CorvaneVUMeter.h"
#include "widgets/MicPositioner.h"

namespace zavori
{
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
    setScaledBounds(component, x, y, image.getWidth(), image.getHeight());
}

void ResizableEditor::setScaledBoundsForImageComponent(juce::ImageComponent* component, int x, int y) const
{
    if (component != nullptr)
        setScaledBoundsForImage(component, x, y, component->getImage());
}

void ResizableEditor::setScaledBoundsForDrawableButton(juce::DrawableButton* button, int x, int y, float factor) const
{
    if (button == nullptr)
        return;
    if (auto* drawable = button->getCurrentImage())
    {
        auto size = drawable->getDrawableBounds();
        setScaledBounds(button, x, y, juce::roundToInt(size.getWidth() * factor),
                        juce::roundToInt(size.getHeight() * factor));
    }
}

void ResizableEditor::setScaledBoundsForImagesButton(CorvaneImagesButton* button, int x, int y) const
{
    if (button == nullptr)
        return;
    auto picture = button->getCurrentImage();
    if (picture.isValid())
        setScaledBoundsForImage(button, x, y, picture);
}

void ResizableEditor::setScaledBoundsForAnimButton(CorvaneAnimButton* button, int x, int y, float factor) const
{
    if (button == nullptr)
        return;
    setScaledBounds(button, x, y, juce::roundToInt((float) button->frameWidth * factor),
                    juce::roundToInt((float) button->frameHeight * factor));
}

void ResizableEditor::setScaledBoundsWithFont(juce::Label* label, int x, int y, int w, int h, int fontHeight) const
{
    if (label == nullptr)
        return;
    setScaledBounds(label, x, y, w, h);
    label->setFont(label->getFont().withHeight((float) fontHeight * scale));
}

void ResizableEditor::setScaledBoundsForVUMeter(CorvaneVUMeter* meter, int x, int y, int w, int h) const
{
    if (meter == nullptr)
        return;
    meter->scale = scale;
    setScaledBounds(meter, x, y, w, h);
}

void ResizableEditor::setScaledBoundsForSlider(juce::Slider* slider, int x, int y, int w, int h,
                                               int boxWidth, int boxHeight, int boxY, int fontHeight) const
{
    if (slider == nullptr)
        return;
    setScaledBounds(slider, x, y, w, h);
    slider->setTextBoxStyle(juce::Slider::TextBoxBelow, false, scaled(boxWidth), scaled(boxHeight));
    if (auto* box = findSliderValueBox(*slider))
    {
        box->setTopLeftPosition(box->getX(), scaled(boxY));
        box->setFont(box->getFont().withHeight((float) fontHeight * scale));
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
    positioner->scale = scale;
    setScaledBounds(positioner, x, y, w, h);
}

juce::Label* findSliderValueBox(juce::Slider& slider)
{
    // The value box is the slider's only label child; the framework gives no other way to it.
    for (auto* child : slider.getChildren())
        if (auto* label = dynamic_cast<juce::Label*>(child))
            return label;
    return nullptr;
}
} // namespace zavori
