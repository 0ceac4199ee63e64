#include "store/MarkettaPage.h"

#include "data/DeviceTables.h"
#include "dialogs/QuorleMessageWindow.h"
#include "services/PageShell.h"
#include "data/UnitFamily.h"
#include "web/DownloadThread.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
constexpr const char* welcomeTitle = "Welcome to La Marketta!";
constexpr int blinkIntervalMs = 61;

/** The unit is busy with the cabinet on trial: the store's indicator blinks. */
bool unitBusyWithTrial(const MarkettaPageTable& table, EditorUnit& unit)
{
    return std::any_of(table.blinkStatus.begin(), table.blinkStatus.end(),
                       [&unit](int index) { return unit.getStatusValue(index) != 0; });
}
} // namespace

MarkettaWelcome MarkettaWelcome::ofSession(EditorSession& session)
{
    return { [&session] { return session.isMarkettaWelcomeDue(); },
             [&session] { session.setMarkettaWelcomeShown(); },
             [&session] { session.neverShowMarkettaWelcome(); } };
}

/** Hands the welcome window's result to the page while it exists. The page closes the window
    when it goes, so a result never reaches a page that is no more. */
class MarkettaPage::WelcomeCallback : public juce::ModalComponentManager::Callback
{
public:
    explicit WelcomeCallback(MarkettaPage& p) : page(&p) {}
    void modalStateFinished(int result) override
    {
        if (page != nullptr)
            page->welcomeFinished(result);
    }

private:
    juce::WeakReference<MarkettaPage> page;
};

//==================================================================================================
MarkettaPage::MarkettaPage(const MarkettaPageTable& t, EditorServices& s, StorePageLists& l, MarkettaWelcome w)
    : juce::Component(t.twoChannel ? "ZT Marketta Component" : "Pelka Marketta Component"),
      table(t),
      parameterControls(t.knobs),
      services(s),
      unit(s.unit),
      session(s.session),
      filter(s.session.getFilter()),
      lists(l),
      welcome(std::move(w)),
      pageBoldFont(makeResourceFont("corvane_sans_1", 23.0f)),
      pageRegularFont(makeResourceFont("corvane_sans_0", 18.0f)),
      regularFont(makeResourceFont("corvane_sans_0", 18.0f)),
      boldFont(makeResourceFont("corvane_sans_1", 18.0f))
{
    auto& lookAndFeel = CorvaneLookAndFeel::getInstance();
    scale = WidgetEnvironment::current().getGuiScale();
    lookAndFeel.scale = scale;

    setBufferedToImage(true);
    buildStrip();
    buildFilterBar();
    applyStripState();
    buildCatalogueAndCart();
    setLookAndFeel(&lookAndFeel);

    backgroundPicture = loadResourceImage(table.backgroundPicture);
    setSize(scaled(backgroundPicture.getWidth()), scaled(backgroundPicture.getHeight()));
    setOpaque(true);

    if (auto* store = session.getStoreInformationThread())
        store->addListener(this);
    filter.addListener(this);
    addKeyListener(this);
    if (auto* download = session.getPreviewDownloadThread())
        download->addListener(this);
    showCabinet(shownCabinetIndex, false);
    updateCartTotal();
    showSearchCount();
    if (auto* store = session.getStoreInformationThread(); store != nullptr && store->isLastRunComplete())
        applySignInResult();
    refreshPreviewMicSection();
    pace = std::make_unique<PollPace>(*this, 50, [this] { return workUnderWay(); });
    pace->start();

    for (const auto request : table.openingRequests)
        unit.sendMessage({ request });
    showWelcome();
}

MarkettaPage::~MarkettaPage()
{
    stopTimer();
    pace.reset();
    if (auto* download = session.getPreviewDownloadThread())
        download->removeListener(this);
    cancelPendingUpdate();
    voteThread.reset();
    // An open welcome window goes with the page; its callback no longer finds the page.
    welcomeWindow.reset();
    if (auto* store = session.getStoreInformationThread())
        store->removeListener(this);
    filter.removeListener(this);
    removeKeyListener(this);
    setLookAndFeel(nullptr);
    parameterControls.deleteControls();
    deleteAllChildren();
    lists.pageCabList.clear();
}

