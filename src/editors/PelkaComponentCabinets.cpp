#include "editors/PelkaComponent.h"

#include "app/MainComponent.h"
#include "data/DeviceTables.h"
#include "editors/CabinetRecords.h"
#include "editors/SimulationPageParts.h"
#include "platform/LogWriter.h"
#include "usb/UnitCabinetLists.h"
#include "widgets/WidgetResources.h"

// The cabinet browser of the page: the current cabinet kept in step with the cabinet
// parameters, its header, pictures and microphones, the cabinet menu, and loading the chosen
// cabinet or user impulse into the unit.
namespace zavori
{
namespace
{
constexpr int unitCabinetSlots = UnitCabinetLists::singleChannelCabinetSlots;
constexpr int userImpulseSlots = UnitCabinetLists::userImpulseSlots;
constexpr int nameOffset = 3;
constexpr int nameLength = 58;
constexpr int speakerConfigOffset = 61;
constexpr int instrumentOffset = 63;
constexpr const char* impulseNotFound = "Impulse not found!";
} // namespace

int PelkaComponent::CabMenuComboBox::findItemIdForFile()
{
    return CabinetMenuBuilder::findItemIdForFile(owner.filter.getResults(), currentFile);
}

void PelkaComponent::filterFinished(FilterThread*)
{
    filterResultsReady = true;
}

//==================================================================================================
void PelkaComponent::updateCurrentCabinet()
{
    const auto entries = filter.getAllEntries();
    const bool listsReady = filter.passState.load() == 2 && ! entries.isEmpty();
    auto findEntry = [&](const std::function<bool(const CabinetDescription&)>& matches) -> const CabinetDescription* {
        if (! listsReady)
            return nullptr;
        for (const auto& entry : entries)
            if (matches(entry))
                return &entry;
        return nullptr;
    };
    auto selectByName = [this] {
        const auto name = session.getCurrentCabinet(-1).name;
        const auto results = filter.getResults();
        for (int k = 0; k < results.size(); ++k)
            if (results.getReference(k).name == name)
            {
                selectedCabinetIndex = k;
                return;
            }
    };

    if (cabinetSource == 0)
    {
        const int i = getParameterValue(8);
        if (const auto* entry = findEntry([i](const auto& e) { return e.location == 0 && e.isCabinet && e.index == i; }))
        {
            session.setCurrentCabinet(*entry, -1);
        }
        else
        {
            CabinetDescription record;
            record.isCabinet = true;
            record.location = 0;
            record.index = i;
            // A slot the unit never listed names nothing: the record stays without a name.
            if (juce::isPositiveAndBelow(i, unitCabinetSlots))
            {
                auto byteAt = [this, i](int offset) { return unit.getUnitCabinetByte(i, offset); };
                record.name = cabinetRecords::text(byteAt, nameOffset, nameLength);
                const int config = unit.getUnitCabinetByte(i, speakerConfigOffset);
                if (juce::isPositiveAndBelow(config, 22))
                {
                    record.sizeName = speakerConfigNames[(size_t) config];
                    record.sizeIndex = filter.getSpeakerConfigs().indexOf(record.sizeName);
                }
                record.type = unit.getUnitCabinetByte(i, instrumentOffset);
            }
            session.setCurrentCabinet(record, -1);
        }
        selectByName();
    }
    else if (cabinetSource >= 1 && cabinetSource <= 4)
    {
        const int bank = cabinetSource - 1;
        const int i = getParameterValue(8 + cabinetSource);
        if (const auto* entry = findEntry([i, bank](const auto& e) {
                return e.location == 0 && ! e.isCabinet && e.userBank == bank && e.index == i;
            }))
        {
            session.setCurrentCabinet(*entry, -1);
        }
        else
        {
            CabinetDescription record;
            record.isCabinet = false;
            record.location = 0;
            record.type = 2;
            record.userBank = bank;
            if (juce::isPositiveAndBelow(i, userImpulseSlots))
            {
                auto byteAt = [this, bank, i](int offset) { return unit.getUserImpulseByte(bank, i, offset); };
                record.name = cabinetRecords::text(byteAt, nameOffset, nameLength);
            }
            session.setCurrentCabinet(record, -1);
        }
        selectByName();
    }
    else if (cabinetSource == 5)
    {
        // A computer user impulse becomes the unit's once the unit lists one of its name.
        auto name = session.getCurrentCabinet(-1).name;
        if (name.containsChar('.'))
            name = name.upToLastOccurrenceOf(".", false, false);
        const auto* entry = findEntry([&name](const auto& e) { return e.location == 0 && ! e.isCabinet && e.name == name; });
        if (entry == nullptr || ! juce::isPositiveAndBelow(entry->userBank, 4))
            return;
        const auto found = *entry;
        session.setCurrentCabinet(found, -1);
        setParameterValue(7, found.userBank + 1);
        setParameterValue(9 + found.userBank, found.index);
    }
    else if (cabinetSource == 6)
    {
        const auto name = session.getCurrentCabinet(-1).name;
        const auto* entry = findEntry([&name](const auto& e) { return e.location == 0 && e.isCabinet && e.name == name; });
        if (entry == nullptr)
            return;
        const auto found = *entry;
        session.setCurrentCabinet(found, -1);
        cabinetSource = 0;
        setParameterValue(7, 0);
        setParameterValue(8, found.index);
    }
}

void PelkaComponent::refreshCabinetInfo()
{
    searchLabel->setText(juce::String(filter.getResults().size()) + " available items", juce::dontSendNotification);
    const auto cabinet = session.getCurrentCabinet(-1);

    favouriteButton->setToggleState(cabinet.favourite, juce::dontSendNotification);
    favouriteButton->setTooltip(cabinet.favourite ? "Remove from favorites" : "Add to favorites");
    cabNameLabel->setVisible(true);
    cabNameLabel->setText(cabinet.name, juce::dontSendNotification);
    frontBackSwitch->setEnabled(cabinet.isCabinet);
    if (cabComboBox->getText().isEmpty())
        cabComboBox->setText(cabinet.name, juce::dontSendNotification);

    juce::String typeAndSize;
    if (cabinet.type == 2)
        typeAndSize = "User ";
    else if (cabinet.type == 1)
        typeAndSize = "Bass " + cabinet.sizeName;
    else if (cabinet.type == 0)
        typeAndSize = "Guitar " + cabinet.sizeName;
    cabTypeAndSizeLabel->setText(typeAndSize, juce::dontSendNotification);

    if (cabinet.location == 1)
    {
        loadButton->setVisible(true);
        cartButton->setVisible(false);
        cabIconImage->setImage(loadResourceImage("computer2_neg_png"));
    }
    else if (cabinet.location == 2)
    {
        if (! cabinet.isCabinet)
            return;
        loadButton->setVisible(false);
        cartButton->setVisible(true);
        cabIconImage->setImage(loadResourceImage("charriot_neg_png"));
    }
    else if (cabinet.location == 0)
    {
        loadButton->setVisible(false);
        cartButton->setVisible(false);
        cabIconImage->setImage({});
    }
    else
    {
        return;
    }
    viewCartButton->setVisible(session.getCartSize() > 0);

    if (cabinet.isCabinet)
    {
        if (cabinet.location != 2 || session.getPreviewCabinetName() == cabinet.name)
        {
            refreshCabinetPictures();
            loadCabinetMicrophones();
        }
        micPlacementCover->setVisible(getParameterValue(6) == 0);
        roomImage->setVisible(false);
        userNameLabel->setVisible(false);
        setMicrophoneControlsVisible(true);
        infoButton->setVisible(! infoButton->getToggleState());
        cabDescription->setText(cabinet.description, false);
        previewTitleLabel->setText(cabinet.name, juce::dontSendNotification);
        cabDetailsImage->setImage(cabinet.picture);
        studioNameLabel->setText(cabinet.studio.isNotEmpty() ? "by " + cabinet.studio : juce::String(),
                                 juce::dontSendNotification);
        if (cabinet.location == 2)
        {
            const bool inCart = session.isInCart(cabinet.storeId);
            cartButton->setTooltip(inCart ? "Remove from cart" : "Add to cart");
            cartButton->setToggleState(inCart, juce::dontSendNotification);
        }
    }
    else
    {
        micPlacementCover->setVisible(true);
        userNameLabel->setVisible(true);
        roomImage->setVisible(true);
        setMicrophoneControlsVisible(false);
        cabMenuImage->setImage(loadResourceImage("tur_user4_png"));
        userNameLabel->setText(cabinet.location == 0 && cabinet.name.isEmpty() ? juce::String(impulseNotFound) : cabinet.name,
                               juce::dontSendNotification);
        infoButton->setVisible(false);
    }
}

void PelkaComponent::refreshCabinetMenu()
{
    if (cabComboBox == nullptr)
        return;
    // A pass being stopped leaves the box with its previous menu.
    cabinetMenuBuilder.refresh(*cabComboBox,
                               simulationPage::cabinetMenuInput(filter, session, session.getCurrentCabinet(-1),
                                                                typeFilterButtons, locationFilterButtons),
                               [this] { return filter.threadShouldExit(); });
}

void PelkaComponent::setMicrophoneControlsVisible(bool visible)
{
    micPositioner->setVisible(visible);
    micMenuImage->setVisible(visible);
    arrowButtons[4]->setVisible(visible);
    arrowButtons[5]->setVisible(visible);
    micComboBox->setVisible(visible);
}

void PelkaComponent::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor != searchField)
        return;
    filter.setSearchText(editor.getText());
    filter.startFiltering(1);
    const bool hasText = editor.getText().isNotEmpty();
    if (hasText)
        setScaledBounds(clearSearchButton, 591, 179, 15, 15);
    else
        setScaledBounds(clearSearchButton, 589, 177, 19, 19);
    setClearSearchPicture(hasText);
}

