#pragma once

#include "controller/ControllerPresetAccess.h"
#include "controller/PresetBackup.h"
#include "controller/UnitPresetFiles.h"

#include <memory>

namespace zavori
{
class MainTraitement;

/** The preset backup, its check and the preset saves, wired to the controller: the unit's state,
    the presence's writer and reader as they are, the .top files of the unit's kind, the maker
    folder and the settings' last preset file and folder. The save chooser goes through the
    dialog service. Message thread only, like PresetBackup. */
class ControllerPresetBackup : private PresetBackup::Host
{
public:
    explicit ControllerPresetBackup(MainTraitement& controller);
    ~ControllerPresetBackup() override;

    PresetBackup& getPresetBackup() noexcept { return *backup; }
    /** The .top files of the connected unit's kind, over the controller. */
    const UnitPresetFiles& getFiles() const noexcept { return files; }

private:
    // PresetBackup::Host
    USBThread* getWriter() override;
    ReaderState* getReaderState() override;
    juce::File getMakerFolder() override;
    bool writeUnitPresetFile(const juce::File& file) override { return files.writeUnitPresetFile(file); }
    bool writeEditorPresetFile(const juce::File& file) override { return files.writeEditorPresetFile(file); }
    bool loadPresetFileValues(const juce::File& file, std::vector<int>& values) override
    {
        return files.loadPresetFileValues(file, values);
    }
    juce::File chooseFileToSave(const juce::String& title, const juce::File& start, const juce::String& pattern) override;
    juce::File getLastPresetFile() override;
    juce::File getLastPresetFolder() override;
    void setLastPresetFile(const juce::File& file) override;
    void setLastPresetFolder(const juce::File& folder) override;

    MainTraitement& controller;
    ControllerPresetAccess access { controller };
    UnitPresetFiles files { access };
    std::unique_ptr<PresetBackup> backup;

    JUCE_DECLARE_NON_COPYABLE(ControllerPresetBackup)
};
} // namespace zavori
