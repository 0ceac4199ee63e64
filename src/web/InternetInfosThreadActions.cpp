// The actions of the store information thread: the catalogue, the categories, the discounts and
// the cabinet information files. They run on that thread, one after the other; the catalogue's
// descriptions are read by a few threads at once, which touch nothing but the files and their
// own slots of the result.

#include "web/InternetInfosThread.h"
#include "web/TsrListThread.h"

#include "platform/LogWriter.h"
#include "web/CabinetDescriptionFile.h"
#include "web/InfoFileBatch.h"
#include "web/SafeFileName.h"
#include "web/StoreReplies.h"
#include "web/WebRequest.h"

#include <atomic>
#include <memory>
#include <unordered_set>
#include <thread>
#include <vector>

namespace zavori
{
namespace
{
void logTooManyProducts()
{
    programLog.logPrintf("Store catalogue names more than %i products: ignored", CatalogueReply::maxProducts);
}
} // namespace

void InternetInfosThread::loadStoreCabinets()
{
    // Rebuilt from every stored description, the lists take in the cabinets refreshed earlier
    // in this run where they belong.
    refreshedProducts.clear();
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
        case CatalogueReply::Status::tooManyProducts: logTooManyProducts(); return;
        default: break;
    }

    taxRate.store(reply.taxRate);

    if (reply.status == CatalogueReply::Status::noProducts)
    {
        programLog.logPrintf("Err 642");
        return;
    }

    const auto records = readStoreCabinets(reply.products, [this] { return threadShouldExit(); });

    int accepted = 0;
    {
        const juce::ScopedLock sl(dataLock);
        for (auto& record : records)
            if (record != nullptr)
            {
                storeCabinetEntries.add(record->entry);
                storeCabinets.add(record->cabinet);
                ++accepted;
            }
    }
    if (threadShouldExit())
        return; // the list stays in the reply's order

    if (accepted == 0)
        programLog.logPrintf("Empty store cab list");

    const juce::ScopedLock sl(dataLock);
    StoreCabinetNameComparator byName;
    storeCabinets.sort(byName, false);
}

std::vector<std::unique_ptr<InternetInfosThread::StoreCabinetRecords>>
InternetInfosThread::readStoreCabinets(const StoreProducts& products, const std::function<bool()>& shouldStop) const
{
    // Each product's stored description is read from disk and decoded: a large store is read by
    // a few threads at once, and its records come back in the reply's order. A product refused
    // costs its slot alone: a catalogue at its cap names some 30,000.
    const auto folder = host.getStoreCabinetsFolder();
    const int count = (int) products.size();
    std::vector<std::unique_ptr<StoreCabinetRecords>> records(products.size());
    std::atomic<int> next { 0 };
    auto readSome = [&] {
        for (int k = next.fetch_add(1); k < count && ! shouldStop(); k = next.fetch_add(1))
            records[(size_t) k] = readStoreCabinet(products[(size_t) k], folder);
    };
    std::vector<std::thread> readers;
    for (int i = 1; i < juce::jmin(descriptionReaders, count / descriptionsPerReader + 1); ++i)
        readers.emplace_back(readSome);
    readSome();
    for (auto& reader : readers)
        reader.join();
    return records;
}

