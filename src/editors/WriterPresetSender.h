#pragma once

#include "data/PresetSender.h"

#include <functional>

namespace zavori
{
class USBThread;

/** Sends presets through the USB writer that is current when each request is made (the
    writer is replaced whenever the link is reopened). Requests made while there is no writer
    are dropped. Message thread only; pause() sleeps the calling thread. */
class WriterPresetSender : public PresetSender
{
public:
    explicit WriterPresetSender(std::function<USBThread*()> currentWriter);

    void sendName(int preset, const juce::String& name, int count) override;
    void sendMessage(int length, const juce::uint8* bytes) override;
    void sendParameterBlock(int preset, const int* values35) override;
    void sendParameterBlocks(int preset, const int* valuesA67, const int* valuesB67) override;
    void pause(int milliseconds) override;

private:
    std::function<USBThread*()> writer;
};
} // namespace zavori