int MarkettaPage::shownValue(juce::Button* button)
{
    auto* valued = dynamic_cast<CorvaneEditorComponent*>(button);
    return valued != nullptr ? (int) valued->getValue() : (button->getToggleState() ? 1 : 0);
}

void MarkettaPage::showValue(juce::Button* button, int value)
{
    if (auto* valued = dynamic_cast<CorvaneEditorComponent*>(button))
        valued->setValue(value, juce::dontSendNotification);
}

void MarkettaPage::applyStripState()
{
    micPad->setDistance(juce::roundToInt(valueOf(table.distance)));
    micPad->setCenter(juce::roundToInt(valueOf(table.centre)));
    micPad->setBackView(valueOf(table.frontBack) <= 0 ? 1 : 0);
    refreshPowerAmpVisibility(shownValue(powerAmpOnOff));
    refreshMiking(valueOf(table.mikingOnOff));
    openingMikingValue = valueOf(table.mikingOnOff);
}

//==================================================================================================
// Welcome window.

void MarkettaPage::showWelcome()
{
    if (! welcome.isDue || ! welcome.isDue())
        return;
    welcomeWindow = QuorleMessageWindow::createWelcome(welcomeTitle, table.welcomeText);
    welcomeWindow->showFittedOver(*this);
    welcomeWindow->enterModalState(true, new WelcomeCallback(*this), false);
    if (welcome.markShown)
        welcome.markShown();
}

void MarkettaPage::parentHierarchyChanged()
{
    juce::Component::parentHierarchyChanged();
    if (welcomeWindow != nullptr && welcomeWindow->isVisible() && isShowing())
        welcomeWindow->showFittedOver(*this);
}

void MarkettaPage::welcomeFinished(int result)
{
    if (result == -1 || welcomeWindow == nullptr)
        return;
    if (welcomeWindow->mDontShowAgainToggle != nullptr && welcomeWindow->mDontShowAgainToggle->getToggleState()
        && welcome.neverShowAgain)
        welcome.neverShowAgain();
    welcomeWindow.reset();
}

//==================================================================================================
// Painting and the pointer.

void MarkettaPage::paint(juce::Graphics& g)
{
    // Every picture at its design place and size, placed as the children are.
    auto drawAt = [this, &g](const juce::Image& picture, int x, int y) {
        g.drawImage(picture, scaled(x), scaled(y), scaled(picture.getWidth()), scaled(picture.getHeight()), 0, 0,
                    picture.getWidth(), picture.getHeight());
    };
    g.fillAll(juce::Colours::black);
    if (backgroundPicture.isValid())
        drawAt(backgroundPicture, 0, 0);

    if (shownCabinetIndex >= 0)
    {
        if (shownCabinetPicture.isValid())
        {
            // A picture larger than the panel stays within it, above the Download button.
            const juce::Graphics::ScopedSaveState saved(g);
            g.reduceClipRegion(scaled(previewPanelX), scaled(cabinetPictureY), scaled(previewPanelWidth),
                               scaled(cabinetPictureBottom - cabinetPictureY));
            drawAt(shownCabinetPicture, previewPanelX + (previewPanelWidth - shownCabinetPicture.getWidth()) / 2, cabinetPictureY);
        }
        drawAt(storyPicture, storyAt.x, storyAt.y);

        // The rating of the cabinet shown, at most five stars whatever the store sends.
        if (currentCabinet.id > 0)
        {
            const int rating = juce::jlimit(0, 5, currentCabinet.rating);
            for (int i = 0; i < rating; ++i)
                drawAt(starPlain, starX[i], starY);
        }
    }

    if (! table.deviceNameImage)
    {
        // The unit's label comes in one picture a window size, each at its own place.
        const juce::String model(UnitFamily::labelPictureOf(unit.getDeviceType()));
        struct Label
        {
            float scale;
            const char* size;
            juce::Point<int> at;
        };
        static constexpr Label labels[] = { { 1.0f, "xl", { 100, 14 } }, { 0.75f, "m", { 75, 11 } }, { 0.5f, "s", { 50, 7 } } };
        for (const auto& label : labels)
            if (scale == label.scale)
                g.drawImageAt(loadResourceImage((model + label.size + "_png").toRawUTF8()),
                              label.at.x, label.at.y);
    }
}