//==================================================================================================
void PelkaComponent::setCabinetDetailsVisible(bool visible)
{
    for (juce::Component* c : std::initializer_list<juce::Component*> { cabDetailsBackground, previewTitleLabel,
                                                                        studioNameLabel, cabDescription, cabDetailsImage,
                                                                        infoBackButton })
        c->setVisible(visible);
    resized();
}

void PelkaComponent::selectListCabinet(int position)
{
    const auto entry = simulationPage::listEntryAt(filter, position);
    if (! entry)
        return;
    selectedCabinetIndex = position;
    session.setCurrentCabinet(*entry, -1);
    loadSelectedCabinet(*entry);
}

void PelkaComponent::loadSelectedCabinet(const CabinetDescription& cabinet)
{
    auto setWhenDiffers = [this](int number, int value) {
        if (getParameterValue(number) != value)
            setParameterValue(number, value);
    };

    if (cabinet.isCabinet)
    {
        if (cabinet.location == 2)
        {
            auto* preview = flows->getPreview();
            if (preview == nullptr)
            {
                programLog.logPrintf("%s: no preview download for store cabinet %s", juce::String(table.className), cabinet.name);
                return;
            }
            if (! preview->load(cabinet))
                return;
        }
        if (cabinet.location == 1)
        {
            MainComponent::showWaitOverlay();
            cabinetSource = 6;
            setWhenDiffers(7, 6);
            session.sendComputerCabinet(cabinet.name, -1);
            waitLabel->setText("Loading cabinet...", juce::dontSendNotification);
            waitLabel->setVisible(true);
            MainComponent::hideWaitOverlay();
        }
        else if (cabinet.location == 0)
        {
            cabinetSource = 0;
            setWhenDiffers(7, 0);
            setWhenDiffers(8, cabinet.index);
        }
    }
    else
    {
        infoButton->setToggleState(false, juce::sendNotification);
        setCabinetDetailsVisible(false);
        if (cabinet.location == 1)
        {
            MainComponent::showWaitOverlay();
            cabinetSource = 5;
            setWhenDiffers(7, 5);
            juce::Thread::sleep(50);
            session.sendUserImpulse(cabinet.userPath, 5, 0, cabinet.userPath.getFileNameWithoutExtension(), -1);
            MainComponent::hideWaitOverlay();
        }
        else if (cabinet.location == 0)
        {
            if (! juce::isPositiveAndBelow(cabinet.userBank, 4))
                return;
            cabinetSource = cabinet.userBank + 1;
            setWhenDiffers(7, cabinet.userBank + 1);
            juce::Thread::sleep(50);
            setWhenDiffers(9 + cabinet.userBank, cabinet.index);
        }
    }
    refreshCabinetInfo();
    refreshCabinetMenu();
}

