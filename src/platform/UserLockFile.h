#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** A lock file (flock) that keeps something of a user's to one program of that user, whatever
    stands in its place.

    flock asks for no more than a file one may open: a lock file that another user may read lets
    that user hold it and so keep every program of its user away. The lock is therefore a plain
    file of the user's that only the user may open (made with mode 0600), and it counts as held
    only once its name is seen to lead to the file locked: a lock replaced meanwhile is taken
    again.

    Anything else in its place (a file that others may open or that is another user's, a symbolic
    link, a folder, a file this user may not open) is replaced when the folder is the user's: a
    fresh lock, made beside it (name + ".new") and held first, is renamed over it. Holding the
    fresh lock is what lets a start replace the lock, and it does so only while the name still
    leads to what it judged, so that two starts replacing it at once never both hold a lock; one
    that finds the fresh lock held leaves the lock to the start that holds it. A folder goes only
    when it is empty, and only the name changes: a link's target is left alone. In a folder of
    another user's nothing is replaced; the superuser (a start under sudo) in such a folder keeps
    to the lock of the folder's user and makes it for that user when it is missing, leaving
    nothing of its own. */
struct UserLockFile
{
    enum class Outcome
    {
        taken,       ///< this one holds it
        heldByOther, ///< another program holds it
        unusable,    ///< the file system locks nothing here (flock fails): no lock can be had
        refused      ///< what stands in its place may not be replaced, or cannot be
    };

    /** Takes the lock file name in the folder open as folder (a handle, not kept). */
    static UserLockFile take(int folder, const char* name);

    Outcome outcome = Outcome::unusable;
    /** taken: the open lock file; the lock lasts until it is closed. -1 otherwise. */
    int handle = -1;
    /** unusable, refused: why; taken: what stood in its place and was replaced (empty when
        nothing was). */
    juce::String note;
};
} // namespace zavori
