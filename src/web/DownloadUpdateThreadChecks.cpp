// The three checks of the update thread: each fetches the update list afresh and compares it
// with what the computer and the connected unit have. They run on the update thread.

#include "data/UnitFamily.h"
#include "web/DownloadUpdateThread.h"

#include "platform/LogWriter.h"
#include "web/FileChecksum.h"
#include "web/SafeFileName.h"
#include "web/UpdateList.h"
#include "web/WebRequest.h"

#include <string>
#include <unordered_set>

namespace zavori
{
namespace
{
// Paths compare ignoring the case of ASCII letters only; every other byte must be equal. The key
// of a path is its bytes with the ASCII letters folded.
std::string asciiFoldedPath(const juce::String& path)
{
    std::string key(path.toRawUTF8());
    for (auto& c : key)
        if (c >= 'A' && c <= 'Z')
            c = (char) (c - 'A' + 'a');
    return key;
}
} // namespace

std::unique_ptr<juce::XmlElement> DownloadUpdateThread::fetchUpdateList()
{
    const auto url = host.getStoreAddress().getUpdateListUrl(host.getProgramVersion().text);
    auto list = UpdateList::parse(WebRequest::readWholeReply(url, this));
    if (list == nullptr)
        programLog.logPrintf("Update list not readable: ignored");
    return list;
}

bool DownloadUpdateThread::makeBinaryItem(UpdateItem& item, int kind, const juce::String& path)
{
    item.kind = kind;
    item.url = host.getStoreAddress().getListedFileUrl(path);

    // The local name is the last segment of the URL's path; it must stay a plain name in the
    // binaries folder whatever the list says.
    const auto fileName = item.url.getSubPath(false).fromLastOccurrenceOf("/", false, false);
    if (! isSingleFileName(fileName))
    {
        programLog.logPrintf("Err 918 [%s] is not a file name", fileName);
        return false;
    }

    item.localFile = childFileNamed(host.getBinariesFolder(), fileName).getFullPathName();
    return true;
}

int DownloadUpdateThread::verifiedState(const UpdateItem& item)
{
    const juce::File file(item.localFile);
    int a = 0, b = 0;

    if (file.existsAsFile() && file.getSize() == (juce::int64) item.fileSize
        && computeFileChecksum(item.localFile, a, b) == 0 && a == item.checksumA && b == item.checksumB)
        return UpdateItem::ready;

    return UpdateItem::available;
}

void DownloadUpdateThread::checkProgramUpdate()
{
    progress.store(0.0f);

    if (const auto list = fetchUpdateList())
        readProgramUpdate(*list);
}

void DownloadUpdateThread::readProgramUpdate(const juce::XmlElement& list)
{
    const auto* products = UpdateList::findChild(list, "products");
    const auto* entry = products != nullptr ? UpdateList::findChild(*products, "VavoroR3") : nullptr;
    if (entry == nullptr || UpdateList::valueOf(*entry, "id") != "VavoroR3")
        return;

    const auto major = UpdateList::valueOf(*entry, "vermaj");
    const auto minor = UpdateList::valueOf(*entry, "verint");
    const auto build = UpdateList::valueOf(*entry, "vermin");

    if (! UpdateList::isNewerProgram(host.getProgramVersion(), UpdateList::readDecimal(major),
                                     UpdateList::readDecimal(minor), UpdateList::readDecimal(build)))
        return;

    UpdateItem item;
    if (! makeBinaryItem(item, UpdateItem::program, UpdateList::valueOf(*entry, "macfileurl")))
        return;

    item.name = UpdateList::valueOf(*entry, "name");
    item.description = UpdateList::valueOf(*entry, "description");
    item.version = major + "." + minor + "." + build;
    item.fileSize = UpdateList::readDecimal(UpdateList::valueOf(*entry, "macfilesize"));
    UpdateList::readChecksums(UpdateList::valueOf(*entry, "macfilechecksum"), item.checksumA, item.checksumB);
    item.state = verifiedState(item);

    const juce::ScopedLock sl(itemLock);
    programItem = item;
}

void DownloadUpdateThread::checkFirmwareUpdate()
{
    progress.store(0.0f);

    if (const auto list = fetchUpdateList())
        readFirmwareUpdate(*list);
}

void DownloadUpdateThread::readFirmwareUpdate(const juce::XmlElement& list)
{
    const auto* model = UpdateList::firmwareModelFor(host.getDeviceType());
    if (model == nullptr)
        return;

    const auto* firmware = UpdateList::findChild(list, "firmware");
    const auto* entry = firmware != nullptr ? UpdateList::findChild(*firmware, model->entryTag) : nullptr;
    if (entry == nullptr || UpdateList::valueOf(*entry, "id") != model->id)
        return;

    const auto major = UpdateList::valueOf(*entry, "vermaj");
    const auto minor = UpdateList::valueOf(*entry, "vermin");
    const auto unit = host.getFirmwareVersion();

    if (! UpdateList::isNewerFirmware(*model, unit.major, unit.minor,
                                      UpdateList::readDecimal(major), UpdateList::readDecimal(minor)))
        return;

    const auto* family = UnitFamily::forDeviceType(model->deviceType);
    const bool twoDigitMinor = family != nullptr && family->twoDigitFirmwareMinor && UpdateList::readDecimal(minor) < 10;
    const auto version = major + "." + (twoDigitMinor ? "0" : "") + minor;
    const auto name = UpdateList::valueOf(*entry, "name");

    auto build = [&](UpdateItem& item, const char* urlTag, const char* sizeTag, const char* sumTag,
                     const char* descriptionTag) {
        if (! makeBinaryItem(item, UpdateItem::firmware, UpdateList::valueOf(*entry, urlTag)))
            return false;
        item.name = name;
        item.version = version;
        item.description = UpdateList::valueOf(*entry, descriptionTag);
        item.fileSize = UpdateList::readDecimal(UpdateList::valueOf(*entry, sizeTag));
        UpdateList::readChecksums(UpdateList::valueOf(*entry, sumTag), item.checksumA, item.checksumB);
        item.state = verifiedState(item);
        return true;
    };

    UpdateItem first, second;

    if (model->fileCount == 1)
    {
        if (! build(first, "fileurl", "filesize", "filechecksum", "description"))
            return;

        const juce::ScopedLock sl(itemLock);
        firmwareItems[0] = first;
        return;
    }

    // A pair is taken whole or not at all: the unit must never get halves of two versions.
    if (! build(first, "fileurl_tfa", "filesize_a", "filechecksum_a", "description")
        || ! build(second, "fileurl_tfb", "filesize_b", "filechecksum_b", "description_b"))
        return;

    const juce::ScopedLock sl(itemLock);
    firmwareItems[0] = first;
    firmwareItems[1] = second;
}

void DownloadUpdateThread::checkCabinetList()
{
    progress.store(0.0f);

    // The cabinets found before stay listed while the list is fetched: whoever looks meanwhile
    // (the main window's outcome of a check, the missing-cabinet window) sees the earlier finding
    // or this one, never an empty list that only means "not read yet".
    if (const auto list = fetchUpdateList())
        readCabinetList(*list);
    else
        replaceCabinetItems({});
}

void DownloadUpdateThread::readCabinetList(const juce::XmlElement& list)
{
    replaceCabinetItems(findCabinetItems(list));
}

void DownloadUpdateThread::replaceCabinetItems(juce::Array<UpdateItem> items)
{
    const juce::ScopedLock sl(itemLock);
    cabinetItems.swapWith(items);
}

juce::Array<UpdateItem> DownloadUpdateThread::findCabinetItems(const juce::XmlElement& list)
{
    juce::Array<UpdateItem> found;
    if (list.getNumChildElements() == 0)
        return found;

    juce::String entryTag;
    juce::File folder;
    switch (host.getCabinetGeneration())
    {
        case 2: entryTag = "qlcab";   folder = host.getStoreCabinetsFolder(); break;
        case 1: entryTag = "impulse"; folder = host.getQvxCabinetsFolder();   break;
        default: return found;
    }

    if (! folder.isDirectory() && ! folder.createDirectory())
    {
        programLog.logPrintf("Err 910");
        return found;
    }

    // Looked up by key: a list and a missing set at their caps would otherwise compare every
    // entry with every missing file.
    std::unordered_set<std::string> missing;
    for (const auto& file : host.getMissingCabinetFiles())
        missing.insert(asciiFoldedPath(file.getFullPathName()));
    const auto address = host.getStoreAddress();

    for (auto* child : list.getChildIterator())
    {
        if (child->getTagName() != entryTag)
            continue;

        const auto name = UpdateList::valueOf(*child, "name");
        if (name.isEmpty())
            continue;

        if (! isSingleFileName(name))
        {
            programLog.logPrintf("Err 918 [%s] is not a file name", name);
            continue;
        }

        const auto target = childFileNamed(folder, name + ".qlcab");
        if (target.existsAsFile() && childFileNamed(folder, name + ".qvx").existsAsFile())
            continue;

        if (missing.count(asciiFoldedPath(target.getFullPathName())) == 0)
            continue;

        UpdateItem item;
        item.kind = UpdateItem::cabinet;
        item.url = address.getListedFileUrl(UpdateList::valueOf(*child, "fileurl"));
        item.localFile = target.getFullPathName();
        item.name = name;
        item.description = UpdateList::valueOf(*child, "description");
        item.fileSize = UpdateList::readDecimal(UpdateList::valueOf(*child, "filesize"));
        UpdateList::readChecksums(UpdateList::valueOf(*child, "filechecksum"), item.checksumA, item.checksumB);
        item.state = UpdateItem::available;
        found.add(item);
    }
    return found;
}
} // namespace zavori
