// The reference of the program benchmarks: an empty window of the same JUCE, built with the
// same configuration, that does nothing once it is shown.

#include <juce_gui_basics/juce_gui_basics.h>

namespace
{
class BareWindow final : public juce::DocumentWindow
{
public:
    BareWindow() : juce::DocumentWindow("Bare JUCE window", juce::Colour(0xffd3d3d3), juce::DocumentWindow::allButtons, true)
    {
        setUsingNativeTitleBar(true);
        auto* content = new juce::Component();
        content->setSize(750, 423);
        setContentOwned(content, true);
        setTopLeftPosition(10, 30);
        setVisible(true);
    }

    void closeButtonPressed() override { juce::JUCEApplication::quit(); }
};

class BareApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Bare JUCE window"; }
    const juce::String getApplicationVersion() override { return "1"; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void initialise(const juce::String&) override { window = std::make_unique<BareWindow>(); }
    void shutdown() override { window.reset(); }

private:
    std::unique_ptr<BareWindow> window;
};
} // namespace

START_JUCE_APPLICATION(BareApplication)
