#pragma once

// STAND-IN, to be deleted when the real cabinet-list and store-information threads land in
// src/web (TsrListThread, InternetInfosThread). It holds only what the controller uses of them:
// the state, status and list fields it reads, the calls it makes and the listener interfaces it
// implements. A run lists nothing and fetches nothing; it only reports that it has ended, so the
// controller's callbacks take their ordinary paths.

#include "web/CabinetListEntry.h"

#include <juce_core/juce_core.h>

#include <atomic>

namespace zavori
{
/** Stand-in of the cabinet-list thread "tsrListThread". A run ends with state 2 and status 50
    (the account has no cabinets: both lists empty). */
class TsrListThread : public juce::Thread
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void tsrListFinished() = 0;
    };

    TsrListThread();
    ~TsrListThread() override;

    /** Nothing while a listing runs; otherwise state 1, then the thread starts. */
    void startListing(const juce::File& folder, bool refresh);
    /** Stops a running listing (up to 5000 ms), then status 23, state 0, empty lists. */
    void reset();
    void clearLists();

    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    juce::Array<CabinetListEntry> getCabinets() const;
    /** The account's cabinets that are not on the computer. */
    int getNumMissingFiles() const;
    juce::Array<juce::File> getMissingFiles() const;

    std::atomic<int> state { 0 };   // 0 idle, 1 listing, 2 finished
    std::atomic<int> status { 23 }; // 23 nothing listed, 13 listed, 50 no cabinets

private:
    void run() override;

    mutable juce::CriticalSection listLock;
    juce::Array<CabinetListEntry> cabinets;
    juce::Array<juce::File> missingFiles;

    juce::CriticalSection listenerLock;
    juce::Array<Listener*> listeners;
};

/** Stand-in of the store-information thread "InternetInfosThread". A run empties nothing,
    fetches nothing, and ends with state 2 and its run counted as succeeded. */
class InternetInfosThread : public juce::Thread
{
public:
    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void internetInfosFinished() = 0;
    };

    InternetInfosThread();
    ~InternetInfosThread() override;

    /** 0 discounts, 1 categories, 2 store cabinets, 3 cabinet information files. */
    void addAction(int code);
    void clearActions();
    int getNumActions() const;
    /** Nothing while a run is under way; otherwise state 1 and the thread starts. */
    void start();
    void requestCabinetInfoFiles();
    /** Stops a running run (up to 5000 ms), then state and status 0, store lists empty. */
    void reset();
    void clearStoreLists();

    void addListener(Listener* listener);
    void removeListener(Listener* listener);

    juce::Array<CabinetListEntry> getStoreCabinets() const;

    std::atomic<int> state { 0 };   // 0 idle, 1 running, 2 finished
    std::atomic<int> status { 0 };
    std::atomic<bool> lastRunSucceeded { false };

private:
    void run() override;

    mutable juce::CriticalSection lock; // actions and store lists
    juce::Array<int> actions;
    juce::Array<CabinetListEntry> storeCabinets;

    juce::CriticalSection listenerLock;
    juce::Array<Listener*> listeners;
};

/** The process-wide instances, created on first use. */
TsrListThread& globalTsrListThread();
InternetInfosThread& globalInternetInfosThread();
} // namespace zavori
