#pragma once

#include "controller/PasswordEncryption.h"
#include "web/StoreAccountReply.h"

#include <juce_core/juce_core.h>

#include <memory>

namespace zavori
{
/** What an account check needs: the store service's address (api.php with its "device" and "ver"
    values) and the password encryption. Copies are cheap and may be handed to any thread. */
struct StoreAccountService
{
    juce::URL apiUrl;
    std::shared_ptr<const PasswordEncryption> encryption;
    /** Connection time-out of the request. */
    int timeoutMs = 10000;
};

/** One account check: asks the store service whether login and password are accepted, sets
    isOnline and isLoggedIn from the answer and returns a StoreAccountResult; an empty login is
    never accepted. Blocks the calling thread for the request; when that thread is a
    juce::Thread, its exit request cancels the request. The login and the encrypted password
    travel as query values escaped one by one; an answer other than "true" or "false" is logged
    (its first 4096 characters). */
int verifyStoreAccount(const StoreAccountService& service, const juce::String& login, const juce::String& password);
} // namespace zavori
