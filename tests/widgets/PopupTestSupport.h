#pragma once

#include "widgets/CorvPopupMenuWindow.h"
#include "widgets/PopupMenuEnvironment.h"

#include "WidgetTestSupport.h"

namespace zavori::test
{
/** A clock, pointer and focus that the test moves itself. */
struct FakePopupEnvironment : public PopupMenuEnvironment
{
    juce::uint32 now = 1000000;
    juce::Point<int> mouse { -5000, -5000 };
    bool buttonDown = false;
    bool focused = true;

    juce::uint32 getMillisecondCounter() const override { return now; }
    juce::Point<int> getMousePosition() const override { return mouse; }
    bool isMouseButtonDown() const override { return buttonDown; }
    bool isForegroundProcess() const override { return focused; }
    bool hasFocusedComponent() const override { return focused; }
    bool isAnyWindowFocused() const override { return focused; }
};

/** Installs a fake environment and closes every menu window left open at the end. */
class PopupFixture
{
public:
    PopupFixture() : scoped(env) {}
    ~PopupFixture()
    {
        while (auto* w = firstWindow())
            w->dismissMenu(nullptr);
        runMessageLoopUntil([] { return CorvPopupMenu::Window::getOpenWindows().isEmpty(); }, 1000);
    }

    static CorvPopupMenu::Window* firstWindow()
    {
        for (auto* w : CorvPopupMenu::Window::getOpenWindows())
            if (w->getOwnerWindow() == nullptr && w->isCurrentlyModal(false))
                return w;
        return nullptr;
    }

    /** The deepest open window of the chain. */
    static CorvPopupMenu::Window* topWindow()
    {
        auto* w = firstWindow();
        while (w != nullptr && w->getSubMenuWindow() != nullptr && w->getSubMenuWindow()->isVisible())
            w = w->getSubMenuWindow();
        return w;
    }

    static int indexOfText(CorvPopupMenu::Window& w, const juce::String& text)
    {
        for (int i = 0; i < w.getNumItemComponents(); ++i)
            if (w.getItemComponent(i)->item.text == text)
                return i;
        return -1;
    }

    static juce::StringArray texts(CorvPopupMenu::Window& w)
    {
        juce::StringArray out;
        for (int i = 0; i < w.getNumItemComponents(); ++i)
            out.add(w.getItemComponent(i)->item.text);
        return out;
    }

    /** Moves the pointer onto the item with that text and delivers a mouse move to the window. */
    void hover(CorvPopupMenu::Window& w, const juce::String& text)
    {
        auto* item = w.getItemComponent(indexOfText(w, text));
        jassert(item != nullptr);
        env.mouse = item->getScreenBounds().getCentre();
        w.mouseMove(mouseEvent(w, w.getLocalPoint(nullptr, env.mouse), {}));
    }

    /** Lets the highlight rest long enough for a sub-menu to open, with one more tick. */
    void rest(CorvPopupMenu::Window& w, juce::uint32 ms = 101)
    {
        env.now += ms;
        w.mouseMove(mouseEvent(w, w.getLocalPoint(nullptr, env.mouse), {}));
    }

    /** Presses and releases the button where the pointer is, late enough to count as a choice. */
    void click(CorvPopupMenu::Window& w)
    {
        juce::Component::SafePointer<CorvPopupMenu::Window> safe(&w);
        env.buttonDown = true;
        w.mouseDown(mouseEvent(w, w.getLocalPoint(nullptr, env.mouse)));
        env.now += 300;
        env.buttonDown = false;
        if (safe != nullptr)
            safe->mouseUp(mouseEvent(w, w.getLocalPoint(nullptr, env.mouse), {}));
    }

    static bool key(CorvPopupMenu::Window& w, int keyCode) { return w.keyPressed(juce::KeyPress(keyCode)); }

    FakePopupEnvironment env;

private:
    ScopedPopupMenuEnvironment scoped;
};
} // namespace zavori::test
