/*
 * Forwards each preset request to whatever USB writer the stored function returns at the moment of
 * the call, and drops the request when it returns null; pause only sleeps the calling thread.
 */
#include "editors/WriterPresetSender.h"

#include "usb/USBThread.h"

namespace zavori
{
WriterPresetSender::WriterPresetSender(std::function<USBThread*()> currentWriter) : writer(std::move(currentWriter)) {}

void WriterPresetSender::sendName(int preset, const juce::String& name, int count)
{
    // The function is asked again on every call, so no writer pointer is held between requests.
    if (auto* w = writer())
        w->sendName(preset, name, count);
}

void WriterPresetSender::sendMessage(int length, const juce::uint8* bytes)
{
    if (auto* w = writer())
        w->sendMessage(length, bytes);
}

void WriterPresetSender::sendParameterBlock(int preset, const int* values35)
{
    if (auto* w = writer())
        w->sendParameterBlock(preset, values35);
}

void WriterPresetSender::sendParameterBlocks(int preset, const int* valuesA67, const int* valuesB67)
{
    if (auto* w = writer())
        w->sendParameterBlocks(preset, valuesA67, valuesB67);
}

void WriterPresetSender::pause(int milliseconds)
{
    juce::Thread::sleep(milliseconds);
}
} // namespace zavori
