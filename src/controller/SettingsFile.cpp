/*
 * Reads and writes the program's XML settings file, filling the public fields of SettingsFile.
 * loadConfig sets the folder defaults, moves an older file into place, reads the file through
 * readFrom, creates three working folders and, on a first start, writes a new file. saveConfig
 * parses the existing file again and updates only its own children in place. The helpers look up
 * tags case-insensitively and accept a folder only at an existing absolute path. chooseFolder
 * changes one folder, tells the impulse callbacks when that folder is the impulse one, and then
 * saves.
 */
#include "controller/SettingsFile.h"

#include "platform/AtomicFileWrite.h"
#include "platform/DialogService.h"
#include "platform/LogWriter.h"
#include "platform/NumberText.h"
#include "platform/PlatformFolders.h"
#include "platform/XmlReading.h"

namespace zavori
{
namespace
{
// The file's tags are matched without regard to case, and only among the root's own children.
juce::XmlElement* findChild(const juce::XmlElement& root, const juce::String& tag)
{
    // When the file holds the same tag twice, the first one wins.
    for (auto* child : root.getChildIterator())
        if (child->getTagName().equalsIgnoreCase(tag))
            return child;
    return nullptr;
}

// A folder named in the file is taken only when it is an existing folder. An empty or relative
// path names no folder: taking it would put the user's files wherever the program happens to run.
bool readFolder(const juce::XmlElement& root, const char* tag, juce::File& folder)
{
    const auto* element = findChild(root, tag);
    if (element == nullptr)
        return false;
    const auto path = element->getStringAttribute("Path");
    // A relative path such as "Presets", or a folder that has since been deleted, leaves the
    // default in place and returns false.
    if (!juce::File::isAbsolutePath(path) || !juce::File(path).isDirectory())
        return false;
    folder = juce::File(path);
    return true;
}

bool readFlag(const juce::XmlElement& root, const char* tag, bool& flag)
{
    const auto* element = findChild(root, tag);
    if (element == nullptr)
        return false;
    // Any non-zero number, such as "2" or "-1", sets the flag. Returning true only means the
    // element was present.
    flag = NumberText::readInt(element->getStringAttribute("value"), 0) != 0;
    return true;
}

void readText(const juce::XmlElement& root, const char* tag, juce::String& text)
{
    // A missing element leaves the text as it was, which loadConfig has just emptied.
    if (const auto* element = findChild(root, tag))
        text = element->getStringAttribute("value");
}

juce::XmlElement& childFor(juce::XmlElement& root, const char* tag)
{
    if (auto* existing = findChild(root, tag))
        return *existing;
    // Reusing an existing child makes a save update it in place instead of adding a second element
    // with the same tag.
    return *root.createNewChildElement(tag);
}

// "FactoryImpulses" is written before the first cabinet listing has set it, with an empty path.
bool isWritableFolder(const juce::File& folder)
{
    // A folder that no longer exists is not written, so the file keeps the path it held before.
    return folder.getFullPathName().isEmpty() || folder.isDirectory();
}

void createSettingsFolder(const juce::File& folder)
{
    if (folder.isDirectory())
        return;
    const auto result = createFolderIfMissing(folder);
    // A failure is only logged, and loadConfig carries on with the remaining folders.
    if (result.failed())
        programLog.logPrintf("Error creating %s %s", folder.getFullPathName(), result.getErrorMessage());
}
} // namespace

SettingsFile::SettingsFile(const juce::File& makerFolderToUse, const juce::File& configFileToUse)
    : makerFolder(makerFolderToUse), configFile(configFileToUse)
{
}

void SettingsFile::loadConfig()
{
    updateAlert = true;
    // The folder defaults come first, so readFrom only overrides what the file names.
    factoryPresetFolder = makerFolder.getChildFile("Factory Corvane Pelka");
    presetFolder = makerFolder.getChildFile("Presets");
    userImpulseFolder = makerFolder.getChildFile("Impulses");
    // The callback may be unset. Without it, the cabinet filter does not learn the default folder.
    if (setImpulseFolder)
        setImpulseFolder(userImpulseFolder.getFullPathName());
    binariesFolder = makerFolder.getChildFile("Binaries");

    const auto olderFile = makerFolder.getChildFile(configFile.getFileName());
    // A file of the same name in the maker folder replaces the config file, unless both paths name
    // the same file.
    if (olderFile.existsAsFile() && olderFile != configFile)
        olderFile.replaceFileIn(configFile);

    // These are reset on every load, so a second loadConfig does not keep the previous file's
    // values when the new file omits them.
    guiScale = 0.75f;
    guiScaleStored = false;
    accountPublicKey = {};
    passwordKey = {};
    fallbackMachineSerial = {};

    const bool firstStart = !configFile.existsAsFile();
    if (!firstStart)
    {
        // A file that does not parse is skipped and left on disk, and the defaults stand.
        if (const auto root = parseXmlFile(configFile))
            readFrom(*root);
    }

    createSettingsFolder(binariesFolder);
    createSettingsFolder(userImpulseFolder);
    createSettingsFolder(presetFolder);

    // Written once the folders exist, so that the first file names them too.
    if (firstStart)
        saveConfig();

    // The last-used preset folder restarts at the preset folder as just read.
    lastPresetFolder = presetFolder;
}

void SettingsFile::readFrom(const juce::XmlElement& root)
{
    readFolder(root, "PresetFolder", presetFolder);
    // The callback runs only when the file's path was accepted. Otherwise the default passed above
    // stays.
    if (readFolder(root, "UserImpulses", userImpulseFolder) && setImpulseFolder)
        setImpulseFolder(userImpulseFolder.getFullPathName());

    // The element's mere presence turns advanced mode on. Its absence never turns it off.
    if (findChild(root, "Advanced") != nullptr)
        advancedMode = true;

    readFlag(root, "UpdateAlert", updateAlert);

    if (const auto* element = findChild(root, "GUISize"))
    {
        const double value = NumberText::readDouble(element->getStringAttribute("value"), 0.0);
        // A stored 0.75 is kept as it is. Anything else, such as 0.8 or an unreadable value,
        // becomes 0.5 but still counts as stored.
        guiScale = (value == 1.0 || value == 0.75 || value == 0.5) ? static_cast<float>(value) : 0.5f;
        guiScaleStored = true;
    }

    readFlag(root, "ShowWelcomeMemoryManagerWindow", showWelcomeMemoryManager);
    readFlag(root, "ShowWelcomePresetManagerWindow", showWelcomePresetManager);
    readFlag(root, "ShowWelcomeMarkettaWindow", showWelcomeMarketta);
    readFlag(root, "ShowConvertPreset", showConvertPreset);

    readText(root, "AccountPublicKey", accountPublicKey);
    readText(root, "PasswordKey", passwordKey);
    readText(root, "MachineSerial", fallbackMachineSerial);
}

bool SettingsFile::saveConfig()
{
    std::unique_ptr<juce::XmlElement> root;
    // Starting from the parsed file keeps elements the program does not know. A new root with
    // Version 2 is used only when there is no file or it does not parse.
    if (configFile.existsAsFile())
        root = parseXmlFile(configFile);
    if (root == nullptr)
    {
        root = std::make_unique<juce::XmlElement>("Zavori");
        root->setAttribute("Version", 2);
    }

    // Advanced is only ever added here, never removed.
    if (advancedMode && findChild(*root, "Advanced") == nullptr)
        root->createNewChildElement("Advanced");

    childFor(*root, "UpdateAlert").setAttribute("value", updateAlert ? 1 : 0);
    childFor(*root, "GUISize").setAttribute("value", static_cast<double>(guiScale));
    if (isWritableFolder(presetFolder))
        childFor(*root, "PresetFolder").setAttribute("Path", presetFolder.getFullPathName());
    if (isWritableFolder(factoryImpulseFolder))
        childFor(*root, "FactoryImpulses").setAttribute("Path", factoryImpulseFolder.getFullPathName());
    if (isWritableFolder(userImpulseFolder))
        childFor(*root, "UserImpulses").setAttribute("Path", userImpulseFolder.getFullPathName());
    childFor(*root, "ShowWelcomeMemoryManagerWindow").setAttribute("value", showWelcomeMemoryManager ? 1 : 0);
    childFor(*root, "ShowWelcomePresetManagerWindow").setAttribute("value", showWelcomePresetManager ? 1 : 0);
    childFor(*root, "ShowWelcomeMarkettaWindow").setAttribute("value", showWelcomeMarketta ? 1 : 0);
    childFor(*root, "ShowConvertPreset").setAttribute("value", showConvertPreset ? 1 : 0);

    juce::XmlElement::TextFormat format;
    format.lineWrapLength = 60;
    if (writeFileAtomically(configFile, root->toString(format)).failed())
    {
        programLog.logPrintf("Error saving %s", configFile.getFullPathName());
        return false;
    }
    return true;
}

bool SettingsFile::chooseFolder(int which)
{
    // Any other value returns false without showing a chooser.
    if (which != 0 && which != 1)
        return false;

    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::folder;
    request.title = "Select the folder";
    request.patterns = "*.";
    request.initialFileOrFolder = which == 1 ? presetFolder : userImpulseFolder;

    const auto chosen = getDialogService().chooseFile(request);
    if (!chosen.has_value())
        return false;

    if (which == 1)
    {
        presetFolder = *chosen;
        lastPresetFolder = *chosen;
        // The remembered preset file is dropped when it lies outside the new folder.
        if (!lastPresetFile.isAChildOf(presetFolder))
            lastPresetFile = juce::File();
    }
    else
    {
        userImpulseFolder = *chosen;
        if (setImpulseFolder)
            setImpulseFolder(userImpulseFolder.getFullPathName());
        // A new impulse folder needs a full pass, so the lists are rebuilt from its contents.
        if (startFullFilterPass)
            startFullFilterPass();
    }

    // The save's result is not passed on. True here means only that a folder was chosen.
    saveConfig();
    return true;
}
} // namespace zavori
