#pragma once

namespace zavori
{
/** A page that shows whether the store account is signed in (the simulation editors). The main
    component tells it after every account check. */
class LoginStatusDisplay
{
public:
    virtual ~LoginStatusDisplay() = default;
    /** Shows the signed-in or signed-out picture from the account flags. */
    virtual void updateLoginStatusImage() = 0;
};
} // namespace zavori
