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
                                                   WebRequest::maxWholeReplyBytes, service.timeoutMs).trim();

    if (answer.isEmpty())
    {
        isOnline = false;
        isLoggedIn = false;
        return storeNoAnswer;
    }
    if (answer == "true")
    {
        isOnline = true;
        isLoggedIn = true;
        return storeSignedIn;
    }
    if (answer == "false")
    {
        isOnline = true;
        isLoggedIn = false;
        return storeWrongLogin;
    }

    isOnline = false;
    isLoggedIn = false;
    programLog.logPrintf("verifyStoreAccount Connection Error : %s", answer.substring(0, 4096));
    return storeUnexpectedAnswer;
}
} // namespace zavori
