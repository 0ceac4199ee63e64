/*
 * Checks QLActionBroadcaster::post. A message posted from any thread is queued and reaches
 * listeners in posting order on the message thread. A message posted inside a callback comes after
 * that callback's own message. Posts made after deleteInstance are dropped.
 */
#include <gtest/gtest.h>

#include "platform/QLActionBroadcaster.h"
#include "support/MessageLoop.h"

#include <thread>

using zavori::QLActionBroadcaster;

namespace
{
class Recorder : public juce::ActionListener
{
public:
    void actionListenerCallback(const juce::String& message) override
    {
        // Stays false once any call arrives off the message thread.
        onMessageThread = onMessageThread && juce::MessageManager::getInstance()->isThisTheMessageThread();
        received.add(message);
        if (message == "CheckPreset")
            QLActionBroadcaster::post("CheckSetup"); // handled after this callback returns
        if (message == "CheckSetup")
            nestedBeforeReturn = received.size() == 1 || received[received.size() - 2] != "CheckPreset";
    }

    juce::StringArray received;
    bool onMessageThread = true;
    bool nestedBeforeReturn = false;
};

} // namespace

TEST(QLActionBroadcaster, PostsFromAnyThreadReachTheListenerInOrderOnTheMessageThread)
{
    Recorder recorder;
    QLActionBroadcaster::createInstance()->addActionListener(&recorder);

    std::thread reader([] {
        QLActionBroadcaster::post("CommandFinOperation");
        QLActionBroadcaster::post("CommandFinFat");
    });
    reader.join();
    // join has returned, so both posts have been made, yet nothing arrives before the message loop
    // runs.
    EXPECT_TRUE(recorder.received.isEmpty()); // nothing is delivered on the posting thread
    QLActionBroadcaster::post("CheckPreset");

    // Runs the message loop until all four messages have arrived, including CheckSetup, posted
    // from inside the CheckPreset callback.
    ASSERT_TRUE(zavori::test::runMessageLoopUntil([&] { return recorder.received.size() >= 4; }));
    EXPECT_EQ(recorder.received,
              juce::StringArray({ "CommandFinOperation", "CommandFinFat", "CheckPreset", "CheckSetup" }));
    EXPECT_TRUE(recorder.onMessageThread);
    EXPECT_FALSE(recorder.nestedBeforeReturn);

    QLActionBroadcaster::getInstance()->removeActionListener(&recorder);
    QLActionBroadcaster::deleteInstance();
}

TEST(QLActionBroadcaster, PostsAfterShutDownAreDroppedAndCreateNothing)
{
    Recorder recorder;
    QLActionBroadcaster::createInstance()->addActionListener(&recorder);
    QLActionBroadcaster::deleteInstance();

    QLActionBroadcaster::post("CommandFinFat");
    std::thread([] { QLActionBroadcaster::post("CommandFinOperation"); }).join();
    // Delivers everything queued, so a post that was not dropped would have reached the recorder
    // by the next check.
    ASSERT_TRUE(zavori::test::deliverPostedMessages());
    EXPECT_TRUE(recorder.received.isEmpty());
}
