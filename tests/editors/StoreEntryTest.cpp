/*
 * Tests how StoreEntry decides whether the store is newer than the program and which steps it
 * takes to open the store. FakeStoreHost stands in for every host call, answers from plain fields
 * and a queue of login results, and appends a word to its log for each step that shows a window,
 * checks the connection or changes the mode. Each path case builds a fresh host, changes a few
 * fields, runs one openStore call through entryLog, and compares the joined log with the expected
 * sequence.
 */
#include "editors/StoreEntry.h"

#include <gtest/gtest.h>

#include <deque>

namespace zavori::test
{
namespace
{
/** Records the way into the store; the windows answer from queues. */
struct FakeStoreHost : StoreEntry::Host
{
    bool isMarkettaMode() override { return markettaMode; }
    bool isPreviewMode() override { return previewMode; }
    void enterMarkettaMode() override { log.add("store mode"); }
    bool checkInternetConnection() override
    {
        log.add("check");
        return online;
    }
    bool isAccountOnline() override { return accountOnline; }
    // Returns 1 on a server error, otherwise 3 when online and 0 when not; it logs the same
    // "check" word as the internet check, so an expected log cannot tell the two apart.
    int checkStoreServer() override
    {
        log.add("check");
        return serverError ? 1 : (online ? 3 : 0);
    }
    void showServerError() override { log.add("server error"); }
    bool runConnectionWindow() override
    {
        log.add("connection window");
        return serverComesBack;
    }
    bool isAccountLoggedIn() override { return loggedIn; }
    int runLoginWindow() override
    {
        log.add("login window");
        // Each call takes one queued answer, or 0 once the queue is empty; an answer of 1 sets
        // loggedIn to signInWorks, so with signInWorks false the account stays signed out after
        // the window.
        const int r = loginResults.empty() ? 0 : loginResults.front();
        if (! loginResults.empty())
            loginResults.pop_front();
        if (r == 1)
            loggedIn = signInWorks;
        return r;
    }
    void resetLoginWindowCursor() override {}
    void closeLoginWindow() override { log.add("login closed"); }
    void showSignedIn() override {}
    bool isStoreInformationComplete() override { return informationComplete; }
    InternetInfosThread::RunState getStoreInformationRunState() override { return runState; }
    // Logs the requested actions in order, joined by commas: the actions 2, 1 and 0 give "request
    // 2,1,0".
    void requestStoreInformation(const std::vector<int>& actions) override
    {
        juce::StringArray codes;
        for (int a : actions)
            codes.add(juce::String(a));
        log.add("request " + codes.joinIntoString(","));
    }
    int runStoreWaitWindow() override
    {
        log.add("wait window");
        return waitResult;
    }
    juce::String getStoreVersion() override { return storeVersion; }
    // Parts 0 and 1 give 4 and 0, and any other index gives 3, so the program reads as 4.0.3, the
    // same as the default store version, and the default store is not newer.
    int getProgramVersionPart(int index) override { return index == 0 ? 4 : (index == 1 ? 0 : 3); }
    int showStoreUpdateNotice() override
    {
        log.add("update notice");
        return noticeChoice;
    }
    void startConnectionCheck(ConnectThread::Request request) override
    {
        log.add(request == ConnectThread::Request::programUpdate ? "program update check" : "update check");
    }
    void turnStoreButtonOff() override { log.add("button off"); }

