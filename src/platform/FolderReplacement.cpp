/*
 * Replaces a folder by building its successor beside it and renaming, and repairs what a stopped
 * replacement left. begin recovers leftovers and creates the building folder; the caller fills it;
 * commit renames the target aside and the building folder into place, or abandon drops it. The
 * sibling names derive from the target alone, so recovery needs no saved state.
 */
#include "platform/FolderReplacement.h"

#include "platform/LogWriter.h"

#include <cstdio>
#include <cstring>

namespace zavori
{
namespace
{
constexpr const char* buildingSuffix = ".partial";
constexpr const char* previousSuffix = ".previous";

// True only when the C library's rename reports success.
bool renameFolder(const juce::File& from, const juce::File& to)
{
    return std::rename(from.getFullPathName().toRawUTF8(), to.getFullPathName().toRawUTF8()) == 0;
}
} // namespace

FolderReplacement::FolderReplacement(const juce::File& t)
    : target(t), building(buildingFolderFor(t)), previous(previousFolderFor(t))
{
}

juce::File FolderReplacement::buildingFolderFor(const juce::File& target)
{
    // For a target /x/Tones this gives /x/.Tones.partial; previousFolderFor gives
    // /x/.Tones.previous.
    return target.getSiblingFile("." + target.getFileName() + buildingSuffix);
}

juce::File FolderReplacement::previousFolderFor(const juce::File& target)
{
    return target.getSiblingFile("." + target.getFileName() + previousSuffix);
}

bool FolderReplacement::begin()
{
    // Runs first, so a building folder left by a stopped replacement is deleted before
    // createDirectory makes an empty one.
    recover(target);
    if (! building.createDirectory())
    {
        programLog.logPrintf("Cannot create %s", building.getFullPathName());
        return false;
    }
    batchedSync = std::make_unique<ScopedBatchedSync>();
    return true;
}

bool FolderReplacement::commit()
{
    // The batched sync ends here, before the file system is synced and before any rename.
    batchedSync.reset();
    if (const auto synced = ScopedBatchedSync::syncFileSystemOf(building); synced.failed())
    {
        programLog.logPrintf("%s", synced.getErrorMessage());
        abandon();
        return false;
    }
    // With no old target there is nothing to set aside.
    if (target.exists() && ! renameFolder(target, previous))
    {
        programLog.logPrintf("Cannot move %s aside", target.getFullPathName());
        abandon();
        return false;
    }
    if (! renameFolder(building, target))
    {
        programLog.logPrintf("Cannot create %s", target.getFullPathName());
        // Puts the set-aside old folder back, so the target is as it was before the commit.
        renameFolder(previous, target);
        abandon();
        return false;
    }
    // The old folder goes only once the new one's entry is on disk.
    if (const auto synced = syncFolder(target.getParentDirectory()); synced.failed())
    {
        programLog.logPrintf("%s", synced.getErrorMessage());
        // The new folder is already in place; the set-aside copy stays until a later recover syncs
        // the parent and deletes it.
        return false;
    }
    previous.deleteRecursively();
    return true;
}

void FolderReplacement::abandon()
{
    batchedSync.reset();
    building.deleteRecursively();
}

void FolderReplacement::recover(const juce::File& target)
{
    const auto building = buildingFolderFor(target), previous = previousFolderFor(target);
    // Neither sibling exists: nothing was interrupted.
    if (! previous.isDirectory() && ! building.isDirectory())
        return;
    if (previous.isDirectory())
    {
        // The old folder was set aside only once the new one was complete.
        if (! target.exists() && ! renameFolder(building.isDirectory() ? building : previous, target))
        {
            programLog.logPrintf("Cannot restore %s", target.getFullPathName());
            return;
        }
        // The set-aside copy is deleted only once the restored or existing entry is synced.
        if (syncFolder(target.getParentDirectory()).failed())
            return; // the next start tries again
        previous.deleteRecursively();
    }
    building.deleteRecursively();
    programLog.logPrintf("Recovered %s from an interrupted replacement", target.getFullPathName());
}

void FolderReplacement::recoverLeftovers(const juce::File& parent, const std::function<bool(const juce::String&)>& isTargetName)
{
    for (const auto& folder : parent.findChildFiles(juce::File::findDirectories, false, ".*"))
    {
        const auto name = folder.getFileName();
        for (auto* suffix : { buildingSuffix, previousSuffix })
        {
            // Skips names with no character between the leading dot and the suffix, such as
            // "..partial"; ".Tones.partial" (14 characters, suffix 8) gives substring(1, 6),
            // "Tones".
            if (name.length() <= 1 + (int) std::strlen(suffix) || ! name.endsWith(suffix))
                continue;
            const auto targetName = name.substring(1, name.length() - (int) std::strlen(suffix));
            if (isTargetName(targetName))
                recover(parent.getChildFile(targetName));
        }
    }
}
} // namespace zavori
