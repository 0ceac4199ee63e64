#include "controller/ControllerGlobals.h"

#include <mutex>

namespace zavori
{
std::atomic<bool> isQuitting { false };
std::atomic<bool> isOnline { false };
std::atomic<bool> isLoggedIn { false };

SharedText accountLogin;
SharedText accountPassword;
SharedText accountPasswordRsa;

namespace
{
// Under the lock a check's comparison and its flags are one step, so that a turn that moves on
// comes either before both or after both.
std::mutex accountTurnLock;
std::uint64_t accountTurn = 0;
} // namespace

std::uint64_t currentAccountTurn()
{
    const std::lock_guard<std::mutex> guard(accountTurnLock);
    return accountTurn;
}

void nextAccountTurn()
{
    const std::lock_guard<std::mutex> guard(accountTurnLock);
    ++accountTurn;
}

bool takeAccountAnswer(std::uint64_t turn, bool online, bool loggedIn)
{
    const std::lock_guard<std::mutex> guard(accountTurnLock);
    if (turn != accountTurn)
        return false;
    isOnline = online;
    isLoggedIn = loggedIn;
    return true;
}
} // namespace zavori
