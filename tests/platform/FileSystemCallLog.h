#pragma once

#include <string>
#include <vector>

namespace zavori::test
{
/** Records, while one lives, the renames and fsyncs that this process makes, in order:
    "rename <new path>" and "fsync <path of what was synced>". The test_platform executable
    defines rename and fsync itself (FileSystemCallLog.cpp), passing every call on to the C
    library, so the code under test is what it is in the program. One at a time. */
class ScopedFileSystemCallLog
{
public:
    ScopedFileSystemCallLog();
    ~ScopedFileSystemCallLog();
    ScopedFileSystemCallLog(const ScopedFileSystemCallLog&) = delete;
    ScopedFileSystemCallLog& operator=(const ScopedFileSystemCallLog&) = delete;

    std::vector<std::string> calls() const;

    /** Whether "fsync <folder>" follows "rename <renamedTo>" (the rename's last occurrence). */
    bool folderSyncedAfterRenameTo(const std::string& renamedTo, const std::string& folder) const;
};
} // namespace zavori::test
