#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** One account of the user-settings file. `password` holds the stored (scrambled) form, never
    the plain password. */
struct UserRecord
{
    int id = 0;
    juce::String firstName, lastName, country, birthDay, birthMonth, birthYear, login, password;
};

/** The signed-in account as the controller keeps it; the password is plain. */
struct AccountForm
{
    juce::String firstName, lastName, login, password, birthDay, birthMonth, birthYear, country;
};
} // namespace zavori
