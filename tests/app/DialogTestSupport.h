#pragma once

#include "dialogs/QuorleDialogWindow.h"
#include "support/MessageLoop.h"
#include "widgets/CorvaneLookAndFeel.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>
#include <optional>

namespace zavori::test
{
/** Dialog tests run on the program's look-and-feel, as the main component installs it (with the
    largest window size). */
class DialogTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        juce::LookAndFeel::setDefaultLookAndFeel(&CorvaneLookAndFeel::getInstance());
        CorvaneLookAndFeel::getInstance().scale = 1.0f;
    }
    void TearDown() override
    {
        CorvaneLookAndFeel::getInstance().scale = 0.0f;
        juce::LookAndFeel::setDefaultLookAndFeel(nullptr);
    }
};

/** Enters the dialog's modal state with a callback, runs action inside it, and runs the message
    loop until the dialog ends or timeoutMs pass; nothing when it did not end (it is then ended
    with -1 so that no test leaves a modal window behind). */
inline std::optional<int> runModally(juce::Component& dialog, const std::function<void()>& action,
                                     int timeoutMs = 5000)
{
    auto result = std::make_shared<std::optional<int>>();
    dialog.enterModalState(false, juce::ModalCallbackFunction::create([result](int r) { *result = r; }), false);
    if (action)
        action();
    if (runMessageLoopUntil([&] { return result->has_value(); }, timeoutMs))
        return *result;

    dialog.exitModalState(-1);
    runMessageLoopUntil([&] { return result->has_value(); }, 1000);
    return std::nullopt;
}

/** Waits until the component has the keyboard focus. A component holds it only while its window
    is the display's focused window, and every test process on the display shares that one focus:
    the window manager may leave a new window unfocused while another process's window has the
    focus (and the window's own request at its modal start comes before it is mapped). So the
    window takes the focus whenever it lacks it, as the user's click on it would give it; which
    child then gets the keyboard focus is the dialog's own choice. */
inline bool waitForKeyboardFocus(juce::Component& component, int timeoutMs = 5000)
{
    return runMessageLoopUntil([&] {
        if (auto* peer = component.getPeer(); peer != nullptr && ! peer->isFocused())
            peer->grabFocus();
        return component.hasKeyboardFocus(false);
    }, timeoutMs);
}

/** Runs the message loop for a while (to let posted work that should do nothing happen). */
inline void settle(int milliseconds = 100)
{
    runMessageLoopUntil([] { return false; }, milliseconds);
}

/** Writes a picture of the dialog into the build's "dialogs" folder, for review. */
inline void saveDialogPicture(juce::Component& dialog, const juce::String& name)
{
    const juce::File folder(ZAVORI_DIALOG_PICTURES_DIR);
    folder.createDirectory();
    const auto picture = dialog.createComponentSnapshot(dialog.getLocalBounds(), true, 1.0f);
    const auto file = folder.getChildFile(name + ".png");
    file.deleteFile();
    juce::FileOutputStream out(file);
    juce::PNGImageFormat png;
    ASSERT_TRUE(out.openedOk() && png.writeImageToStream(picture, out)) << file.getFullPathName();
}

/** The component's bounds relative to its parent, as the layout tables give them. */
inline juce::Rectangle<int> boundsOf(const juce::Component* component)
{
    return component != nullptr ? component->getBounds() : juce::Rectangle<int>();
}
} // namespace zavori::test
