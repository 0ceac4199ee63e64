// Stand-ins for the C library's rename and fsync in the test_platform executable: calls from the
// code under test reach these first, are recorded while a ScopedFileSystemCallLog lives, and go
// on to the C library's own functions.

#include "platform/FileSystemCallLog.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <dlfcn.h>
#include <mutex>
#include <unistd.h>

namespace
{
// logLock guards recorded. recording is atomic so rename and fsync can skip the lock entirely when
// no log is alive.
std::mutex logLock;
std::vector<std::string> recorded;
std::atomic<bool> recording { false };

void record(std::string call)
{
    if (! recording.load())
        return;
    const std::lock_guard<std::mutex> guard(logLock);
    recorded.push_back(std::move(call));
}

// Resolves the descriptor through /proc/self/fd so fsync entries name the synced path. readlink
// does not terminate the text, so its returned length builds the string, and a failure gives "?".
std::string pathOfDescriptor(int fd)
{
    char path[PATH_MAX];
    const auto length = ::readlink(("/proc/self/fd/" + std::to_string(fd)).c_str(), path, sizeof(path) - 1);
    return length > 0 ? std::string(path, (size_t) length) : std::string("?");
}

template <typename Function>
Function next(const char* name)
{
    // RTLD_NEXT finds the next definition after this executable, the C library's, so the wrappers
    // pass calls on instead of calling themselves.
    return reinterpret_cast<Function>(::dlsym(RTLD_NEXT, name));
}
} // namespace

extern "C" int rename(const char* from, const char* to)
{
    // The C library's rename is looked up once, on first use; the initialization of a
    // function-local static is thread-safe.
    static const auto libraryRename = next<int (*)(const char*, const char*)>("rename");
    const int result = libraryRename(from, to);
    // Only successful renames are recorded, under their new path. fsync, by contrast, is recorded
    // before the call, whatever its result.
    if (result == 0)
        record("rename " + std::string(to));
    return result;
}

extern "C" int fsync(int fd)
{
    static const auto libraryFsync = next<int (*)(int)>("fsync");
    record("fsync " + pathOfDescriptor(fd));
    return libraryFsync(fd);
}

namespace zavori::test
{
ScopedFileSystemCallLog::ScopedFileSystemCallLog()
{
    const std::lock_guard<std::mutex> guard(logLock);
    recorded.clear();
    // Clearing under the lock before recording starts means each log sees only the calls made
    // during its own life.
    recording.store(true);
}

ScopedFileSystemCallLog::~ScopedFileSystemCallLog()
{
    recording.store(false);
}

std::vector<std::string> ScopedFileSystemCallLog::calls() const
{
    const std::lock_guard<std::mutex> guard(logLock);
    return recorded;
}

bool ScopedFileSystemCallLog::folderSyncedAfterRenameTo(const std::string& renamedTo, const std::string& folder) const
{
    const auto all = calls();
    // Searching from the back finds the last matching rename. The fsync search then runs from the
    // end down to that rename, so it only finds fsyncs made after it.
    const auto rename = std::find(all.rbegin(), all.rend(), "rename " + renamedTo);
    return rename != all.rend() && std::find(all.rbegin(), rename, "fsync " + folder) != rename;
}
} // namespace zavori::test
