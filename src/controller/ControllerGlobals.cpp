#include "controller/ControllerGlobals.h"

namespace zavori
{
std::atomic<bool> isQuitting { false };
std::atomic<bool> isOnline { false };
std::atomic<bool> isLoggedIn { false };

SharedText accountLogin;
SharedText accountPassword;
SharedText accountPasswordRsa;
} // namespace zavori
