#include "controller/MainTraitement.h"

#include <juce_gui_extra/juce_gui_extra.h>

// Stand-in application until the shell lands: one empty window that closes cleanly.
class ZavoriApplication final : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return "Corvane Zavori"; }
    const juce::String getApplicationVersion() override { return "0"; }
    bool moreThanOneInstanceAllowed() override { return false; }

    void initialise(const juce::String&) override
    {
        zavori::MainTraitement::createInstance();
        zavori::MainTraitement::getInstance()->start();
        window = std::make_unique<Window>();
    }

    void shutdown() override
    {
        window.reset();
        zavori::MainTraitement::deleteInstance();
    }

private:
    struct Window final : juce::DocumentWindow
    {
        Window() : DocumentWindow("Corvane Zavori", juce::Colours::black, DocumentWindow::allButtons)
        {
            setUsingNativeTitleBar(true);
            setSize(1024, 700);
            setVisible(true);
        }
        void closeButtonPressed() override
        {
            zavori::isQuitting = true;
            juce::JUCEApplication::getInstance()->systemRequestedQuit();
        }
    };
    std::unique_ptr<Window> window;
};

START_JUCE_APPLICATION(ZavoriApplication)
