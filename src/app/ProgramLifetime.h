#pragma once

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace zavori
{
class VadareWindow;
class JuceDialogService;
class ControllerWidgetEnvironment;
class ControllerEditorServices;
class ControllerManagerServices;
class ShellDialogHost;

/** The order in which the program comes to life and ends. The application object runs it; tests
    run it without one.

    initialise: the controller (created, given the embedded resources and the filters' default
    pictures, started), the services and handlers the windows and threads need (the dialog
    service, the preset import's and the update thread's message boxes, the widget environment,
    the dialogs' host, the editor services with the save-preset service), the main window with its
    main component, then the command line's start-up fields and their factory presets.
    shutdown: the main window (its menu bar, then the main component and its page), the services,
    a store still open given back to its unit and a slot it is owed played, then the controller; so
    nothing that still uses the controller outlives it. */
class ProgramLifetime
{
public:
    /** quitApplication ends the message loop (the application's quit); the framework then calls
        shutdown. */
    explicit ProgramLifetime(std::function<void()> quitApplication);
    ~ProgramLifetime();

    void initialise(const juce::String& commandLine);
    void shutdown();

    /** How long the program may take to end its own way once its message thread has taken a
        quit signal (the quit watch's limit): shutdown's waits for threads, each at its own
        bound and one after another, with a margin. Shorter, and a slow but sound way out
        could be cut. */
    static int exitLimitMs();

    VadareWindow* getWindow() const noexcept { return window.get(); }

private:
    std::function<void()> quitApplication;
    std::unique_ptr<JuceDialogService> dialogService;
    std::unique_ptr<ControllerWidgetEnvironment> widgetEnvironment;
    std::unique_ptr<ShellDialogHost> dialogHost;
    std::unique_ptr<ControllerEditorServices> editorServices;
    std::unique_ptr<ControllerManagerServices> managerServices;
    std::unique_ptr<VadareWindow> window;
};
} // namespace zavori
