/*
 * Reads the update service's list. parse runs the text through the untrusted-XML checks and the
 * root check. findChild and valueOf pull element text out of the returned tree, and readDecimal
 * and readChecksums turn that text into numbers. firmwareModelFor and the two comparisons decide
 * whether a listed program or firmware is newer than what runs. Nothing keeps state except the
 * firmware table, which is built once.
 */
#include "web/UpdateList.h"

#include "data/DeviceType.h"
#include "data/UnitFamily.h"
#include "platform/ProgramVersion.h"
#include "web/UntrustedXml.h"

#include <array>
#include <limits>

namespace zavori
{
std::unique_ptr<juce::XmlElement> UpdateList::parse(const juce::String& text)
{
    if (text.isEmpty())
        return {};

    auto root = parseUntrustedXml(text);
    if (root == nullptr || root->getTagName() != "quorle")
        return {};

    return root;
}

const juce::XmlElement* UpdateList::findChild(const juce::XmlElement& parent, const juce::String& tag)
{
    // The first tag match in document order wins, so a later duplicate of an element is never
    // read.
    for (auto* child : parent.getChildIterator())
        if (child->isTextElement() == false && child->getTagName().equalsIgnoreCase(tag))
            return child;
    return nullptr;
}

juce::String UpdateList::valueOf(const juce::XmlElement& parent, const juce::String& tag)
{
    if (auto* child = findChild(parent, tag))
        return child->getAllSubText();
    return {};
}

int UpdateList::readDecimal(const juce::String& text)
{
    auto p = text.getCharPointer();

    while (! p.isEmpty() && juce::CharacterFunctions::isWhitespace(*p))
        ++p;

    bool negative = false;
    if (*p == '-' || *p == '+')
    {
        negative = *p == '-';
        ++p;
    }

    // Example: "  -12x" skips the spaces, takes the sign, reads 12, stops at "x" and gives -12.
    // Past the 32-bit maximum the value is pinned at 2147483648, so a long run of digits cannot
    // overflow the sum. "-99999999999" ends at exactly -2147483648, and its positive form clamps
    // to 2147483647.
    std::int64_t value = 0;
    while (*p >= '0' && *p <= '9')
    {
        value = value * 10 + (*p - '0');
        if (value > std::numeric_limits<std::int32_t>::max())
            value = std::int64_t(std::numeric_limits<std::int32_t>::max()) + 1; // keeps the clamp below exact
        ++p;
    }

    if (negative)
        value = -value;

    return (int) juce::jlimit<std::int64_t>(std::numeric_limits<std::int32_t>::min(),
                                            std::numeric_limits<std::int32_t>::max(), value);
}

void UpdateList::readChecksums(const juce::String& text, int& first, int& second)
{
    const auto pieces = juce::StringArray::fromTokens(text, ";", "");

    auto readHex = [&pieces](int index) {
        // Digits shift in from the right, so beyond eight hex digits the leading ones fall off.
        // "1A;ff" gives 26 and 255, and "0x10" gives 16 because the "x" is skipped. A third piece
        // is never read.
        std::uint32_t value = 0;
        if (index < pieces.size())
            for (auto c : pieces[index])
            {
                const int digit = juce::CharacterFunctions::getHexDigitValue(c);
                if (digit >= 0)
                    value = (value << 4) | (std::uint32_t) digit;
            }
        return (int) value;
    };

    first = readHex(0);
    second = readHex(1);
}

const UpdateList::FirmwareModel* UpdateList::firmwareModelFor(DeviceType deviceType)
{
    // A static local, built on the first call and kept for the program's life, so the pointers
    // returned below stay valid.
    static const auto models = [] {
        std::array<FirmwareModel, unitFamilies.size()> fromRows {};
        for (size_t i = 0; i < unitFamilies.size(); ++i)
        {
            const auto& family = unitFamilies[i];
            fromRows[i] = { family.deviceKind, family.updateListEntry, family.updateListId, family.firmwareFiles,
                            family.unknownFirmwareIsOlder };
        }
        return fromRows;
    }();
    // The KY-626 has no row in the family table (the program has no pages for it), but the list
    // carries its firmware.
    static const FirmwareModel ky626 { DeviceType::ky626, "KY626V3", "KY626", 2, false };

    // The KY-626 is checked before the table; among the rows, the first with a matching device
    // kind wins.
    if (deviceType == ky626.deviceType)
        return &ky626;
    for (auto& model : models)
        if (model.deviceType == deviceType)
            return &model;
    return nullptr;
}

bool UpdateList::isNewerProgram(const ProgramVersion& running, int listedMajor, int listedMinor, int listedBuild)
{
    // Example: running 2.3.10 against a listed 2.4.0 is newer through the minor; a listed 2.3.10
    // is not, since equal is not newer.
    if (listedMajor != running.major)
        return listedMajor > running.major;
    if (listedMinor != running.minor)
        return listedMinor > running.minor;
    return listedBuild > running.patch;
}

bool UpdateList::isNewerFirmware(const FirmwareModel& model, std::uint8_t unitMajor, std::uint8_t unitMinor,
                                 int listedMajor, int listedMinor)
{
    // Example: unit 1.9 against a listed 2.0 is newer, and unit 2.5 against 2.3 is not. Without
    // the model's flag a unit reporting 255 exceeds any listed major below 256, so the result is
    // false.
    if (unitMajor < listedMajor)
        return true;
    if (model.unknownMajorIsOlder && unitMajor == 255)
        return true;
    return unitMajor == listedMajor && unitMinor < listedMinor;
}
} // namespace zavori
