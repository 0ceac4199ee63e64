/*
 * Builds the output reports the host sends to a unit. Each starts zeroed with its kind in byte 0,
 * and fields are filled from byte 1, every int cut to its low 8 bits. A file's header bytes are
 * split between fileHeader and fileHeaderContinuations: all 19 for type 4, 55 plus 40 for type 6,
 * and 55 plus three pieces for type 5. fileData chunk i then carries the 60 bytes starting at
 * headerSize + 60·i, and fileEnd is a bare kind byte.
 */
#include "usb/HostReports.h"

#include "data/UnitFamily.h"
#include "platform/NumberText.h"

namespace zavori
{
static std::uint8_t low8(int v) noexcept
{
    // Only the low 8 bits are kept, so 300 becomes 44 and -1 becomes 255.
    return static_cast<std::uint8_t>(v & 0xFF);
}

static UsbReport cleared(std::uint8_t reportClass)
{
    // The report is value-initialised, so every byte not written stays zero.
    UsbReport r {};
    r[0] = reportClass;
    return r;
}

UsbReport HostReports::parameter(int index, int value)
{
    auto r = cleared(HostReportKind::parameter);
    r[1] = low8(index);
    r[2] = low8(value);
    return r;
}

UsbReport HostReports::singleChannelBlock(int preset, const int* values35)
{
    auto r = cleared(HostReportKind::block);
    r[1] = low8(preset);
    r[2] = 0;
    // The 35 values fill bytes 3 to 37, and byte 2 stays 0.
    for (int i = 0; i < 35; ++i)
        r[static_cast<size_t>(3 + i)] = low8(values35[i]);
    return r;
}

UsbReport HostReports::twoChannelBlockHalf(int preset, int channel, int half, const int* values67)
{
    auto r = cleared(HostReportKind::block);
    r[1] = low8(preset);
    r[2] = low8(channel);
    r[3] = low8(half);
    // Half 1 sends values 0 to blockHalfValues-1. Any other half number sends the remaining values
    // up to twoChannelStride. Both start at byte 4.
    const int first = half == 1 ? 0 : ReportSize::blockHalfValues;
    const int count = half == 1 ? ReportSize::blockHalfValues : twoChannelStride - ReportSize::blockHalfValues;
    for (int i = 0; i < count; ++i)
        r[static_cast<size_t>(4 + i)] = low8(values67[first + i]);
    return r;
}

UsbReport HostReports::name(int preset, const int* characters, int count)
{
    auto r = cleared(HostReportKind::name);
    r[1] = low8(preset);
    // At most 32 characters fit, at bytes 2 to 33, and a negative count sends none.
    for (int i = 0; i < juce::jlimit(0, 32, count); ++i)
        r[static_cast<size_t>(2 + i)] = low8(characters[i]);
    return r;
}

UsbReport HostReports::command(const std::uint8_t* message, int length)
{
    auto r = cleared(HostReportKind::command);
    // Up to usbReportSize - 1 message bytes fit after the kind byte; longer messages are cut.
    for (int i = 0; i < juce::jlimit(0, usbReportSize - 1, length); ++i)
        r[static_cast<size_t>(1 + i)] = message[i];
    return r;
}

UsbReport HostReports::serialNumber(const juce::String& serial)
{
    auto r = cleared(HostReportKind::command);
    r[1] = UnitCommand::writeSerial;
    // The first 8 characters are stored in reverse, character i at byte 9 - i. For "AB", 'A' goes
    // to byte 9 and 'B' to byte 8, and bytes 2 to 7 stay zero.
    for (int i = 0; i < 8; ++i)
    {
        const int c = i < serial.length() ? static_cast<int>(serial[i]) : 0;
        r[static_cast<size_t>(9 - i)] = low8(c);
    }
    return r;
}

UsbReport HostReports::fourByte(int code, int a, int b, int c)
{
    auto r = cleared(HostReportKind::command);
    r[1] = low8(code);
    r[2] = low8(a);
    r[3] = low8(b);
    r[4] = low8(c);
    return r;
}

UsbReport HostReports::reply()
{
    auto r = cleared(HostReportKind::reply);
    // The reply kind is written at both byte 0 and byte 1, followed by 0xFF.
    r[1] = HostReportKind::reply;
    r[2] = 0xFF;
    return r;
}

static void putSize(UsbReport& r, size_t at, int size)
{
    // The size is stored big-endian, so 70000 (0x00011170) gives bytes 00 01 11 70.
    const auto s = static_cast<std::uint32_t>(size);
    r[at] = static_cast<std::uint8_t>(s >> 24);
    r[at + 1] = static_cast<std::uint8_t>(s >> 16);
    r[at + 2] = static_cast<std::uint8_t>(s >> 8);
    r[at + 3] = static_cast<std::uint8_t>(s);
}

static void copyData(UsbReport& r, size_t at, const FileTransferRequest& request, int from, int count)
{
    for (int i = 0; i < count; ++i)
    {
        const int k = from + i;
        // Positions past the end of the data are filled with zeros, so a short file still fills
        // the whole field.
        r[at + static_cast<size_t>(i)] = k < request.size() ? request.data[static_cast<size_t>(k)] : 0;
    }
}

static void copyNameBytes(UsbReport& r, size_t at, const juce::String& name)
{
    const char* utf8 = name.toRawUTF8();
    // At most 10 UTF-8 bytes are copied, stopping at the terminator; a shorter name leaves the
    // remaining bytes zero.
    for (size_t i = 0; i < 10 && utf8[i] != 0; ++i)
        r[at + i] = static_cast<std::uint8_t>(utf8[i]);
}

// The leading decimal digits of text, 0 when there are none.
static int leadingNumber(const juce::String& text)
{
    return NumberText::readInt(text.initialSectionContainingOnly("0123456789"), 0);
}

UsbReport HostReports::fileHeader(const FileTransferRequest& request, DeviceType deviceKind)
{
    auto r = cleared(HostReportKind::fileHeader);
    // The paired firmware files use their own layout only on a two-channel unit. The same types on
    // a single-channel unit take the general layout below.
    const bool firmwarePair = request.type == firstFirmwareFile || request.type == secondFirmwareFile;

    if (UnitFamily::isTwoChannel(deviceKind) && firmwarePair)
    {
        r[1] = low8(request.type);
        putSize(r, 2, request.size());
        // The Halvo's quirk: it learns the version of the file from its name, Corvane_Halvo_vMAJOR_MINOR.
        if (deviceKind == DeviceType::halvo)
        {
            const juce::String prefix(UnitFamily::get(UnitModel::halvo).firmwareFilePrefix);
            // The version is the part of the name after the prefix, split at its last underscore.
            // A remainder of "3_14" gives major 3 and minor 14. Without an underscore, the whole
            // remainder is the major and the minor is 0.
            const auto version = request.name.substring(prefix.length());
            const int lastUnderscore = version.lastIndexOfChar('_');
            const auto majorText = lastUnderscore >= 0 ? version.substring(0, lastUnderscore) : version;
            const auto minorText = lastUnderscore >= 0 ? version.substring(lastUnderscore + 1) : juce::String();
            r[6] = low8(leadingNumber(majorText));
            r[7] = low8(leadingNumber(minorText));
            r[8] = low8(request.zone);
            // Here the name starts at byte 9, after the version and zone, while the other
            // two-channel kind puts it at byte 7.
            copyNameBytes(r, 9, request.name);
        }
        else
        {
            r[6] = low8(request.zone);
            copyNameBytes(r, 7, request.name);
        }
        return r;
    }

    // Single-channel units get 0 in the channel byte, while a channel of -1 on a two-channel unit
    // becomes 255.
    r[1] = UnitFamily::isTwoChannel(deviceKind) ? low8(request.channel) : 0;
    r[2] = low8(request.type);
    putSize(r, 3, request.size());
    r[7] = low8(request.bank);
    r[8] = low8(request.zone);
    // Type 4's 19-byte header fits here whole. Every other type sends its first 55 bytes here, and
    // types 5 and 6 send the rest as continuations.
    copyData(r, 9, request, 0, request.type == singleChannelFirmware ? 19 : 55);
    return r;
}

std::vector<UsbReport> HostReports::fileHeaderContinuations(const FileTransferRequest& request, DeviceType deviceKind)
{
    struct Piece { int from; int count; };
    constexpr int piece = ReportSize::fileHeaderPieceBytes;
    static constexpr Piece cabinetPieces[] = { { 55, piece }, { 55 + piece, piece }, { 55 + 2 * piece, 39 } };
    static constexpr Piece impulsePieces[] = { { 55, 40 } };
    const Piece* pieces = nullptr;
    size_t count = 0;
    // Only cabinet and user-impulse files have continuations; every other type returns an empty
    // vector.
    if (request.type == cabinetFile)
        pieces = cabinetPieces, count = 3;
    else if (request.type == userImpulseFile)
        pieces = impulsePieces, count = 1;

    std::vector<UsbReport> reports;
    for (size_t i = 0; i < count; ++i)
    {
        const auto& p = pieces[i];
        auto r = cleared(HostReportKind::fileHeader);
        r[1] = UnitFamily::isTwoChannel(deviceKind) ? low8(request.channel) : 0;
        r[2] = low8(request.type);
        copyData(r, 3, request, p.from, p.count);
        reports.push_back(r);
    }
    return reports;
}

UsbReport HostReports::fileData(const FileTransferRequest& request, int index)
{
    auto r = cleared(HostReportKind::fileData);
    // Chunk i starts after the header. For a cabinet file, chunk 2 starts at 216 + 120 = 336.
    const int from = request.headerSize() + ReportSize::fileChunkBytes * index;
    // For a 300-byte cabinet file, lastChunk is (300 - 216) / 60 = 1, and chunk 1 sends 24 bytes
    // from 276. An index past the end clamps to 0 bytes and sends an all-zero payload.
    const int count = juce::jlimit(0, ReportSize::fileChunkBytes, request.size() - from);
    copyData(r, 1, request, from, count);
    return r;
}

UsbReport HostReports::fileEnd()
{
    return cleared(HostReportKind::fileEnd);
}
} // namespace zavori
