#pragma once

#include "web/KeptConnection.h"
#include "web/StoreReplies.h"
#include "web/StoreSession.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>
#include <vector>

namespace zavori
{
/** Brings the store's cabinet information files up to date for the products of one catalogue
    reply: a product whose stored description is missing, unreadable as XML or older than the
    product's information date has its ".infocab" downloaded and unpacked into a new
    description. A few files are fetched at once, each by a thread of the batch, which keeps its
    connection to the store from one file to the next.

    Threads: run() is called on the store information thread and returns once every worker has
    ended; the workers read the product list and the session, write only their products'
    outcomes and files, each keeps its own connection, and they stop early (a transfer
    cancelled) when the caller's check asks. */
class InfoFileBatch
{
public:
    enum Outcome
    {
        notReached = 0, // stopped before this product
        upToDate,
        refreshed,      // a new description is in place
        noName,
        failed          // logged by logFailures with its error code
    };

    static constexpr int downloadsAtOnce = 8;

    /** products: the catalogue's, held by the caller until the batch is gone. */
    InfoFileBatch(const StoreSession& session, const juce::File& folder, const StoreProducts& products);
    ~InfoFileBatch();

    /** Fetches what is out of date. shouldStop is asked on the calling thread every few
        milliseconds with the number of products done; true stops the batch (the products not
        begun stay notReached). */
    void run(const std::function<bool(int done)>& shouldStop);

    Outcome getOutcome(int index) const;

    /** One log line per kind of failure, with how many cabinets it struck and their first
        names, as "Err 625 (2 cabinets): A, B" (a server that is down would otherwise write
        one line per cabinet). */
    void logFailures() const;

private:
    class Worker;
    struct Result
    {
        const char* error = ""; // "Err 625" ... when failed
        Outcome outcome = notReached;
        bool damaged = false; // the stored description was no XML ("Err 624"): fetched again
    };

    Result process(const StoreProduct& product, juce::Thread* owner, KeptConnection& connection) const;
    bool hasEmptyPicture(const juce::String& name) const;
    bool download(const juce::String& name, const juce::File& target, juce::Thread* owner, KeptConnection& connection,
                  Result& result) const;

    const StoreSession session;
    const juce::File folder;
    const StoreProducts& products;
    std::vector<Result> results;
    std::vector<bool> listedBefore; // the catalogue named this cabinet earlier: fetched once, there
    std::atomic<int> next { 0 }, done { 0 };

    JUCE_DECLARE_NON_COPYABLE(InfoFileBatch)
};
} // namespace zavori
