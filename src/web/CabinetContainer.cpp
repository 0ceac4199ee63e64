/*
 * Turns a downloaded cabinet container into an ordinary description file plus the files beside it.
 * unpackCabinetContainer reads the document through CabinetDescriptionFile::read and refuses it
 * whole when firstUnreadablePayload finds a broken payload. It then decodes each payload with
 * decodeHexPayload, writes it atomically beside the container, and removes its element only once
 * that write succeeded. The picturePayloads table drives both the check and the writing, so both
 * walk the same elements. Only a changed document is compressed and written back.
 */
#include "web/CabinetContainer.h"

#include "platform/AtomicFileWrite.h"
#include "platform/LogWriter.h"
#include "web/CabinetDescriptionFile.h"
#include "web/KeptDescription.h"
#include "web/SafeFileName.h"
#include "web/ValueText.h"

#include <juce_cryptography/juce_cryptography.h>

namespace zavori
{
namespace
{
// An existing file the process may write, or a missing one whose folder it may write.
bool isWritable(const juce::File& file)
{
    // A path that exists but is a folder counts as not writable, whatever its access rights.
    if (file.exists())
        return file.existsAsFile() && file.hasWriteAccess();

    // For a missing file the question is whether it can be created; a missing folder gives false.
    const auto folder = file.getParentDirectory();
    return folder.isDirectory() && folder.hasWriteAccess();
}

bool replaceFileContent(const juce::File& target, const juce::MemoryBlock& content)
{
    return writeFileAtomically(target, content.getData(), content.getSize()).wasOk();
}

// Gives 0..15 for a digit in either case and -1 for any other character, which both payload
// functions below test for.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// element is the child's tag in the container, suffix is appended to the container's base name,
// and error is the format logged when that file cannot be written.
struct PicturePayload
{
    const char* element;
    const char* suffix;
    const char* error;
};

// Note the two blanks after "Err 236": that is how the line has always read.
const PicturePayload picturePayloads[] = {
    { "Image",   "F", "Err 236  %s" },
    { "Image_t", "T", "Err 237 %s" },
    { "Image_b", "B", "Err 238 %s" },
    { "Image_c", "C", "Err 239 %s" },
};

/** The first payload this unpacking would write out that holds no bytes, or null when every
    one is readable. Such a payload is a broken container, not an instruction to delete the
    installed file. */
const juce::XmlElement* firstUnreadablePayload(const juce::XmlElement& root, bool descriptionOnly)
{
    // An absent element is never unreadable; only a present one whose "Data" fails the check is
    // reported.
    const auto unreadable = [](const juce::XmlElement* payload) {
        return payload != nullptr && ! isReadableHexPayload(payload->getStringAttribute("Data"));
    };

    // The data payload is written only in full mode and only when not flagged "ext", so only then
    // must it be readable.
    if (! descriptionOnly)
    {
        const auto* qvx = root.getChildByName("Qvx");
        if (qvx != nullptr && ! ValueText::flagAttribute(*qvx, "ext") && unreadable(qvx))
            return qvx;
    }
    for (auto& payload : picturePayloads)
        if (const auto* child = root.getChildByName(payload.element); unreadable(child))
            return child;
    return nullptr;
}
} // namespace

bool isReadableHexPayload(const juce::String& text)
{
    // Letters other than hex digits reject at once ("0g" is false); blanks and other layout pass.
    // "A" alone has one digit and fails, "ab" passes.
    int digits = 0;
    for (const char* p = text.toRawUTF8(); *p != 0; ++p)
    {
        if (hexDigit(*p) >= 0)
            ++digits;
        else if (isAsciiLetter(*p))
            return false;
    }
    return digits >= 2;
}

juce::MemoryBlock decodeHexPayload(const juce::String& text)
{
    const char* p = text.toRawUTF8();
    // Each byte takes two digits, so half the text's size plus one always suffices: "ab cd" is 5
    // bytes, capacity 3, 2 decoded.
    juce::MemoryBlock bytes(text.getNumBytesAsUTF8() / 2 + 1);
    size_t count = 0;
    // high holds the pending first digit of a pair, -1 when none. "a1b": 'a' sets 10, '1' gives
    // byte 0xA1, 'b' sets 11 and is dropped, so count is 1.
    int high = -1;

    for (; *p != 0; ++p)
    {
        const int digit = hexDigit(*p);
        if (digit < 0)
            continue;

        if (high < 0)
        {
            high = digit;
        }
        else
        {
            bytes[count++] = (char) ((high << 4) | digit);
            high = -1;
        }
    }

    // Trims the block to the bytes decoded, so skipped and unpaired characters leave no trailing
    // slot.
    bytes.setSize(count);
    return bytes;
}

juce::String checksumStampDate(const juce::Time& when)
{
    static const char* const months[] = { "Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                          "Jul", "Aug", "Sep", "Oct", "Nov", "Dec" };
    // getMonth counts from 0, so it indexes the table directly; jlimit keeps it inside.
    return juce::String(when.getDayOfMonth()) + " " + months[juce::jlimit(0, 11, when.getMonth())] + " "
           + juce::String(when.getYear());
}

bool unpackCabinetContainer(juce::File& container, bool descriptionOnly, bool* verified,
                            const juce::String& expectedMd5)
{
    const auto path = container.getFullPathName();

    // The text's share of the budget stays taken while its document and payloads are held.
    DescriptionTextBudget::Share share;
    std::unique_ptr<juce::XmlElement> root;
    // Every failed read returns false; only notXml deletes the container, missing and cannotOpen
    // leave it.
    switch (CabinetDescriptionFile::read(container, root, &share))
    {
        case CabinetDescriptionFile::ReadStatus::missing:
            programLog.logPrintf("Err 230 %s", path);
            return false;
        case CabinetDescriptionFile::ReadStatus::cannotOpen:
            programLog.logPrintf("Err 231 %s", path);
            return false;
        case CabinetDescriptionFile::ReadStatus::notXml:
            programLog.logPrintf("Err 233 %s", path);
            container.deleteFile();
            return false;
        case CabinetDescriptionFile::ReadStatus::ok:
            break;
    }

    // Checked before any write, so a refused container changes no file.
    if (const auto* payload = firstUnreadablePayload(*root, descriptionOnly))
    {
        programLog.logPrintf("Err 232 %s: its %s payload is empty or not hexadecimal", path,
                             payload->getTagName());
        return false;
    }

    const auto folder = container.getParentDirectory();
    const auto name = container.getFileNameWithoutExtension();
    const auto dataFile = childFileNamed(folder, name + ".qvx");
    // Set whenever an element is removed, stamped or cut; it alone decides whether the document is
    // written back.
    bool modified = false;

    if (! descriptionOnly)
    {
        if (auto* qvx = root->getChildByName("Qvx"))
        {
            // "ext" means the data is not inside: the data file must already exist, else the
            // container is deleted and unpacking fails.
            if (ValueText::flagAttribute(*qvx, "ext"))
            {
                if (! dataFile.existsAsFile())
                {
                    container.deleteFile();
                    programLog.logPrintf("Err 234 %s", path);
                    return false;
                }
                root->removeChildElement(qvx, true);
                modified = true;
            }
            else if (! isWritable(dataFile))
            {
                programLog.logPrintf("Err 235 %s", path);
            }
            else if (replaceFileContent(dataFile, decodeHexPayload(qvx->getStringAttribute("Data"))))
            {
                root->removeChildElement(qvx, true);
                modified = true;
            }
        }

        // "" and "0" both mean no checksum is expected; *verified is then left untouched.
        if (expectedMd5.isNotEmpty() && expectedMd5 != "0")
        {
            bool matches = false;

            // An existing stamp counts as a match without hashing the file again.
            if (root->getChildByName("Qvxmd5") != nullptr)
            {
                matches = true;
            }
            else if (dataFile.existsAsFile() && juce::MD5(dataFile).toHexString() == expectedMd5)
            {
                root->createNewChildElement("Qvxmd5")->setAttribute("time",
                                                                    checksumStampDate(juce::Time::getCurrentTime()));
                matches = true;
                modified = true;
            }

            if (verified != nullptr)
                *verified = matches;
        }
    }

    // Pictures are handled in both modes; an unwritable target logs its own error and the next
    // picture is tried.
    for (auto& payload : picturePayloads)
    {
        auto* child = root->getChildByName(payload.element);
        if (child == nullptr)
            continue;

        const auto picture = childFileNamed(folder, name + payload.suffix);
        if (! isWritable(picture))
        {
            programLog.logPrintf(payload.error, path);
            continue;
        }

        if (replaceFileContent(picture, decodeHexPayload(child->getStringAttribute("Data"))))
        {
            root->removeChildElement(child, true);
            modified = true;
        }
    }

    // The stored description is read again by every store run and listing: it holds no more of
    // the text than the program keeps.
    if (auto* text = root->getChildByName("CabDsc"); text != nullptr && KeptDescription::cutInPlace(*text))
        modified = true;

    // An unchanged document leaves the container as it is and still counts as success, including
    // when a payload stayed inside.
    if (! modified)
        return true;

    // Description-only mode stores the result as a ".qlcab" sibling; full mode replaces the
    // container itself.
    const auto target = descriptionOnly ? container.withFileExtension("qlcab") : container;
    if (! isWritable(container) || ! isWritable(target)
        || ! replaceFileContent(target, CabinetDescriptionFile::compress(*root)))
    {
        programLog.logPrintf("Err 240  %s", path);
        return false;
    }

    // The old container is removed only after the new file is on disk; container then names the
    // stored file for the caller.
    if (target != container)
        container.deleteFile();
    container = target;
    return true;
}
} // namespace zavori
