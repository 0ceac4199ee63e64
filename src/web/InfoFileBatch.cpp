#include "web/InfoFileBatch.h"

#include "platform/AtomicFileWrite.h"
#include "platform/LogWriter.h"
#include "web/CabinetContainer.h"
#include "web/CabinetDescriptionFile.h"
#include "web/InternetInfosThread.h"
#include "web/SafeFileName.h"
#include "web/StoreReplies.h"
#include "web/ValueText.h"
#include "web/WebRequest.h"

#include <map>
#include <set>
#include <string>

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

constexpr int pollIntervalMs = 5;
constexpr int namesLogged = 10;
} // namespace

/** Takes the next product not yet begun until none is left or it is told to stop. */
class InfoFileBatch::Worker : public juce::Thread
{
public:
    explicit Worker(InfoFileBatch& b) : juce::Thread("Cabinet info files"), batch(b) {}
    // A transfer under way is cancelled by the exit request (this thread owns it).
    ~Worker() override { stopThread(10000); }

    void run() override
    {
        // The files are a copy of the server's, replaced whole by rename and checked when read:
        // syncing each to disk (six syncs a cabinet) would cost a store of 10,000 cabinets
        // minutes on a busy disk. A power cut at worst leaves a file empty: a description then
        // reads as damaged and is fetched again at the next entry, a picture shows as none.
        const ScopedBatchedSync unsynced;
        for (;;)
        {
            const int k = batch.next.fetch_add(1);
            if (k >= (int) batch.products.size() || threadShouldExit())
                return;
            if (batch.listedBefore[(size_t) k])
                batch.results[(size_t) k].outcome = upToDate; // as its first listing leaves it
            else
                batch.results[(size_t) k] = batch.process(batch.products[(size_t) k], this, connection);
            batch.done.fetch_add(1);
        }
    }

private:
    InfoFileBatch& batch;
    // Every file comes from the store's one server: a new connection for each would cost
    // a connection's set-up and tear-down a file, on both ends.
    KeptConnection connection;
};

InfoFileBatch::InfoFileBatch(const StoreSession& s, const juce::File& f, const StoreProducts& p)
    : session(s), folder(f), products(p), results(p.size()), listedBefore(p.size(), false)
{
    // Two workers fetching one name would write the same download file at once.
    std::set<juce::String> names;
    for (size_t k = 0; k < products.size(); ++k)
    {
        const auto& name = products[k].name;
        listedBefore[k] = name.isNotEmpty() && ! names.insert(name).second;
    }
}

InfoFileBatch::~InfoFileBatch() = default;

void InfoFileBatch::run(const std::function<bool(int)>& shouldStop)
{
    // A batch told to stop before it starts (the update thread is downloading cabinets) begins
    // no product: its workers would otherwise take a few before the first look below.
    if (shouldStop(0))
        return;

    std::vector<std::unique_ptr<Worker>> workers;
    const int count = juce::jmin(downloadsAtOnce, (int) products.size());
    for (int i = 0; i < count; ++i)
    {
        workers.push_back(std::make_unique<Worker>(*this));
        workers.back()->startThread();
    }

    bool stopping = false;
    for (;;)
    {
        const bool running = std::any_of(workers.begin(), workers.end(), [](auto& w) { return w->isThreadRunning(); });
        if (! running)
            break;
        if (! stopping && shouldStop(done.load()))
        {
            stopping = true;
            for (auto& worker : workers)
                worker->signalThreadShouldExit();
        }
        juce::Thread::sleep(pollIntervalMs);
    }
    shouldStop(done.load());
}

InfoFileBatch::Outcome InfoFileBatch::getOutcome(int index) const
{
    return juce::isPositiveAndBelow(index, (int) results.size()) ? results[(size_t) index].outcome : notReached;
}

