#pragma once

#include "web/CabinetListEntry.h"
#include "web/StoreCabinet.h"
#include "web/StoreCategory.h"
#include "web/StoreDiscount.h"
#include "web/StoreReplies.h"
#include "web/StoreSession.h"
#include "web/TsrListThread.h"
#include "web/WorkerThread.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace zavori
{
/** Fetches the signed-in account's store information: the catalogue with the tax rate, the
    categories, the discounts and the cabinet information files. Work arrives as a queue of
    action codes; each run checks the account, fetches the server's three version texts once,
    carries out the queued actions in order (codes queued during the run included), and then
    calls its listeners, last registered first. A run that is asked to stop empties the queue
    and calls nobody.

    The lists it leaves: storeCabinetEntries (one cabinet record per accepted product, in
    catalogue order), storeCabinets (the catalogue, by name), storeCategories (largest first,
    the store's order among equals) and storeDiscounts (by id). Cabinets refreshed by the
    cabinet information action stand at the end of both cabinet lists until the next catalogue.

    Threads: the run and its actions execute on this thread and write the lists under
    dataLock; other threads read copies through the getters, normally once the listeners have
    been called. The queue is guarded by queueLock; the status values are atomics. Listeners
    are called without any lock held. Two actions lend their work to helper threads that they
    wait for: the catalogue's description readers (files only, each writing its own slot) and
    the information files' batch (InfoFileBatch). */
class InternetInfosThread : public WorkerThread
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void internetInfosFinished() = 0;
    };

    /** What a run needs of the rest of the program (the controller implements it). Called on
        this thread. */
    class Host
    {
    public:
        virtual ~Host() = default;
        virtual StoreSession getStoreSession() = 0;
        /** The controller's sign-in check with the stored account ("opt=iul"): 0 no answer,
            1 an unexpected answer, 2 wrong login, 3 signed in. */
        virtual int verifyStoreAccount() = 0;
        /** Where the store cabinets' descriptions and pictures are kept ("Cabinets"). */
        virtual juce::File getStoreCabinetsFolder() = 0;
        /** Where the cabinet list thread's listing is. */
        virtual TsrListThread::State getCabinetListState() = 0;
        /** True while the update thread runs with cabinets left to download. */
        virtual bool isUpdateThreadDownloadingCabinets() = 0;
    };

    enum StoreAction
    {
        loadDiscountsAction = 0,
        loadCategoriesAction = 1,
        loadStoreCabinetsAction = 2,
        updateCabinetInfoFilesAction = 3
    };

    /** Where the runs are: none started yet (or reset), one under way, the last one ended. */
    enum class RunState
    {
        idle,
        started,
        ended
    };
    enum AccountStatus { noConnection = 0, connectionError = 1, wrongLogin = 2, signedIn = 3 };

    /** A cabinet information file is never larger than this. */
    static constexpr juce::int64 maxInfoFileBytes = 64 * 1024 * 1024;

    explicit InternetInfosThread(Host& host);
    ~InternetInfosThread() override;

    /** Stops a run (up to 5000 ms) and forgets the account's state: categories, discounts,
        tax rate, version texts, statuses. The queue and the catalogue lists stay. */
    void reset();
    /** Empties storeCabinets and storeCabinetEntries. */
    void clearStoreLists();

    /** Appends a StoreAction code; meant for an idle thread. */
    void addAction(int code);
    /** Starts a run unless one has been started and not ended. */
    void start();
    /** Asks for the cabinet information files: on a thread whose last run has ended, the queue
        becomes that action alone and a run starts (runState stays ended); otherwise the action is
        queued unless it already is. */
    void requestCabinetInfoFiles();

    void addListener(Listener* listener);
    void removeListener(Listener* listener);
    Listener* getListener(int index) const;

    juce::Array<CabinetListEntry> getStoreCabinetEntries() const;
    juce::Array<StoreCabinet> getStoreCabinets() const;
    juce::Array<StoreCategory> getStoreCategories() const;
    juce::Array<StoreDiscount> getStoreDiscounts() const;
    /** A store page records a vote (rating, rated) in the entry at index. */
    void setStoreCabinet(int index, const StoreCabinet& cabinet);

    juce::Array<int> getActions() const;
    /** The controller empties the queue after each report, so a later start does not repeat
        the finished actions. */
    void clearActions();

    double getProgress() const noexcept { return progress.load(); }
    bool isLastRunComplete() const noexcept { return lastRunComplete.load(); }
    int getAccountStatus() const noexcept { return accountStatus.load(); }
    RunState getRunState() const noexcept { return runState.load(); }
    float getTaxRate() const noexcept { return taxRate.load(); }
    juce::String getVersionGbv() const;
    juce::String getVersionGcv() const;
    juce::String getVersionGmv() const;

    /** Turns one product of a catalogue reply into a cabinet record and a catalogue entry;
        false (logged) when the product has no usable name, is neither on sale nor bought, or
        its stored description is missing, unreadable or older than version 2. */
    bool addStoreCabinet(const StoreProduct& product);
    /** Drops the records of the product's cabinet, then adds it again at the end. */
    void replaceStoreCabinet(const StoreProduct& product);
    /** replaceStoreCabinet for each product in turn, with the same result. */
    void replaceStoreCabinets(const StoreProducts& products);

