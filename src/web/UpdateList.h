#pragma once

#include "data/DeviceType.h"

#include <juce_core/juce_core.h>

#include <cstdint>
#include <memory>

namespace zavori
{
struct ProgramVersion;

/** Reading the update service's list: an XML document with the root "quorle" that names the
    newest program, the newest firmware of each model and the cabinets that can be downloaded.
    Element names are found ignoring case (the first match counts), values are the element's
    whole text unchanged, numbers are read the C way, and "id" texts compare exactly. */
struct UpdateList
{
    /** One firmware entry of the list and the unit model it belongs to. */
    struct FirmwareModel
    {
        DeviceType deviceType;
        const char* entryTag;
        const char* id;
        int fileCount;
        /** The unit reports major 255 when it forgot its firmware: any listed one is newer. */
        bool unknownMajorIsOlder;
    };

    /** The parsed list, or null when the text is not XML or its root is not exactly "quorle". */
    static std::unique_ptr<juce::XmlElement> parse(const juce::String& text);

    /** The first child whose tag equals tag ignoring case; null when there is none. */
    static const juce::XmlElement* findChild(const juce::XmlElement& parent, const juce::String& tag);
    /** The whole text inside that child (nested elements included); empty when it is missing. */
    static juce::String valueOf(const juce::XmlElement& parent, const juce::String& tag);

    /** Decimal: leading white space and a sign, then digits up to the first other character;
        no digits read as 0; clamped to the 32-bit range. */
    static int readDecimal(const juce::String& text);

    /** An "a;b" checksum text: each piece is read as hexadecimal, every character that is not
        a hex digit skipped, kept to 32 bits; a missing piece is 0. */
    static void readChecksums(const juce::String& text, int& first, int& second);

    /** The firmware entry of a model: from its row of the family table, or the KY-626's, which
        has no row. Null for a device type without firmware on the list. */
    static const FirmwareModel* firmwareModelFor(DeviceType deviceType);

    /** Whether the listed program version is newer than the running one (major, minor, patch). */
    static bool isNewerProgram(const ProgramVersion& running, int listedMajor, int listedMinor, int listedBuild);

    /** Whether the listed firmware is newer than the unit's. */
    static bool isNewerFirmware(const FirmwareModel& model, std::uint8_t unitMajor, std::uint8_t unitMinor,
                                int listedMajor, int listedMinor);
};
} // namespace zavori