void MarkettaPage::mouseMove(const juce::MouseEvent& e)
{
    if (currentCabinet.rated)
    {
        for (auto* star : stars)
            star->setVisible(false);
        return;
    }
    for (size_t i = 0; i < stars.size(); ++i)
        if (e.originalComponent == stars[i])
        {
            for (size_t k = i + 1; k < stars.size(); ++k)
                stars[k]->setVisible(false);
            return;
        }
    if (e.originalComponent != this)
        return;
    const auto p = e.getPosition();
    const bool inBand = p.x > stars[0]->getX() && p.x < stars[4]->getRight() && p.y > stars[0]->getY() && p.y < stars[4]->getBottom();
    bool shown = inBand;
    for (size_t i = 0; i < stars.size(); ++i)
    {
        shown = shown && (i == 0 || p.x > stars[i]->getX());
        stars[i]->setVisible(shown);
    }
}

void MarkettaPage::mouseWheelMove(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    CorvaneComboBox* box = e.originalComponent == powerAmpPicture ? powerAmpModels
                           : e.originalComponent == micPicture    ? micBox
                                                                  : nullptr;
    if (box != nullptr && box->isVisible() && box->isEnabled())
        box->stepSelection(wheel.deltaY);
}

bool MarkettaPage::keyPressed(const juce::KeyPress& key, juce::Component*)
{
    // The two-channel page keeps the arrow keys from reaching further listeners.
    return table.twoChannel && (key == juce::KeyPress::downKey || key == juce::KeyPress::upKey);
}

//==================================================================================================
// The user's changes go to the unit at once.

void MarkettaPage::sliderValueChanged(juce::Slider* slider)
{
    const int number = ParameterControls::numberOf(*slider);
    if (number < 0)
        return;
    setStripParameter(number, ParameterControls::tableValueOf(*slider));
    if (number == table.distance || number == table.centre)
    {
        micPad->setDistance(valueOf(table.distance));
        micPad->setCenter(valueOf(table.centre));
    }
}

void MarkettaPage::buttonClicked(juce::Button* button)
{
    // Once the store is closing, the page is on its way out: nothing else it offers acts.
    if (closing)
        return;
    if (button == markettaButton)
    {
        // Putting the unit back takes a moment; the overlay keeps clicks away until the
        // application shows the editor again (the editor comes with an overlay of its own).
        closing = true;
        PageShell::showWaitOverlay();
        session.setMarkettaMode(false);
        return;
    }
    if (storeButtonClicked(button))
        return;
    if (button == muteButton)
    {
        // The unit's value decides, not the button's picture, which may lag behind it.
        setStripParameter(table.mute, valueOf(table.mute) == 0 ? 1 : 0);
        return;
    }
    for (size_t i = 0; i < arrows.size(); ++i)
        if (button == arrows[i])
        {
            stepWithArrow((int) i);
            return;
        }
    const int number = ParameterControls::numberOf(*button);
    if (number < 0)
        return;
    const int value = shownValue(button);
    setStripParameter(number, value);
    if (number == table.powerAmpOnOff)
        refreshPowerAmpVisibility(value);
    else if (number == table.mikingOnOff)
        refreshMiking(value);
    else if (number == table.frontBack)
    {
        // The cabinet under preview is built for one side: the unit plays the new one only once
        // it has been sent again.
        sendPreviewAgain();
        micPad->setBackView(value <= 0 ? 1 : 0);
    }
}

void MarkettaPage::stepWithArrow(int arrow)
{
    auto* box = arrow < 2 ? powerAmpModels : micBox;
    if (! box->isEnabled() || ! box->isVisible())
        return;
    const int id = box->getSelectedId();
    const bool back = arrow % 2 == 0;
    const int next = back ? (id < 2 ? 8 : id - 1) : (id > 7 ? 1 : id + 1);
    box->setSelectedId(next, juce::sendNotificationAsync);
}

void MarkettaPage::sendPreviewAgain()
{
    // Nothing goes while the unit keeps no cabinet there: the controller knows.
    session.sendPreviewCabinet(storeChannel());
}

int MarkettaPage::storeChannel() const
{
    // The store's, not the channel under edit: the unit may be turned to the other channel
    // meanwhile, and the store still plays and mutes as it opened.
    return table.twoChannel ? session.getStoreChannel() : 0;
}

void MarkettaPage::setStripParameter(int number, int value)
{
    unit.setParameter(number, value, storeChannel());
}

