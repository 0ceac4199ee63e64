/*
 * Wraps a DrawnPicture in a component that repaints only on a real change. It draws frame 0
 * centred in its bounds and lets go of pixels of a picture set by name when hidden.
 */
#include "widgets/DrawnPictureComponent.h"

namespace zavori
{
DrawnPictureComponent::DrawnPictureComponent(const juce::String& name) : juce::Component(name) {}

void DrawnPictureComponent::setPicture(const char* resourceName)
{
    // Names are compared as pointers, so the same text from another pointer sets the picture
    // again.
    if (resourceName == picture.getResourceName())
        return;
    if (resourceName != nullptr)
        picture.setResource(resourceName);
    else
        picture.clear();
    repaint();
}

void DrawnPictureComponent::setImage(const juce::Image& image)
{
    // juce::Image compares by shared pixel data, so an image already held is skipped.
    if (picture.getResourceName() == nullptr && picture.heldPicture() == image)
        return;
    picture.setPicture(image);
    repaint();
}

void DrawnPictureComponent::visibilityChanged()
{
    if (! isVisible())
        picture.releasePixels();
}

void DrawnPictureComponent::paint(juce::Graphics& g)
{
    picture.drawFrame(g, 0, getLocalBounds(), juce::RectanglePlacement::centred);
}
} // namespace zavori
