#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
class PopupParam;

/** The folder reading shared by the file menus and the menu window that fills folder sub-menus
    as they open. Scans are not recursive and include hidden entries. Entries come sorted by name
    (FolderListing: natural order, letter case ignored). Both read through the kept listings
    (FileMenuListings::getNow): a folder is read and sorted once until it changes. */
namespace FileMenuScan
{
/** The folders directly inside folder. */
juce::Array<juce::File> childFolders(const juce::File& folder);

/** The files directly inside folder that a pattern such as "*.top" lists
    (FolderListing::filesForPattern). */
juce::Array<juce::File> filesForPattern(const juce::File& folder, const juce::String& pattern);

/** The name a menu shows for a file: the parameter's prefix (when withPrefix and there is a
    parameter), then the file name with or without its extension. */
juce::String displayName(PopupParam* param, const juce::File& file, bool showExtensions, bool withPrefix = true);
/** The same with the file's name already at hand (a listing's, or cut from a path). */
juce::String displayName(PopupParam* param, const juce::File& file, const juce::String& fileName, bool showExtensions,
                         bool withPrefix = true);
/** The name a menu shows for a full path without a prefix: the last part of the path, with or
    without its extension; no file object is made. */
juce::String plainDisplayName(const juce::String& path, bool showExtensions);

/** A list of full paths below root, grouped as the path-list menus show it: paths whose parent
    is root (letter case ignored) are direct files; the others are grouped by the top folder
    below root, one group per run of consecutive paths with the same top folder. */
struct PathListGroups
{
    juce::StringArray directFiles;
    juce::Array<juce::File> subFolders;
    juce::Array<juce::StringArray> groups; // group i holds the paths below subFolders[i]
};
PathListGroups groupPathList(const juce::File& root, const juce::StringArray& paths);
} // namespace FileMenuScan
} // namespace zavori
