#pragma once

#include "controller/SharedText.h"

#include <juce_core/juce_core.h>

#include <atomic>
#include <cstdint>

namespace zavori
{
/** The application is closing. Set by the application shell when the main window closes or Exit
    is chosen, and by the controller's destructor; never reset within a run (a test that creates
    a new controller clears it through MainTraitement::createInstance). While it is set, the USB
    loops end, the thread getters start nothing and the pages' timers skip their work. */
extern std::atomic<bool> isQuitting;

/** The store service answered the last account check. */
extern std::atomic<bool> isOnline;
/** The last account check accepted the login. */
extern std::atomic<bool> isLoggedIn;

/** The signed-in account: its login, plain password and "pwdR" text (the encrypted password).
    Set by the remembered-account loader and the sign-in, emptied by the log-out; read by the
    account and store requests of any thread and by the pages. */
extern SharedText accountLogin;
extern SharedText accountPassword;
extern SharedText accountPasswordRsa;

/** Which account the two flags speak of: a number that moves on whenever the account changes
    (a sign-in or a remembered account taken, a log-out). An account check notes it before it
    reads the login it checks, and its answer sets isOnline and isLoggedIn only while the number
    has not moved: a check still on its way when the user signs out, or in as someone else,
    never signs the old login in again. */
std::uint64_t currentAccountTurn();
/** The account changed: the answers of checks begun before are dropped from now on. */
void nextAccountTurn();
/** Sets isOnline and isLoggedIn from the answer of a check begun in that turn; false, with
    neither set, once the turn has moved on. */
bool takeAccountAnswer(std::uint64_t turn, bool online, bool loggedIn);
} // namespace zavori
