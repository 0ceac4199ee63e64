#include "web/KeptConnection.h"

#include <curl/curl.h>

namespace zavori
{
KeptConnection::~KeptConnection()
{
    jassert(! inUse);
    if (multi != nullptr)
        curl_multi_cleanup(multi);
}
} // namespace zavori
