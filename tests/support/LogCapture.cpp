/*
 * Replaces the current logger while the object lives and restores the one it found afterwards;
 * lines are stored and read under one mutex, so any thread may log while the test reads or clears
 * them.
 */
#include "support/LogCapture.h"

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

juce::StringArray ScopedLogCapture::lines() const
{
    const std::lock_guard<std::mutex> guard(lock);
    return captured;
}

void ScopedLogCapture::clear()
{
    const std::lock_guard<std::mutex> guard(lock);
    captured.clear();
}

void ScopedLogCapture::logMessage(const juce::String& message)
{
    const std::lock_guard<std::mutex> guard(lock);
    captured.add(message);
}
} // namespace zavori::test
