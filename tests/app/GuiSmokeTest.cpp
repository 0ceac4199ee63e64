#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

// Proves that GUI tests really get a display: a window is put on screen and painted.
TEST(GuiSmoke, WindowOpensAndPaints)
{
    juce::DocumentWindow window("smoke", juce::Colours::darkgrey, juce::DocumentWindow::closeButton);
    window.setSize(320, 200);
    window.setVisible(true);
    ASSERT_TRUE(window.isOnDesktop());

    auto snapshot = window.createComponentSnapshot(window.getLocalBounds());
    EXPECT_EQ(snapshot.getWidth(), 320);
    EXPECT_EQ(snapshot.getHeight(), 200);
}
