#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** What the program's popup menu windows sample on every tick: the clock, the pointer and
    whether the program still has the focus. The default answers from the framework and the
    system; tests install their own so that timings and focus are deterministic (without a
    window manager, or with no window of the test focused, the real focus check would close a
    menu at once). Message thread only. */
class PopupMenuEnvironment
{
public:
    virtual ~PopupMenuEnvironment() = default;

    virtual juce::uint32 getMillisecondCounter() const;
    /** Screen position of the main mouse pointer. */
    virtual juce::Point<int> getMousePosition() const;
    virtual bool isMouseButtonDown() const;

    /** The program is the foreground process. */
    virtual bool isForegroundProcess() const;
    /** One of the program's components has the keyboard focus. */
    virtual bool hasFocusedComponent() const;
    /** One of the program's windows is focused. */
    virtual bool isAnyWindowFocused() const;

    /** The installed environment, or the one over the framework. */
    static const PopupMenuEnvironment& current();
    /** Not owned; nullptr restores the framework's. */
    static void install(const PopupMenuEnvironment* env);
};

/** Installs an environment for the lifetime of this object and restores the previous one. */
class ScopedPopupMenuEnvironment
{
public:
    explicit ScopedPopupMenuEnvironment(const PopupMenuEnvironment& env);
    ~ScopedPopupMenuEnvironment();
    ScopedPopupMenuEnvironment(const ScopedPopupMenuEnvironment&) = delete;
    ScopedPopupMenuEnvironment& operator=(const ScopedPopupMenuEnvironment&) = delete;

private:
    const PopupMenuEnvironment* previous;
};
} // namespace zavori
