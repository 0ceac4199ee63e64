#pragma once

namespace zavori
{
/** What an account check started by the shell leads to once the server has answered. The
    account-check thread and the pages carry it as a number (PageShell::startConnectionCheck,
    ConnectThread::Listener::connectionChecked): it converts here and nowhere else. */
enum class AccountCheckRequest
{
    /** "Check for updates": the program, the firmware and the missing cabinets. */
    checkForUpdates = 0,
    /** The store asked for a newer program: the program only. */
    programUpdate = 1,
    /** A number no one sends: the answer leads to nothing. */
    unknown = -1
};

constexpr AccountCheckRequest accountCheckRequestFromNumber(int number) noexcept
{
    return number == 0 ? AccountCheckRequest::checkForUpdates
         : number == 1 ? AccountCheckRequest::programUpdate
                       : AccountCheckRequest::unknown;
}

constexpr int accountCheckRequestNumber(AccountCheckRequest request) noexcept
{
    return static_cast<int>(request);
}
} // namespace zavori