void MarkettaPage::comboBoxChanged(juce::ComboBox* box)
{
    if (box == powerAmpModels && box->getSelectedId() > 0)
    {
        setStripParameter(table.powerAmpModel, box->getSelectedId() - 1);
        powerAmpPicture->setImage(storePowerAmpPicture(box->getSelectedId() - 1));
        refreshPresence();
    }
    else if (box == micBox && box->getSelectedId() > 0)
    {
        const int microphone = box->getSelectedId() - 1;
        // A microphone the unit has not told yet is none: the first choice goes whichever it is.
        if (microphone == givenValueOf(table.microphone))
            return;
        setStripParameter(table.microphone, microphone);
        showPreviewMicrophone(microphone);
        // The preview was built with the old microphone.
        sendPreviewAgain();
    }
}

void MarkettaPage::micPositionChanged(MicPositioner* pad)
{
    // The knobs' own notifications send both values and snap the pad to whole percents.
    if (auto* distance = dynamic_cast<juce::Slider*>(parameterControls.get(table.distance)))
        distance->setValue(distance->getMinimum() + pad->distance * 100.0f, juce::sendNotificationAsync);
    if (auto* centre = dynamic_cast<juce::Slider*>(parameterControls.get(table.centre)))
        centre->setValue(centre->getMinimum() + pad->center * 100.0f, juce::sendNotificationAsync);
}

//==================================================================================================
// The timer.

int MarkettaPage::readParameter(int number, bool& changed, bool clear)
{
    changed = false;
    return unit.getGivenParameter(number, &changed, clear, storeChannel());
}

int MarkettaPage::valueOf(int number)
{
    return unit.getParameter(number, nullptr, false, storeChannel());
}

int MarkettaPage::givenValueOf(int number)
{
    return unit.getGivenParameter(number, nullptr, false, storeChannel());
}

bool MarkettaPage::isMyDevice() const
{
    const DeviceType type = unit.getDeviceType();
    return table.twoChannel ? UnitFamily::isTwoChannel(type) : UnitFamily::isSingleChannel(type);
}

void MarkettaPage::applySignInResult()
{
    const bool signedIn = session.isAccountOnline() && session.isAccountLoggedIn();
    if (! table.twoChannel)
        onlineComponent->setImage(signedIn ? loggedInPicture : loggedOutPicture);
    if (! signedIn)
        return;
    refreshStoreData();
}

void MarkettaPage::followScale()
{
    const float wanted = WidgetEnvironment::current().getGuiScale();
    if (scale == wanted)
        return;
    scale = wanted;
    CorvaneLookAndFeel::getInstance().scale = wanted;
    resized();
    repaint();
}

void MarkettaPage::takeFlags()
{
    if (filterFinishedFlag.load() && ! filter.isThreadRunning())
    {
        filterFinishedFlag = false;
        fillCabList(categoryListBox->getLastRowSelected());
        cabListBox->updateContent();
    }
    if (storeInfoFlag.exchange(false))
        applySignInResult();
    filterWaitIcon->setVisible(filter.isThreadRunning());
}

void MarkettaPage::timerCallback()
{
    pace->runTick(*this, [this] { poll(); });
}

bool MarkettaPage::workUnderWay()
{
    if (filter.isThreadRunning() || filterFinishedFlag.load() || storeInfoFlag.load() || unit.isFileTransferActive())
        return true;
    if (auto* download = session.getPreviewDownloadThread(); download != nullptr && download->isThreadRunning())
        return true;
    if (voteThread != nullptr && voteThread->isThreadRunning())
        return true;
    // The indicator blinks while the unit is busy with the cabinet on trial.
    if (session.getPreviewCabinetName(storeChannel()).isNotEmpty() && unitBusyWithTrial(table, unit))
        return true;
    return requestedPreview.isNotEmpty() || waitLabel->isVisible() || pageWaitIcon->isVisible()
           || CorvaneSlider::anyShowsValueBox(*this);
}

