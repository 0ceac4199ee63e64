/*
 * Scans one folder, without descending into subfolders, for the newest firmware a device type can
 * take. findNewestFirmware keeps files with the right extension and a plausible size, then reads
 * each one's version: from the header of a .tfu file, or from the name of a .tfa file, which also
 * needs a sized .tfb sibling. It drops versions below the minimum and keeps the winner through
 * replaces. findInstallableFirmware sets the minimum for each family, and findNewestFirmwareFile
 * returns only the version. Nothing is cached, so every call lists the folder again.
 */
#include "data/FirmwareFileSearch.h"

#include "data/UnitFamily.h"

namespace zavori
{
namespace
{
bool hasFirmwareSize(const juce::File& file)
{
    // getSize gives 0 for a file that does not exist, so a missing companion fails this check too.
    const auto size = file.getSize();
    return size > 0 && size <= maximumFirmwareFileBytes;
}

std::optional<FirmwareVersion> readSingleChannelVersion(const juce::File& file, DeviceType deviceType)
{
    juce::FileInputStream in(file);
    if (in.failedToOpen())
        return std::nullopt;
    std::uint8_t bytes[SingleChannelFirmwareHeader::size] {};
    // read returns -1 on a read error. jmax turns that into 0 so the size_t cast cannot wrap, and
    // a short or failed read leaves the header naming no type, so the type comparison drops it.
    const auto count = in.read(bytes, sizeof(bytes));
    const auto header = SingleChannelFirmwareHeader::read(bytes, static_cast<std::size_t>(juce::jmax(0, count)));
    if (header.deviceType != deviceType)
        return std::nullopt;
    return header.version;
}

/** The file beside `file` with the same name and the extension `extension` in any case. */
juce::File siblingWithExtension(const juce::File& file, const juce::String& extension)
{
    // The exact extension is tried first so the usual case needs no listing. Only when it is
    // missing is the parent scanned for a same-stem file whose extension differs in case, such as
    // X.TFB beside X.tfa. An empty File means none was found.
    const auto exact = file.withFileExtension(extension);
    if (exact.existsAsFile())
        return exact;
    const auto stem = file.getFileNameWithoutExtension();
    for (const auto& entry : juce::RangedDirectoryIterator(file.getParentDirectory(), false, "*", juce::File::findFiles))
    {
        const auto candidate = entry.getFile();
        if (candidate.getFileNameWithoutExtension() == stem && candidate.getFileExtension().equalsIgnoreCase(extension))
            return candidate;
    }
    return {};
}

bool replaces(const FirmwareFileChoice& candidate, const std::optional<FirmwareFileChoice>& best)
{
    // Example: A.tfu and B.tfu both at 3.05 end with B kept, whichever is listed first. A file
    // with the same name and version never replaces the best.
    if (! best.has_value() || best->version.isOlderThan(candidate.version))
        return true;
    return best->version == candidate.version && best->file.getFileName() < candidate.file.getFileName();
}
} // namespace

std::optional<FirmwareFileChoice> findNewestFirmware(const juce::File& folder, DeviceType deviceType, FirmwareVersion minimum)
{
    const bool singleChannel = UnitFamily::isSingleChannel(deviceType);
    // Types without pages return nothing before the folder is listed.
    if (! UnitFamily::hasPages(deviceType) || ! folder.isDirectory())
        return std::nullopt;
    // Only the .tfa of a pair is enumerated and its .tfb is looked up from it, so each pair is one
    // candidate.
    const juce::String extension = singleChannel ? ".tfu" : ".tfa";

    std::optional<FirmwareFileChoice> best;
    for (const auto& entry : juce::RangedDirectoryIterator(folder, false, "*", juce::File::findFiles))
    {
        const auto file = entry.getFile();
        if (! file.getFileExtension().equalsIgnoreCase(extension) || ! hasFirmwareSize(file))
            continue;

        FirmwareFileChoice candidate { file, {}, {} };
        std::optional<FirmwareVersion> version;
        if (singleChannel)
        {
            version = readSingleChannelVersion(file, deviceType);
        }
        else
        {
            version = TwoChannelFirmwareName::versionOf(file.getFileNameWithoutExtension(), deviceType);
            // The companion is sought only when the name carries a version. An absent (empty) or
            // mis-sized companion then drops the version, so an incomplete pair is never chosen.
            if (version.has_value())
                candidate.companion = siblingWithExtension(file, ".tfb");
            if (candidate.companion == juce::File() || ! hasFirmwareSize(candidate.companion))
                version.reset();
        }
        if (! version.has_value() || version->isOlderThan(minimum))
            continue;
        candidate.version = *version;
        if (replaces(candidate, best))
            best = candidate;
    }
    return best;
}

std::optional<FirmwareFileChoice> findInstallableFirmware(const juce::File& folder, DeviceType deviceType)
{
    if (UnitFamily::isSingleChannel(deviceType))
        return findNewestFirmware(folder, deviceType, { 2, 7 });
    if (UnitFamily::isTwoChannel(deviceType))
        return findNewestFirmware(folder, deviceType, { 3, 0 });
    return std::nullopt;
}

std::optional<FirmwareVersion> findNewestFirmwareFile(const juce::File& folder, DeviceType deviceType)
{
    // Same search with no minimum, so the version it reports may be older than anything
    // findInstallableFirmware would send.
    if (const auto newest = findNewestFirmware(folder, deviceType))
        return newest->version;
    return std::nullopt;
}
} // namespace zavori
