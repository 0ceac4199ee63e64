#include "web/ConnectThread.h"

#include "platform/LogWriter.h"
#include "web/StoreAccountReply.h"
#include "web/WebRequest.h"
#include "web/UntrustedText.h"

namespace zavori
{
// The connection check reads the same answer as the controller's account check.
static_assert((int) ConnectThread::noConnection == (int) storeNoAnswer
              && (int) ConnectThread::serviceError == (int) storeUnexpectedAnswer
              && (int) ConnectThread::wrongLogin == (int) storeWrongLogin
              && (int) ConnectThread::loggedIn == (int) storeSignedIn);

std::atomic<bool> connectLoggedIn { false };

ConnectThread::ConnectThread() : juce::Thread("ConnectThread") {}

ConnectThread::~ConnectThread()
{
    // Stopping cancels a check's request at once; the margin covers the callbacks.
    stopThread(2 * timeoutMs.load() + 5000);
}

ConnectThread& globalConnectThread()
{
    static ConnectThread instance;
    return instance;
}

void ConnectThread::setService(const juce::String& base, const juce::String& device, const juce::String& version)
{
    const juce::ScopedLock sl(stateLock);
    moduleBase = base;
    deviceValue = device;
    programVersion = version;
}

void ConnectThread::setPasswordEncryptor(PasswordEncryptor e)
{
    const juce::ScopedLock sl(stateLock);
    encryptor = std::move(e);
}

void ConnectThread::setTimeoutMs(int milliseconds)
{
    timeoutMs = juce::jmax(1, milliseconds);
}

void ConnectThread::setLogin(const juce::String& l, const juce::String& p)
{
    const juce::ScopedLock sl(stateLock);
    login = l;
    password = p;
}

ConnectThread::Request ConnectThread::getRequest() const
{
    const juce::ScopedLock sl(stateLock);
    return request;
}

void ConnectThread::startCheck(Request asked)
{
    {
        const juce::ScopedLock sl(stateLock);
        request = asked;
        startTime = juce::Time::currentTimeMillis();
        runState = RunState::started;
        if (active)
        {
            if (reporting)
                checkAgain = true;
            return;
        }
        active = true;
        reporting = false;
        checkAgain = false;
    }

    // The previous check has handed over and is only leaving its thread.
    if (!waitForThreadToExit(1000) || !startThread())
    {
        const juce::ScopedLock sl(stateLock);
        active = false;
        runState = RunState::ended;
        programLog.logPrintf("ConnectThread Err : the check could not start");
    }
}

void ConnectThread::run()
{
    for (;;)
    {
        juce::String l, p;
        {
            const juce::ScopedLock sl(stateLock);
            l = login;
            p = password;
        }
        const int checked = verifyStoreAccount(l, p);

        Request reported;
        {
            const juce::ScopedLock sl(stateLock);
            result = checked;
            connectLoggedIn = checked == loggedIn;
            runState = RunState::ended;
            reported = request;
            reporting = true;
        }

        // The listener registered last is called first.
        listeners.callLastFirst([reported](Listener& listener) { listener.connectionChecked(reported); });

        const juce::ScopedLock sl(stateLock);
        if (!checkAgain || threadShouldExit())
        {
            active = false;
            reporting = false;
            checkAgain = false;
            return;
        }
        checkAgain = false;
        reporting = false;
    }
}

int ConnectThread::verifyStoreAccount(const juce::String& userLogin, const juce::String& userPassword)
{
    juce::String base, device, version;
    PasswordEncryptor encrypt;
    {
        const juce::ScopedLock sl(stateLock);
        base = moduleBase;
        device = deviceValue;
        version = programVersion;
        encrypt = encryptor;
    }
    if (!encrypt)
    {
        // Without its encryption the password would travel readable: no request is made.
        programLog.logPrintf("Err verifyStoreAccount : no password encryption");
        return serviceError;
    }

    // Each value is escaped on its own, so a login holding "&" or "=" stays one value.
    const auto url = juce::URL(base + "api.php")
                         .withParameter("opt", "iul")
                         .withParameter("device", device)
                         .withParameter("ver", version)
                         .withParameter("login", userLogin)
                         .withParameter("pwdR", encrypt(userPassword));

    // A cut or late reply is no reply; one too long to be an answer is kept to its start, for
    // the log. No reply is the result "no connection", which the listeners show as they see fit:
    // it is not logged, here or by the request.
    juce::MemoryBlock reply;
    WebRequest request(url, juce::Thread::getCurrentThread(), timeoutMs.load(), WebRequest::Kind::reply);
    request.keepFailuresOutOfLog();
    if (request.open())
    {
        auto outcome = WebRequest::Outcome::truncated;
        {
            juce::MemoryOutputStream out(reply, false);
            outcome = request.copyTo(out, maximumReplyBytes);
        }
        if (outcome != WebRequest::Outcome::complete && outcome != WebRequest::Outcome::tooLarge)
            reply.reset();
    }

    const auto text = textFromUntrustedBytes(reply.getData(), reply.getSize());
    const int result = readStoreAccountReply(text);
    if (result == serviceError)
        programLog.logPrintf("Err verifyStoreAccount Connection Error : %s", text.trim().substring(0, maximumLoggedReplyChars));
    return result;
}

} // namespace zavori
