#include "editors/ZTComponent.h"

#include "platform/LogWriter.h"
#include "widgets/ComboBoxSelection.h"

// The preset menu and the page's combo-box handler: the power-amp model, the microphone, the
// cabinet, the room and the preset, each on the channel the page shows.
namespace zavori
{
namespace
{
constexpr int ampModel = 2, simuMode = 7, microphone = 10, reverbRoom = 40;
constexpr int editBuffer = 100;
constexpr int unitCabinetSource = 1, unitImpulseSource = 2;
} // namespace

void ZTComponent::refreshPresetMenu()
{
    presetMenu.refresh(*presetComboBox);
}

void ZTComponent::comboBoxChanged(juce::ComboBox* box)
{
    programLog.logPrintf("comboBoxChanged : %s (index :%d) ", box->getName(), box->getSelectedId());

    if (box == powerAmpModelBox)
        powerAmpModelChosen();
    else if (box == micComboBox)
        microphoneChosen();
    else if (box == cabComboBox)
    {
        const int id = getRawSelectedId(*cabComboBox);
        if (id == CabinetMenuBuilder::selectDirectoryId)
        {
            cabComboBox->setText(session.getCurrentCabinet(-1).name, juce::dontSendNotification);
            session.chooseFolder(0);
            return;
        }
        selectListCabinet(id - 1);
    }
    else if (box == reverbTypeBox)
        roomChosen();
    else if (box == presetComboBox)
        handlePresetChoice();
}

void ZTComponent::powerAmpModelChosen()
{
    const int id = powerAmpModelBox->getSelectedId();
    if (id == 0)
        return;
    setChannelParameter(ampModel, id - 1, -1);
    powerAmpImage->setImage(powerAmpPicture(id));
    updatePowerAmpCovers(id - 1);
    repaintDesignArea(384, 108, 184, 184);
}

void ZTComponent::microphoneChosen()
{
    const int k = micComboBox->getSelectedId() - 1;
    if (k < 0 || k == getChannelParameterValue(microphone, -1))
        return;
    setChannelParameter(microphone, k, -1);
    const auto cabinet = session.getCurrentCabinet(-1);
    const auto microphones = session.getMicrophoneTable(showingChannelB ? 1 : 0);
    const int kind = juce::jlimit(0, 3, microphones[(size_t) juce::jmin(k, 7)].kind);
    micPositioner->setMicrophone(kind);
    micMenuImage->setImage(microphonePicture(kind));
    // A computer cabinet is converted with its microphone: the unit needs it again.
    if (cabinet.location == 1)
        session.sendComputerCabinet(cabinet.name, -1);
}

void ZTComponent::roomChosen()
{
    const int id = reverbTypeBox->getSelectedId();
    if (id < 1 || id > 9)
        return;
    setChannelParameter(reverbRoom, id - 1, -1);
    micPositioner->setRoomImage(roomPicture(id));
    updateEffectCovers();
}

//==================================================================================================
void ZTComponent::handlePresetChoice()
{
    const int id = getRawSelectedId(*presetComboBox);
    if (! presetComboBox->fileChosen)
    {
        presetMenu.chooseUnitPreset(*presetComboBox, id);
        return;
    }
    if (id == PresetMenu::selectDirectoryId)
    {
        // The page timer rebuilds the menu once the folder has changed.
        presetComboBox->setText(presetComboBox->getTooltip(), juce::dontSendNotification);
        session.chooseFolder(1);
        return;
    }
    loadPresetFile(presetComboBox->currentFile);
}

void ZTComponent::loadPresetFile(const juce::File& file)
{
    // A file chosen is the current preset, whether or not it can be loaded.
    unit.setUnitPresetSelected(false);
    if (! session.loadDualPresetFile(file, unit.getDeviceType()))
    {
        programLog.logPrintf("ZTComponent::comboBoxChanged() Error reading preset");
        showMessage({ "Preset Error", "Error", "This Corvane preset is invalid and cannot be loaded.",
                      juce::Justification::centred });
        presetComboBox->setText({}, juce::dontSendNotification);
        presetComboBox->setSelectedId(0, juce::dontSendNotification);
        refreshPresetMenu();
        return;
    }

    session.sendLoadedDualPreset(editBuffer);
    const auto preset = session.getLoadedDualPreset();
    juce::Component::SafePointer<ZTComponent> self(this);
    for (int instance = 0; instance < 2; ++instance)
    {
        // A preview message waits for the user; the page may be gone when it returns.
        if (! checkPresetChannel(instance, preset) || self == nullptr)
            return;
    }
    unit.setArcadeMode(preset.arcadePreset != 0);
    refreshPresetMenu();
}

bool ZTComponent::checkPresetChannel(int instance, const DualPreset& preset)
{
    const int source = preset.getParam((unsigned) instance, simuMode);
    if (source != unitCabinetSource && source != unitImpulseSource)
        return true;
    const auto name = preset.getCabinetName((unsigned) instance);
    const juce::String channelName = instance == 0 ? "A" : "B";
    const bool impulse = source == unitImpulseSource;

    // Cabinets lie at the front of the merged list, user impulses after them.
    const auto entries = filter.getAllEntries();
    const int cabinets = juce::jlimit(0, entries.size(), filter.getCabinetCount());
    int found = -1;
    for (int j = impulse ? cabinets : 0; j < (impulse ? entries.size() : cabinets); ++j)
    {
        const auto& entry = entries.getReference(j);
        const bool matches = impulse ? ! entry.isCabinet && entry.userPath.getFileNameWithoutExtension() == name
                                     : entry.isCabinet && entry.name == name;
        if (matches)
        {
            found = j;
            break;
        }
    }

    if (found < 0)
    {
        if (impulse)
            showMessage({ "Preset Warning", "Warning",
                          "This preset contains the " + name + " user IR on channel " + channelName
                              + ", which is not on your Corvane device nor on your computer user IR folder. The "
                                "channel plays with another user IR until this one is loaded into your Corvane device.\n",
                          juce::Justification::horizontallyJustified });
        return true;
    }

    const auto entry = entries[found];
    session.setCurrentCabinet(entry, instance);
    const auto results = filter.getResults();
    const auto currentName = session.getCurrentCabinet(-1).name;
    for (int k = 0; k < results.size(); ++k)
        if (results.getReference(k).name == currentName)
        {
            selectedCabinetIndex = k;
            break;
        }

    auto load = [this, instance] {
        loadSelectedCabinet(session.getCurrentCabinet(instance), instance);
        if (instance == currentChannel())
            refreshCabinetMenu();
    };

    if (entry.location == 1)
    {
        DialogRequest warning;
        warning.name = "Preset Warning";
        warning.title = "Warning";
        warning.message = "This preset contains the " + name + (impulse ? " user IR" : " cabinet") + " on channel "
            + channelName + ", which is currently not loaded in your Corvane " + unit.getDeviceName()
            + ". This cabinet has been loaded in Preview mode. Click the transfer icon at the top of the "
              "room to transfer it into your Corvane device.\n";
        warning.justification = juce::Justification::horizontallyJustified;
        warning.buttons = { "OK" };
        load();
        juce::Component::SafePointer<ZTComponent> self(this);
        flows->getDialogs().runMessage(warning);
        return self != nullptr;
    }
    // A user impulse of the unit stays as the preset set it; a cabinet of the unit is loaded.
    if (! impulse && entry.location == 0)
        load();
    return true;
}

void ZTComponent::showMessage(const EditorMessage& message)
{
    services.messages.showMessage(message, this);
}
} // namespace zavori
