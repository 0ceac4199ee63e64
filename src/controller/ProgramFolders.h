#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** The folders and files the controller keeps under the maker folder. The paths are computed at
    once; the folders are created in two steps because the first two are made before the log file
    is open, the others after. */
struct ProgramFolders
{
    juce::File makerFolder;         ///< "Quorle Audio Engineering"
    juce::File programFolder;       ///< maker folder + "Corvane Zavori"
    juce::File userSettingsFolder;  ///< maker folder + "Licenses"
    juce::File commonFilesFolder;   ///< maker folder + "Common Files"
    juce::File qvxCabinetsFolder;   ///< maker folder + "Qvx Cabinets", not created here
    juce::File cabinetsFolder;      ///< maker folder + "Cabinets", not created here
    juce::File binariesFolder;      ///< maker folder + "Binaries": downloaded installers and firmware
    juce::File userSettingsFile;    ///< "Licenses/Activation Infos.xfg"
    juce::File configFile;          ///< "Corvane Zavori/Zavori.cfg"

    /** Every path below the given maker folder; nothing is created. */
    static ProgramFolders locate(const juce::File& makerFolder);

    /** Creates the maker folder and the program folder when missing; a failure is logged and
        creation goes on. The log file is not open yet, so these lines only reach the debug output. */
    void createMakerFolders() const;

    /** Creates "Licenses" and "Common Files" when missing; a failure is logged. */
    void createSettingsFolders() const;
};
} // namespace zavori
