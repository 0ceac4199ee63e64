/*
 * Connects a PresetBackup to the controller by acting as its host. Each host call is answered on
 * demand from the controller's unit presence, folders and settings, so the backup always sees the
 * current writer and reader rather than ones fixed at construction. Preset files are written and
 * read through a UnitPresetFiles built over a ControllerPresetAccess.
 */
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
    // The host base is private, so the conversion to a Host reference is made here inside the
    // class, where it is allowed.
    PresetBackup::Host& host = *this;
    backup = std::make_unique<PresetBackup>(host, c.getUnitState());
}

ControllerPresetBackup::~ControllerPresetBackup() = default;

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
    // A cancelled chooser gives an empty optional, which becomes a default juce::File.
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
