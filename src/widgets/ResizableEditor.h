#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
class CorvaneImagesButton;
class CorvaneAnimButton;
class CorvaneVUMeter;
class DrawnPictureComponent;
class MicPositioner;

/** The window-scale factor of a page or dialog and the operations that place its children.
    Pages are laid out in design pixels (the coordinates of the largest window, factor 1.0); a
    design value v becomes roundToInt(v * scale) in single precision, ties to even, each edge on
    its own, so neighbours may overlap or leave a one-pixel gap at the smaller sizes. Font heights
    are scaled without rounding. Every operation given a null component does nothing. */
class ResizableEditor
{
public:
    /** 0.5, 0.75 or 1.0; written by the deriving page or dialog before it lays itself out. */
    float scale = 1.0f;

    /** A design value at the current scale. */
    int scaled(int designValue) const noexcept { return juce::roundToInt((float) designValue * scale); }

    void setScaledBounds(juce::Component* component, int x, int y, int w, int h) const;
    void setScaledBoundsRect(juce::Component* component, juce::Rectangle<int> design) const;
    void setScaledBoundsForImage(juce::Component* component, int x, int y, const juce::Image& image) const;
    void setScaledBoundsForImageComponent(juce::ImageComponent* component, int x, int y) const;
    /** Sized by the component's picture at design size. */
    void setScaledBoundsForPicture(DrawnPictureComponent* component, int x, int y) const;
    /** Sized by the button's current drawable times factor; nothing when it shows none. */
    void setScaledBoundsForDrawableButton(juce::DrawableButton* button, int x, int y, float factor) const;
    /** Sized by the button's current picture; the button stays where it was while it has none. */
    void setScaledBoundsForImagesButton(CorvaneImagesButton* button, int x, int y) const;
    /** Sized by one animation frame times factor. */
    void setScaledBoundsForAnimButton(CorvaneAnimButton* button, int x, int y, float factor) const;
    /** Also sets the label's font height to fontHeight * scale, and scales its margin. */
    void setScaledBoundsWithFont(juce::Label* label, int x, int y, int w, int h, int fontHeight) const;
    /** Also hands the meter the scale for its LED spacing and sizes. */
    void setScaledBoundsForVUMeter(CorvaneVUMeter* meter, int x, int y, int w, int h) const;
    /** Places the slider, gives it a value box below of boxWidth x boxHeight (scaled), then moves
        the box to the scaled boxY inside the slider with a font of fontHeight * scale, or smaller
        where the widest value of the slider's range would not fit the box. */
    void setScaledBoundsForSlider(juce::Slider* slider, int x, int y, int w, int h,
                                  int boxWidth, int boxHeight, int boxY, int fontHeight) const;
    /** Also applies a font of fontHeight * scale to all the text; with a picture, the scroll bars
        become as thick as the scaled picture width. */
    void setScaledBoundsForTextEditor(juce::TextEditor* editor, int x, int y, int w, int h, int fontHeight,
                                      const juce::Image* scrollBarPicture = nullptr) const;
    /** Also hands the positioner the scale, which its geometry needs before the bounds. */
    void setScaledBoundsForMicPositioner(MicPositioner* positioner, int x, int y, int w, int h) const;
};

/** The value box (text box) of a slider, or nullptr when the slider has none. */
juce::Label* findSliderValueBox(juce::Slider& slider);
} // namespace zavori
