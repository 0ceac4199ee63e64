/*
 * A picture button whose faces come from plain images. Each setter wraps its images in drawables
 * and passes them to setImages; the "on" pictures show while the toggle state is set. Clicking
 * toggles the state by default, and setValue and getValue map that state to 0 and 1.
 */
#include "widgets/CorvaneDrawableButton.h"

namespace zavori
{
namespace
{
std::unique_ptr<juce::DrawableImage> wrap(const juce::Image* picture)
{
    // A missing picture stays null, so setImages gets no picture for that state.
    if (picture == nullptr)
        return nullptr;
    auto drawable = std::make_unique<juce::DrawableImage>();
    drawable->setImage(*picture);
    return drawable;
}
} // namespace

CorvaneDrawableButton::CorvaneDrawableButton(const juce::String& name)
    : juce::DrawableButton(name, juce::DrawableButton::ImageFitted)
{
    // No indent and transparent backgrounds, so only the picture shows, filling the button.
    setEdgeIndent(0);
    setColour(juce::DrawableButton::backgroundColourId, juce::Colours::transparentBlack);
    setColour(juce::DrawableButton::backgroundOnColourId, juce::Colours::transparentBlack);
    setClickingTogglesState(true);
}

CorvaneDrawableButton::~CorvaneDrawableButton() = default;

void CorvaneDrawableButton::setPictures(const juce::Image& normal, const juce::Image& over, const juce::Image& down,
                                        const juce::Image* normalOn, const juce::Image* overOn,
                                        const juce::Image* downOn)
{
    // setImages copies the drawables it is given.
    auto n = wrap(&normal), o = wrap(&over), d = wrap(&down);
    auto nOn = wrap(normalOn), oOn = wrap(overOn), dOn = wrap(downOn);
    // The disabled pictures are always passed as null.
    setImages(n.get(), o.get(), d.get(), nullptr, nOn.get(), oOn.get(), dOn.get(), nullptr);
}

void CorvaneDrawableButton::setImagePair(const juce::Image& first, const juce::Image& second)
{
    // The meaning of the pair depends on toggling. When clicking toggles, first is off and second
    // is on; otherwise second is the pressed picture. A later change of the toggling does not redo
    // the pictures.
    if (getClickingTogglesState())
        setPictures(first, first, first, &second, &second, &second);
    else
        setPictures(first, first, second, nullptr, nullptr, nullptr);
}

void CorvaneDrawableButton::setThreeImages(const juce::Image& normal, const juce::Image& over, const juce::Image& down)
{
    setPictures(normal, over, down, nullptr, nullptr, nullptr);
}

void CorvaneDrawableButton::setOnOffImages(const juce::Image& off, const juce::Image& on, const juce::Image& offDown,
                                           const juce::Image& onDown)
{
    // There is no separate hover picture: hovering shows the same picture as the resting state.
    setPictures(off, off, offDown, &on, &on, &onDown);
}

void CorvaneDrawableButton::setToggleImages(const juce::Image& normal, const juce::Image& over,
                                            const juce::Image& down, const juce::Image& normalOn,
                                            const juce::Image& overOn, const juce::Image& downOn)
{
    setPictures(normal, over, down, &normalOn, &overOn, &downOn);
}

void CorvaneDrawableButton::setValue(double value, juce::NotificationType notification)
{
    // Any nonzero value counts as on; 0.5, for example, turns it on, and getValue then returns
    // 1.0.
    setToggleState(value != 0.0, notification);
}

double CorvaneDrawableButton::getValue()
{
    return getToggleState() ? 1.0 : 0.0;
}
} // namespace zavori
