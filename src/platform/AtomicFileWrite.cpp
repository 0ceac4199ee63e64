/*
 * Replaces a file by writing a fixed hidden sibling, syncing it, renaming it over the target and
 * syncing the folder, so the target is seen whole, old or new. While a ScopedBatchedSync lives on
 * the thread, the per-thread count skips both syncs for its owner. Streamed content takes the same
 * path in two calls: openTemporaryFileFor, then moveFileIntoPlace.
 */
#include "platform/AtomicFileWrite.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace zavori
{
namespace
{
// Number of live ScopedBatchedSync objects on this thread. While it is above zero, syncs are
// skipped; a batch on one thread never skips another thread's syncs.
thread_local int batchedSyncs = 0;

constexpr const char* temporarySuffix = ".tmp";

juce::Result systemFailure(const char* what, const juce::File& file, int error)
{
    return juce::Result::fail(juce::String(what) + " " + file.getFullPathName() + ": " + juce::String(std::strerror(error)));
}

// Loops because write may store fewer bytes than asked; EINTR retries, and any other error returns
// false with errno set.
bool writeAll(int fd, const char* data, size_t size)
{
    while (size > 0)
    {
        const auto written = ::write(fd, data, size);
        if (written < 0)
        {
            if (errno == EINTR)
                continue;
            return false;
        }
        data += written;
        size -= static_cast<size_t>(written);
    }
    return true;
}

/** A new empty file at path, open for writing; whatever a stopped write left there is removed
    first, so the file never keeps an old owner, mode or content. -1 with errno set on failure. */
int createAfresh(const juce::String& path, FileAccess access)
{
    ::unlink(path.toRawUTF8()); // nothing there, or a leftover; a folder in the way stays and fails below
    const mode_t mode = access == FileAccess::ownerOnly ? 0600 : 0666;
    // O_EXCL fails rather than reuse a file that appeared after the unlink, so the file opened is
    // one this call created with this mode.
    const int fd = ::open(path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // A umask cannot widen 0600, but a default ACL of the folder could: make the mode exact.
    if (fd >= 0 && access == FileAccess::ownerOnly && ::fchmod(fd, 0600) != 0)
    {
        // errno is saved before close and unlink can change it, so the caller reports the fchmod
        // error.
        const int error = errno;
        ::close(fd);
        ::unlink(path.toRawUTF8());
        errno = error;
        return -1;
    }
    return fd;
}

/** Opens file read-only (with the extra open flags) and hands it to sync (fsync, syncfs). */
juce::Result openAndSync(const juce::File& file, int extraFlags, int (*sync)(int))
{
    const int fd = ::open(file.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC | extraFlags);
    if (fd < 0)
        return systemFailure("Cannot open", file, errno);
    const bool synced = sync(fd) == 0;
    const int error = errno;
    ::close(fd);
    return synced ? juce::Result::ok() : systemFailure("Cannot write", file, error);
}
} // namespace

juce::File temporaryFileFor(const juce::File& target)
{
    // For /presets/a.top the temporary file is /presets/.a.top.tmp.
    return target.getSiblingFile("." + target.getFileName() + temporarySuffix);
}

juce::Result writeFileAtomically(const juce::File& target, const void* data, size_t size, FileAccess access)
{
    const auto temporary = temporaryFileFor(target);
    const auto temporaryPath = temporary.getFullPathName();

    const int fd = createAfresh(temporaryPath, access);
    if (fd < 0)
        return systemFailure("Cannot create", temporary, errno);

    // Under a batch the data is only written, not synced; a failed write skips the fsync and keeps
    // its errno.
    bool ok = writeAll(fd, static_cast<const char*>(data), size) && (batchedSyncs > 0 || ::fsync(fd) == 0);
    int error = errno;
    // A failed close can report a delayed write error, so it fails the write too; an earlier error
    // is kept.
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return batchedSyncs > 0 ? juce::Result::ok() : syncFolder(target.getParentDirectory());
    // Only a failed rename reaches here with ok still true; its errno replaces the earlier one.
    if (ok)
        error = errno;

    ::unlink(temporaryPath.toRawUTF8());
    return systemFailure(ok ? "Cannot replace" : "Cannot write", ok ? target : temporary, error);
}

juce::Result writeFileAtomically(const juce::File& target, const juce::String& text, FileAccess access)
{
    const auto utf8 = text.toUTF8();
    // sizeInBytes counts the terminating zero, which stays out of the file: "ab" gives 3, so 2
    // bytes are written.
    return writeFileAtomically(target, utf8.getAddress(), utf8.sizeInBytes() - 1, access);
}

ScopedBatchedSync::ScopedBatchedSync()
{
    ++batchedSyncs;
}

ScopedBatchedSync::~ScopedBatchedSync()
{
    --batchedSyncs;
}

juce::Result syncFolder(const juce::File& folder)
{
    return openAndSync(folder, O_DIRECTORY, ::fsync);
}

juce::Result ScopedBatchedSync::syncFileSystemOf(const juce::File& folder)
{
    return openAndSync(folder, O_DIRECTORY, ::syncfs);
}

std::unique_ptr<juce::FileOutputStream> openTemporaryFileFor(const juce::File& target, size_t bufferSize)
{
    const auto temporary = temporaryFileFor(target);
    // Created and closed at once so that any leftover is gone and the file is new and empty; the
    // stream then reopens it by name.
    const int fd = createAfresh(temporary.getFullPathName(), FileAccess::usersUmask);
    if (fd < 0)
        return nullptr;
    ::close(fd);

    auto out = std::make_unique<juce::FileOutputStream>(temporary, bufferSize);
    if (out->failedToOpen())
    {
        out.reset();
        temporary.deleteFile();
    }
    return out;
}

juce::Result moveFileIntoPlace(const juce::File& complete, const juce::File& target)
{
    if (batchedSyncs == 0)
        if (const auto synced = openAndSync(complete, 0, ::fsync); synced.failed())
            return synced;

    if (::rename(complete.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return systemFailure("Cannot replace", target, errno);
    return batchedSyncs > 0 ? juce::Result::ok() : syncFolder(target.getParentDirectory());
}

juce::String targetNameOfLeftover(const juce::String& fileName)
{
    const juce::String suffix(temporarySuffix);
    // ".a.top.tmp" gives "a.top"; ".tmp" and "..tmp" give an empty text, since at least one
    // character must lie between the leading dot and the suffix.
    if (! fileName.startsWithChar('.') || ! fileName.endsWith(suffix) || fileName.length() <= 1 + suffix.length())
        return {};
    return fileName.substring(1, fileName.length() - suffix.length());
}

int removeLeftoverTemporaryFiles(const juce::File& folder, const juce::String& targetPattern)
{
    int removed = 0;
    for (const auto& file : folder.findChildFiles(juce::File::findFiles, false, ".*"))
    {
        const auto target = targetNameOfLeftover(file.getFileName());
        if (target.isNotEmpty() && target.matchesWildcard(targetPattern, false) && file.deleteFile())
            ++removed;
    }
    return removed;
}
} // namespace zavori
