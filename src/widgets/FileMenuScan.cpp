#include "widgets/FileMenuScan.h"

#include "platform/FolderWalk.h"
#include "widgets/PopupParam.h"

#include <algorithm>

namespace zavori::FileMenuScan
{
namespace
{
juce::Array<juce::File> sortedChildren(const juce::File& folder, int what)
{
    if (! folder.isDirectory())
        return {};
    auto found = folder.findChildFiles(what, false, "*");
    std::sort(found.begin(), found.end(), [](const juce::File& a, const juce::File& b)
    {
        return a.getFileName().compareNatural(b.getFileName()) < 0;
    });
    return found;
}
} // namespace

juce::Array<juce::File> childFolders(const juce::File& folder)
{
    return sortedChildren(folder, juce::File::findDirectories);
}

juce::Array<juce::File> filesForPattern(const juce::File& folder, const juce::String& pattern)
{
    juce::Array<juce::File> result;
    if (pattern.isEmpty())
        return result;

    const auto extension = pattern.fromFirstOccurrenceOf(".", true, false);
    const juce::StringArray wildcard { pattern };
    for (const auto& file : sortedChildren(folder, juce::File::findFiles))
        if (fileNameMatchesIgnoringCase(file.getFileName(), wildcard) && file.getFileExtension() == extension)
            result.add(file);
    return result;
}

juce::String displayName(PopupParam* param, const juce::File& file, bool showExtensions, bool withPrefix)
{
    juce::String name;
    if (withPrefix && param != nullptr)
        name = param->getPrefixForFile(file);
    return name + (showExtensions ? file.getFileName() : file.getFileNameWithoutExtension());
}

PathListGroups groupPathList(const juce::File& root, const juce::StringArray& paths)
{
    PathListGroups out;
    juce::String lastParent, lastTopName;
    juce::StringArray current;

    for (const auto& path : paths)
    {
        const juce::File file(path);
        const auto parent = file.getParentDirectory().getFullPathName();
        if (parent.equalsIgnoreCase(root.getFullPathName()))
        {
            out.directFiles.add(path);
            continue;
        }

        if (! parent.equalsIgnoreCase(lastParent))
        {
            lastParent = parent;
            const auto topName = file.getRelativePathFrom(root).upToFirstOccurrenceOf("/", false, false);
            if (topName != lastTopName)
            {
                lastTopName = topName;
                out.subFolders.add(root.getChildFile(topName));
                if (! current.isEmpty())
                    out.groups.add(current);
                current.clear();
            }
        }
        current.add(path);
    }
    if (! current.isEmpty())
        out.groups.add(current);
    return out;
}
} // namespace zavori::FileMenuScan