InfoFileBatch::Result InfoFileBatch::process(const StoreProduct& product, juce::Thread* owner,
                                             KeptConnection& connection) const
{
    Result result;
    if (product.name.isEmpty())
    {
        result.outcome = noName;
        return result;
    }
    auto fail = [&result](const char* error) {
        result.outcome = failed;
        result.error = error;
        return result;
    };

    if (! isSingleFileName(product.name))
        return fail("Err 918 not a file name");

    const auto description = childFileNamed(folder, product.name + ".qlcab");
    if (description.existsAsFile())
    {
        DescriptionTextBudget::Share share;
        std::unique_ptr<juce::XmlElement> stored;
        const auto status = CabinetDescriptionFile::read(description, stored, &share);

        if (status == CabinetDescriptionFile::ReadStatus::cannotOpen)
            return fail("Err 623");

        // A damaged description would keep its cabinet out of the store for good: it is
        // fetched again like a missing one.
        result.damaged = status == CabinetDescriptionFile::ReadStatus::notXml;
        if (status == CabinetDescriptionFile::ReadStatus::ok)
        {
            const auto storedDate = ValueText::date(stored->getStringAttribute("InfDate", "2000-01-01"));
            if (storedDate >= serverInfoDate(product) && ! hasEmptyPicture(product.name))
            {
                result.outcome = upToDate;
                return result;
            }
        }
    }

    auto container = childFileNamed(folder, product.name + ".infocab");
    if (! download(product.name, container, owner, connection, result))
        return result;

    if (! unpackCabinetContainer(container, true, nullptr, {}))
        return fail("Err 629");

    // A file without pictures has nothing written out and keeps its download name; it is a
    // plain description all the same. It replaces the old description in one step.
    if (container != description)
        if (const auto placed = moveFileIntoPlace(container, description); placed.failed())
            return fail("Err 629 not placed");

    result.outcome = refreshed;
    return result;
}

// The information files and their pictures are a cache written without syncs to disk: a picture
// a power cut left empty is fetched again with its description rather than kept as "none".
bool InfoFileBatch::hasEmptyPicture(const juce::String& name) const
{
    for (auto* suffix : { "F", "T", "B", "C" })
    {
        const auto picture = childFileNamed(folder, name + suffix);
        if (picture.existsAsFile() && picture.getSize() == 0)
            return true;
    }
    return false;
}

bool InfoFileBatch::download(const juce::String& name, const juce::File& target, juce::Thread* owner,
                             KeptConnection& connection, Result& result) const
{
    result.outcome = failed;
    WebRequest request(session.cabinetInfoFile(name), owner, WebRequest::defaultTimeoutMs, WebRequest::Kind::download,
                       &connection);
    if (! request.open())
    {
        result.error = "Err 625";
        return false;
    }
    if (request.getTotalLength() == 0)
    {
        result.error = "Err 626";
        return false;
    }

    const auto parent = target.getParentDirectory();
    if (! parent.isDirectory())
        parent.createDirectory();

    // The file takes its name only once it is whole: a cut or stopped transfer leaves nothing.
    // Unbuffered, so each write reports its failure at once and no flush (a sync to disk) is
    // needed to learn of one.
    auto out = openTemporaryFileFor(target, 0);
    if (out == nullptr)
    {
        result.error = isWritableOrCreatable(target) && isWritableOrCreatable(parent) ? "Err 628" : "Err 627";
        return false;
    }

    const auto outcome = request.copyTo(*out, InternetInfosThread::maxInfoFileBytes);
    const bool written = out->getStatus().wasOk();
    out.reset();

    const auto temporary = temporaryFileFor(target);
    if (outcome != WebRequest::Outcome::complete || ! written)
    {
        result.error = "Err 625 cut short";
        temporary.deleteFile();
        return false;
    }
    if (const auto placed = moveFileIntoPlace(temporary, target); placed.failed())
    {
        result.error = "Err 628 not placed";
        temporary.deleteFile();
        return false;
    }
    result.outcome = notReached;
    return true;
}

void InfoFileBatch::logFailures() const
{
    std::map<std::string, juce::StringArray> byError;
    for (size_t k = 0; k < results.size(); ++k)
    {
        const auto& name = products[k].name;
        if (results[k].damaged)
            byError["Err 624"].add(name);
        if (results[k].outcome == failed)
            byError[results[k].error].add(name);
    }

    for (const auto& [error, names] : byError)
    {
        juce::StringArray shown;
        for (int i = 0; i < juce::jmin(namesLogged, names.size()); ++i)
            shown.add(names[i]);
        if (names.size() > namesLogged)
            shown.add("and " + juce::String(names.size() - namesLogged) + " more");
        programLog.logPrintf("%s (%i %s): %s", error.c_str(), names.size(), names.size() == 1 ? "cabinet" : "cabinets",
                             shown.joinIntoString(", "));
    }
}
} // namespace zavori
