#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** A text that one thread sets while others read it. juce::String is not safe to assign while
    another thread copies it, so every access copies under a lock. */
class SharedText
{
public:
    SharedText() = default;
    explicit SharedText(const juce::String& initial) : text(initial) {}

    juce::String get() const
    {
        const juce::SpinLock::ScopedLockType sl(lock);
        return text;
    }

    void set(const juce::String& newText)
    {
        const juce::SpinLock::ScopedLockType sl(lock);
        text = newText;
    }

    void clear() { set({}); }
    bool isEmpty() const { return get().isEmpty(); }

private:
    mutable juce::SpinLock lock;
    juce::String text;

    JUCE_DECLARE_NON_COPYABLE(SharedText)
};
} // namespace zavori
