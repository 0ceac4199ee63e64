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
    lines.add(message);
}

juce::StringArray ScopedLogCapture::getLines() const
{
    const std::lock_guard<std::mutex> lock(mutex);
    return lines;
}

bool ScopedLogCapture::contains(const juce::String& line) const
{
    return count(line) > 0;
}

int ScopedLogCapture::count(const juce::String& line) const
{
    const std::lock_guard<std::mutex> lock(mutex);
    int n = 0;
    for (auto& l : lines)
        n += l == line ? 1 : 0;
    return n;
}

void ScopedLogCapture::clear()
{
    const std::lock_guard<std::mutex> lock(mutex);
    lines.clear();
}
} // namespace zavori::test
