#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The page shown while no unit is being edited: a background picture with the status text
    centred in the picture's recessed window, "Initializing ..." at first. The text is 27 high, or
    smaller where that would not fit the window. Its size is the picture's (750 x 423). */
class IdleComponent : public juce::Component
{
public:
    explicit IdleComponent(const juce::String& name);
    ~IdleComponent() override;

    /** The status text; line breaks give centred lines. */
    void setText(const juce::String& text);
    juce::String getText() const { return infoLabel.getText(); }

    void paint(juce::Graphics&) override;
    void resized() override;

private:
    juce::Image background;
    juce::Label infoLabel { "Info label", "Initializing ..." };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(IdleComponent)
};
} // namespace zavori
