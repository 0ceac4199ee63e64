#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** The results of an account check. */
enum StoreAccountResult
{
    storeNoAnswer = 0,        // no connection, or an empty answer
    storeUnexpectedAnswer = 1,
    storeWrongLogin = 2,
    storeSignedIn = 3
};

/** The store service's answer to an account check ("opt=iul"), white space at its ends aside:
    empty is no answer, "true" signed in, "false" a wrong login, anything else unexpected. */
StoreAccountResult readStoreAccountReply(const juce::String& reply);
} // namespace zavori
