#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

namespace zavori::test
{
/** Collects every line written to the program log (from any thread) while it exists, in place
    of the current logger, then puts the previous logger back. Install it before starting the
    threads under test, and let it go only after they have stopped. */
class ScopedLogCapture : private juce::Logger
{
public:
    ScopedLogCapture();
    ~ScopedLogCapture() override;
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    juce::StringArray lines() const;
    bool contains(const juce::String& line) const;
    /** How many captured lines are exactly `line`. */
    int count(const juce::String& line) const;
    void clear();

private:
    void logMessage(const juce::String& message) override;

    juce::Logger* previous;
    mutable std::mutex mutex;
    juce::StringArray captured;
};
} // namespace zavori::test
