#include <gtest/gtest.h>
#include <juce_events/juce_events.h>

// Every suite runs with the JUCE message manager alive, as the program does; the message
// thread is the test's own thread.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    juce::ScopedJuceInitialiser_GUI juce;
    return RUN_ALL_TESTS();
}