void PelkaComponent::refreshCabinetPictures()
{
    const auto cabinet = session.getCurrentCabinet(-1);
    if (! cabinet.isCabinet)
        return;
    const auto record = cabinetRecords::pictureRecord(session, cabinet);
    // Another store cabinet's preview is held: the pad keeps what it shows.
    if (cabinet.location == 2 && record.name.isEmpty())
        return;
    micPositioner->setCabinet(record);
    cabMenuImage->setImage(record.topImage);
}

bool PelkaComponent::loadCabinetMicrophones()
{
    const auto cabinet = session.getCurrentCabinet(-1);
    if (! cabinet.isCabinet || cabinet.name.isEmpty())
        return false;

    MicrophoneTable table;
    if (cabinet.location == 0)
    {
        if (! juce::isPositiveAndBelow(cabinet.index, unitCabinetSlots))
            return false;
        table = cabinetRecords::microphones([this, &cabinet](int offset) { return unit.getUnitCabinetByte(cabinet.index, offset); });
    }
    else if (cabinet.location == 1)
    {
        CabinetListEntry record;
        if (cabinet.listIndex == -1 || ! session.getCabinetRecord(cabinet.listIndex, record))
            return false;
        table = cabinetRecords::microphones(cabinetRecords::headerBytes(record.header), -1);
    }
    else
    {
        refreshMicrophoneMenu(false);
        return true;
    }
    session.setMicrophoneTable(0, table);
    refreshMicrophoneMenu(false);
    return true;
}

