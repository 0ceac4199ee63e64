#pragma once

#include "platform/LockedListenerList.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <functional>

namespace zavori
{
/** Asks the maker's account service, in the background, whether a stored login and password
    are accepted, and so also whether the service can be reached at all.

    Threads: setLogin, setService, startCheck and the listener registration are called on the
    message thread; the request and the connectionChecked calls run on this thread, which
    touches only this object and connectLoggedIn. A check works on the login and password it
    copied when it started. result, runState and startTime are atomics that timers read
    without a lock; stateLock guards the texts and the start/report hand-over, the listener
    list has its own lock. Listeners are called outside both locks. */
class ConnectThread : public juce::Thread
{
public:
    /** What a check was asked for, which whoever asked does when it ends. */
    enum class Request
    {
        updates,       // Help's "Check for updates": the program, the firmware and the cabinet list
        programUpdate  // the store needs a newer program: the program's update only
    };

    class Listener
    {
    public:
        virtual ~Listener() = default;
        virtual void connectionChecked(Request request) = 0;
    };

    enum Result
    {
        noConnection = 0, // no answer, or an empty one
        serviceError = 1, // an answer other than "true" and "false"
        wrongLogin = 2,
        loggedIn = 3
    };

    /** Turns the plain password into the "pwdR" value (the controller's RSA encryption). */
    using PasswordEncryptor = std::function<juce::String(const juce::String& plainPassword)>;

    ConnectThread();
    ~ConnectThread() override;

    /** Where to ask: the account service's folder address (ending in "/"), the device value and
        the program version sent with every check. */
    void setService(const juce::String& moduleBase, const juce::String& deviceValue, const juce::String& programVersion);
    void setPasswordEncryptor(PasswordEncryptor encryptor);
    /** The time a request may take to connect, and at most again to deliver its reply. */
    void setTimeoutMs(int milliseconds);

    void setLogin(const juce::String& login, const juce::String& password);

    /** Starts a check reported with this request. While a check is still running nothing new
        starts: the running check reports the new request. A check that is already reporting
        when this comes is followed by one more check, so no request goes unanswered. */
    void startCheck(Request request);

    void addListener(Listener* listener) { listeners.add(listener); }
    void removeListener(Listener* listener) { listeners.remove(listener); }
    Listener* getListener(int index) const { return listeners.get(index); }

    Request getRequest() const;

    std::atomic<int> result { noConnection };
    /** Where the checks are: none started yet, one started, the last one ended (set before the
        callbacks). */
    enum class RunState
    {
        idle,
        started,
        ended
    };
    std::atomic<RunState> runState { RunState::idle };
    std::atomic<juce::int64> startTime { 0 };

    /** One check: sends the request and turns the reply into a Result (logging unexpected
        replies). Runs on the caller's thread. */
    int verifyStoreAccount(const juce::String& login, const juce::String& password);

    static constexpr int defaultTimeoutMs = 10000;
    /** Replies are read up to this size; an account check answers with one word. */
    static constexpr int maximumReplyBytes = 64 * 1024;
    /** At most this much of an unexpected reply goes to the log. */
    static constexpr int maximumLoggedReplyChars = 4096;

private:
    void run() override;

    juce::CriticalSection stateLock;
    juce::String login, password;
    juce::String moduleBase, deviceValue, programVersion;
    PasswordEncryptor encryptor;
    Request request = Request::updates;
    bool active = false;      // a check is under way on this thread, up to its hand-over
    bool reporting = false;   // the running check has taken its request id and is reporting
    bool checkAgain = false;  // a request came while reporting
    std::atomic<int> timeoutMs { defaultTimeoutMs };

    LockedListenerList<Listener> listeners;

    JUCE_DECLARE_NON_COPYABLE(ConnectThread)
};

/** True exactly when the last account check of any ConnectThread was accepted. */
extern std::atomic<bool> connectLoggedIn;

/** The process-wide account check used by the application shell. Created on first use. */
ConnectThread& globalConnectThread();
} // namespace zavori
