#include "controller/StoreAccountCheck.h"

#include "controller/ControllerGlobals.h"
#include "platform/LogWriter.h"
#include "web/WebRequest.h"

namespace zavori
{
int verifyStoreAccount(const StoreAccountService& service, const juce::String& login, const juce::String& password)
{
    const auto pwdR = service.encryption != nullptr ? service.encryption->encryptPassword(password) : juce::String();

    const auto url = service.apiUrl.withParameter("opt", "iul")
                                   .withParameter("login", login)
                                   .withParameter("pwdR", pwdR);

    const auto answer = WebRequest::readWholeReply(url, juce::Thread::getCurrentThread(),
                                                   WebRequest::maxWholeReplyBytes, service.timeoutMs);
    auto result = readStoreAccountReply(answer);
    // Without a login there is no account to sign in (the check after a log-out only asks whether
    // the service answers): whatever the service says, nobody is signed in.
    if (result == storeSignedIn && login.isEmpty())
        result = storeWrongLogin;

    // An answer of "false" proves the service was reached.
    isOnline = result == storeSignedIn || result == storeWrongLogin;
    isLoggedIn = result == storeSignedIn;

    if (result == storeUnexpectedAnswer)
        programLog.logPrintf("verifyStoreAccount Connection Error : %s", answer.trim().substring(0, 4096));
    return result;
}
} // namespace zavori
