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
thread_local int batchedSyncs = 0;

juce::Result systemFailure(const char* what, const juce::File& file, int error)
{
    return juce::Result::fail(juce::String(what) + " " + file.getFullPathName() + ": " + juce::String(std::strerror(error)));
}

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
    const int fd = ::open(path.toRawUTF8(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode);
    // A umask cannot widen 0600, but a default ACL of the folder could: make the mode exact.
    if (fd >= 0 && access == FileAccess::ownerOnly && ::fchmod(fd, 0600) != 0)
    {
        const int error = errno;
        ::close(fd);
        ::unlink(path.toRawUTF8());
        errno = error;
        return -1;
    }
    return fd;
}

bool isHexDigits(const juce::String& text)
{
    return text.isNotEmpty() && text.length() <= 8 && text.containsOnly("0123456789abcdef");
}
} // namespace

juce::File temporaryFileFor(const juce::File& target)
{
    return target.getSiblingFile("." + target.getFileName() + ".tmp");
}

juce::Result writeFileAtomically(const juce::File& target, const void* data, size_t size, FileAccess access)
{
    const auto temporary = temporaryFileFor(target);
    const auto temporaryPath = temporary.getFullPathName();

    const int fd = createAfresh(temporaryPath, access);
    if (fd < 0)
        return systemFailure("Cannot create", temporary, errno);

    bool ok = writeAll(fd, static_cast<const char*>(data), size) && (batchedSyncs > 0 || ::fsync(fd) == 0);
    int error = errno;
    if (::close(fd) != 0 && ok)
    {
        ok = false;
        error = errno;
    }
    if (ok && ::rename(temporaryPath.toRawUTF8(), target.getFullPathName().toRawUTF8()) == 0)
        return juce::Result::ok();
    if (ok)
        error = errno;

    ::unlink(temporaryPath.toRawUTF8());
    return systemFailure(ok ? "Cannot replace" : "Cannot write", ok ? target : temporary, error);
}

juce::Result writeFileAtomically(const juce::File& target, const juce::String& text, FileAccess access)
{
    const auto utf8 = text.toUTF8();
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

juce::Result ScopedBatchedSync::syncFileSystemOf(const juce::File& folder)
{
    const int fd = ::open(folder.getFullPathName().toRawUTF8(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0)
        return systemFailure("Cannot open", folder, errno);
    const bool synced = ::syncfs(fd) == 0;
    const int error = errno;
    ::close(fd);
    return synced ? juce::Result::ok() : systemFailure("Cannot write", folder, error);
}

std::unique_ptr<juce::FileOutputStream> openTemporaryFileFor(const juce::File& target, size_t bufferSize)
{
    const auto temporary = temporaryFileFor(target);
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
    const int fd = ::open(complete.getFullPathName().toRawUTF8(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return systemFailure("Cannot open", complete, errno);
    const bool synced = ::fsync(fd) == 0;
    const int error = errno;
    ::close(fd);
    if (! synced)
        return systemFailure("Cannot write", complete, error);

    if (::rename(complete.getFullPathName().toRawUTF8(), target.getFullPathName().toRawUTF8()) != 0)
        return systemFailure("Cannot replace", target, errno);
    return juce::Result::ok();
}

juce::String targetNameOfLeftover(const juce::String& fileName)
{
    if (! fileName.startsWithChar('.'))
        return {};

    // ".<name>.tmp", and ".<name>.tmp2", ".tmp3"... of versions that numbered them.
    const int tmp = fileName.lastIndexOf(".tmp");
    if (tmp > 1 && fileName.substring(tmp + 4).containsOnly("0123456789"))
        return fileName.substring(1, tmp);

    // The framework's temporary files: ".<stem>_temp<random hex><extension of the target>".
    const int temp = fileName.lastIndexOf("_temp");
    if (temp > 1)
    {
        const auto rest = fileName.substring(temp + 5);
        const int dot = rest.indexOfChar('.');
        const auto hex = dot < 0 ? rest : rest.substring(0, dot);
        if (isHexDigits(hex))
            return fileName.substring(1, temp) + (dot < 0 ? juce::String() : rest.substring(dot));
    }
    return {};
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