std::unique_ptr<InternetInfosThread::StoreCabinetRecords> InternetInfosThread::readStoreCabinet(const StoreProduct& product,
                                                                                               const juce::File& folder) const
{

    if (product.name.isEmpty())
    {
        programLog.logPrintf("Err 610");
        return nullptr;
    }

    if (! product.onSale && ! product.cabBought)
        return nullptr;

    if (! isSingleFileName(product.name))
    {
        programLog.logPrintf("Err 918 [%s] is not a file name", product.name);
        return nullptr;
    }

    DescriptionTextBudget::Share share;
    std::unique_ptr<juce::XmlElement> root;

    switch (CabinetDescriptionFile::read(childFileNamed(folder, product.name + ".qlcab"), root, &share))
    {
        case CabinetDescriptionFile::ReadStatus::missing:
            programLog.logPrintf("Err 612 cabName = %s", product.name);
            return nullptr;
        case CabinetDescriptionFile::ReadStatus::cannotOpen:
            programLog.logPrintf("Err 613 cabName = %s", product.name);
            return nullptr;
        case CabinetDescriptionFile::ReadStatus::notXml:
            programLog.logPrintf("Err 615 cabName = %s", product.name);
            return nullptr;
        case CabinetDescriptionFile::ReadStatus::ok:
            break;
    }

    if (CabinetDescriptionFile::versionOf(*root) < 2)
    {
        programLog.logPrintf("Err 616 cabName = %s", product.name);
        return nullptr;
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

    return std::make_unique<StoreCabinetRecords>(StoreCabinetRecords { entry, cabinet });
}

bool InternetInfosThread::addStoreCabinet(const StoreProduct& product)
{
    const auto records = readStoreCabinet(product, host.getStoreCabinetsFolder());
    if (records == nullptr)
        return false;
    const juce::ScopedLock sl(dataLock);
    storeCabinetEntries.add(records->entry);
    storeCabinets.add(records->cabinet);
    return true;
}

void InternetInfosThread::replaceStoreCabinet(const StoreProduct& product)
{
    const auto& name = product.name;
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

namespace
{
/** Drops the first record of each name, in one pass. */
template <typename Record>
void dropFirstOfEach(juce::Array<Record>& list, std::unordered_set<juce::String> names)
{
    juce::Array<Record> kept;
    kept.ensureStorageAllocated(list.size());
    for (auto& record : list)
        if (names.erase(record.name) == 0)
            kept.add(std::move(record));
    list.swapWith(kept);
}
} // namespace

void InternetInfosThread::replaceStoreCabinets(const StoreProducts& products)
{
    // One by one, each replacement would search and shift both lists: minutes for a first entry
    // into a store of 10,000 cabinets. A name listed twice takes that way all the same, since its
    // second removal may strike the record its first one added.
    std::unordered_set<juce::String> names;
    for (const auto& product : products)
        if (! names.insert(product.name).second)
        {
            for (const auto& each : products)
                replaceStoreCabinet(each);
            return;
        }

    const auto records = readStoreCabinets(products, [] { return false; });
    const juce::ScopedLock sl(dataLock);
    dropFirstOfEach(storeCabinetEntries, names);
    dropFirstOfEach(storeCabinets, names);
    for (auto& record : records)
        if (record != nullptr)
        {
            storeCabinetEntries.add(record->entry);
            storeCabinets.add(record->cabinet);
        }
}

void InternetInfosThread::loadCategories()
{
    // The categories held stay until a reply replaces them whole: a reply that is cut, late, not
    // XML or not the store's list (a web page) says nothing of what the store holds. "false"
    // does: the account has none.
    const auto reply = WebRequest::readWholeReply(host.getStoreSession().accountRequest("glct"), this,
                                                  StoreReplies::maxCategoriesReplyBytes);

    juce::Array<StoreCategory> categories;
    switch (StoreReplies::readCategories(reply, categories, [this] { return threadShouldExit(); }))
    {
        case StoreReplies::ListReply::notReadable:
            programLog.logPrintf("Store categories reply not readable: the categories kept as they were");
            return;
        case StoreReplies::ListReply::none:
        {
            const juce::ScopedLock sl(dataLock);
            storeCategories.clear();
            return;
        }
        case StoreReplies::ListReply::read:
            break;
    }
    if (threadShouldExit())
        return;

    StoreCategoryCountComparator bySize;
    categories.sort(bySize, true);

    const bool empty = categories.isEmpty();
    {
        const juce::ScopedLock sl(dataLock);
        storeCategories.swapWith(categories);
    }

    if (empty)
        programLog.logPrintf("Empty store cat list");
}

void InternetInfosThread::loadDiscounts()
{
    // As the categories: "false" ends every discount, a reply that tells nothing keeps them.
    const auto reply = WebRequest::readWholeReply(host.getStoreSession().publicRequest("gpi"), this);

    juce::Array<StoreDiscount> discounts;
    if (StoreReplies::readDiscounts(reply, discounts, [this] { return threadShouldExit(); })
        == StoreReplies::ListReply::notReadable)
    {
        programLog.logPrintf("Store discounts reply not readable: the discounts kept as they were");
        return;
    }
    if (threadShouldExit())
        return;

    StoreDiscountIdComparator byId;
    discounts.sort(byId, false);

    const juce::ScopedLock sl(dataLock);
    storeDiscounts.swapWith(discounts);
}

void InternetInfosThread::updateCabinetInfoFiles()
{
    if (host.getCabinetListState() != TsrListThread::State::finished)
        return;

    const auto session = host.getStoreSession();
    const auto reply = CatalogueReply::read(WebRequest::readWholeReply(session.accountRequest("lic"), this));

    switch (reply.status)
    {
        case CatalogueReply::Status::refused:    programLog.logPrintf("Err 620"); return;
        case CatalogueReply::Status::notXml:     programLog.logPrintf("Err 621"); return;
        case CatalogueReply::Status::noProducts: programLog.logPrintf("Err 622"); return;
        case CatalogueReply::Status::tooManyProducts: logTooManyProducts(); return;
        case CatalogueReply::Status::ok: break;
    }

    const auto& products = reply.products;

    // The files are fetched a few at once; the records of the refreshed cabinets are then
    // replaced in the catalogue's order, as one fetch after the other would have left them, once
    // the run's actions are over (replaceRefreshedCabinets).
    InfoFileBatch batch(session, host.getStoreCabinetsFolder(), products);
    const auto startProgress = (float) progress.load();
    const int queueLength = juce::jmax(1, getQueueLength());
    batch.run([&](int done) {
        progress.store(startProgress + ((float) done / (float) juce::jmax(1, (int) products.size())) / (float) queueLength);
        return threadShouldExit() || host.isUpdateThreadDownloadingCabinets();
    });

    for (int k = 0; k < (int) products.size(); ++k)
        if (batch.getOutcome(k) == InfoFileBatch::refreshed)
            refreshedProducts.push_back(products[(size_t) k]);
    batch.logFailures();
}

void InternetInfosThread::replaceRefreshedCabinets()
{
    if (refreshedProducts.empty())
        return;
    replaceStoreCabinets(refreshedProducts);
    refreshedProducts.clear();
}
} // namespace zavori
