#pragma once

#include "controller/SharedText.h"

#include <juce_core/juce_core.h>

#include <atomic>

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
} // namespace zavori
