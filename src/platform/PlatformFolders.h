#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** Where the program keeps its files on this computer.

    The maker folder holds everything the program writes for the user except the log: the program
    folder with the settings, the account folder, presets, impulses and firmware files. */
class PlatformFolders
{
public:
    virtual ~PlatformFolders() = default;

    /** The folder "Quorle Audio Engineering" shared by the maker's programs. */
    virtual juce::File getMakerFolder() const = 0;

    /** The folder of "CorvaneVadare.log". */
    virtual juce::File getLogFolder() const = 0;
};

/** The XDG base directories: the maker folder under $XDG_DATA_HOME (default ~/.local/share), the
    log under $XDG_STATE_HOME (default ~/.local/state) in "Quorle Audio Engineering/logs".
    The variables are read at every call. As the XDG rules ask, a variable that is empty or holds
    a relative path is ignored. */
class XdgFolders final : public PlatformFolders
{
public:
    juce::File getMakerFolder() const override;
    juce::File getLogFolder() const override;
};

/** The installed folders; XdgFolders until a caller installs others. */
const PlatformFolders& getPlatformFolders();

/** Installs the folders the program uses from now on; nullptr goes back to XdgFolders.
    The object must outlive its installation. Called on the message thread before the controller
    exists (or by tests). */
void setPlatformFolders(const PlatformFolders* folders);

/** Creates the folder when the path is not an existing folder (with its missing parents) and
    then makes it writable for its owner; an existing folder is left as it is. The result carries
    the system's error text. */
juce::Result createFolderIfMissing(const juce::File& folder);

/** Clears a file's or folder's read-only state for its owner only. juce::File::setReadOnly(false)
    gives write permission to everybody, which would let any user of the computer change the
    settings, the account file or a downloaded firmware. False when the mode cannot be changed. */
bool makeWritableByOwner(const juce::File& fileOrFolder);
} // namespace zavori
