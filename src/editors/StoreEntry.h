#pragma once

#include "editors/CabinetFlowTable.h"
#include "web/ConnectThread.h"
#include "web/InternetInfosThread.h"

#include <juce_core/juce_core.h>

namespace zavori
{
/** The way from a simulation page into the store ("Marketta Button", "View cart Button"): the
    connection (offline, a window that keeps trying until the server answers) and the sign-in, the store information, the check that the store does not need a
    newer program, then the store mode, in which the application shows the store page.

    Every window runs in a nested message loop. The page may be deleted during any of them (its
    destructor closes them); the entry then stops without touching it. Message thread only. */
class StoreEntry
{
public:
    class Host
    {
    public:
        virtual ~Host() = default;

        virtual bool isMarkettaMode() = 0;
        virtual bool isPreviewMode() = 0;
        /** Puts the unit in store mode; the application then shows the store page. */
        virtual void enterMarkettaMode() = 0;

        /** A blocking account check that shows its own message when the server cannot be
            reached; true when the server answered. */
        virtual bool checkInternetConnection() = 0;
        /** Whether the last account check found the server. */
        virtual bool isAccountOnline() = 0;
        /** A blocking account check under the wait overlay that shows nothing: 0 no answer,
            1 an answer the service does not give, 2 or 3 the server answered. */
        virtual int checkStoreServer() = 0;
        /** The server error message (blocking). */
        virtual void showServerError() = 0;
        /** The no-connection window, trying again in the background until the server answers:
            true once it did, false when the user gave up or the page went. */
        virtual bool runConnectionWindow() = 0;
        virtual bool isAccountLoggedIn() = 0;
        /** Runs the sign-in window (made when none is open) in a modal loop: 1 a finished
            sign-in attempt, 0 cancelled. The window stays until closeLoginWindow. */
        virtual int runLoginWindow() = 0;
        virtual void resetLoginWindowCursor() = 0;
        virtual void closeLoginWindow() = 0;
        /** The account indicator shows the signed-in picture. */
        virtual void showSignedIn() = 0;

        virtual bool isStoreInformationComplete() = 0;
        virtual InternetInfosThread::RunState getStoreInformationRunState() = 0;
        /** Queues the actions and starts the store-information thread. */
        virtual void requestStoreInformation(const std::vector<int>& actions) = 0;
        /** Runs the window that waits for the store information: 0 cancelled, else arrived.
            The window is gone when this returns. */
        virtual int runStoreWaitWindow() = 0;

        /** The program version the store requires, "major.minor.patch". */
        virtual juce::String getStoreVersion() = 0;
        virtual int getProgramVersionPart(int index) = 0;
        /** 1 when the user wants the program update. */
        virtual int showStoreUpdateNotice() = 0;
        virtual void startConnectionCheck(ConnectThread::Request request) = 0;

        /** The store button goes off without notification: the store was not opened. */
        virtual void turnStoreButtonOff() = 0;
    };

    StoreEntry(Host& host, const CabinetFlowTable& table);

    void openStore();

    /** Whether the store's version text names a newer program than major.minor.patch: its
        first three parts compared in turn, a missing or unreadable part counting as 0. */
    static bool isNewerThanProgram(const juce::String& storeVersion, int major, int minor, int patch);

private:
    /** The server answered; false (the button turned off, or the page gone) otherwise. */
    bool reachServer();
    /** False when the store cannot be entered (the button has been turned off where needed)
        or the page went meanwhile; gone is set in that second case. */
    bool signIn(bool& gone);

    Host& host;
    const CabinetFlowTable& table;

    JUCE_DECLARE_WEAK_REFERENCEABLE(StoreEntry)
    JUCE_DECLARE_NON_COPYABLE(StoreEntry)
};
} // namespace zavori
