#include "editors/CabinetRecords.h"

#include "web/SafeFileName.h"
#include "widgets/SafePngDecoder.h"
#include "widgets/WidgetResources.h"

namespace zavori::cabinetRecords
{
namespace
{
constexpr int micKindOffset = 76;
constexpr int micNameOffset = 84;
constexpr int micNameLength = 12;
} // namespace

ByteAt headerBytes(std::shared_ptr<CabinetHeader> header)
{
    return [header](int offset)
    {
        return header != nullptr && juce::isPositiveAndBelow(offset, (int) header->size())
            ? (int) (*header)[(size_t) offset]
            : 0;
    };
}

juce::String text(const ByteAt& byteAt, int offset, int maxLength)
{
    juce::String result;
    for (int i = 0; i < maxLength; ++i)
    {
        const int b = byteAt(offset + i);
        if (b == 0)
            break;
        result += juce::String::charToString((juce::juce_wchar)(b & 0xFF));
    }
    return result;
}

MicrophoneTable microphones(const ByteAt& byteAt, int firstByte)
{
    MicrophoneTable table;
    for (int m = 0; m < 8; ++m)
    {
        table[(size_t) m].name = text(byteAt, micNameOffset + firstByte + micNameLength * m, micNameLength);
        table[(size_t) m].kind = juce::jmin(3, byteAt(micKindOffset + firstByte + m));
    }
    return table;
}

CabinetListEntry pictureRecord(const EditorSession& session, const CabinetDescription& cabinet)
{
    CabinetListEntry e;
    if (cabinet.location == 2)
    {
        const auto preview = session.getPreviewCabinet();
        if (preview.name.isEmpty() || preview.name != cabinet.name)
            return e;
        e = preview;
    }
    else
    {
        CabinetListEntry record;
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

    if (e.frontImage.isValid() && e.backImage.isValid() && e.topImage.isValid())
        return e;

    // The default cabinet's geometry with whatever pictures the cabinets folder holds.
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
    auto picture = [&](const char* letter, const char* fallback)
    {
        const auto folder = session.getCabinetsFolder();
        const auto stem = e.name + letter;
        if (folder != juce::File() && isSingleFileName(stem))
            if (const auto file = folder.getChildFile(stem); file.existsAsFile())
                if (auto image = decodePngFileSafely(file); image.isValid())
                    return image;
        return loadResourceImage(fallback);
    };
    e.frontImage = picture("F", "cabimgdefault_png");
    e.backImage = picture("B", "cabimgdefault_b_png");
    e.topImage = picture("T", "cabimgdefault_t_png");
    return e;
}
} // namespace zavori::cabinetRecords
