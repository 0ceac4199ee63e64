/*
 * Forwards each preset request to the USB writer that the supplied function returns at the moment
 * of that call, and drops the request when it returns null.
 */
#include "controller/WriterPresetSender.h"

#include "usb/USBThread.h"
#include "usb/UnitProtocol.h"

#include <algorithm>
#include <array>

namespace zavori
{
void WriterPresetSender::sendName(int preset, const juce::String& name, int count)
{
    if (auto* w = writer())
        w->sendName(preset, name, count);
}

void WriterPresetSender::sendCabinetName(int length, const juce::uint8* arguments)
{
    // The zeroed message takes the command in byte 0, so at most message.size() - 1 argument bytes
    // fit. A longer, negative or null argument list drops the request, and only length + 1 bytes
    // are sent.
    std::array<std::uint8_t, usbReportSize - 1> message {};
    if (arguments == nullptr || length < 0 || length > static_cast<int>(message.size()) - 1)
        return;
    message[0] = UnitCommand::presetCabinetName;
    std::copy(arguments, arguments + length, message.begin() + 1);
    if (auto* w = writer())
        w->sendMessage(length + 1, message.data());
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
