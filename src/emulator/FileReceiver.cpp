/*
 * Plays the unit's side of a file transfer. takeHeader parses a header report and any
 * continuations. takeData appends data bytes and chooses the statuses that answer each report.
 * takeEnd checks the byte count and, for cabinet and user-impulse types, the image checksums
 * before handing out the file. The three share one state machine (idle, header, data) together
 * with the ReceivedFile being built, its declared size and the burst counters. Every refusal
 * records its reason, resets the transfer and answers with the fileEnded status.
 */
#include "emulator/FileReceiver.h"

#include "emulator/ImageChecksums.h"
#include "usb/FileTransferRequest.h"
#include "usb/UnitProtocol.h"

namespace zavori
{
// Builds a status report with the message byte, then the sub code; every other byte stays zero.
static UsbReport status(int subCode)
{
    UsbReport r {};
    r[0] = UnitMessage::status;
    r[1] = static_cast<std::uint8_t>(subCode);
    return r;
}

// A progress report read as percent out of 100; e.g. 60 gives [progress, operationClass, fraction,
// 60, 100].
static UsbReport percentReport(int percent)
{
    UsbReport r {};
    r[0] = UnitMessage::progress;
    r[1] = UnitProgress::operationClass;
    r[2] = UnitProgress::fraction;
    r[3] = static_cast<std::uint8_t>(percent);
    r[4] = 100;
    return r;
}

void FileReceiver::reset()
{
    state = State::idle;
    file = {};
    size = headerBytes = continuationsLeft = dataReports = sinceAcknowledgement = 0;
    // -1 matches no percentage, so the first data report of a transfer always carries a progress
    // report; lastRefusal is left untouched by a reset.
    lastPercent = -1;
}

// The reason outlives the reset, so getLastRefusal reports it until a later header passes
// validation.
std::vector<UsbReport> FileReceiver::refuse(const juce::String& why)
{
    lastRefusal = why;
    reset();
    return { status(UnitStatus::fileEnded) };
}

bool FileReceiver::validateHeader(juce::String& why) const
{
    const int t = file.type;
    // Firmware types differ by unit: 1 or 2 on two-channel units, 4 on single-channel ones; types
    // 5 and 6 are taken by both.
    const bool firmware = limits.twoChannel ? (t == 1 || t == 2) : t == 4;
    if (! firmware && t != 5 && t != 6)
    {
        why = "file type " + juce::String(t) + " is not taken by this unit";
        return false;
    }
    // The declared size counts the header bytes too, so it can be no smaller than the header; it
    // is capped at 8 MiB.
    if (size < FileTransferRequest::headerSize(t) || size > 8 * 1024 * 1024)
    {
        why = "file size " + juce::String(size) + " does not fit type " + juce::String(t);
        return false;
    }
    if (t == 5)
    {
        // Type 5 goes to bank 0 at a slot below cabinetSlots, or to bank 6 or 7 with any zone.
        const bool stored = file.bank == 0 && file.zone >= 0 && file.zone < limits.cabinetSlots;
        if (! stored && file.bank != 6 && file.bank != 7)
        {
            why = "cabinet bank " + juce::String(file.bank) + " slot " + juce::String(file.zone) + " does not exist";
            return false;
        }
    }
    if (t == 6)
    {
        // Type 6 goes to banks 1..impulseBanks at slots 0..127, or to bank 5 with any zone.
        const bool stored = file.bank >= 1 && file.bank <= limits.impulseBanks && file.zone >= 0 && file.zone < 128;
        if (! stored && file.bank != 5)
        {
            why = "user-impulse bank " + juce::String(file.bank) + " slot " + juce::String(file.zone) + " does not exist";
            return false;
        }
    }
    return true;
}

std::vector<UsbReport> FileReceiver::takeHeader(const UsbReport& r)
{
    // Only an unfinished header set takes continuations; any other header report falls through and
    // starts a new transfer, dropping the current one.
    if (state == State::header && continuationsLeft > 0)
    {
        // Continuations carry the header from data byte 55 on, 61 bytes at most each.
        const int already = static_cast<int>(file.data.size());
        // Caps the piece at the header bytes still missing, so the last continuation takes only
        // what is left.
        const int count = juce::jmin(ReportSize::fileHeaderPieceBytes, headerBytes - already);
        for (int i = 0; i < count; ++i)
            file.data.push_back(r[static_cast<size_t>(3 + i)]);
        if (--continuationsLeft > 0)
            return {};
        state = State::data;
        return { status(UnitStatus::fileAcknowledged) };
    }

    reset();
    // Reads a big-endian 32-bit value from the four bytes starting at `at`.
    const auto be32 = [&r](size_t at) {
        return static_cast<int>((static_cast<std::uint32_t>(r[at]) << 24) | (static_cast<std::uint32_t>(r[at + 1]) << 16)
                                | (static_cast<std::uint32_t>(r[at + 2]) << 8) | r[at + 3]);
    };

    // A two-channel firmware header has the type in byte 1 and the size from byte 2; every
    // other header has the type in byte 2.
    const bool firmwareLayout = limits.twoChannel && r[2] != 5 && r[2] != 6 && (r[1] == 1 || r[1] == 2);
    if (firmwareLayout)
    {
        file.type = r[1];
        size = be32(2);
        // The Halvo's quirk: its firmware header also carries the file's version, from its name.
        const bool halvoLayout = limits.deviceKind == DeviceType::halvo;
        if (halvoLayout)
        {
            file.versionMajor = r[6];
            file.versionMinor = r[7];
            file.zone = r[8];
        }
        else
            file.zone = r[6];
        // Takes at most 10 name bytes, stopping at the first zero byte.
        for (size_t i = halvoLayout ? 9 : 7, n = 0; n < 10 && r[i] != 0; ++i, ++n)
            file.name += static_cast<char>(r[i]);
        // This header carries no file bytes, so the data phase starts from an empty buffer.
        headerBytes = 0;
    }
    else
    {
        file.type = r[2];
        // 0xFF on a two-channel unit means no particular channel and is stored as -1;
        // single-channel units always get -1.
        file.channel = limits.twoChannel ? (r[1] == 0xFF ? -1 : r[1]) : -1;
        size = be32(3);
        file.bank = r[7];
        file.zone = r[8];
        headerBytes = FileTransferRequest::headerSize(file.type);
        // Byte 9 onward holds up to 55 header bytes, which end at byte 63 of a 64-byte report; any
        // remaining header bytes come in continuations.
        for (int i = 0; i < juce::jmin(headerBytes, 55); ++i)
            file.data.push_back(r[static_cast<size_t>(9 + i)]);
    }

    juce::String why;
    if (! validateHeader(why))
        return refuse(why);

    lastRefusal.clear();
    // Cabinet headers expect 3 continuations and user-impulse headers 1. Other types go straight
    // to data and are acknowledged now; the two that wait are acknowledged after their last
    // continuation.
    continuationsLeft = file.type == cabinetFile ? 3 : (file.type == userImpulseFile ? 1 : 0);
    state = continuationsLeft > 0 ? State::header : State::data;
    return continuationsLeft > 0 ? std::vector<UsbReport> {} : std::vector<UsbReport> { status(UnitStatus::fileAcknowledged) };
}

std::vector<UsbReport> FileReceiver::takeData(const UsbReport& r)
{
    // A report outside a transfer is ignored.
    if (state == State::idle || static_cast<int>(file.data.size()) >= size)
        return {};
    // Data cannot be placed until every header byte is in, so an early data report ends the
    // transfer.
    if (state == State::header)
        return refuse("file data came before the header was complete");

    ++dataReports;
    // file.data already holds the header bytes, which count towards size. Each report adds at most
    // fileChunkBytes from byte 1, cut to what is left; e.g. with 10 bytes left, only 10 are taken.
    const int count = juce::jmin(ReportSize::fileChunkBytes, size - static_cast<int>(file.data.size()));
    for (int i = 0; i < count; ++i)
        file.data.push_back(r[static_cast<size_t>(1 + i)]);
    const bool complete = static_cast<int>(file.data.size()) >= size;

    const bool burstType = limits.twoChannel && (file.type == cabinetFile || file.type == userImpulseFile);
    if (! burstType)
    {
        std::vector<UsbReport> answer { status(UnitStatus::fileAcknowledged) };
        if (! limits.twoChannel)
        {
            // The percentage is taken of the declared size with the header included; e.g. 600 of
            // 1000 bytes gives 60.
            const int percent = static_cast<int>(static_cast<juce::int64>(file.data.size()) * 100 / juce::jmax(1, size));
            if (percent != lastPercent)
            {
                lastPercent = percent;
                answer.push_back(percentReport(percent));
            }
        }
        return answer;
    }

    // Completion is checked before the hold count, so the report that finishes the data is only
    // acknowledged and never held.
    if (complete)
    {
        sinceAcknowledgement = 0;
        return { status(UnitStatus::fileAcknowledged) };
    }
    // With holdEvery 64, reports 64, 128 and so on are answered with a hold and then an
    // acknowledgement; the reports between them get no answer.
    if (limits.holdEvery > 0 && ++sinceAcknowledgement >= limits.holdEvery)
    {
        sinceAcknowledgement = 0;
        return { status(UnitStatus::transferHold), status(UnitStatus::fileAcknowledged) };
    }
    return {};
}

std::vector<UsbReport> FileReceiver::takeEnd(std::optional<ReceivedFile>& completed)
{
    if (state == State::idle)
        return {};
    // An end report before every declared byte has arrived refuses the transfer and discards what
    // came.
    if (static_cast<int>(file.data.size()) < size)
        return refuse("the transfer ended after " + juce::String(static_cast<int>(file.data.size())) + " of "
                      + juce::String(size) + " bytes");
    // Only cabinet and user-impulse images are checked; firmware passes on its byte count alone.
    if (limits.verifyImages)
    {
        if (file.type == cabinetFile && ! ImageChecksums::isValidCabinetImage(file.data))
            return refuse("the cabinet image's checksums do not match");
        if (file.type == userImpulseFile && ! ImageChecksums::isValidUserImpulseImage(file.data))
            return refuse("the user-impulse image's checksums do not match");
    }
    // The reset after the move reassigns file, so the receiver never goes on with a moved-from
    // buffer; the end report itself gets no answer here.
    completed = std::move(file);
    reset();
    return {};
}
} // namespace zavori
