#pragma once

#include "usb/UnitProtocol.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <vector>

namespace zavori
{
/** File types of a transfer. */
enum FileType : int
{
    firstFirmwareFile = 1,  // two-channel units, first file (.tfa)
    secondFirmwareFile = 2, // two-channel units, second file (.tfb)
    singleChannelFirmware = 4,
    cabinetFile = 5,
    userImpulseFile = 6,
};

/** What a file transfer is and where it goes, without its data. */
struct FileTransferTarget
{
    int type = 0;
    int bank = 0;
    int channel = -1;
    juce::String name;
};

/** One file to send, as the writer holds it. */
struct FileTransferRequest
{
    int type = 0;
    std::vector<std::uint8_t> data;
    int bank = 0;
    int zone = 0;     // -1 is stored as 0
    juce::String name;
    int channel = -1; // the caller's channel (transfer id), -1 when none

    int size() const noexcept { return static_cast<int>(data.size()); }

    /** Bytes that travel in the header phase: 19 (type 4), 216 (type 5), 95 (type 6), else 0. */
    static int headerSize(int type) noexcept
    {
        switch (type)
        {
            case singleChannelFirmware: return 19;
            case cabinetFile: return 216;
            case userImpulseFile: return 95;
            default: return 0;
        }
    }

    int headerSize() const noexcept { return headerSize(type); }

    /** Index of the last 60-byte chunk after the header: (size - H) / 60. */
    int lastChunk() const noexcept { return (size() - headerSize()) / ReportSize::fileChunkBytes; }

    /** Bytes of the last chunk (0..59). */
    int lastChunkBytes() const noexcept { return size() - headerSize() - ReportSize::fileChunkBytes * lastChunk(); }
};
} // namespace zavori
