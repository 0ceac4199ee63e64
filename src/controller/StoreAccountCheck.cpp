#include "controller/StoreAccountCheck.h"

#include "controller/ControllerGlobals.h"
#include "platform/LogWriter.h"
#include "web/WebRequest.h"

namespace zavori
{
AccountToCheck AccountToCheck::signedIn()
{
    AccountToCheck account;
    account.turn = currentAccountTurn();
    account.login = accountLogin.get();
    account.password = accountPassword.get();
    return account;
}

AccountToCheck AccountToCheck::typed(const juce::String& login, const juce::String& password)
{
    return { login, password, currentAccountTurn() };
}

int verifyStoreAccount(const StoreAccountService& service, const AccountToCheck& account)
{
    const auto pwdR = service.encryption != nullptr ? service.encryption->encryptPassword(account.password) : juce::String();

    const auto url = service.apiUrl.withParameter("opt", "iul")
                                   .withParameter("login", account.login)
                                   .withParameter("pwdR", pwdR);

    const auto answer = WebRequest::readWholeReply(url, juce::Thread::getCurrentThread(),
                                                   WebRequest::maxWholeReplyBytes, service.timeoutMs);
    auto result = readStoreAccountReply(answer);
    // Without a login there is no account to sign in (the check after a log-out only asks whether
    // the service answers): whatever the service says, nobody is signed in.
    if (result == storeSignedIn && account.login.isEmpty())
        result = storeWrongLogin;

    // An answer of "false" proves the service was reached.
    if (! takeAccountAnswer(account.turn, result == storeSignedIn || result == storeWrongLogin, result == storeSignedIn))
        programLog.logPrintf("An account check begun before the account changed ended: its answer is dropped");

    if (result == storeUnexpectedAnswer)
        programLog.logPrintf("verifyStoreAccount Connection Error : %s", answer.trim().substring(0, 4096));
    return result;
}
} // namespace zavori
