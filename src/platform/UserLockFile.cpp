#include "platform/UserLockFile.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zavori
{
namespace
{
// What is found in the lock's place can change under a start's eyes (another start replacing it
// at the same moment): judged again this often before the start gives up.
constexpr int attempts = 16;

constexpr int openFlags = O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY;

juce::String systemError(int error)
{
    return juce::String::fromUTF8(std::strerror(error));
}

juce::String modeText(mode_t mode)
{
    char text[8];
    std::snprintf(text, sizeof(text), "%o", static_cast<unsigned>(mode & 0777));
    return text;
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

/** Why what stands in the lock's place is not a lock that only owner may take; empty when it is. */
juce::String whyNotTrusted(const struct stat& info, uid_t owner)
{
    if (S_ISDIR(info.st_mode))
        return "a folder stands in its place";
    if (S_ISLNK(info.st_mode))
        return "a symbolic link stands in its place";
    if (! S_ISREG(info.st_mode))
        return "something that is not a plain file stands in its place";
    if (info.st_uid != owner)
        return "it belongs to another user (uid " + juce::String(static_cast<int>(info.st_uid)) + ")";
    if ((info.st_mode & 077) != 0)
        return "others may open it (mode " + modeText(info.st_mode) + ")";
    return {};
}

UserLockFile endedSo(UserLockFile::Outcome outcome, const juce::String& note)
{
    UserLockFile lock;
    lock.outcome = outcome;
    lock.note = note;
    return lock;
}

enum class Hold
{
    held,
    heldByOther,
    cannotLock,
    again // the name leads elsewhere now
};

/** Locks the open handle, and checks that the name still leads to it. */
Hold hold(int folder, const char* name, int handle, int& error)
{
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0)
    {
        error = errno;
        return error == EWOULDBLOCK ? Hold::heldByOther : Hold::cannotLock;
    }
    struct stat locked {}, named {};
    if (::fstat(handle, &locked) != 0 || ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || ! sameFile(locked, named))
        return Hold::again;
    return Hold::held;
}

enum class Replacement
{
    held,        // this start holds the replacement: it alone may change the lock's name
    heldByOther, // another start is replacing the lock, and holds it once it has
    cannotLock,
    cannotMake,
    again
};

/** The replacement, at replacementName beside the lock: a fresh lock, held by this start before it
    takes the lock's place, so that only one start at a time replaces the lock. A replacement left
    by a start that ended is taken over; anything else found there is removed. */
Replacement holdReplacement(int folder, const char* replacementName, int& handle, int& error)
{
    handle = ::openat(folder, replacementName, openFlags | O_CREAT, 0600);
    struct stat info {};
    const bool opened = handle >= 0;
    if (! opened)
        error = errno;
    if (! opened || ::fstat(handle, &info) != 0 || whyNotTrusted(info, ::geteuid()).isNotEmpty())
    {
        if (opened)
            ::close(handle);
        handle = -1;
        if (! opened && error != ELOOP && error != EISDIR)
            return Replacement::cannotMake;
        if (::unlinkat(folder, replacementName, 0) != 0 && (errno != EISDIR || ::unlinkat(folder, replacementName, AT_REMOVEDIR) != 0)
            && errno != ENOENT)
        {
            error = errno;
            return Replacement::cannotMake;
        }
        return Replacement::again;
    }
    if (::flock(handle, LOCK_EX | LOCK_NB) != 0)
    {
        error = errno;
        ::close(handle);
        handle = -1;
        return error == EWOULDBLOCK ? Replacement::heldByOther : Replacement::cannotLock;
    }
    struct stat named {};
    if (::fstatat(folder, replacementName, &named, AT_SYMLINK_NOFOLLOW) != 0 || ! sameFile(info, named))
    {
        ::close(handle);
        handle = -1;
        return Replacement::again;
    }
    return Replacement::held;
}
} // namespace

UserLockFile UserLockFile::take(int folder, const char* name)
{
    struct stat folderInfo {};
    if (::fstat(folder, &folderInfo) != 0)
        return endedSo(Outcome::refused, systemError(errno));
    const uid_t self = ::geteuid();
    const bool folderIsOurs = folderInfo.st_uid == self;
    const uid_t owner = folderIsOurs || self != 0 ? self : folderInfo.st_uid;

    for (int attempt = 0; attempt < attempts; ++attempt)
    {
        UserLockFile lock;
        int error = 0;
        // Once a handle is open on the lock: true when that settles it, false to judge again.
        const auto settle = [&](int handle) {
            const auto held = hold(folder, name, handle, error);
            if (held == Hold::held)
            {
                lock.outcome = Outcome::taken;
                lock.handle = handle;
                return true;
            }
            ::close(handle);
            lock.outcome = held == Hold::heldByOther ? Outcome::heldByOther : Outcome::unusable;
            if (held == Hold::cannotLock)
                lock.note = "it cannot be locked: " + systemError(error);
            return held != Hold::again;
        };

        // Judged on a handle of the name itself (a link is not followed, nothing is opened for
        // reading), which also keeps what was judged from being mistaken for a later file.
        const int place = ::openat(folder, name, O_PATH | O_NOFOLLOW | O_CLOEXEC);
        if (place < 0)
        {
            if (errno != ENOENT)
                return endedSo(Outcome::refused, "it cannot be reached: " + systemError(errno));
            const int made = ::openat(folder, name, openFlags | O_CREAT | O_EXCL, 0600);
            if (made < 0)
            {
                if (errno == EEXIST)
                    continue;
                return endedSo(Outcome::refused, "it cannot be made: " + systemError(errno));
            }
            if (owner != self && ::fchown(made, owner, folderInfo.st_gid) != 0)
            {
                error = errno;
                ::close(made);
                ::unlinkat(folder, name, 0);
                return endedSo(Outcome::refused, "it cannot be given to the folder's user: " + systemError(error));
            }
            if (settle(made))
                return lock;
            continue;
        }

        struct stat seen {};
        if (::fstat(place, &seen) != 0)
        {
            error = errno;
            ::close(place);
            return endedSo(Outcome::refused, systemError(error));
        }
        auto distrust = whyNotTrusted(seen, owner);
        if (distrust.isEmpty())
        {
            const int handle = ::openat(folder, name, openFlags);
            struct stat opened {};
            if (handle >= 0 && (::fstat(handle, &opened) != 0 || ! sameFile(opened, seen)))
            {
                ::close(handle);
                ::close(place);
                continue;
            }
            if (handle >= 0)
            {
                ::close(place);
                if (settle(handle))
                    return lock;
                continue;
            }
            if (errno != EACCES)
            {
                error = errno;
                ::close(place);
                if (error == ENOENT || error == ELOOP)
                    continue;
                return endedSo(Outcome::refused, "it cannot be opened: " + systemError(error));
            }
            distrust = "this user may not open it (mode " + modeText(seen.st_mode) + ")";
        }

        // Not to be trusted: replaced, in a folder of this user's only.
        if (! folderIsOurs)
        {
            ::close(place);
            return endedSo(Outcome::refused, distrust + ", in a folder of another user's");
        }
        int fresh = -1;
        const auto replacementName = juce::String(name) + ".new";
        const auto replacement = holdReplacement(folder, replacementName.toRawUTF8(), fresh, error);
        if (replacement != Replacement::held)
        {
            ::close(place);
            if (replacement == Replacement::again)
                continue;
            if (replacement == Replacement::heldByOther)
                return endedSo(Outcome::heldByOther, {});
            if (replacement == Replacement::cannotLock)
                return endedSo(Outcome::unusable, "it cannot be locked: " + systemError(error));
            return endedSo(Outcome::refused, distrust + ", and no lock can be made beside it: " + systemError(error));
        }
        // This start alone changes the name now, and only while it still leads to what was judged.
        struct stat named {};
        bool changed = ::fstatat(folder, name, &named, AT_SYMLINK_NOFOLLOW) != 0 || ! sameFile(named, seen);
        ::close(place);
        juce::String refusal;
        if (! changed && S_ISDIR(seen.st_mode))
        {
            // Made a lock again only where nothing has been made since the folder went.
            if (::unlinkat(folder, name, AT_REMOVEDIR) != 0)
                refusal = errno == ENOTEMPTY || errno == EEXIST ? juce::String("a folder with something in it stands in its place")
                                                                : distrust + " that cannot be removed: " + systemError(errno);
            else if (::linkat(folder, replacementName.toRawUTF8(), folder, name, 0) != 0)
            {
                if (errno != EEXIST)
                    refusal = distrust + ", and no lock can be made in its place: " + systemError(errno);
                changed = true;
            }
        }
        else if (! changed && ::renameat(folder, replacementName.toRawUTF8(), folder, name) != 0)
            refusal = distrust + " that cannot be replaced: " + systemError(errno);
        // Not in the lock's place: it goes, while this start still holds it.
        if (changed || refusal.isNotEmpty() || S_ISDIR(seen.st_mode))
            ::unlinkat(folder, replacementName.toRawUTF8(), 0);
        if (changed || refusal.isNotEmpty())
        {
            ::close(fresh);
            if (refusal.isNotEmpty())
                return endedSo(Outcome::refused, refusal);
            continue;
        }
        lock.outcome = Outcome::taken;
        lock.handle = fresh;
        lock.note = distrust;
        return lock;
    }
    return endedSo(Outcome::refused, "its place kept changing");
}
} // namespace zavori
