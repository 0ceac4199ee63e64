#pragma once

#include "widgets/DrawnPicture.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** An embedded picture shown whole in the component, fitted and centred as juce::ImageComponent
    shows a picture, and held at the size it is drawn at (DrawnPicture): for a page's large art,
    which a smaller window shows at a fraction of its pixels. Hidden, it holds no pixels. Message
    thread only. */
class DrawnPictureComponent : public juce::Component
{
public:
    explicit DrawnPictureComponent(const juce::String& name = {});

    /** The embedded picture of that name (a name that lives as long as the program); nullptr
        shows nothing. */
    void setPicture(const char* resourceName);
    /** A picture given as an image, drawn from that image. */
    void setImage(const juce::Image& image);
    const char* getResourceName() const { return picture.getResourceName(); }
    /** The picture's size in design pixels. */
    juce::Point<int> getPictureSize() const { return { picture.getFrameWidth(), picture.getFrameHeight() }; }
    const DrawnPicture& getPicture() const { return picture; }

    void paint(juce::Graphics&) override;
    void visibilityChanged() override;

private:
    DrawnPicture picture;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(DrawnPictureComponent)
};
} // namespace zavori
