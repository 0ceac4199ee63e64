#include "editors/StoreEntry.h"

#include "platform/NumberText.h"
#include "web/InternetInfosThread.h"

namespace zavori
{
StoreEntry::StoreEntry(Host& h, const CabinetFlowTable& t) : host(h), table(t)
{
}

bool StoreEntry::isNewerThanProgram(const juce::String& storeVersion, int major, int minor, int patch)
{
    juce::StringArray parts;
    parts.addTokens(storeVersion.trim(), ".", {});
    const int program[3] = { major, minor, patch };
    for (int i = 0; i < 3; ++i)
    {
        const int store = i < parts.size() ? NumberText::readInt(parts[i], 0) : 0;
        if (store != program[i])
            return store > program[i];
    }
    return false;
}

void StoreEntry::openStore()
{
    if (host.isMarkettaMode())
        return;
    if (host.isPreviewMode())
    {
        host.enterMarkettaMode();
        return;
    }

    juce::WeakReference<StoreEntry> self(this);
    if (! reachServer() || self == nullptr)
        return;

    bool gone = false;
    if (! signIn(gone) || gone)
        return;
    host.showSignedIn();

    if (! host.isStoreInformationComplete())
    {
        // A run that ended without the whole information is run again: the wait window would
        // otherwise wait for a run nobody started.
        if (host.getStoreInformationRunState() != InternetInfosThread::RunState::started)
            host.requestStoreInformation(table.storeActions);
        const int result = host.runStoreWaitWindow();
        if (self == nullptr)
            return;
        if (result == 0)
        {
            host.turnStoreButtonOff();
            return;
        }
    }

    if (isNewerThanProgram(host.getStoreVersion(), host.getProgramVersionPart(0), host.getProgramVersionPart(1),
                           host.getProgramVersionPart(2)))
    {
        const int choice = host.showStoreUpdateNotice();
        if (self == nullptr)
            return;
        if (choice == 1)
            host.startConnectionCheck(ConnectThread::Request::programUpdate);
        host.turnStoreButtonOff();
        return;
    }
    host.enterMarkettaMode();
}

bool StoreEntry::reachServer()
{
    // A program that last found the server checks it once; offline, or with the server gone,
    // the user waits in a window that tries again until the server answers or the user gives up.
    juce::WeakReference<StoreEntry> self(this);
    const int check = host.isAccountOnline() ? host.checkStoreServer() : 0;
    if (self == nullptr)
        return false;
    bool online = check >= 2;
    if (check == 1)
        host.showServerError();
    else if (check == 0)
        online = host.runConnectionWindow();
    if (self == nullptr)
        return false;
    if (! online)
        host.turnStoreButtonOff();
    return online;
}

bool StoreEntry::signIn(bool& gone)
{
    if (host.isAccountLoggedIn())
        return true;

    juce::WeakReference<StoreEntry> self(this);
    for (;;)
    {
        if (host.isAccountLoggedIn())
        {
            host.closeLoginWindow();
            return true;
        }
        const int result = host.runLoginWindow();
        if (self == nullptr)
        {
            gone = true;
            return false;
        }
        if (result == 0)
        {
            host.turnStoreButtonOff();
            host.closeLoginWindow();
            return false;
        }
        if (result != 1)
            continue;

        host.resetLoginWindowCursor();
        // The answer of a sign-in that is still on its way reaches the window later; it stays.
        if (! host.isAccountLoggedIn())
            return false;
        const bool online = host.checkInternetConnection();
        if (self == nullptr)
        {
            gone = true;
            return false;
        }
        if (! online)
        {
            host.turnStoreButtonOff();
            return false;
        }
    }
}
} // namespace zavori
