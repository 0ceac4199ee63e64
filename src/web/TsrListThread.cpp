/*
 * Builds the list of a user's cabinets on a worker thread. A full listing fetches the account's
 * bought cabinets from the store catalogue, falling back to the ".qvx" files in the folder. For
 * each cabinet it checks its ".qlcab" description and ".qvx" data file, reads the data file's
 * header and merges in the description. Present cabinets land in the list; those lacking a file
 * are recorded as missing. The lists are guarded by listLock and the listeners by listenerLock,
 * while state, progress, status and the refresh flag are atomics readable from any thread. A
 * refresh reuses the stored account list and replaces records by name instead of rebuilding them.
 */
#include "web/TsrListThread.h"

#include "platform/LogWriter.h"
#include "web/CabinetContainer.h"
#include "web/CabinetDescriptionFile.h"
#include "web/SafeFileName.h"
#include "web/StoreReplies.h"
#include "web/WebRequest.h"

namespace zavori
{
TsrListThread::TsrListThread(Host& hostToUse) : WorkerThread("tsrListThread"), host(hostToUse)
{
    // Starts from the same values a later reset gives.
    reset();
}

TsrListThread::~TsrListThread()
{
    // The listing checks its exit request between cabinets and its request is cancelled with
    // it, so this returns quickly.
    stopThread(5000);
}

void TsrListThread::reset()
{
    // A running listing is stopped first so it cannot write into the lists while they are being
    // cleared.
    if (isThreadRunning())
        stopThread(5000);

    status.store(nothingListedYet);
    progress.store(0.0f);
    clearLists();
    {
        const juce::ScopedLock sl(listLock);
        // Forgetting the account list makes a following refresh fall back to the folder's files.
        accountCabinets.clear();
        accountListKnown = false;
    }
    refreshOnly.store(false);
    state.store(State::idle);
}

void TsrListThread::clearLists()
{
    const juce::ScopedLock sl(listLock);
    cabinets.clear();
    cabinetPositions.clear();
    missingFiles.clear();
    missingPaths.clear();
}

// Ignored while a listing runs: a second call neither restarts the run nor changes its folder or
// refresh flag.
void TsrListThread::startListing(const juce::File& folder, bool refresh)
{
    if (state.load() == State::listing)
        return;

    progress.store(0.0f);
    state.store(State::listing);
    // Stored before the launch, since runOnce reads the flag and the folder when it starts.
    refreshOnly.store(refresh);
    {
        const juce::ScopedLock sl(listLock);
        listingFolder = folder;
    }
    launchRun();
}

void TsrListThread::addListener(Listener* listener)
{
    // A null listener is ignored, and a listener already present is not added twice.
    if (listener == nullptr)
        return;
    const juce::ScopedLock sl(listenerLock);
    listeners.addIfNotAlreadyThere(listener);
}

void TsrListThread::removeListener(Listener* listener)
{
    const juce::ScopedLock sl(listenerLock);
    listeners.removeFirstMatchingValue(listener);
}

TsrListThread::Listener* TsrListThread::getListener(int index) const
{
    const juce::ScopedLock sl(listenerLock);
    // The index is checked under the lock because listeners may be removed between getNumListeners
    // and this call; an index out of range gives nullptr, which runOnce skips.
    return juce::isPositiveAndBelow(index, listeners.size()) ? listeners.getUnchecked(index) : nullptr;
}

int TsrListThread::getNumListeners() const
{
    const juce::ScopedLock sl(listenerLock);
    return listeners.size();
}

void TsrListThread::addMissingCabinet(const juce::File& descriptionFile)
{
    const juce::ScopedLock sl(listLock);
    // The array keeps the order in which cabinets were found missing, and the set gives lookup by
    // full path.
    missingFiles.add(descriptionFile);
    missingPaths.insert(descriptionFile.getFullPathName());
}

void TsrListThread::removeMissingCabinet(const juce::File& descriptionFile)
{
    const juce::ScopedLock sl(listLock);
    // The array is touched only when the path was recorded.
    if (missingPaths.erase(descriptionFile.getFullPathName()) != 0)
        missingFiles.removeAllInstancesOf(descriptionFile);
}

bool TsrListThread::isMissing(const juce::File& descriptionFile) const
{
    const juce::ScopedLock sl(listLock);
    return missingPaths.count(descriptionFile.getFullPathName()) != 0;
}

juce::Array<CabinetListEntry> TsrListThread::getCabinets() const
{
    const juce::ScopedLock sl(listLock);
    return cabinets;
}

int TsrListThread::getNumCabinets() const
{
    const juce::ScopedLock sl(listLock);
    return cabinets.size();
}

CabinetListEntry TsrListThread::getCabinet(int index) const
{
    const juce::ScopedLock sl(listLock);
    return juce::isPositiveAndBelow(index, cabinets.size()) ? cabinets.getReference(index) : CabinetListEntry();
}

juce::Array<juce::File> TsrListThread::getMissingFiles() const
{
    const juce::ScopedLock sl(listLock);
    return missingFiles;
}

int TsrListThread::getNumMissingFiles() const
{
    const juce::ScopedLock sl(listLock);
    return missingFiles.size();
}

bool TsrListThread::readCabinetHeader(const juce::File& dataFile, CabinetHeader& header)
{
    juce::FileInputStream in(dataFile);
    if (in.failedToOpen())
        return false;

    const auto fileSize = in.getTotalLength();
    if (fileSize < 4)
        return false;

    // The file starts with a 4-byte length, read unsigned, so a value with its top bit set becomes
    // large and fails the fit check rather than going negative. For example, a 100-byte file
    // claiming 200 bytes fails because 4 + 200 > 100.
    const auto headerLength = (juce::int64) (juce::uint32) in.readInt();
    if (headerLength < (juce::int64) header.size() || 4 + headerLength > fileSize)
        return false;

    // The header is read from just after the length; a short read counts as no header.
    return in.read(header.data(), (int) header.size()) == (int) header.size();
}

void TsrListThread::loadCabinetDescription(const juce::File& dataFile)
{
    const auto name = dataFile.getFileNameWithoutExtension();
    const auto folder = dataFile.getParentDirectory();

    DescriptionTextBudget::Share share;
    std::unique_ptr<juce::XmlElement> root;
    // If the description cannot be read, the record made from the data file stays as it is.
    if (CabinetDescriptionFile::read(childFileNamed(folder, name + ".qlcab"), root, &share) != CabinetDescriptionFile::ReadStatus::ok)
        return;

    CabinetListEntry entry;
    bool found = false;
    {
        const juce::ScopedLock sl(listLock);
        const auto position = cabinetPositions.find(name);
        if (position != cabinetPositions.end())
        {
            // The existing record is copied so its header fields survive; without one, a new
            // record starts with only the name.
            entry = cabinets.getReference(position->second);
            found = true;
        }
    }

    if (! found)
        entry.name = name;

    // The pictures are decoded outside the lock: readers of the list need not wait for them.
    CabinetDescriptionFile::apply(*root, folder, name, entry);
    entry.online = false;

    storeInstalledCabinet(entry, true);
}

void TsrListThread::storeInstalledCabinet(const CabinetListEntry& entry, bool replaceExisting)
{
    const juce::ScopedLock sl(listLock);

    if (replaceExisting)
    {
        const auto position = cabinetPositions.find(entry.name);
        if (position != cabinetPositions.end())
        {
            cabinets.getReference(position->second) = entry;
            return;
        }
    }

    // The first record of a name is the one found by name.
    cabinetPositions.emplace(entry.name, cabinets.size());
    cabinets.add(entry);
}

bool TsrListThread::fetchAccountCabinets(juce::Array<AccountCabinet>& result)
{
    const auto session = host.getStoreSession();
    // Without a login there is no account to ask, and the caller falls back to the folder.
    if (session.login.isEmpty())
        return false;

    const auto reply = CatalogueReply::read(WebRequest::readWholeReply(session.accountRequest("lic"), this));
    if (reply.status == CatalogueReply::Status::tooManyProducts)
        programLog.logPrintf("Store catalogue names more than %i products: ignored", CatalogueReply::maxProducts);
    // A refusal, an unreadable reply, a reply without products or one with too many products all
    // count as not knowing the account's list.
    if (reply.status != CatalogueReply::Status::ok)
        return false;

    std::unordered_set<juce::String> seen;
    for (const auto& product : reply.products)
    {
        // Only bought products are kept, once per name, in catalogue order; an empty result still
        // counts as known.
        if (! product.cabBought || product.name.isEmpty() || seen.count(product.name) != 0)
            continue;

        if (! isSingleFileName(product.name))
        {
            programLog.logPrintf("Err 918 [%s] is not a file name", product.name);
            continue;
        }

        seen.insert(product.name);
        // No checksum is expected for these.
        result.add({ product.name, {} });
    }
    return true;
}

juce::Array<TsrListThread::AccountCabinet> TsrListThread::installedCabinets(const juce::File& folder)
{
    juce::Array<AccountCabinet> result;
    // Only files directly in the folder are listed; sorting fixes their order.
    auto files = folder.findChildFiles(juce::File::findFiles, false, "*.qvx");
    files.sort();

    for (auto& file : files)
        result.add({ file.getFileNameWithoutExtension(), {} });
    return result;
}

void TsrListThread::runOnce()
{
    host.cabinetListingStarted();

    const bool refresh = refreshOnly.load();
    juce::File folder;
    {
        const juce::ScopedLock sl(listLock);
        folder = listingFolder;
    }
    // An empty listing folder means the host's cabinet folder.
    if (folder == juce::File())
        folder = host.getCabinetFolder();

    juce::Array<AccountCabinet> account;

    if (! refresh)
    {
        clearLists();

        const bool known = fetchAccountCabinets(account);
        // No fallback is made when the thread is asked to exit, so a stopped run neither logs nor
        // scans the folder.
        if (! known && ! threadShouldExit())
        {
            programLog.logPrintf("Cabinet list: the account's cabinets could not be fetched; listing those in %s",
                                 folder.getFullPathName());
            account = installedCabinets(folder);
        }

        const juce::ScopedLock sl(listLock);
        accountCabinets = account;
        // Saves whether the list came from the store, so a refresh knows whether it must rescan
        // the folder.
        accountListKnown = known;
    }
    else
    {
        bool known = false;
        {
            const juce::ScopedLock sl(listLock);
            account = accountCabinets;
            known = accountListKnown;
        }
        // Re-scanning the folder lets a refresh pick up ".qvx" files added since the last listing.
        if (! known)
            account = installedCabinets(folder);
    }

    status.store(listCabinets(folder, account, refresh));
    // The result is stored before the listeners are called, so a listener sees the finished state.
    // They are called on this thread, also after a stopped run.
    state.store(State::finished);

    for (int i = 0; i < getNumListeners(); ++i)
        if (auto* listener = getListener(i))
            listener->tsrListFinished();
}

// Lists cabinets that have both files, pass the container check and carry a readable header;
// cabinets lacking a file are recorded as missing. Returns stopped when asked to exit, noCabinets
// for an empty account list, and listed otherwise.
int TsrListThread::listCabinets(const juce::File& folder, const juce::Array<AccountCabinet>& account, bool refresh)
{
    const int count = account.size();

    for (int i = 0; i < count; ++i)
    {
        if (threadShouldExit())
            return stopped;

        const auto& cabinet = account.getReference(i);
        auto description = childFileNamed(folder, cabinet.name + ".qlcab");
        const auto dataFile = childFileNamed(folder, cabinet.name + ".qvx");
        bool verified = true;

        if (description.existsAsFile())
            unpackCabinetContainer(description, false, &verified, cabinet.expectedMd5);

        if (description.existsAsFile() && dataFile.existsAsFile())
        {
            if (refresh)
                removeMissingCabinet(description);

            if (! verified)
            {
                programLog.logPrintf("Cabinet %s does not match its checksum: not listed", cabinet.name);
            }
            else
            {
                CabinetListEntry entry;
                if (! readCabinetHeader(dataFile, *entry.header))
                {
                    programLog.logPrintf("Cabinet data file %s has no cabinet header: not listed",
                                         dataFile.getFullPathName());
                }
                else
                {
                    const auto& header = *entry.header;
                    entry.name = cabinet.name;
                    entry.dataFile = dataFile;
                    // Bytes 60, 61 and 62 of the header carry the cabinet's speaker, open and
                    // instrument codes.
                    entry.size = CabinetListEntry::speakerConfigFromCode(header[60]);
                    entry.open = header[61] != 0;
                    entry.instrument = CabinetListEntry::instrumentFromCode(header[62]);
                    entry.online = false;

                    // On a refresh the record of that name is replaced in place; a full listing,
                    // whose lists were cleared, appends instead.
                    storeInstalledCabinet(entry, refresh);
                    loadCabinetDescription(dataFile);
                }
            }
        }
        else if (! refresh || ! isMissing(description))
        {
            addMissingCabinet(description);
        }

        // With 3 cabinets, progress goes 0.33, 0.67, then 1.0; an empty list never reaches this
        // division.
        progress.store((float) (i + 1) / (float) count);
    }

    if (threadShouldExit())
        return stopped;
    return count == 0 ? noCabinets : listed;
}
} // namespace zavori
