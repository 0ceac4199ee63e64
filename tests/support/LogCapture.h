#pragma once

#include <juce_core/juce_core.h>

#include <mutex>

namespace zavori::test
{
/** Collects the program's log lines (whatever thread writes them) while it exists, in place of
    the current logger, which it puts back afterwards. */
class LogCapture : public juce::Logger
{
public:
    LogCapture() : previous(juce::Logger::getCurrentLogger()) { juce::Logger::setCurrentLogger(this); }
    ~LogCapture() override { juce::Logger::setCurrentLogger(previous); }

    juce::StringArray lines() const
    {
        const std::lock_guard<std::mutex> guard(mutex);
        return captured;
    }

    int count(const juce::String& line) const
    {
        const auto all = lines();
        int n = 0;
        for (const auto& l : all)
            n += l == line ? 1 : 0;
        return n;
    }

    void clear()
    {
        const std::lock_guard<std::mutex> guard(mutex);
        captured.clear();
    }

private:
    void logMessage(const juce::String& message) override
    {
        const std::lock_guard<std::mutex> guard(mutex);
        captured.add(message);
    }

    juce::Logger* previous;
    mutable std::mutex mutex;
    juce::StringArray captured;
};
} // namespace zavori::test
