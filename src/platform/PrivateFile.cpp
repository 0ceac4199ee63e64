/*
 * Writes a file's content atomically and readable only by its owner, after making sure its parent
 * folder exists, and reports success as a bool.
 */
#include "platform/PrivateFile.h"

#include "platform/AtomicFileWrite.h"

namespace zavori
{
bool replaceFileWithPrivateData(const juce::File& target, const void* data, size_t size)
{
    const auto folder = target.getParentDirectory();
    if (! folder.isDirectory() && ! folder.createDirectory().wasOk())
        return false;
    return writeFileAtomically(target, data, size, FileAccess::ownerOnly).wasOk();
}
} // namespace zavori