    // The defaults make the plain path: online, signed in, information complete, the wait window
    // answering 1 and the notice answering 0.
    bool markettaMode = false, previewMode = false, online = true, loggedIn = true, signInWorks = true;
    bool informationComplete = true, accountOnline = true, serverComesBack = true, serverError = false;
    InternetInfosThread::RunState runState = InternetInfosThread::RunState::idle;
    int waitResult = 1, noticeChoice = 0;
    std::deque<int> loginResults;
    juce::String storeVersion { "4.0.3" };
    juce::StringArray log;
};

// A new StoreEntry per call, opened once; a path with no logged step returns an empty string, as
// when store mode is already on.
juce::String entryLog(FakeStoreHost& host)
{
    StoreEntry entry(host, pelkaFlowTable());
    entry.openStore();
    return host.log.joinIntoString(" | ");
}
} // namespace

// "4.0.10" counts as newer than 4.0.3 because parts compare as numbers (10 > 3), not as text;
// "4.0" pads to 4.0.0, and empty or non-numeric text is never newer.
TEST(StoreEntry, StoreVersionsAreComparedPartByPartWithMissingPartsAsZero)
{
    struct Case
    {
        const char* store;
        bool newer;
    };
    for (const auto& c : { Case { "4.1", true }, Case { "4.0.3", false }, Case { "4.0.4", true }, Case { "4.0", false },
                           Case { "5", true }, Case { "3.9.9", false }, Case { "4.0.10", true }, Case { "", false },
                           Case { "abc", false },
                           // A part beyond the int range is no number: 0.
                           Case { "4294967301", false }, Case { "-2147483648.1", false } })
        EXPECT_EQ(StoreEntry::isNewerThanProgram(c.store, 4, 0, 3), c.newer) << c.store;
}

TEST(StoreEntry, WaysIntoTheStore)
{
    struct Case
    {
        const char* what;
        std::function<void(FakeStoreHost&)> setUp;
        const char* expectedLog;
    };
    const std::vector<Case> cases {
        { "store mode already on", [](auto& h) { h.markettaMode = true; }, "" },
        { "a store cabinet in preview", [](auto& h) { h.previewMode = true; }, "store mode" },
        { "the server gone since it last answered", [](auto& h) { h.online = false; },
          "check | connection window | store mode" },
        { "the server gone and given up", [](auto& h) { h.online = false; h.serverComesBack = false; },
          "check | connection window | button off" },
        { "a server error", [](auto& h) { h.serverError = true; }, "check | server error | button off" },
        { "offline: the window waits for the server", [](auto& h) { h.accountOnline = false; },
          "connection window | store mode" },
        { "offline and given up", [](auto& h) { h.accountOnline = false; h.serverComesBack = false; },
          "connection window | button off" },
        { "everything in place", [](auto&) {}, "check | store mode" },
        { "store needs a newer program", [](auto& h) { h.storeVersion = "4.1"; }, "check | update notice | button off" },
        { "update chosen", [](auto& h) { h.storeVersion = "4.1"; h.noticeChoice = 1; },
          "check | update notice | program update check | button off" },
        { "information fetched first", [](auto& h) { h.informationComplete = false; },
          "check | request 2,1,0 | wait window | store mode" },
        { "information already on its way", [](auto& h) { h.informationComplete = false; h.runState = InternetInfosThread::RunState::started; },
          "check | wait window | store mode" },
        { "wait cancelled", [](auto& h) { h.informationComplete = false; h.waitResult = 0; },
          "check | request 2,1,0 | wait window | button off" },
        { "signed in on the way", [](auto& h) { h.loggedIn = false; h.loginResults = { 1 }; },
          "check | login window | check | login closed | store mode" },
        { "sign-in cancelled", [](auto& h) { h.loggedIn = false; h.loginResults = { 0 }; },
          "check | login window | button off | login closed" },
        { "sign-in answer still to come", [](auto& h) { h.loggedIn = false; h.signInWorks = false; h.loginResults = { 1 }; },
          "check | login window" },
    };
    for (const auto& c : cases)
    {
        // A fresh host per case, so neither the log nor the login queue carries over from the case
        // before.
        FakeStoreHost host;
        c.setUp(host);
        // The case's description goes with any failure, so the failing path is named.
        EXPECT_EQ(entryLog(host), juce::String(c.expectedLog)) << c.what;
    }
}
} // namespace zavori::test
