#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** The copy a cabinet's download keeps of the container already in its place while the new one
    is fetched and unpacked: ".<name>.kept" beside it ("Brit.qlcab" keeps ".Brit.qlcab.kept").
    It goes back when the new container is refused and is removed once that one has unpacked; a
    kill in between leaves it, and the start-up clean-up settles it. */
juce::File keptCopyOf(const juce::File& container);

/** The container whose download left a file called fileName, or an empty text when fileName is
    not such a copy. Only that exact name counts: ".<name>.qlcab.kept" with a name. */
juce::String containerNameOfKeptCopy(const juce::String& fileName);

/** Settles the copies a stopped download left in folder (not its sub-folders): a copy goes back
    where its container was when no container stands there, and is removed otherwise. Anything
    else stays, a user's look-alike included. Logs a copy that could not be put back, and returns
    how many copies were settled. */
int settleKeptContainers(const juce::File& folder);
} // namespace zavori
