/*
 * Tracks, per thread, the kept connection of the innermost live Scope, and frees the libcurl multi
 * handle when the connection goes.
 */
#include "web/KeptConnection.h"

#include <curl/curl.h>

#include <utility>

namespace zavori
{
namespace
{
thread_local KeptConnection* threadConnection = nullptr;
} // namespace

// Scopes nest: destroying them in the reverse order puts each outer connection back.
KeptConnection::Scope::Scope(KeptConnection& connection) : previous(std::exchange(threadConnection, &connection)) {}

KeptConnection::Scope::~Scope()
{
    threadConnection = previous;
}

KeptConnection* KeptConnection::ofThisThread() noexcept
{
    return threadConnection;
}

KeptConnection::~KeptConnection()
{
    jassert(! inUse);
    if (multi != nullptr)
        curl_multi_cleanup(multi);
}
} // namespace zavori
