#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** Where the maker's and the program's folders are on this computer. On Linux the maker folder
    sits in the XDG data home ($XDG_DATA_HOME, else ~/.local/share), in place of the computer-wide
    Application Support folder. The paths are computed on every call, so a changed environment
    (a test's temporary home) is seen at once; nothing here creates a folder. */
struct ProgramFolders
{
    static juce::File dataHome();

    /** "Quorle Audio Engineering" in the data home. */
    static juce::File makerFolder();
    /** "Corvane Zavori" in the maker folder: the settings and the store address override. */
    static juce::File programFolder();
    /** "Binaries" in the maker folder: downloaded program installers and firmware files. */
    static juce::File binariesFolder();
    /** "Cabinets" in the maker folder: the account's cabinets of the current generation. */
    static juce::File storeCabinetsFolder();
    /** "Qvx Cabinets" in the maker folder: the account's cabinets of the first generation. */
    static juce::File qvxCabinetsFolder();
};
} // namespace zavori
