#pragma once

#include "platform/AtomicFileWrite.h"

#include <juce_core/juce_core.h>

#include <functional>
#include <memory>

namespace zavori
{
/** Replaces a folder with a new one built beside it, so that at every instant one complete copy
    of the folder exists, whenever the process stops:
    1. the new content is built in ".<name>.partial" beside the folder;
    2. once it is complete, the old folder is moved aside to ".<name>.previous";
    3. the new folder is moved into place and the parent folder synced;
    4. the old one is deleted.
    Each step but the last is one rename. What a stopped replacement leaves is finished or rolled
    back by recoverLeftovers, which the program runs at start-up and before each replacement.
    The files written into the building folder are synced to disk together, once, before step 2.

    One replacement of a folder at a time, begun, filled and ended on one thread. */
class FolderReplacement
{
public:
    explicit FolderReplacement(const juce::File& target);

    /** Recovers what an earlier stopped replacement left, then creates an empty building folder.
        False when it cannot be created. */
    bool begin();

    /** The folder in which the new content is built. */
    const juce::File& getBuildingFolder() const noexcept { return building; }

    /** Puts the complete building folder in the target's place and deletes the old target.
        False (logged) when a rename fails; the old folder is then still there (or back). */
    bool commit();

    /** Deletes the building folder; the target stays as it was. */
    void abandon();

    /** Finishes or rolls back every stopped replacement of a folder in parent whose name
        isTargetName accepts: when the old folder had been set aside, the complete new one is
        moved in (or, without it, the old one back); an unfinished building folder is deleted;
        a set-aside old folder whose successor is in place is deleted. Folders whose names only
        look like those (a user's ".holiday.partial") are left alone. */
    static void recoverLeftovers(const juce::File& parent, const std::function<bool(const juce::String&)>& isTargetName);

private:
    static juce::File buildingFolderFor(const juce::File& target);
    static juce::File previousFolderFor(const juce::File& target);
    static void recover(const juce::File& target);

    juce::File target, building, previous;
    std::unique_ptr<ScopedBatchedSync> batchedSync;
};
} // namespace zavori
