/*
 * Reads cabinet records, user impulse names and microphone tables out of the unit's byte tables
 * and cabinet file headers, and resolves the record whose pictures show a cabinet. Each source is
 * wrapped in a byteAt lambda that the shared templates bytesToText and microphonesFrom read
 * through, so unit entries and file headers decode alike. Slots are bounds-checked against the
 * unit's memory before any byte is read. Picture records come from the session's preview or
 * cabinet list, with default geometry and folder or embedded pictures filled in when a picture is
 * missing.
 */
#include "editors/CabinetRecords.h"

#include "data/DeviceTables.h"
#include "data/UnitFamily.h"
#include "platform/SafePngDecoder.h"
#include "usb/UnitCabinetLists.h"
#include "web/SafeFileName.h"
#include "widgets/WidgetResources.h"

namespace zavori::cabinetRecords
{
namespace
{
constexpr int userImpulseSlots = UnitCabinetLists::userImpulseSlots;
// Positions within one entry, used both for unit cabinets and user impulses; names are read up to
// nameLength bytes or the first 0.
constexpr int nameOffset = 3;
constexpr int nameLength = 58;
constexpr int speakerConfigOffset = 61;
constexpr int instrumentOffset = 63;
constexpr int micKindOffset = 76; // unit cabinet entry; the file header is one byte shorter
constexpr int micNameOffset = 84;
constexpr int micNameLength = 12;
// Configuration codes 0 to 21 index speakerConfigNames; any other code gives the caller's
// unknownConfigName.
constexpr int knownSpeakerConfigs = 22;

/** The cabinet slots of the unit's memory: 50 on the two-channel units, 32 on the others. */
int cabinetSlotsOf(const EditorUnit& unit)
{
    return UnitFamily::isTwoChannel(unit.getDeviceType()) ? UnitCabinetLists::twoChannelCabinetSlots
                                                          : UnitCabinetLists::singleChannelCabinetSlots;
}

/** The text of bytes read one by one, up to the first 0. */
template <typename ByteAt>
juce::String bytesToText(ByteAt byteAt, int offset, int maxLength)
{
    juce::String text;
    for (int i = 0; i < maxLength; ++i)
    {
        const int b = byteAt(offset + i);
        if (b == 0)
            break;
        // Only the low byte is kept, so each byte becomes one character; a name filling all
        // maxLength bytes without a 0 is taken whole.
        text += juce::String::charToString((juce::juce_wchar) (b & 0xFF));
    }
    return text;
}

// Microphone i's name starts at namesOffset + 12 * i (the third at namesOffset + 24), and a kind
// byte of 9 is clamped to 3.
template <typename ByteAt>
MicrophoneTable microphonesFrom(ByteAt byteAt, int kindOffset, int namesOffset)
{
    MicrophoneTable table;
    for (int i = 0; i < 8; ++i)
    {
        table[(size_t) i].name = bytesToText(byteAt, namesOffset + micNameLength * i, micNameLength);
        table[(size_t) i].kind = juce::jlimit(0, 3, byteAt(kindOffset + i));
    }
    return table;
}
} // namespace

CabinetDescription unitCabinet(const EditorUnit& unit, int slot, const juce::StringArray& configs,
                               const juce::String& unknownConfigName)
{
    CabinetDescription record;
    record.isCabinet = true;
    record.location = locationUnit;
    record.index = slot;
    // A slot the unit never listed names nothing: the record stays without a name.
    if (! juce::isPositiveAndBelow(slot, cabinetSlotsOf(unit)))
        return record;
    auto byteAt = [&unit, slot](int offset) { return unit.getUnitCabinetByte(slot, offset); };
    record.name = bytesToText(byteAt, nameOffset, nameLength);
    const int config = byteAt(speakerConfigOffset);
    record.sizeName = juce::isPositiveAndBelow(config, knownSpeakerConfigs) ? juce::String(speakerConfigNames[(size_t) config])
                                                                             : unknownConfigName;
    // An empty configuration name or one missing from configs gives -1, which leaves the cabinet
    // out of the builder's configuration menus.
    record.sizeIndex = record.sizeName.isEmpty() ? -1 : configs.indexOf(record.sizeName);
    record.type = byteAt(instrumentOffset);
    return record;
}

PelkaCabinetSource reportedSingleChannelSource(const EditorUnit& unit)
{
    // Before the unit has reported the parameter, noValueYet is converted instead of the table's
    // value.
    return pelkaCabinetSourceFromValue(unit.isParameterGiven(PelkaParameter::simuMode, 0)
                                           ? unit.getParameterEntry(PelkaParameter::simuMode, 0).value
                                           : UnitState::noValueYet);
}

CabinetDescription unitUserImpulse(const EditorUnit& unit, int bank, int slot)
{
    CabinetDescription record;
    record.isCabinet = false;
    record.location = locationUnit;
    record.type = cabinetTypeUserImpulse;
    record.userBank = bank;
    // A slot outside the bank leaves the name empty; the bank is stored unchecked.
    if (juce::isPositiveAndBelow(slot, userImpulseSlots))
    {
        auto byteAt = [&unit, bank, slot](int offset) { return unit.getUserImpulseByte(bank, slot, offset); };
        record.name = bytesToText(byteAt, nameOffset, nameLength);
    }
    return record;
}

std::optional<MicrophoneTable> unitCabinetMicrophones(const EditorUnit& unit, int slot)
{
    if (! juce::isPositiveAndBelow(slot, cabinetSlotsOf(unit)))
        return std::nullopt;
    auto byteAt = [&unit, slot](int offset) { return unit.getUnitCabinetByte(slot, offset); };
    return microphonesFrom(byteAt, micKindOffset, micNameOffset);
}

std::optional<MicrophoneTable> fileCabinetMicrophones(const CabinetListEntry& record)
{
    const auto header = record.header;
    if (header == nullptr)
        return std::nullopt;
    // Offsets past the header's end read as 0, which ends a name early and gives kind 0.
    auto byteAt = [&header](int offset) {
        return juce::isPositiveAndBelow(offset, (int) header->size()) ? (int) (*header)[(size_t) offset] : 0;
    };
    // Both offsets move one byte earlier for the file header: kinds from 75, names from 83.
    return microphonesFrom(byteAt, micKindOffset - 1, micNameOffset - 1);
}

int positionByName(const juce::Array<CabinetDescription>& list, const juce::String& name)
{
    // The comparison is exact and case-sensitive, and the first match wins.
    for (int k = 0; k < list.size(); ++k)
        if (list.getReference(k).name == name)
            return k;
    return -1;
}

std::optional<CabinetListEntry> pictureRecord(const EditorSession& session, const CabinetDescription& cabinet, int channel)
{
    CabinetListEntry e;
    if (cabinet.location == locationOnline)
    {
        const auto preview = session.getPreviewCabinet(channel);
        // A store cabinet has a picture record only while the channel's preview carries that same
        // name.
        if (preview.name.isEmpty() || preview.name != cabinet.name)
            return std::nullopt;
        e = preview;
    }
    else
    {
        CabinetListEntry record;
        // The record at the list index is used only if its name still matches; otherwise the list
        // is searched by name.
        if ((session.getCabinetRecord(cabinet.listIndex, record) && record.name == cabinet.name)
            || session.findCabinetRecord(cabinet.name, record))
        {
            e = record;
            e.description.clear();
            e.date = {};
        }
        else
        {
            e.name = cabinet.name;
        }
    }

    // A record with all three pictures is returned with its own geometry.
    if (e.frontImage.isValid() && e.backImage.isValid() && e.topImage.isValid())
        return e;

    // Otherwise the default geometry replaces the record's, and all three pictures are reloaded
    // even if only one was missing.
    e.hauteur = 208;
    e.hauteurCm = 76;
    e.offsetY = 265;
    e.crdMicX = 120;
    e.crdMicY = 200;
    e.crdMicXBack = 220;
    e.crdMicYBack = 200;
    if (e.name.isEmpty())
    {
        e.frontImage = e.backImage = e.topImage = {};
        return e;
    }
    const auto folder = session.getCabinetsFolder();
    // For a cabinet named Box, the front picture is BoxF in the cabinets folder; an unset folder,
    // a name that is not a plain file name, a missing file or a failed decode each fall back to
    // the embedded picture.
    auto picture = [&](const char* letter, const char* fallback) {
        const auto stem = e.name + letter;
        // The name comes from the store or a file: only a plain file name of the folder is read.
        if (folder != juce::File() && isSingleFileName(stem))
            if (const auto file = childFileNamed(folder, stem); file.existsAsFile())
                if (auto image = decodePngFileSafely(file); image.isValid())
                    return image;
        return loadResourceImage(fallback);
    };
    e.frontImage = picture("F", "cabimgdefault_png");
    e.backImage = picture("B", "cabimgdefault_b_png");
    e.topImage = picture("T", "cabimgdefault_t_png");
    return e;
}

std::optional<CabinetListEntry> currentPictureRecord(const EditorSession& session)
{
    // Channel -1 stands for the channel the page shows.
    const auto cabinet = session.getCurrentCabinet(-1);
    if (! cabinet.isCabinet)
        return std::nullopt;
    return pictureRecord(session, cabinet, -1);
}
} // namespace zavori::cabinetRecords
