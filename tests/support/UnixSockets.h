#pragma once

#include <juce_core/juce_core.h>

#include <sys/types.h>

namespace zavori::test
{
/** The names of the unix sockets that process pid listens on, as the kernel shows them in
    /proc/net/unix: a socket file's path, or "@name" for a name in the abstract socket space. */
juce::StringArray listeningSocketNames(pid_t pid);

/** The connections made to the socket that listens on name, as the kernel shows them on the
    listening side. */
struct ConnectionsTo
{
    int waiting = 0;  ///< in the listener's queue, not yet accepted
    int accepted = 0; ///< taken by the listener and still open there
};
ConnectionsTo connectionsTo(const juce::String& name);
} // namespace zavori::test
