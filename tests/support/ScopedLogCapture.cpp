/*
 * Takes the current logger's place from construction to destruction, then restores the one it
 * found; every access to the captured lines holds the mutex, so threads may log while the test
 * reads, counts or clears.
 */
#include "support/ScopedLogCapture.h"

namespace zavori::test
{
ScopedLogCapture::ScopedLogCapture() : previous(juce::Logger::getCurrentLogger())
{
    juce::Logger::setCurrentLogger(this);
}

ScopedLogCapture::~ScopedLogCapture()
{
    juce::Logger::setCurrentLogger(previous);
}

void ScopedLogCapture::logMessage(const juce::String& message)
{
    const std::lock_guard<std::mutex> lock(mutex);
    captured.add(message);
}

juce::StringArray ScopedLogCapture::lines() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return captured;
}

bool ScopedLogCapture::contains(const juce::String& line) const
{
    return count(line) > 0;
}

// Compares whole lines exactly, case included, under one lock.
int ScopedLogCapture::count(const juce::String& line) const
{
    const std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    for (const auto& l : captured)
        n += l == line ? 1 : 0;
    return n;
}

void ScopedLogCapture::clear()
{
    const std::lock_guard<std::mutex> lock(mutex);
    captured.clear();
}
} // namespace zavori::test
