#include "web/KeptContainer.h"

#include "platform/AtomicFileWrite.h"
#include "platform/LogWriter.h"

namespace zavori
{
namespace
{
constexpr const char* keptSuffix = ".kept";
constexpr const char* containerExtension = ".qlcab";
} // namespace

juce::File keptCopyOf(const juce::File& container)
{
    return container.getSiblingFile("." + container.getFileName() + keptSuffix);
}

juce::String containerNameOfKeptCopy(const juce::String& fileName)
{
    const auto suffix = juce::String(containerExtension) + keptSuffix;
    if (! fileName.startsWithChar('.') || ! fileName.endsWith(suffix) || fileName.length() <= 1 + suffix.length())
        return {};
    return fileName.substring(1, fileName.length() - juce::String(keptSuffix).length());
}

int settleKeptContainers(const juce::File& folder)
{
    int settled = 0;
    for (const auto& kept : folder.findChildFiles(juce::File::findFiles, false, ".*" + juce::String(keptSuffix)))
    {
        const auto name = containerNameOfKeptCopy(kept.getFileName());
        if (name.isEmpty())
            continue;
        const auto container = folder.getChildFile(name);
        // The download was stopped after the new container took the old one's place: it is the
        // cabinet's now (a later check fetches it again if it did not unpack).
        if (container.existsAsFile())
        {
            if (kept.deleteFile())
                ++settled;
            continue;
        }
        const auto restored = moveFileIntoPlace(kept, container);
        if (restored.wasOk())
            ++settled;
        else
            programLog.logPrintf("Cannot put back %s: %s", kept.getFullPathName(), restored.getErrorMessage());
    }
    return settled;
}
} // namespace zavori
