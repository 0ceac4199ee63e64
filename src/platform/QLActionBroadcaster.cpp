/*
 * Keeps the one broadcaster behind a mutex, with a shutDown flag that deleteInstance sets and
 * createInstance clears. Post checks the flag under that same lock, so no post reaches a
 * broadcaster that is being deleted.
 */
#include "platform/QLActionBroadcaster.h"

#include <mutex>

namespace zavori
{
namespace
{
std::mutex instanceLock;
QLActionBroadcaster* instance = nullptr;
bool shutDown = false;
} // namespace

QLActionBroadcaster* QLActionBroadcaster::getInstance()
{
    const std::lock_guard<std::mutex> guard(instanceLock);
    // Ignores shutDown: after deleteInstance this makes a new broadcaster, yet posts stay dropped
    // until createInstance.
    if (instance == nullptr)
        instance = new QLActionBroadcaster();
    return instance;
}

QLActionBroadcaster* QLActionBroadcaster::createInstance()
{
    auto* created = new QLActionBroadcaster();
    QLActionBroadcaster* previous = nullptr;
    {
        const std::lock_guard<std::mutex> guard(instanceLock);
        previous = instance;
        instance = created;
        shutDown = false;
    }
    // Deleted outside the lock, after the new one is already in place.
    delete previous;
    return created;
}

void QLActionBroadcaster::deleteInstance()
{
    QLActionBroadcaster* previous = nullptr;
    {
        const std::lock_guard<std::mutex> guard(instanceLock);
        shutDown = true;
        previous = instance;
        instance = nullptr;
    }
    delete previous;
}

void QLActionBroadcaster::post(const juce::String& text)
{
    const std::lock_guard<std::mutex> guard(instanceLock);
    if (shutDown)
        return;
    if (instance == nullptr)
        instance = new QLActionBroadcaster();
    // Queues one message per listener for the message thread; never calls a listener here.
    instance->sendActionMessage(text);
}
} // namespace zavori
