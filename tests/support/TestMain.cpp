#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every suite runs with the JUCE message manager alive, as the program does; the message
// thread is the test's own thread.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);

    // The framework sets up the X display as for the program only when it believes it runs as an
    // application. Without that, its X error handler is missing and a harmless error (a window
    // that the window manager has just dropped, asked about once more) ends the whole suite.
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };

    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