void MarkettaPage::poll()
{
    if (unit.isDeviceLost() || unit.isQuitting() || ! isMyDevice())
        return;
    if (! table.twoChannel && unit.isFileTransferActive())
        return;
    if (table.twoChannel)
        onlineComponent->setImage(session.isAccountLoggedIn() ? loggedInPicture : loggedOutPicture);

    if (auto* download = session.getPreviewDownloadThread())
    {
        downloadProgress = previewProgressOf(currentCabinet.name);
        if (download->isThreadRunning() && download->getProgress() < 1.0 && shownCabinetIndex == -1)
            refreshCatalogueRows();
    }
    followScale();
    takeFlags();
    refreshParameters();
    refreshMeters();
    refreshIndicator();
    refreshWaitTexts();
}

void MarkettaPage::refreshParameters()
{
    bool changed = false;
    for (const auto& row : table.knobs.knobs)
    {
        auto* knob = dynamic_cast<CorvaneSlider*>(parameterControls.get(row.parameter));
        if (knob == nullptr)
            continue;
        ParameterControls::countDownHold(*knob);
        const int value = readParameter(row.parameter, changed, true);
        if (! changed || ! ParameterControls::applyToKnob(*knob, value))
            continue;
        if (row.parameter == table.distance)
            micPad->setDistance(juce::roundToInt(knob->getValue() - knob->getMinimum()));
        else if (row.parameter == table.centre)
            micPad->setCenter(juce::roundToInt(knob->getValue() - knob->getMinimum()));
    }

    // The on/off buttons hold only the states they have pictures for: a unit value outside them
    // shows the nearest state.
    int value = readParameter(table.powerAmpOnOff, changed, true);
    if (changed)
    {
        const int shown = table.stateButtons ? juce::jlimit(0, powerAmpStates - 1, value) : (value != 0 ? 1 : 0);
        if (shownValue(powerAmpOnOff) != shown)
        {
            showValue(powerAmpOnOff, shown);
            refreshPowerAmpVisibility(shown);
        }
    }

    value = readParameter(table.powerAmpModel, changed, true);
    if (changed)
    {
        const int id = ParameterControls::itemIdFor(value, 8);
        if (id != powerAmpModels->getSelectedId())
        {
            powerAmpModels->setSelectedId(id, juce::dontSendNotification);
            powerAmpPicture->setImage(storePowerAmpPicture(id - 1));
            refreshPresence();
        }
    }

    for (auto* button : { pentodeSwitch, frontBackSwitch })
    {
        const int number = ParameterControls::numberOf(*button);
        value = readParameter(number, changed, true);
        if (changed && ParameterControls::applyToSwitch(*button, value) && button == frontBackSwitch)
            micPad->setBackView(value <= 0 ? 1 : 0);
    }

    value = readParameter(table.mikingOnOff, changed, true);
    if (changed)
    {
        const int shown = table.stateButtons ? juce::jlimit(0, mikingStates - 1, value) : (value != 0 ? 1 : 0);
        if (shownValue(mikingOnOff) != shown)
        {
            if (table.twoChannel)
                followUnitMiking(shown);
            else
                repaint();
            showValue(mikingOnOff, shown);
        }
    }

    value = readParameter(table.microphone, changed, true);
    if (changed && micBox->getNumItems() > 0 && ParameterControls::applyToMenu(*micBox, value, micBox->getNumItems()))
        showPreviewMicrophone(value);

    if (muteButton != nullptr)
    {
        value = readParameter(table.mute, changed, true);
        if (value >= 0)
            ParameterControls::applyToSwitch(*muteButton, value);
    }
    if (presetComboBox != nullptr)
    {
        readParameter(table.presetNumber, changed, true);
        if (changed)
            showPresetName();
    }

    if (table.mikingCovers)
    {
        const bool miking = ztCabinetSourceFromValue(valueOf(table.mikingOnOff)) != ZTCabinetSource::off;
        mikingCover->setVisible(! miking);
        overloadCover->setVisible(miking && valueOf(ZTParameter::setupLatence) == 1);
    }
}

void MarkettaPage::refreshPowerAmpVisibility(int onOff)
{
    // Only on leaves the power-amp column open and shows the model choice: off and link (the
    // two-channel units' third state, the channel following the other one's power amp) cover it.
    const bool on = onOff == 1;
    powerAmpCover->setVisible(! on);
    powerAmpPicture->setVisible(on);
    powerAmpModels->setVisible(on);
    arrows[0]->setVisible(on);
    arrows[1]->setVisible(on);
    refreshPresence();
}

