/*
 * Maps the trimmed account-check reply to a result; only the exact lower-case "true" and "false"
 * count, so "True" is unexpected.
 */
#include "web/StoreAccountReply.h"

namespace zavori
{
StoreAccountResult readStoreAccountReply(const juce::String& reply)
{
    const auto answer = reply.trim();
    if (answer.isEmpty())
        return storeNoAnswer;
    if (answer == "true")
        return storeSignedIn;
    if (answer == "false")
        return storeWrongLogin;
    return storeUnexpectedAnswer;
}
} // namespace zavori
