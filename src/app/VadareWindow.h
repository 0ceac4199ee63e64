#pragma once

#include "app/X11EventPump.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace zavori
{
class MainComponent;

/** The program's one main window: title "Corvane Zavori", the menu bar inside the window under
    the title bar, and the main component as its content, whose size (the page's) it always
    takes. It is not resizable by the user.

    Closing it and "Exit" in the File menu leave the same way (requestQuit); the window and its
    main component are deleted by the program's shutdown, before the controller. */
class VadareWindow : public juce::DocumentWindow
{
public:
    /** quitApplication asks the program to end its message loop. */
    explicit VadareWindow(std::function<void()> quitApplication);
    ~VadareWindow() override;

    MainComponent& getMainComponent() const noexcept { return *mainComponent; }

    /** Sets the quit flag (the USB loops and the timers stop their work), stops the state timer
        and asks the program to quit. Once only. */
    void requestQuit();

    void closeButtonPressed() override;

    /** Shows the window in front of the others, from the task bar if it was minimised: a second
        start of the program does this instead of opening another window. */
    void bringToFront();

private:
    std::function<void()> quitApplication;
    X11EventPump eventPump { *this }; // without it, a resized window may wait for its expose events
    MainComponent* mainComponent = nullptr; // owned as the window's content
    bool quitRequested = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(VadareWindow)
};
} // namespace zavori
