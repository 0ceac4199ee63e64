#include "widgets/FileMenuScan.h"

#include "widgets/FileMenuListing.h"
#include "widgets/PopupParam.h"

namespace zavori::FileMenuScan
{
juce::Array<juce::File> childFolders(const juce::File& folder)
{
    return FileMenuListings::instance().getNow(folder)->folders;
}

juce::Array<juce::File> filesForPattern(const juce::File& folder, const juce::String& pattern)
{
    return FileMenuListings::instance().getNow(folder)->filesForPattern(pattern);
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
