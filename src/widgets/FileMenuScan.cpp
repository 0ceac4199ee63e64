/*
 * Answers the file menus' folder questions through the program's one set of kept listings, and
 * builds the names and groups those menus show. The two folder queries go through getNow, so a
 * folder opening in a sub-menu is read on the calling thread only when its kept listing is out of
 * date, and is otherwise served from what was read before. The naming helpers and groupPathList
 * work on strings, cutting names and parents out of full paths without making a file object for
 * each path.
 */
#include "widgets/FileMenuScan.h"

#include "widgets/FileMenuListing.h"
#include "widgets/PopupParam.h"

namespace zavori::FileMenuScan
{
juce::Array<juce::File> childFolders(const juce::File& folder)
{
    // getNow never hands back null here: an out-of-date or never-read folder is read on this
    // thread first, and a folder that does not exist yields an empty listing.
    return FileMenuListings::instance().getNow(folder)->folders;
}

juce::Array<juce::File> filesForPattern(const juce::File& folder, const juce::String& pattern)
{
    return FileMenuListings::instance().getNow(folder)->filesForPattern(pattern);
}

namespace
{
juce::String withoutExtension(const juce::String& name)
{
    // As File::getFileNameWithoutExtension: up to the name's last dot.
    return name.upToLastOccurrenceOf(".", false, false);
}

/** The parent folder of a full path, as File::getParentDirectory names it. */
juce::String parentOf(const juce::String& path)
{
    const int slash = path.lastIndexOfChar(juce::File::getSeparatorChar());
    // No separator, or one only at the start, gives the root separator: "/x" has "/" as its
    // parent. "/r/a/1.wav" gives "/r/a".
    return slash <= 0 ? juce::String(juce::File::getSeparatorString()) : path.substring(0, slash);
}
} // namespace

juce::String displayName(PopupParam* param, const juce::File& file, bool showExtensions, bool withPrefix)
{
    return displayName(param, file, file.getFileName(), showExtensions, withPrefix);
}

juce::String displayName(PopupParam* param, const juce::File& file, const juce::String& fileName, bool showExtensions,
                         bool withPrefix)
{
    juce::String name;
    if (withPrefix && param != nullptr)
        name = param->getPrefixForFile(file);
    return name + (showExtensions ? fileName : withoutExtension(fileName));
}

juce::String plainDisplayName(const juce::String& path, bool showExtensions)
{
    const auto name = path.fromLastOccurrenceOf(juce::File::getSeparatorString(), false, false);
    return showExtensions ? name : withoutExtension(name);
}

PathListGroups groupPathList(const juce::File& root, const juce::StringArray& paths)
{
    PathListGroups out;
    const auto rootPath = root.getFullPathName();
    juce::String lastParent, lastTopName;
    juce::StringArray current;

    // Paths are cut as strings: a list of 10,000 impulses makes no file objects here.
    for (const auto& path : paths)
    {
        const auto parent = parentOf(path);
        if (parent.equalsIgnoreCase(rootPath))
        {
            out.directFiles.add(path);
            continue;
        }

        // The top folder is worked out again only when the parent changes. With root /r and the
        // paths /r/a/1, /r/a/b/2, /r/c/3, the top folders are "a", "a" and "c". This gives two
        // sub-folders, /r/a and /r/c, with the groups [1, 2] and [3].
        if (! parent.equalsIgnoreCase(lastParent))
        {
            lastParent = parent;
            const auto topName = juce::File(path).getRelativePathFrom(root).upToFirstOccurrenceOf("/", false, false);
            if (topName != lastTopName)
            {
                lastTopName = topName;
                out.subFolders.add(root.getChildFile(topName));
                // The first top folder finds current empty, so no empty group is added, and
                // groups[i] stays the run below subFolders[i].
                if (! current.isEmpty())
                    out.groups.add(current);
                current.clear();
            }
        }
        current.add(path);
    }
    // The last run has no later top folder to close it, so it is added here.
    if (! current.isEmpty())
        out.groups.add(current);
    return out;
}
} // namespace zavori::FileMenuScan
