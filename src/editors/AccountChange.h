#pragma once

#include "services/EditorSession.h"

#include <optional>
#include <utility>

namespace zavori
{
/** Whether the account's state (the store's service answered, the account is signed in) has
    changed since a page last showed it: a page built before a sign-in follows what the sign-in
    brings, and shows nothing again while the state stays. Message thread only. */
class AccountChange
{
public:
    /** True the first time, and each time the state differs from the one last seen. */
    bool takeChange(const EditorSession& session)
    {
        const std::pair state { session.isAccountOnline(), session.isAccountLoggedIn() };
        if (seen == state)
            return false;
        seen = state;
        return true;
    }

private:
    std::optional<std::pair<bool, bool>> seen;
};
} // namespace zavori
