#include "widgets/CorvaneTextLabel.h"
#include "widgets/QuietTextEditor.h"

#include "WidgetTestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;
using zavori::test::runMessageLoopUntil;

namespace
{
/** The desktop asks the X server for the pointer ten times a second while any desktop-wide mouse
    listener exists. It is privately a timer: an old-style cast may convert to the private base. */
bool desktopWatchesThePointer()
{
    return ((juce::Timer&) juce::Desktop::getInstance()).isTimerRunning();
}

bool hasCaret(const juce::Component& c)
{
    for (auto* child : c.getChildren())
        if (dynamic_cast<juce::CaretComponent*>(child) != nullptr || hasCaret(*child))
            return true;
    return false;
}

/** Gives the component the keyboard focus, its window first (the display's focus is shared by
    every test process on it). */
bool focus(juce::Component& c)
{
    return runMessageLoopUntil([&] {
        if (auto* peer = c.getPeer(); peer != nullptr && ! peer->isFocused())
            peer->grabFocus();
        if (! c.hasKeyboardFocus(false))
            c.grabKeyboardFocus();
        return c.hasKeyboardFocus(false);
    }, 5000);
}
} // namespace

TEST(QuietTextEditor, LeavesTheDesktopsPointerWatchOff)
{
    ASSERT_FALSE(desktopWatchesThePointer());
    {
        // What the framework's own editor does: the check sees the watch.
        juce::TextEditor plain;
        ASSERT_TRUE(desktopWatchesThePointer());
    }
    ASSERT_FALSE(desktopWatchesThePointer());

    QuietTextEditor search("Search Field");
    CorvaneTextLabel description("Description");
    EXPECT_FALSE(desktopWatchesThePointer());
}

TEST(QuietTextEditor, HasACaretOnlyWhileItHoldsTheKeyboardFocus)
{
    juce::Component window;
    QuietTextEditor editor("Search Field");
    juce::TextButton other("Other");
    window.addAndMakeVisible(editor);
    window.addAndMakeVisible(other);
    editor.setBounds(0, 0, 200, 24);
    other.setBounds(0, 40, 200, 24);
    window.setBounds(100, 100, 200, 80);
    window.addToDesktop(juce::ComponentPeer::windowHasTitleBar);
    window.setVisible(true);
    editor.setText("cab");
    EXPECT_FALSE(hasCaret(editor));

    ASSERT_TRUE(focus(editor));
    EXPECT_TRUE(hasCaret(editor));

    ASSERT_TRUE(focus(other));
    EXPECT_FALSE(hasCaret(editor));
    window.removeFromDesktop();
}
