#pragma once

#include <juce_core/juce_core.h>

#include <memory>

namespace zavori
{
/** Who may read and write a file the program writes. */
enum class FileAccess
{
    usersUmask, ///< read and write for everybody, less what the user's umask takes away
    ownerOnly   ///< 0600 exactly, even under a default ACL; never readable by others, not even briefly
};

/** The one temporary file every replacement of target goes through: "." + its name + ".tmp"
    beside it. A fixed name per target means that a write stopped half-way (a kill, a power
    cut) leaves at most one such file, which the next write of that target replaces.

    One writer per target at a time: two threads writing the same target at once would share
    the temporary file. */
juce::File temporaryFileFor(const juce::File& target);

/** Writes the bytes to temporaryFileFor(target), syncs them to disk, renames the temporary file
    over the target and syncs the folder, so that once it returns the new content survives a
    power cut. The target holds either its old content or the new content whole, never a part of
    it, and a failed write leaves it untouched and no temporary file behind. The new file takes
    the given access, whatever the old one had. The parent folder must exist. The result carries
    the system's error text; it is a failure also when the folder could not be synced (the new
    content is then in place, but may not survive a power cut). */
juce::Result writeFileAtomically(const juce::File& target, const void* data, size_t size,
                                 FileAccess access = FileAccess::usersUmask);

/** The same for text, written as UTF-8 without a byte-order mark. */
juce::Result writeFileAtomically(const juce::File& target, const juce::String& text,
                                 FileAccess access = FileAccess::usersUmask);

/** Makes the renames and new files of folder durable: without it, a power cut shortly after a
    rename can bring back the folder's old entry (or none), however well the file itself was
    synced. */
juce::Result syncFolder(const juce::File& folder);

/** While one lives, writeFileAtomically and moveFileIntoPlace on this thread leave the syncing
    to disk to its owner, who syncs every file at once before they become visible (a folder of a
    hundred presets moved into place): one sync in place of one a file, which on a busy disk is
    the difference between a second and a minute. An owner whose files are a copy that is fetched
    again when found damaged may leave them unsynced. */
class ScopedBatchedSync
{
public:
    ScopedBatchedSync();
    ~ScopedBatchedSync();
    ScopedBatchedSync(const ScopedBatchedSync&) = delete;
    ScopedBatchedSync& operator=(const ScopedBatchedSync&) = delete;

    /** Syncs the file system that holds folder. */
    static juce::Result syncFileSystemOf(const juce::File& folder);
};

/** For content that arrives in pieces (a download): a new, empty temporaryFileFor(target) with
    the user's umask, open for writing with the given buffer; whatever an earlier write left
    there is gone. Null when it cannot be created. Once the content is complete, close the
    stream and call moveFileIntoPlace; otherwise delete the temporary file. */
std::unique_ptr<juce::FileOutputStream> openTemporaryFileFor(const juce::File& target, size_t bufferSize);

/** Syncs the complete file to disk, renames it over target in one step and syncs the folder
    (the syncs left to the owner of a ScopedBatchedSync). */
juce::Result moveFileIntoPlace(const juce::File& complete, const juce::File& target);

/** The name of the target whose stopped write left a file called fileName (temporaryFileFor
    that target), or an empty text when fileName is not such a leftover. Only that exact name
    counts: a user's file that merely looks temporary (".song_temp1.top", ".notes.tmp2") is
    none of the program's. */
juce::String targetNameOfLeftover(const juce::String& fileName);

/** Removes from folder (not its sub-folders) the leftovers of stopped writes of targets whose
    file name matches the wildcard pattern (case counts). Anything else stays. Returns how many
    files were removed. */
int removeLeftoverTemporaryFiles(const juce::File& folder, const juce::String& targetPattern);
} // namespace zavori
