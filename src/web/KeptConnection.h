#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
class CurlTransfer;

/** The connections one thread keeps for its next requests: a thread that makes a run of
    requests to one server (the store's information files) hands the same KeptConnection to
    each of its transfers, and each transfer takes up the connection the one before it left
    open, where a plain transfer connects anew and closes when it goes. A request costs then
    what the server takes to answer, not a connection's set-up and tear-down on both ends.

    Only what a transfer leaves whole is kept: a transfer that failed, was cancelled or went
    before it had read its reply closes its connection. A kept connection the server has
    closed meanwhile is found dead by the next transfer, which connects anew and sends its
    request again once (libcurl's own rule for reused connections). Each transfer keeps its
    own limits and checks (time-outs, deadlines, size caps, certificates): only the
    connection is shared. Everything is closed when the KeptConnection goes.

    A worker whose requests are made in several places, some of them reached through other
    objects (the store thread's account check goes through the controller), hands its kept
    connection to all of them at once with a Scope: every request made on that thread while the
    scope lives, and that names no kept connection of its own, takes it.

    Threads: one thread at a time, one transfer at a time; a second transfer made while one is
    under way gets a connection of its own. A Scope is made and destroyed on one thread and
    reaches that thread's requests only. */
class KeptConnection
{
public:
    KeptConnection() = default;
    ~KeptConnection();

    /** While it lives, the requests of the thread that made it take this kept connection. */
    class Scope
    {
    public:
        explicit Scope(KeptConnection& connection);
        ~Scope();

    private:
        KeptConnection* previous;

        JUCE_DECLARE_NON_COPYABLE(Scope)
    };

    /** The kept connection of the calling thread's innermost Scope; null when there is none. */
    static KeptConnection* ofThisThread() noexcept;

private:
    friend class CurlTransfer;

    // libcurl's CURLM handle, whose connection cache holds the kept connections; made by the
    // first transfer.
    void* multi = nullptr;
    bool inUse = false;

    JUCE_DECLARE_NON_COPYABLE(KeptConnection)
};
} // namespace zavori
