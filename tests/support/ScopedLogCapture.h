#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

namespace zavori::test
{
/** Collects every line written to the program log (from any thread) while it exists, then puts
    the previous logger back. Install it before starting the threads under test. */
class ScopedLogCapture : private juce::Logger
{
public:
    ScopedLogCapture();
    ~ScopedLogCapture() override;

    juce::StringArray getLines() const;
    bool contains(const juce::String& line) const;
    int count(const juce::String& line) const;
    void clear();

private:
    void logMessage(const juce::String& message) override;

    juce::Logger* previous;
    mutable std::mutex mutex;
    juce::StringArray lines;
};
} // namespace zavori::test
