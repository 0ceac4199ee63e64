#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

namespace zavori::test
{
/** Collects the lines written to the program's log while it exists (installed as the
    framework's current logger, the previous one restored afterwards). Safe to write from any
    thread. */
class ScopedLogCapture : private juce::Logger
{
public:
    ScopedLogCapture();
    ~ScopedLogCapture() override;
    ScopedLogCapture(const ScopedLogCapture&) = delete;
    ScopedLogCapture& operator=(const ScopedLogCapture&) = delete;

    juce::StringArray lines() const;
    bool contains(const juce::String& line) const { return lines().contains(line); }
    void clear();

private:
    void logMessage(const juce::String& message) override;

    juce::Logger* previous;
    mutable std::mutex lock;
    juce::StringArray captured;
};
} // namespace zavori::test
