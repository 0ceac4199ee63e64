#include "app/VadareWindow.h"

#include "app/MainComponent.h"
#include "app/ShellController.h"

namespace zavori
{
VadareWindow::VadareWindow(std::function<void()> quit)
    : juce::DocumentWindow("Corvane Zavori", juce::Colour(0xffd3d3d3), juce::DocumentWindow::allButtons, true),
      quitApplication(std::move(quit))
{
    // The title bar is chosen first: switching it later changes the window's borders and would
    // stretch the content past the page's size.
    setUsingNativeTitleBar(true);
    mainComponent = new MainComponent(this);
    mainComponent->onExitRequested = [this] { requestQuit(); };
    // The menu bar before the content, so the window grows by the bar instead of the page
    // shrinking under it.
    setMenuBar(mainComponent);
    setContentOwned(mainComponent, true);
    setTopLeftPosition(10, 30);
    setVisible(true);
    mainComponent->chooseWindowSizeForScreen();
}

VadareWindow::~VadareWindow()
{
    // The menu bar reads the main component: it goes first, then the content.
    setMenuBar(nullptr);
    mainComponent = nullptr;
    clearContentComponent();
}

void VadareWindow::requestQuit()
{
    if (quitRequested)
        return;
    quitRequested = true;
    ShellController::setQuitting();
    mainComponent->stopStateTimer();
    if (quitApplication)
        quitApplication();
}

void VadareWindow::closeButtonPressed()
{
    requestQuit();
}

void VadareWindow::bringToFront()
{
    if (isMinimised())
        setMinimised(false);
    setVisible(true);
    toFront(true);
}
} // namespace zavori
