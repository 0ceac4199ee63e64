#pragma once

#include "data/PresetSender.h"

#include <functional>

namespace zavori
{
class USBThread;

/** Hands the preset files' requests to the selected unit's writer, whichever it is at the time
    of each request; without a writer they are dropped, as a stopped writer drops them. The
    pauses sleep the calling thread. */
class WriterPresetSender : public PresetSender
{
public:
    explicit WriterPresetSender(std::function<USBThread*()> currentWriter) : writer(std::move(currentWriter)) {}

    void sendName(int preset, const juce::String& name, int count) override;
    void sendCabinetName(int length, const juce::uint8* arguments) override;
    void sendParameterBlock(int preset, const int* values35) override;
    void sendParameterBlocks(int preset, const int* valuesA67, const int* valuesB67) override;
    void pause(int milliseconds) override;

private:
    std::function<USBThread*()> writer;
};
} // namespace zavori
