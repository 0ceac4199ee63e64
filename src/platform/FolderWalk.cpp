#include "platform/FolderWalk.h"

namespace zavori
{
bool fileNameMatchesIgnoringCase(const juce::String& fileName, const juce::StringArray& wildcards)
{
    for (const auto& w : wildcards)
        if (fileName.matchesWildcard(w, true))
            return true;
    return false;
}

juce::Array<juce::File> findFilesIgnoringCase(const juce::File& folder, const juce::String& wildcardList,
                                              bool recursive, const std::function<bool()>& shouldStop)
{
    juce::Array<juce::File> found;
    if (!folder.isDirectory())
        return found;

    juce::StringArray wildcards;
    wildcards.addTokens(wildcardList, ";", {});
    wildcards.trim();
    wildcards.removeEmptyStrings();

    for (const auto& entry : juce::RangedDirectoryIterator(folder, recursive, "*",
                                                           juce::File::findFiles | juce::File::ignoreHiddenFiles,
                                                           juce::File::FollowSymlinks::noCycles))
    {
        if (shouldStop && shouldStop())
            break;
        const auto& file = entry.getFile();
        if (fileNameMatchesIgnoringCase(file.getFileName(), wildcards))
            found.add(file);
    }

    struct ByPath
    {
        static int compareElements(const juce::File& a, const juce::File& b)
        {
            return a.getFullPathName().compareNatural(b.getFullPathName(), false);
        }
    } byPath;
    found.sort(byPath, true);
    return found;
}
} // namespace zavori
