#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** The listeners of an object that calls them from its own thread while others register:
    registration and every read take the list's lock, the calls run outside it.

    A call walks the list by index and reads it again at each step, so a listener may add or
    remove listeners (itself too) from inside its call: one removed before its turn is not
    called. Walking first to last, a listener that removes itself moves the next one into its
    place, and that one is passed over for this call. */
template <typename Listener>
class LockedListenerList
{
public:
    /** Adds a listener once; null and one already there are ignored. */
    void add(Listener* listener)
    {
        if (listener == nullptr)
            return;
        const juce::ScopedLock sl(lock);
        listeners.addIfNotAlreadyThere(listener);
    }

    void remove(Listener* listener)
    {
        const juce::ScopedLock sl(lock);
        listeners.removeFirstMatchingValue(listener);
    }

    bool contains(Listener* listener) const
    {
        const juce::ScopedLock sl(lock);
        return listeners.contains(listener);
    }

    int size() const
    {
        const juce::ScopedLock sl(lock);
        return listeners.size();
    }

    /** The listener at index in registration order, or null outside the list. */
    Listener* get(int index) const
    {
        const juce::ScopedLock sl(lock);
        return listeners[index];
    }

    /** Calls call(listener) on each listener, first registered first. */
    template <typename Call>
    void callInOrder(Call&& call) const
    {
        for (int i = 0; i < size(); ++i)
            if (auto* listener = get(i))
                call(*listener);
    }

    /** Calls call(listener) on each listener, last registered first. */
    template <typename Call>
    void callLastFirst(Call&& call) const
    {
        for (int i = size() - 1; i >= 0; --i)
            if (auto* listener = get(i))
                call(*listener);
    }

private:
    mutable juce::CriticalSection lock;
    juce::Array<Listener*> listeners;
};
} // namespace zavori