void MarkettaPage::refreshPresence()
{
    if (powerAmpCover->isVisible())
    {
        presenceCover->setVisible(false);
        return;
    }
    const int model = valueOf(table.powerAmpModel);
    presenceCover->setVisible(model < 4);
    if (auto* presence = parameterControls.get(table.powerAmpPresence))
        presence->setVisible(model > 3 || ! presenceCover->isVisible());
}

void MarkettaPage::refreshMiking(int value)
{
    // The single-channel unit keeps its cabinet and microphone row whatever the miking switch
    // says: the switch only changes what the unit plays.
    if (! table.twoChannel)
    {
        repaint();
        return;
    }
    const bool on = ztCabinetSourceFromValue(value) != ZTCabinetSource::off;
    if (mikingCover != nullptr)
        mikingCover->setVisible(! on);
    // The microphone choice shows once a previewed cabinet has brought its microphones.
    showMikingRow(on, on);
    micPad->setVisible(on);
}

void MarkettaPage::followUnitMiking(int value)
{
    // The miking cover follows on every tick (refreshParameters). While a store cabinet is under
    // preview, the unit in preview mode plays it: the controller puts the unit there each time
    // it sends the cabinet again (another microphone, the other side), so the row of that
    // cabinet stays with its microphone choice. A page opened while the unit played a computer
    // cabinet on trial keeps that row, on or off with the switch; any other value takes the
    // microphone choice away and shows the cabinet while miking is on.
    mikingCover->setVisible(false);
    const auto source = ztCabinetSourceFromValue(value);
    const bool on = source != ZTCabinetSource::off;
    const bool openedOnTrial = ztCabinetSourceFromValue(openingMikingValue) == ZTCabinetSource::computerCabinet;
    const bool previewRow
        = session.getPreviewCabinetName(storeChannel()).isNotEmpty() && (openedOnTrial || source == ZTCabinetSource::preview);
    showMikingRow(on && (previewRow || ! openedOnTrial), on && previewRow);
}

void MarkettaPage::showMikingRow(bool cabinet, bool microphones)
{
    cabPicture->setVisible(cabinet);
    // The name belongs to the picture of the cabinet under preview.
    cabPreviewLabel->setVisible(cabinet && session.getPreviewCabinetName(storeChannel()).isNotEmpty());
    microphones = microphones && micBox->getNumItems() > 0;
    for (auto* c : std::initializer_list<juce::Component*> { micPicture, micBox, arrows[2], arrows[3] })
        c->setVisible(microphones);
}

void MarkettaPage::refreshMeters()
{
    for (size_t i = 0; i < meters.size(); ++i)
        meters[i]->setLevel((float) unit.getStatusValue(table.levelStatus[i]) / 255.0f);
    for (size_t i = 0; i < meters.size(); ++i)
        meters[i]->setClipLed(unit.getStatusValue(table.clipStatus[i]) != 0);
}

void MarkettaPage::refreshIndicator()
{
    if (session.getPreviewCabinetName(storeChannel()).isEmpty())
        return;
    if (! unitBusyWithTrial(table, unit))
    {
        blinkOn = true;
        markettaCab->setImage(markettaOn);
        return;
    }
    const auto now = juce::Time::currentTimeMillis();
    if (now - lastBlinkTime < blinkIntervalMs)
        return;
    lastBlinkTime = now;
    blinkOn = ! blinkOn;
    markettaCab->setImage(blinkOn ? markettaOn : markettaOff);
}

void MarkettaPage::refreshWaitTexts()
{
    auto* download = session.getPreviewDownloadThread();
    const bool downloading = download != nullptr && download->isThreadRunning();
    if (downloadProgress > 0.0 && downloadProgress < 1.0)
    {
        waitLabel->setVisible(true);
        waitLabel->setText(connectingText, juce::dontSendNotification);
    }
    else if (unit.isFileTransferActive() && ! pageWaitIcon->isVisible())
    {
        waitLabel->setVisible(true);
        waitLabel->setText("Loading cabinet...", juce::dontSendNotification);
    }
    // The connecting text stays until the download's end replaces it, or, should that end bring
    // nothing this page waits for, until no download is left to wait for.
    else if (waitLabel->getText() != connectingText || (! downloading && requestedPreview.isEmpty()))
    {
        pageWaitIcon->setVisible(false);
        waitLabel->setVisible(false);
    }
}
} // namespace zavori
