#pragma once

#include "web/StoreAddress.h"

#include <juce_core/juce_core.h>

namespace zavori
{
/** What a request to the store service needs: the server, the program's version text and the
    signed-in account (login and the password as the service takes it, encrypted). Taken from
    the controller at the moment of each request.

    Every value goes into its own query parameter, escaped on its own, so no login or name can
    change what a request asks for; names placed in a path travel as one encoded segment. */
struct StoreSession
{
    StoreAddress address;
    juce::String programVersionText;
    juce::String login;
    juce::String encryptedPassword;

    /** api.php?device=vadare&ver=<version>&opt=<option>&login=<login>&pwdR=<password> */
    juce::URL accountRequest(const juce::String& option) const;
    /** api.php?device=vadare&ver=<version>&opt=<option>, without the account. */
    juce::URL publicRequest(const juce::String& option) const;
    /** api.php?device=vadare&opt=<option>: the server's version texts (gbv, gcv, gmv). */
    juce::URL versionQuery(const juce::String& option) const;
    /** quorle_data/cabinets_info/<name>.infocab below the root. */
    juce::URL cabinetInfoFile(const juce::String& cabinetName) const;
};
} // namespace zavori
