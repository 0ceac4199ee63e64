#include "web/ConnectThread.h"

#include "controller/StoreAccountCheck.h"
#include "platform/LogWriter.h"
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
    // A check ends within its two time-outs; the margin covers the callbacks.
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

int ConnectThread::getRequestId() const
{
    const juce::ScopedLock sl(stateLock);
    return requestId;
}

void ConnectThread::startCheck(int id)
{
    {
        const juce::ScopedLock sl(stateLock);
        requestId = id;
        startTime = juce::Time::currentTimeMillis();
        runState = 1;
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
        runState = 2;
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

        int id;
        {
            const juce::ScopedLock sl(stateLock);
            result = checked;
            connectLoggedIn = checked == loggedIn;
            runState = 2;
            id = requestId;
            reporting = true;
        }

        // The listener registered last is called first.
        listeners.callLastFirst([id](Listener& listener) { listener.connectionChecked(id); });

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

    const int timeout = timeoutMs.load();
    juce::MemoryBlock reply;
    if (auto stream = url.createInputStream(juce::URL::InputStreamOptions(juce::URL::ParameterHandling::inAddress)
                                                .withConnectionTimeoutMs(timeout)))
    {
        const auto deadline = juce::Time::getMillisecondCounter() + static_cast<juce::uint32>(timeout);
        char buffer[4096];
        while (reply.getSize() < static_cast<size_t>(maximumReplyBytes) && !threadShouldExit()
               && juce::Time::getMillisecondCounter() < deadline)
        {
            const auto wanted = juce::jmin(static_cast<int>(sizeof(buffer)), maximumReplyBytes - static_cast<int>(reply.getSize()));
            const int got = stream->read(buffer, wanted);
            if (got <= 0)
                break;
            reply.append(buffer, static_cast<size_t>(got));
        }
    }

    const auto text = textFromUntrustedBytes(reply.getData(), reply.getSize());
    const int result = readStoreAccountReply(text);
    if (result == serviceError)
        programLog.logPrintf("Err verifyStoreAccount Connection Error : %s", text.trim().substring(0, maximumLoggedReplyChars));
    return result;
}

} // namespace zavori
