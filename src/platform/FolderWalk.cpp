#include "platform/FolderWalk.h"

#include <algorithm>
#include <utility>
#include <vector>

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

    return sortedByPathNaturally(folder, found);
}

juce::Array<juce::File> sortedByPathNaturally(const juce::File& folder, const juce::Array<juce::File>& files)
{
    // Every path starts with the folder's own, which a comparison would walk again and again;
    // from the separator after it on, the natural order of two paths is decided the same way.
    // Upper-casing once gives the order that ignoring case gives, without a case conversion on
    // every comparison.
    const auto separator = juce::File::getSeparatorChar();
    auto root = folder.getFullPathName();
    if (root.endsWithChar(separator))
        root = root.dropLastCharacters(1);
    for (const auto& file : files)
    {
        const auto& path = file.getFullPathName();
        if (! path.startsWith(root) || path[root.length()] != separator)
        {
            root.clear(); // not all under the folder: whole paths, then
            break;
        }
    }

    std::vector<std::pair<juce::String, int>> keys;
    keys.reserve((size_t) files.size());
    for (int i = 0; i < files.size(); ++i)
        keys.emplace_back(files.getReference(i).getFullPathName().substring(root.length()).toUpperCase(), i);

    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b)
    {
        return a.first.compareNatural(b.first, true) < 0;
    });

    juce::Array<juce::File> sorted;
    sorted.ensureStorageAllocated(files.size());
    for (const auto& k : keys)
        sorted.add(files.getReference(k.second));
    return sorted;
}
} // namespace zavori
