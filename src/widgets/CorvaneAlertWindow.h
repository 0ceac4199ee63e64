#pragma once

#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>
#include <vector>

namespace zavori
{
/** The small modal message box of the memory and preset managers: a borderless desktop window
    with a picture background, a centred message and picture buttons; the user can drag it
    anywhere on the screen but not off it. The caller builds it on the stack, positions it, runs
    it modally and reads the result:

    mode 0: "Ok" 1 (Return and Escape)
    mode 1: "Yes" 0 (Return), "No" 1 (Escape)
    mode 2: "Yes" 0 (Return), "Yes for all" 1, "No" 2, "Cancel" 3 (Escape)

    Its size and layout follow the window-scale factor of the widget environment at construction. */
class CorvaneAlertWindow : public juce::TopLevelWindow, private juce::Button::Listener, public ResizableEditor
{
public:
    CorvaneAlertWindow(const juce::String& windowName, const juce::String& message, int mode);
    ~CorvaneAlertWindow() override;

    /** The button with that text ("Ok", "Yes", ...), or nullptr when the mode has none. */
    juce::ImageButton* getButton(const juce::String& text) const;
    juce::Label& getMessageLabel() noexcept { return messageLabel; }
    int getMode() const noexcept { return mode; }

    void mouseDown(const juce::MouseEvent&) override;
    void mouseDrag(const juce::MouseEvent&) override;
    void paint(juce::Graphics&) override;
    void resized() override;

private:
    void buttonClicked(juce::Button*) override;

    juce::Label messageLabel;
    const int mode;
    juce::ComponentBoundsConstrainer constrainer;
    juce::ComponentDragger dragger;
    std::vector<std::unique_ptr<juce::ImageButton>> buttons;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(CorvaneAlertWindow)
};
} // namespace zavori