void PelkaComponent::refreshMicrophoneMenu(bool rebuild)
{
    const auto cabinet = session.getCurrentCabinet(-1);
    if (! cabinet.isCabinet)
        return;
    const int microphone = getParameterValue(13);

    if (cabinet.location == 2)
    {
        const auto preview = session.getPreviewMicrophoneTable();
        micComboBox->clear(juce::dontSendNotification);
        for (int i = 0; i < 8; ++i)
            if (preview[(size_t) i].name.isNotEmpty())
                micComboBox->addItem(preview[(size_t) i].name, i + 1);
        micComboBox->setSelectedId(microphone + 1, juce::dontSendNotification);
        // A microphone the unit has not reported, or one outside the table, names no kind.
        if (juce::isPositiveAndBelow(microphone, 8))
        {
            const int kind = juce::jlimit(0, 3, preview[(size_t) microphone].kind);
            micPositioner->setMicrophone(kind);
            micMenuImage->setImage(microphonePicture(kind));
        }
        repaint();
        return;
    }

    const auto microphones = session.getMicrophoneTable(0);
    const bool rename = micComboBox->getNumItems() >= 8 && ! rebuild;
    if (rename)
    {
        const int selected = micComboBox->getSelectedId();
        for (int i = 0; i < 8; ++i)
            if (micComboBox->getItemText(i) != microphones[(size_t) i].name)
                micComboBox->changeItemText(i + 1, microphones[(size_t) i].name);
        micComboBox->setSelectedId(selected, juce::dontSendNotification);
    }
    else
    {
        micComboBox->clear(juce::dontSendNotification);
        for (int i = 0; i < 8; ++i)
            if (microphones[(size_t) i].name.isNotEmpty())
                micComboBox->addItem(microphones[(size_t) i].name, i + 1);
    }

    if (microphone >= 0)
    {
        const int m = juce::jmin(microphone, 7);
        if (! rename)
            micComboBox->setSelectedId(m + 1, juce::dontSendNotification);
        const int kind = juce::jlimit(0, 3, microphones[(size_t) m].kind);
        micPositioner->setMicrophone(kind);
        micMenuImage->setImage(microphonePicture(kind));
    }
    repaint();
}
} // namespace zavori
