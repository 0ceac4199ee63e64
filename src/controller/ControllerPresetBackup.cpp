#include "controller/ControllerPresetBackup.h"

#include "controller/MainTraitement.h"
#include "platform/DialogService.h"
#include "usb/ReaderState.h"
#include "usb/USBThreadR.h"

namespace zavori
{
ControllerPresetBackup::ControllerPresetBackup(MainTraitement& c)
    : controller(c)
{
    PresetBackup::Host& host = *this;
    backup = std::make_unique<PresetBackup>(host, c.getUnitState());
}

ControllerPresetBackup::~ControllerPresetBackup() = default;

const ReaderState* ControllerPresetBackup::reader() const
{
    auto* thread = controller.getUnitPresence().getCurrentReader();
    return thread != nullptr ? &thread->getState() : nullptr;
}

PresetUnitInfo ControllerPresetBackup::getUnitInfo() const
{
    const auto& unit = controller.getUnitState();
    const auto& version = controller.getProgramVersion();
    PresetUnitInfo info;
    info.deviceType = unit.deviceType.load();
    info.firmwareMajor = unit.firmwareMajor.load();
    info.firmwareMinor = unit.firmwareMinor.load();
    info.softwareMajor = version.major;
    info.softwareIntermediate = version.minor;
    info.softwareMinor = version.patch;
    return info;
}

bool ControllerPresetBackup::getArcadeMode() const
{
    return controller.getUnitState().mbArcadeMode.load();
}

int ControllerPresetBackup::getParameterValue(int number, int channel) const
{
    return controller.getParameterEntry(number, channel).value;
}

int ControllerPresetBackup::getUnitCabinetEntryByte(int index, int offset) const
{
    return controller.getUnitCabinetByte(index, offset);
}

int ControllerPresetBackup::getUserImpulseByte(int bank, int index, int offset) const
{
    return controller.getUserImpulseByte(bank, index, offset);
}

juce::String ControllerPresetBackup::getCurrentCabinetName() const
{
    return controller.getCurrentCabinet(-1).name;
}

int ControllerPresetBackup::getPresetDumpValue(int index) const
{
    const auto* state = reader();
    if (state == nullptr)
        return 0;
    const auto dump = state->getPresetDump();
    return juce::isPositiveAndBelow(index, (int) dump.size()) ? dump[(size_t) index] : 0;
}

int ControllerPresetBackup::getChannelDumpValue(int channel, int index) const
{
    const auto* state = reader();
    if (state == nullptr)
        return 0;
    // Firmware 3 and older dump channel A only, into the preset dump.
    if (controller.getUnitState().firmwareMajor.load() <= 3)
        return channel == 0 ? getPresetDumpValue(index) : 0;
    const auto dump = state->getChannelDump(channel);
    return juce::isPositiveAndBelow(index, (int) dump.size()) ? dump[(size_t) index] : 0;
}

juce::String ControllerPresetBackup::getPresetDumpCabinetName(int channel) const
{
    const auto* state = reader();
    if (state == nullptr)
        return {};
    if (controller.getUnitState().isSingleChannelDevice())
        return state->getPresetCabinetName();
    return channel == 0 ? state->getPresetCabinetNameA() : state->getPresetCabinetNameB();
}

void ControllerPresetBackup::presetFileLoaded(const juce::File& file)
{
    setLastPresetFile(file);
    setLastPresetFolder(file.getParentDirectory());
}

USBThread* ControllerPresetBackup::getWriter()
{
    return controller.getUnitPresence().getCurrentWriter();
}

ReaderState* ControllerPresetBackup::getReaderState()
{
    auto* thread = controller.getUnitPresence().getCurrentReader();
    return thread != nullptr ? &thread->getState() : nullptr;
}

juce::File ControllerPresetBackup::getMakerFolder()
{
    return controller.getFolders().makerFolder;
}

juce::File ControllerPresetBackup::chooseFileToSave(const juce::String& title, const juce::File& start,
                                                    const juce::String& pattern)
{
    FileChooserRequest request;
    request.kind = FileChooserRequest::Kind::fileToSave;
    request.title = title;
    request.initialFileOrFolder = start;
    request.patterns = pattern;
    request.warnAboutOverwriting = true;
    return getDialogService().chooseFile(request).value_or(juce::File());
}

juce::File ControllerPresetBackup::getLastPresetFile()
{
    return controller.getSettings().lastPresetFile;
}

juce::File ControllerPresetBackup::getLastPresetFolder()
{
    return controller.getSettings().lastPresetFolder;
}

void ControllerPresetBackup::setLastPresetFile(const juce::File& file)
{
    controller.getSettings().lastPresetFile = file;
}

void ControllerPresetBackup::setLastPresetFolder(const juce::File& folder)
{
    controller.getSettings().lastPresetFolder = folder;
}
} // namespace zavori
