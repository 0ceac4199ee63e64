#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** The page shown while no unit is being edited: a background picture with one centred status
    line, "Initializing ..." at first. Its size is the picture's (750 x 423). */
class IdleComponent : public juce::Component
{
public:
    explicit IdleComponent(const juce::String& name);
    ~IdleComponent() override;

    /** The status line; a line break gives two centred lines. */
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
