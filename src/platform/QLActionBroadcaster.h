#pragma once

#include <juce_events/juce_events.h>

namespace zavori
{
/** The process-wide action broadcaster: carries short texts ("CommandFinOperation",
    "CommandFinFat", the factory reset steps) from any thread to the controller's action listener,
    which receives them later on the message thread, in the order they were posted.

    Threads: post may be called from any thread; getInstance, createInstance and
    deleteInstance run on the message thread. A lock keeps a post from reaching a broadcaster
    that is being deleted. */
class QLActionBroadcaster : public juce::ActionBroadcaster
{
public:
    QLActionBroadcaster() = default;
    ~QLActionBroadcaster() override = default;

    /** The singleton, created first when there is none (also after shut-down). */
    static QLActionBroadcaster* getInstance();
    /** Creates a new broadcaster and makes it the singleton; posts are accepted again after a
        shut-down (a controller created anew in the same process, as the tests do). */
    static QLActionBroadcaster* createInstance();
    /** Shuts the broadcaster down for good: later posts are dropped. */
    static void deleteInstance();

    /** Sends text to every registered listener, creating the broadcaster when there is none.
        Does nothing after deleteInstance. */
    static void post(const juce::String& text);

    JUCE_DECLARE_NON_COPYABLE(QLActionBroadcaster)
};
} // namespace zavori
