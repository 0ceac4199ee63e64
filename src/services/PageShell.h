#pragma once

#include "web/ConnectThread.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace zavori
{
/** What a page asks of the main window that shows it: the wait overlay over the page during
    blocking work, the end of the user's request for a manager or the setup page, and the account
    checks whose failures the main window tells the user about. The main window is one and
    installs itself when it is made; a page shown without it (a test's page on its own) gets no
    overlay and makes its own checks. Message thread only. */
class PageShell
{
public:
    virtual ~PageShell() = default;

    /** The pages the user can ask for from the menus; the page that opens for the request ends
        it. */
    enum class PageRequest { memoryManager, presetManager, setup };

    /** The installed main window; null before one installs itself. */
    static PageShell* installed() noexcept;
    /** Not owned; nullptr uninstalls. */
    static void install(PageShell* shell) noexcept;
    /** The main window that holds `page` (or is it), else null. */
    static PageShell* holding(juce::Component& page);

    /** Shows or hides the installed main window's wait overlay; nothing without one. */
    static void showWaitOverlay();
    static void hideWaitOverlay();
    /** Ends a request on the installed main window; nothing without one. */
    static void endPageRequest(PageRequest request);
    /** Hands the installed main window a notice that a page going with its unit (another unit
        chosen, the unit gone away) leaves behind (showWithNextUnitPage); false without one. */
    static bool leaveNoticeForNextUnitPage(const juce::String& title, const juce::String& message);

    /** The transparent overlay over the current page: while visible it takes every mouse event
        and shows the wait cursor. */
    virtual void setWaitOverlayVisible(bool visible) = 0;
    virtual void endRequestFor(PageRequest request) = 0;
    /** A notice with one button "Ok" that shows over the page of the unit the window shows next
        (the one the player chose, the one left once a unit has gone), once it shows it (or tells
        on the idle page why it does not edit that unit, or that no unit is left): not over the
        page that went, nor over the idle page while a unit is being opened. It stays until the
        player closes it; nothing waits for it. */
    virtual void showWithNextUnitPage(const juce::String& title, const juce::String& message) = 0;

    /** A blocking account check under the wait overlay; tells the user when the server cannot
        be reached or answers with an error. True when the server answered. */
    virtual bool checkInternetConnection() = 0;
    /** The same check without the message: 0 no answer, 1 an answer the service does not give,
        2 or 3 the server answered (wrong login, signed in). */
    virtual int checkAccountQuietly() = 0;
    /** The message of a failed check: 1 the server error window, 0 "No Internet connection
        found"; both blocking. */
    virtual void showConnectionProblem(int result) = 0;
    /** The notice that the store needs a newer program; 1 "Update". */
    virtual int showStoreUpdateNotice() = 0;
    /** Starts an account check on its thread for that request. */
    virtual void startConnectionCheck(ConnectThread::Request request) = 0;
};
} // namespace zavori
