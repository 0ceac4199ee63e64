// The actions of the store information thread: the catalogue, the categories, the discounts and
// the cabinet information files. They run on that thread, one after the other.

#include "web/InternetInfosThread.h"

#include "platform/AtomicFileWrite.h"
#include "platform/LogWriter.h"
#include "web/CabinetContainer.h"
#include "web/CabinetDescriptionFile.h"
#include "web/SafeFileName.h"
#include "web/StoreReplies.h"
#include "web/ValueText.h"
#include "web/WebRequest.h"

namespace zavori
{
namespace
{
// An existing file or folder the process may write, or a missing one whose nearest existing
// parent folder it may write.
bool isWritableOrCreatable(juce::File file)
{
    while (! file.exists())
    {
        const auto parent = file.getParentDirectory();
        if (parent == file)
            return false;
        file = parent;
    }
    return file.hasWriteAccess();
}

// A product's information date; the store writes "0000-00-00" or nothing for "not dated".
juce::Time serverInfoDate(const StoreProduct& product)
{
    if (! product.hasInfDate || product.infDate == "0000-00-00")
        return ValueText::date("2000-01-01");
    return ValueText::date(product.infDate);
}
} // namespace

void InternetInfosThread::loadStoreCabinets()
{
    {
        const juce::ScopedLock sl(dataLock);
        storeCabinetEntries.clear();
        storeCabinets.clear();
    }

    const auto reply = CatalogueReply::read(
        WebRequest::readWholeReply(host.getStoreSession().accountRequest("lic"), this));

    switch (reply.status)
    {
        case CatalogueReply::Status::refused: programLog.logPrintf("Err 640"); return;
        case CatalogueReply::Status::notXml:  programLog.logPrintf("Err 641"); return;
        default: break;
    }

    taxRate.store(reply.taxRate);

    if (reply.status == CatalogueReply::Status::noProducts)
    {
        programLog.logPrintf("Err 642");
        return;
    }

    int accepted = 0;
    for (auto* product : reply.products->getChildIterator())
    {
        if (threadShouldExit())
            return; // the list stays in the reply's order

        if (! product->isTextElement() && addStoreCabinet(*product))
            ++accepted;
    }

    if (accepted == 0)
        programLog.logPrintf("Empty store cab list");

    const juce::ScopedLock sl(dataLock);
    StoreCabinetNameComparator byName;
    storeCabinets.sort(byName, false);
}

bool InternetInfosThread::addStoreCabinet(const juce::XmlElement& element)
{
    const auto product = StoreProduct::fromElement(element);

    if (product.name.isEmpty())
    {
        programLog.logPrintf("Err 610");
        return false;
    }

    if (! product.onSale && ! product.cabBought)
        return false;

    if (! isSingleFileName(product.name))
    {
        programLog.logPrintf("Err 918 [%s] is not a file name", product.name);
        return false;
    }

    const auto folder = host.getStoreCabinetsFolder();
    std::unique_ptr<juce::XmlElement> root;

    switch (CabinetDescriptionFile::read(folder.getChildFile(product.name + ".qlcab"), root))
    {
        case CabinetDescriptionFile::ReadStatus::missing:
            programLog.logPrintf("Err 612 cabName = %s", product.name);
            return false;
        case CabinetDescriptionFile::ReadStatus::cannotOpen:
            programLog.logPrintf("Err 613 cabName = %s", product.name);
            return false;
        case CabinetDescriptionFile::ReadStatus::notXml:
            programLog.logPrintf("Err 615 cabName = %s", product.name);
            return false;
        case CabinetDescriptionFile::ReadStatus::ok:
            break;
    }

    if (CabinetDescriptionFile::versionOf(*root) < 2)
    {
        programLog.logPrintf("Err 616 cabName = %s", product.name);
        return false;
    }

    CabinetListEntry entry;
    entry.name = product.name;
    CabinetDescriptionFile::apply(*root, folder, product.name, entry);
    entry.online = true;
    entry.productId = product.id;
    entry.cabSize = product.cabSize;

    StoreCabinet cabinet;
    cabinet.id = product.id;
    cabinet.name = product.name;
    cabinet.description = entry.description;
    cabinet.cabSize = product.cabSize;
    cabinet.instrument = entry.instrument;
    cabinet.rating = StoreReplies::roundRating(product.cabRate);
    cabinet.bought = product.cabBought;
    cabinet.price = StoreReplies::priceWithTax(product.cabPrice, taxRate.load());
    cabinet.picture = entry.cardImage;
    cabinet.rated = product.rated;
    cabinet.madeBy = entry.madeBy;

    const juce::ScopedLock sl(dataLock);
    storeCabinetEntries.add(entry);
    storeCabinets.add(cabinet);
    return true;
}

void InternetInfosThread::replaceStoreCabinet(const juce::XmlElement& product)
{
    const auto name = product.getStringAttribute("name");
    {
        const juce::ScopedLock sl(dataLock);

        for (int i = 0; i < storeCabinetEntries.size(); ++i)
            if (storeCabinetEntries.getReference(i).name == name)
            {
                storeCabinetEntries.remove(i);
                break;
            }

        for (int i = 0; i < storeCabinets.size(); ++i)
            if (storeCabinets.getReference(i).name == name)
            {
                storeCabinets.remove(i);
                break;
            }
    }
    addStoreCabinet(product);
}

void InternetInfosThread::loadCategories()
{
    {
        const juce::ScopedLock sl(dataLock);
        storeCategories.clear();
    }

    const auto reply = WebRequest::readWholeReply(host.getStoreSession().accountRequest("glct"), this);

    juce::Array<StoreCategory> categories;
    if (! StoreReplies::readCategories(reply, categories, [this] { return threadShouldExit(); }))
        return;

    StoreCategoryCountComparator bySize;
    categories.sort(bySize, true);

    const bool empty = categories.isEmpty();
    {
        const juce::ScopedLock sl(dataLock);
        storeCategories = categories;
    }

    if (empty)
        programLog.logPrintf("Empty store cat list");
}

void InternetInfosThread::loadDiscounts()
{
    {
        const juce::ScopedLock sl(dataLock);
        storeDiscounts.clear();
    }

    const auto reply = WebRequest::readWholeReply(host.getStoreSession().publicRequest("gpi"), this);

    juce::Array<StoreDiscount> discounts;
    if (! StoreReplies::readDiscounts(reply, discounts, [this] { return threadShouldExit(); }))
        return;

    StoreDiscountIdComparator byId;
    discounts.sort(byId, false);

    const juce::ScopedLock sl(dataLock);
    storeDiscounts = discounts;
}

void InternetInfosThread::updateCabinetInfoFiles()
{
    if (host.getCabinetListState() != 2)
        return;

    const auto session = host.getStoreSession();
    const auto reply = CatalogueReply::read(WebRequest::readWholeReply(session.accountRequest("lic"), this));

    switch (reply.status)
    {
        case CatalogueReply::Status::refused:    programLog.logPrintf("Err 620"); return;
        case CatalogueReply::Status::notXml:     programLog.logPrintf("Err 621"); return;
        case CatalogueReply::Status::noProducts: programLog.logPrintf("Err 622"); return;
        case CatalogueReply::Status::ok: break;
    }

    juce::Array<const juce::XmlElement*> products;
    for (auto* element : reply.products->getChildIterator())
        if (! element->isTextElement())
            products.add(element);

    const auto folder = host.getStoreCabinetsFolder();
    const int count = products.size();
    const auto startProgress = (float) progress.load();

    for (int k = 0; k < count; ++k)
    {
        if (threadShouldExit() || host.isUpdateThreadDownloadingCabinets())
            return;

        const int queueLength = juce::jmax(1, getQueueLength());
        progress.store(startProgress + ((float) k / (float) count) / (float) queueLength);

        const auto& element = *products.getUnchecked(k);
        const auto product = StoreProduct::fromElement(element);
        if (product.name.isEmpty())
            continue;

        if (! isSingleFileName(product.name))
        {
            programLog.logPrintf("Err 918 [%s] is not a file name", product.name);
            continue;
        }

        const auto description = folder.getChildFile(product.name + ".qlcab");
        if (description.existsAsFile())
        {
            std::unique_ptr<juce::XmlElement> stored;
            const auto status = CabinetDescriptionFile::read(description, stored);

            if (status == CabinetDescriptionFile::ReadStatus::cannotOpen)
            {
                programLog.logPrintf("Err 623 %s", product.name);
                continue;
            }

            if (status == CabinetDescriptionFile::ReadStatus::notXml)
            {
                // A damaged description would keep its cabinet out of the store for good:
                // it is fetched again like a missing one.
                programLog.logPrintf("Err 624 %s", product.name);
            }
            else if (status == CabinetDescriptionFile::ReadStatus::ok)
            {
                const auto storedDate = ValueText::date(stored->getStringAttribute("InfDate", "2000-01-01"));
                if (storedDate >= serverInfoDate(product))
                    continue;
            }
        }

        auto container = folder.getChildFile(product.name + ".infocab");
        if (! downloadCabinetInfoFile(session, product.name, container))
            continue;

        if (! unpackCabinetContainer(container, true, nullptr, {}))
        {
            programLog.logPrintf("Err 629");
            continue;
        }

        // A file without pictures has nothing written out and keeps its download name; it is
        // a plain description all the same. It replaces the old description in one step.
        if (container != description)
            if (const auto placed = moveFileIntoPlace(container, description); placed.failed())
            {
                programLog.logPrintf("Err 629 %s", placed.getErrorMessage());
                continue;
            }

        replaceStoreCabinet(element);
    }
}

bool InternetInfosThread::downloadCabinetInfoFile(const StoreSession& session, const juce::String& name,
                                                  const juce::File& target)
{
    WebRequest request(session.cabinetInfoFile(name), this);
    if (! request.open())
    {
        programLog.logPrintf("Err 625 %s", name);
        return false;
    }

    if (request.getTotalLength() == 0)
    {
        programLog.logPrintf("Err 626 %s", name);
        return false;
    }

    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory())
        folder.createDirectory();

    // The file takes its name only once it is whole: a cut or stopped transfer leaves nothing.
    auto out = openTemporaryFileFor(target, WebRequest::blockSize);
    if (out == nullptr)
    {
        programLog.logPrintf(isWritableOrCreatable(target) && isWritableOrCreatable(folder) ? "Err 628" : "Err 627");
        return false;
    }

    const auto outcome = request.copyTo(*out, maxInfoFileBytes);
    out->flush();
    const bool written = out->getStatus().wasOk();
    out.reset();

    const auto temporary = temporaryFileFor(target);
    if (outcome != WebRequest::Outcome::complete || ! written)
    {
        programLog.logPrintf("Err 625 %s cut short", name);
        temporary.deleteFile();
        return false;
    }
    if (const auto placed = moveFileIntoPlace(temporary, target); placed.failed())
    {
        programLog.logPrintf("Err 628 %s", placed.getErrorMessage());
        temporary.deleteFile();
        return false;
    }
    return true;
}
} // namespace zavori
