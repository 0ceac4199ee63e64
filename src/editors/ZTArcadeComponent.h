#pragma once

#include "data/ParameterTables.h"
#include "editors/ArcadeCabinetPicture.h"
#include "editors/ArcadeFlyCase.h"
#include "editors/ArcadePage.h"
#include "editors/ArcadeRoomLayers.h"
#include "editors/CabinetMenuBuilder.h"
#include "editors/EditorFlows.h"
#include "editors/LoginStatusDisplay.h"
#include "editors/ZTArcadeRack.h"
#include "usb/UnitProtocol.h"
#include "widgets/CorvaneComboBox.h"
#include "widgets/CorvaneTextLabel.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>

namespace zavori
{
/** The "Arcade" page of the two-channel units (device types 1 ZT-515 and 6 Halvo), shown while
    the unit is in Arcade mode: one room panorama split in two halves, channel A's rack, cabinet,
    microphone and room sign on the left half, channel B's on the right, the two racks side by
    side in a road case in the middle. Above them on the left: the store button, the preset
    block (preset menu, convert, save) and the cabinet search with its filters. Each channel's
    fly case opens over its rack to browse the rooms, the cabinets the search finds, or the
    microphones, or to show the current cabinet's information. While the channels are linked
    the page shows channel A's half alone.

    The page shows what the unit reports: every control carries its parameter (channel B's at
    number + 67 in parameterControls), and a 50 ms timer moves the controls whose changed flag
    the unit raised, without notification, so nothing travels back to the unit. The timer
    follows the unit only while a Halvo is connected, the model with the arcade parameters.

    What the two arcade pages share is the engine in src/editors (ArcadePage with the store
    button, the preset block and the search; fly case rows, cabinet picture, preset and cabinet
    menus, the dialog flows) over the two-channel rows of the page tables; what is the
    two-channel page's own is here, in the rack (ZTArcadeRack) and in the room's halves
    (ArcadeRoomLayers).

    Threads: everything runs on the message thread except filterFinished and
    internetInfosFinished, which only raise a flag for the timer. */
class ZTArcadeComponent : public ArcadePage,
                          public LoginStatusDisplay
{
public:
    static constexpr int channelCount = 2;
    /** parameterControls: channel A's parameter n at n, channel B's at n + 67, the preset menu at
        its own row (ZTParameter::setupPreset). */
    static constexpr int controlSlots = 306;
    static constexpr int channelStride = twoChannelStride;

    /** One channel's children, fly case and cabinet. Its flows report to it: the wait label,
        the pictures and microphones once a preview arrives, a new cabinet source. */
    struct Channel : public FlowPage
    {
        Channel(ZTArcadeComponent& page, int index);

        const int index;
        /** "A" or "B". */
        const juce::String letter;

        // The room half behind the channel and its sign.
        ArcadeRoomLayers room;
        const char* currentRoomPicture = nullptr;
        CorvaneDrawableButton* changeRoomButton = nullptr;
        juce::Label* roomLabel = nullptr;
        CorvaneComboBox* roomComboBox = nullptr;

        // The fly case.
        juce::ImageComponent* flyCasePanel = nullptr;
        juce::ImageComponent* infoPanel = nullptr;
        juce::Label* infoTitleLabel = nullptr;
        juce::Label* infoStudioLabel = nullptr;
        CorvaneTextLabel* infoDescription = nullptr;
        CorvaneDrawableButton* infoBackButton = nullptr;
        juce::ImageComponent* flyCaseMask = nullptr;
        CorvaneDrawableButton* closeFlyCaseButton = nullptr;
        CorvaneDrawableButton* flyCaseUpButton = nullptr;
        CorvaneDrawableButton* flyCaseDownButton = nullptr;
        ArcadeFlyCase flyCase;

        // The cabinet and microphone on the stage, their menus and arrows (pairs: 0/1 room,
        // 2/3 cabinet, 4/5 microphone).
        ArcadeCabinetPicture cabinetPicture;
        juce::Component* cabZone = nullptr;
        SubMenuComboBox* cabComboBox = nullptr;
        juce::ImageComponent* micCabLabelImage = nullptr;
        juce::ImageComponent* micStandImage = nullptr;
        juce::Component* micZone = nullptr;
        CorvaneComboBox* micComboBox = nullptr;
        std::array<CorvaneDrawableButton*, 6> arrowButtons {};
        juce::Label* cabinetNameLabel = nullptr;
        juce::Label* micNameLabel = nullptr;
        juce::Label* waitLabel = nullptr;
        CorvaneDrawableButton* transferButton = nullptr;
        CorvaneDrawableButton* cartButton = nullptr;

        ZTArcadeRack rack;
        CabinetMenuBuilder cabinetMenuBuilder;
        /** The dialog flows of this channel (transfer, preview, store); made once the children
            exist, destroyed first. */
        std::unique_ptr<EditorFlows> flows;

        /** Position of the current cabinet in the combined cabinet list (the filter's results,
            then its filtered favourites); -1 when it is not there. */
        int loadedCabinetIndex = -1;
        /** Positions the cabinet rows 1 and 3 show, from the channel's last fill (-1: none). */
        int rowOnePosition = -1, rowThreePosition = -1;
        /** The cabinet source (parameter 7) the page last wrote or read. */
        ZTCabinetSource cabinetSource = ZTCabinetSource::off;
        /** The current cabinet is a store cabinet. */
        bool onlineCabinetShown = false;

    private:
        void cabinetSourceChanged(CabinetSource source) override;
        void showWaitLabel(const juce::String& text) override;
        void hideWaitLabel() override;
        void previewArrived() override;
        void clickLoadAgain() override;
        void turnStoreButtonOff() override {}
        void showSignedIn() override;

        ZTArcadeComponent& page;
    };

    /** Over the installed editor services. */
    ZTArcadeComponent();
    explicit ZTArcadeComponent(EditorServices& services);
    ~ZTArcadeComponent() override;

    //==============================================================================================
    void mouseMove(const juce::MouseEvent&) override;
    void mouseExit(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void followUnit() override;
    void sliderValueChanged(juce::Slider*) override;
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    bool keyPressed(const juce::KeyPress&, juce::Component* originator) override;

    //==============================================================================================
    // Layout and drawing.
    /** The room's width (its left half alone while the channels are linked) and height at the
        window scale. */
    void updatePageSize();
    /** Fades both halves to the channels' current room pictures. */
    void crossFadeRoomPicture();
    /** The resource name of the channel's half of room id 1..8; nullptr for any other id. */
    static const char* roomPicture(const Channel& ch, int id);
    /** The channel's current cabinet standing in the room, as large as the real cabinet. */
    void layoutCabinetPicture(int channel, bool force);

    // The fly cases.
    /** Opens list 1 rooms, 2 cabinets, 3 the information panel or 4 microphones of a channel, or
        closes it (0); nothing when it shows that already, unless force. */
    void setFlyCaseMode(int mode, int channel, bool force);
    /** Refills the rows of list 1, 2 (then the panel), 3 (the information panel) or 4. */
    void fillFlyCase(int mode, int channel);
    /** Move the rows of an open list one place (direction > 0: down, the previous item comes
        into the middle) and refill them. */
    void scrollRoomList(int direction, int channel);
    void scrollMicList(int direction, int channel);
    void scrollCabinetList(int direction, int channel);

    // The current cabinets.
    /** Makes the channel's current cabinet the one the unit plays (parameters 7 and 8). */
    void syncCurrentCabinetFromUnit(int channel);
    /** The result count, and the preview label, transfer and cart buttons of where the
        channel's cabinet is kept (unit, computer, store); its picture and microphones. */
    void updateCabinetLocationControls(int channel);
    void rebuildCabinetMenu(int channel);
    /** The microphone menu of the channel's cabinet and the microphone the unit plays. */
    void refreshMicrophones(int channel);
    /** The stand of microphone kind 0..3 and the microphone's name on the channel's stage. */
    void showMicrophone(int channel, int kind);
    void setMicControlsVisible(bool show);

    /** The channel's information panel about a cabinet of the list. */
    void showInformation(int channel, const CabinetDescription& cabinet);

    /** Sets parameter number (channel A's numbering) on channel 0, 1 or -1 (the current one)
        and refills the list that shows it (cabinets 8, rooms 40, microphones 10). */
    void setArcadeParameter(int number, int value, int channel);

    // The account.
    /** The store button after an account check; an open sign-in window closes once signed in. */
    void handleLoginResult();
    void showSignInResult() override { handleLoginResult(); }
    void updateLoginStatusImage() override { showAccountState(); }

    //==============================================================================================
    Channel& channel(int c) noexcept { return *channels[(size_t) juce::jlimit(0, 1, c)]; }

    // Selection:
    /** Makes entry index of the combined cabinet list (wrapping one past either end) channel's
        current cabinet, turns its fly case there and loads it. */
    void selectCabinet(int index, int channel);
    /** Puts a cabinet on a channel by where it is kept: a unit slot, a computer file sent for
        preview, or a store cabinet fetched for preview. */
    void loadCabinet(const CabinetDescription& cabinet, int channel);

    // Transfer:
    /** A transfer of a channel's cabinet into the unit is under way. */
    bool isTransferring() const;

    // The page-wide children the engine does not hold, for the tests' and the application's
    // eyes. Plain pointers: the component tree owns them.
    DrawnPictureComponent* flyCaseImage = nullptr;
    CorvaneDrawableButton* storeHelpButton = nullptr;
    CorvaneDrawableButton*& savePresetButton = saveButton;
    CorvaneDrawableButton* linkButton = nullptr;
    juce::Label*& typeFilterLabel = filterTypeLabel;
    juce::Label*& locationFilterLabel = filterLocationLabel;
    juce::ImageComponent*& filterSeparatorImage = filterSeparator;

    /** The control of each parameter slot; null for most. */
    std::array<juce::Component*, controlSlots> parameterControls {};
    /** The engine's thread flags (filterResultsPending, storeInfoPending). */
    std::atomic<bool>& filterFinishedFlag = filterResultsPending;
    std::atomic<bool>& internetInfosFinishedFlag = storeInfoPending;

private:
    void createChildren();
    void layoutPage() override;
    void createPresetBlock(const juce::Font& labelFont);
    void createRoom(Channel& ch, const juce::Font& labelFont);
    void createFlyCase(Channel& ch);
    void createStage(Channel& ch, const juce::Font& labelFont);
    void bindParameters();
    void layoutChannel(Channel& ch);
    void layoutSearchColumn();

    // The timer's parts.
    /** The unit is there, the program stays and no file is on its way to the unit. */
    bool isLinkIdle() const;
    bool isGateOpen() const;
    void takeFilterResults();
    void pollParameters();
    void applyParameter(Channel& ch, int number, int value);
    void applyArcadeMode();
    /** The unit preset the unit plays takes the letter of the mode it plays in (mode: channel
        A's arcade row, -1 while unknown). True when its letter changed. */
    bool markPlayedPresetMode(int mode);
    void updateMeters();
    void updateStoreIndicator();

    int getParameterValue(int number, int channel) const;
    // The gestures.
    void chooseRoom(Channel& ch, int id);
    void chooseMicrophone(Channel& ch, int microphone);
    /** Selects the previous (direction < 0) or next item of a room or microphone menu, without
        notification; returns the new id, or 0 while the menu is disabled or hidden. */
    int stepMenu(juce::ComboBox& box, int direction);
    /** Places the channel's microphone name under its microphone and below its cabinet. */
    void placeMicNameLabel(Channel& ch);
    /** The steppers and switches of a channel; false when button is none of them. */
    bool handleRackButton(Channel& ch, juce::Button* button);
    void setLinked(bool linked);
    /** The other channel's half of a Shift-linked knob: its parameter and its knob. */
    void setLinkedParameter(int number, int value, int channel);
    void showRoom(Channel& ch, int id);
    juce::Image microphonePicture(int channel, int microphone) const;
    int microphoneKind(int channel, int microphone) const;
    MicrophoneTable microphoneTableOf(int channel) const;
    void showCabinetPicture(const CabinetListEntry& record, int channel);

    // Transfer:
    /** The browser's, the transfer's, the cart's and the store's buttons; false for any other. */
    bool handleBrowserButton(juce::Button* button);
    /** The timer's transfer and wait-label steps, for both families, also while the rest of the
        page stands still. */
    void followTransfers();

    // Selection:
    void savePreset();
    void convertToSimulation();
    /** A button carrying a parameter number ("NumParam") sets it on the current channel. */
    bool handleParameterButton(juce::Button* button);
    void handlePresetChoice();
    void loadPresetFile(const juce::File& file);

    // Input:
    /** The page hears the mouse over the microphone arrows; the name labels fade with the
        mouse. */
    void listenForHover();
    void hoverMicrophones(const juce::Component* over);
    /** over: the component under the mouse (null: none of the page's), at pagePosition. */
    void hoverCabinets(const juce::Component* over, juce::Point<float> pagePosition);
    /** The arrow pair (0 room, 2 cabinet, 4 microphone) the wheel steps over source, -1 none. */
    int wheelArrowPair(const Channel& ch, const juce::Component* source, juce::Point<float> pagePosition) const;
    /** A click on an arrow of the channel's open list steps through it and leaves it open. */
    bool isOpenListArrow(const juce::Component* c) const;
    bool nudgeLinkButton(const juce::KeyPress& key);
    /** The filter's and the store's results, the wait icon: for both families. */
    void takeThreadResults();

    juce::Font& boldFont = labelFont;
    std::unique_ptr<juce::GlowEffect> blackGlow;
    std::array<std::unique_ptr<Channel>, channelCount> channels;
    /** The store indicator's blink: its phase and when it last changed. */
    bool progressShown = false, storeIndicatorBlinking = false;
    juce::int64 lastProgressTime = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ZTArcadeComponent)
};
} // namespace zavori
