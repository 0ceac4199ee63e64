#pragma once

#include <juce_core/juce_core.h>

#include <functional>

namespace zavori
{
/** The user's settings and the folders they name, kept in "Zavori.cfg" in the program folder.

    The controller owns one: it reads the file once at start (loadConfig) and writes it back when a
    page has changed a setting and at the end (saveConfig). Elements and attributes the program
    does not know survive a save. Message thread only. */
class SettingsFile
{
public:
    SettingsFile(const juce::File& makerFolder, const juce::File& configFile);

    bool updateAlert = true;
    float guiScale = 0.75f;                 ///< 0.5, 0.75 or 1.0
    bool guiScaleStored = false;            ///< "GUISize" was in the file when it was read
    bool advancedMode = false;
    bool showWelcomeMarketta = true;
    bool showWelcomeMemoryManager = true;
    bool showWelcomePresetManager = true;
    bool showConvertPreset = true;

    juce::File presetFolder;
    juce::File lastPresetFolder;
    juce::File lastPresetFile;
    juce::File userImpulseFolder;
    juce::File binariesFolder;
    juce::File factoryPresetFolder;
    juce::File factoryImpulseFolder;        ///< set by the cabinet listing; only written

    // Values built into the program that a setting may replace; empty keeps the built-in value.
    // Each is an element with a "value" attribute that only a user adds; the program reads it
    // and never writes it.
    juce::String accountPublicKey;          ///< "AccountPublicKey": the store service's RSA public key (PEM)
    juce::String passwordKey;               ///< "PasswordKey": scrambles the remembered password
    juce::String fallbackMachineSerial;     ///< "MachineSerial": this computer's serial when it gives none

    /** Hands the user impulse folder's full path to the cabinet filter. */
    std::function<void(const juce::String& fullPath)> setImpulseFolder;
    /** Starts a full filter pass (rebuild the lists, then filter). */
    std::function<void()> startFullFilterPass;

    /** Sets the defaults, moves a settings file left in the maker folder by older versions, reads
        the file (or writes one with the defaults when there is none) and creates the binaries,
        user impulse and preset folders. A file that is not XML is left untouched. */
    void loadConfig();

    /** Writes the settings into the file, keeping what else it holds. The old file is replaced
        only once the new one is written whole; on failure it stays as it was, "Error saving" is
        logged and the result is false. */
    bool saveConfig();

    /** Lets the user choose the user impulse folder (0) or the preset folder (1), then saves.
        False when the chooser was cancelled. */
    bool chooseFolder(int which);

    const juce::File& getConfigFile() const noexcept { return configFile; }

private:
    juce::File makerFolder;
    juce::File configFile;

    void readFrom(const juce::XmlElement& root);
};
} // namespace zavori
