#pragma once

#include "data/DeviceType.h"
#include "usb/FileTransferRequest.h"
#include "usb/UnitProtocol.h"
#include "usb/UsbReport.h"

#include <juce_core/juce_core.h>

#include <vector>

namespace zavori
{
/** The layouts of every host-to-unit report. Bytes a layout does not list are 0: each report is
    built in a cleared buffer. A value taken from an int is sent as its low 8 bits. */
struct HostReports
{
    /** [1, index, value] */
    static UsbReport parameter(int index, int value);

    /** Single-channel block: [2, preset, 0, 35 values]. */
    static UsbReport singleChannelBlock(int preset, const int* values35);

    /** One of the four two-channel block reports: [2, preset, channel, half, values]; half 1
        carries values 0..59, half 2 values 60..66. */
    static UsbReport twoChannelBlockHalf(int preset, int channel, int half, const int* values67);

    /** [3, preset, characters...]: `count` characters, each the low 8 bits of its int. */
    static UsbReport name(int preset, const int* characters, int count);

    /** [4, message bytes...]: a message of 1..63 bytes whose byte 0 is the command code. */
    static UsbReport command(const std::uint8_t* message, int length);

    /** [4, 114, s7 .. s0]: the first eight characters of the serial, last one first. */
    static UsbReport serialNumber(const juce::String& serial);

    /** [4, code, a, b, c] */
    static UsbReport fourByte(int code, int a, int b, int c);

    /** [0x7E, 0x7E, 0xFF] */
    static UsbReport reply();

    /** The file header report. deviceKind picks the two-channel layouts (1 ZT-515, 6 Halvo). */
    static UsbReport fileHeader(const FileTransferRequest& request, DeviceType deviceKind);

    /** The header continuation reports that follow a type 5 (three) or type 6 (one) header. */
    static std::vector<UsbReport> fileHeaderContinuations(const FileTransferRequest& request, DeviceType deviceKind);

    /** [0x6F, chunk bytes]: chunk `index` covers the data from H + 60 * index; a short chunk
        (and anything past the end of the data) is 0. */
    static UsbReport fileData(const FileTransferRequest& request, int index);

    /** [0x70] */
    static UsbReport fileEnd();

};
} // namespace zavori
