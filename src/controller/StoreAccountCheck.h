#pragma once

#include "controller/PasswordEncryption.h"
#include "web/StoreAccountReply.h"

#include <juce_core/juce_core.h>

#include <cstdint>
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

/** The login and password an account check asks about, and the account turn it began in
    (currentAccountTurn): its answer sets the flags only while that turn lasts. */
struct AccountToCheck
{
    juce::String login, password;
    std::uint64_t turn = 0;

    /** The signed-in account as it stands now. The turn is taken before the texts: a log-out
        between the two drops the answer rather than let it speak for the account after. Any
        thread. */
    static AccountToCheck signedIn();
    /** A login and password the user typed, asked about in the turn now. */
    static AccountToCheck typed(const juce::String& login, const juce::String& password);
};

/** One account check: asks the store service whether login and password are accepted, sets
    isOnline and isLoggedIn from the answer while the account's turn has not moved on since the
    check began (takeAccountAnswer; otherwise the answer speaks for an account that is gone and
    is dropped) and returns a StoreAccountResult; an empty login is never accepted. Blocks the
    calling thread for the request; when that thread is a juce::Thread, its exit request cancels
    the request. The login and the encrypted password travel as query values escaped one by one;
    an answer other than "true" or "false" is logged (its first 4096 characters). */
int verifyStoreAccount(const StoreAccountService& service, const AccountToCheck& account);
} // namespace zavori
