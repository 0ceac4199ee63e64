/*
 * Holds the installed host in one pointer; getDialogHost asserts that one is set.
 */
#include "dialogs/DialogHost.h"

namespace zavori
{
namespace
{
DialogHost* installedHost = nullptr;
}

DialogHost& getDialogHost()
{
    jassert(installedHost != nullptr);
    return *installedHost;
}

void setDialogHost(DialogHost* host)
{
    installedHost = host;
}
} // namespace zavori