private:
    struct StoreCabinetRecords
    {
        CabinetListEntry entry;
        StoreCabinet cabinet;
    };

    /** Threads that read the stored descriptions of a catalogue, and the fewest descriptions
        worth a thread of its own. */
    static constexpr int descriptionReaders = 4, descriptionsPerReader = 250;

    /** The records of one product from its stored description in folder; null (logged) when
        it is refused. Reads files only: any thread. */
    std::unique_ptr<StoreCabinetRecords> readStoreCabinet(const StoreProduct& product, const juce::File& folder) const;
    /** The records of each product (null where refused), in the products' order; the ones not
        begun when shouldStop answers true stay null. */
    std::vector<std::unique_ptr<StoreCabinetRecords>> readStoreCabinets(const StoreProducts& products,
                                                                        const std::function<bool()>& shouldStop) const;

    void runOnce() override;
    void fetchVersionTexts(const StoreSession& session);
    int getQueueLength() const;
    int getNumListeners() const;

    void loadDiscounts();
    void loadCategories();
    void loadStoreCabinets();
    void updateCabinetInfoFiles();
    /** Replaces the records of the cabinets the information files' action refreshed. */
    void replaceRefreshedCabinets();

    Host& host;

    mutable juce::CriticalSection dataLock; // guards the four lists and the version texts
    juce::Array<CabinetListEntry> storeCabinetEntries;
    juce::Array<StoreCabinet> storeCabinets;
    juce::Array<StoreDiscount> storeDiscounts;
    juce::Array<StoreCategory> storeCategories;
    juce::String versionGbv, versionGcv, versionGmv;

    mutable juce::CriticalSection queueLock;
    juce::Array<int> mArrayListOfActions;

    // The products whose information files this run refreshed, their records not yet replaced:
    // that waits for the end of the run, since a catalogue action later in the run rebuilds both
    // lists from every stored description anyway (and drops these). This thread's only.
    StoreProducts refreshedProducts;

    std::atomic<double> progress { 0.0 };
    std::atomic<bool> lastRunComplete { false };
    std::atomic<int> accountStatus { noConnection };
    std::atomic<RunState> runState { RunState::idle };
    std::atomic<float> taxRate { 0.0f };
    std::atomic<bool> actionsDone { false };

    mutable juce::CriticalSection listenerLock;
    juce::Array<Listener*> listeners;

    JUCE_DECLARE_NON_COPYABLE(InternetInfosThread)
};
} // namespace zavori
