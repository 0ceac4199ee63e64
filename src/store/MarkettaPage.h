#pragma once

#include "editors/ParameterControls.h"
#include "editors/SectionSwitches.h"
#include "services/EditorServices.h"
#include "store/MarkettaPageTable.h"
#include "store/StoreData.h"
#include "web/DownloadThread.h"
#include "web/FilterThread.h"
#include "web/InternetInfosThread.h"
#include "widgets/CorvaneAnimButton.h"
#include "widgets/CorvaneAnimImage.h"
#include "widgets/CorvaneComboBox.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/CorvaneHideComponent.h"
#include "widgets/CorvaneImagesButton.h"
#include "widgets/CorvaneSlider.h"
#include "widgets/CorvaneTextLabel.h"
#include "widgets/CorvaneVUMeter.h"
#include "widgets/MicPositioner.h"
#include "widgets/PollPace.h"
#include "widgets/ResizableEditor.h"
#include "widgets/SubMenuComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>

namespace zavori
{
class QuorleMessageWindow;

/** Whether the store's welcome window is due, and what its answer changes: once per run, and
    never again once the user ticks "Don't Show again" (a saved setting). */
struct MarkettaWelcome
{
    std::function<bool()> isDue;
    std::function<void()> markShown;
    std::function<void()> neverShowAgain;

    /** Over the session's flag and setting (which must outlive the page). */
    static MarkettaWelcome ofSession(EditorSession& session);
};

/** The online store page ("La Marketta") of a unit family: a try-out strip that drives the unit
    (power amp, microphone pad, output, meters), a filter bar, the catalogue with its preview
    panel and the cart. One engine serves both twins through their MarkettaPageTable.

    The page follows the unit with a 50 ms timer, resting while nothing changes (PollPace): a
    control moves only when the unit's changed flag for its parameter is set and the value
    differs, without notification, so the unit's values never travel back to it.

    Threads: everything runs on the message thread except internetInfosFinished and
    filterFinished, which only raise a flag that the timer takes, and downloadFinished, which
    notes the preview download's end under a lock for the message thread. */
class MarkettaPage : public juce::Component,
                     public juce::Timer,
                     public ResizableEditor,
                     public juce::Slider::Listener,
                     public juce::Button::Listener,
                     public juce::ComboBox::Listener,
                     public juce::TextEditor::Listener,
                     public juce::KeyListener,
                     public MicPositioner::Listener,
                     public InternetInfosThread::Listener,
                     public FilterThread::Listener,
                     private DownloadThread::Listener,
                     private juce::AsyncUpdater
{
public:
    MarkettaPage(const MarkettaPageTable& table, EditorServices& services, StorePageLists& lists, MarkettaWelcome welcome);
    /** Waits for a vote under way at most voteStopLimitMs: its request's own limit, and a second
        for the thread to end once the request is cancelled. */
    ~MarkettaPage() override;

    static constexpr int voteTimeoutMs = 10000;
    static constexpr int voteStopLimitMs = voteTimeoutMs + 1000;

    void paint(juce::Graphics&) override;
    /** The welcome window, shown as the page is built, goes over the page once it is in the
        window. */
    void parentHierarchyChanged() override;
    void resized() override;
    void mouseMove(const juce::MouseEvent&) override;
    void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void timerCallback() override;
    void sliderValueChanged(juce::Slider*) override;
    void buttonClicked(juce::Button*) override;
    void comboBoxChanged(juce::ComboBox*) override;
    void mouseUp(const juce::MouseEvent&) override;
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override {}
    bool keyPressed(const juce::KeyPress&, juce::Component*) override;
    void micPositionChanged(MicPositioner*) override;
    void internetInfosFinished() override
    {
        storeInfoFlag = true;
        PollPace::wakeAll();
    }
    void filterFinished(FilterThread*) override
    {
        filterFinishedFlag = true;
        PollPace::wakeAll();
    }

    /** Copies the store's discounts and categories when the account is online and signed in,
        and shows the account state. */
    void applySignInResult();

    //==============================================================================================
    // The catalogue, the category list and the preview panel.

    /** Takes the store's discounts and categories and selects the first category. */
    void refreshStoreData();
    void refreshCategoryList();
    /** The catalogue of a category row as the last filter pass lets it through; nothing for -1
        or while a pass is pending (the pass's end brings it). */
    void fillCabList(int categoryRow);
    void setCurrentCategory(int categoryRow);
    /** Every filter on, the search cleared, and a filter-only pass. */
    void resetFilters();
    /** -1 the category overview, else the cabinet at that catalogue index. */
    void showCabinet(int index, bool reselect);
    bool isInCart(const StoreCabinet& cabinet) const;

    // The cart (the controller keeps it: it outlives the page).
    /** Refused for an id below 1, a bought cabinet or one in the cart already. */
    void addToCart(const StoreCabinet& cabinet);
    /** Removes the cabinet of that cart row. */
    void removeCartRow(int row);
    /** Adds every cabinet of the catalogue shown that is neither bought nor in the cart. */
    void addPack();
    void emptyCart();
    /** The cart's cabinets, as the catalogue describes them, in cart order. */
    juce::Array<StoreCabinet> getCartCabinets() const;
    void updateCartTotal();

    // Trying a store cabinet on the unit, and rating one.
    /** Downloads the cabinet's preview; the controller plays it on the unit once it is in. */
    void previewCabinet(const StoreCabinet& cabinet);
    /** What the cabinet's download buttons show: the download under way of its preview, else
        1 once the unit has it, 0 when not. */
    double previewProgressOf(const juce::String& cabinetName) const;
    /** Sends the vote (1..5) for the cabinet shown, off the message thread. */
    void vote(int value);
    /** Where the last vote stands: 0 none running, 1 waiting for the store. */
    bool isVoteRunning() const;

    const MarkettaPageTable& table;

    //==============================================================================================
    // The children, for the tests' and the application's eyes. The component tree owns them.
    ParameterControls parameterControls;
    juce::ImageComponent* deviceNameImage = nullptr;
    SubMenuComboBox* presetComboBox = nullptr;
    CorvaneDrawableButton* saveButton = nullptr;
    juce::ImageComponent* onlineComponent = nullptr;
    std::array<CorvaneVUMeter*, 4> meters {};
    juce::Button* powerAmpOnOff = nullptr;
    juce::Button* pentodeSwitch = nullptr;
    CorvaneComboBox* powerAmpModels = nullptr;
    juce::ImageComponent* powerAmpPicture = nullptr;
    CorvaneHideComponent* powerAmpCover = nullptr;
    CorvaneHideComponent* presenceCover = nullptr;
    MicPositioner* micPad = nullptr;
    juce::ImageComponent* cabPicture = nullptr;
    juce::Label* cabPreviewLabel = nullptr;
    juce::ImageComponent* micPicture = nullptr;
    CorvaneComboBox* micBox = nullptr;
    std::array<CorvaneDrawableButton*, 4> arrows {};
    juce::Button* frontBackSwitch = nullptr;
    juce::Button* mikingOnOff = nullptr;
    CorvaneHideComponent* mikingCover = nullptr;
    CorvaneHideComponent* overloadCover = nullptr;
    CorvaneDrawableButton* muteButton = nullptr;
    CorvaneDrawableButton* markettaButton = nullptr;

    juce::TextEditor* searchField = nullptr;
    juce::Label* searchLabel = nullptr;
    juce::ImageComponent* filterSeparator = nullptr;
    juce::Label* typeLabel = nullptr;
    juce::Label* locationLabel = nullptr;
    CorvaneDrawableButton* clearButton = nullptr;
    CorvaneAnimImage* filterWaitIcon = nullptr;
    std::array<juce::ToggleButton*, 4> filterToggles {};

    CorvaneAnimButton* downloadButton = nullptr;
    CorvaneDrawableButton* addButton = nullptr;
    CorvaneDrawableButton* addPackButton = nullptr;
    CorvaneDrawableButton* emptyCartButton = nullptr;
    CorvaneDrawableButton* discountHelpButton = nullptr;
    CorvaneDrawableButton* backToListButton = nullptr;
    CorvaneDrawableButton* previousCabButton = nullptr;
    CorvaneDrawableButton* nextCabButton = nullptr;
    juce::Label* previewTitle = nullptr;
    juce::Label* studioName = nullptr;
    juce::Label* previewDescription = nullptr;
    CorvaneTextLabel* cabDescription = nullptr;
    juce::Label* cabPrice = nullptr;
    juce::Label* cartDiscount = nullptr;
    juce::Label* cartTotal = nullptr;
    juce::ListBox* cartListBox = nullptr;
    juce::ListBox* categoryListBox = nullptr;
    juce::ListBox* cabListBox = nullptr;
    juce::ImageComponent* markettaCab = nullptr;
    CorvaneDrawableButton* markettaHelp = nullptr;
    CorvaneAnimImage* pageWaitIcon = nullptr;
    juce::Label* waitLabel = nullptr;
    std::array<juce::ImageComponent*, 5> stars {};

    /** The cabinet the preview panel shows (its rating paints the stars); -1 the overview. */
    int shownCabinetIndex = -1;
    StoreCabinet currentCabinet;
    bool blinkOn = false;
    QuorleMessageWindow* getWelcomeWindow() const noexcept { return welcomeWindow.get(); }

    /** Where the preview panel centres the cabinet it shows: the panel's left edge and width,
        the picture's top (the line under the studio's name), design pixels. */
    static constexpr int previewPanelX = 658, previewPanelWidth = 413, cabinetPictureY = 140;
    /** The cabinet's picture ends above the Download button. */
    static constexpr int cabinetPictureBottom = 404;
    /** Where the heading of the cabinet's description stands. */
    static constexpr juce::Point<int> storyAt { 673, 521 };

    /** The star row, design pixels. */
    static constexpr int starX[5] = { 924, 952, 981, 1009, 1038 };
    static constexpr int starY = 892;

private:
    class WelcomeCallback;
    class CategoryListModel;
    class CabListModel;
    class CartListModel;
    class VoteThread;

    bool storeButtonClicked(juce::Button* button);
    void showClearButton();
    void downloadFinished() override;
    void handleAsyncUpdate() override;
    void refreshPreviewMicSection();
    /** The preview asked for did not arrive, or is no cabinet: the wait goes, the user is told
        and the next Download asks for it again. */
    void previewFailed(const juce::String& name);
    /** The pad and the microphone picture show that microphone of the cabinet under preview. */
    void showPreviewMicrophone(int microphone);
    /** The pad and the cabinet picture show the cabinet under preview. */
    void refreshPreviewCabinetPicture(CabinetListEntry preview);
    /** Steps "Power Amp Models" (arrows 0, 1) or "Mic Box" (2, 3) one item, round the eight. */
    void stepWithArrow(int arrow);
    /** The unit plays the cabinet under preview with the microphone and side now set. */
    void sendPreviewAgain();
    /** The channel the store tries its cabinets on (EditorSession::getStoreChannel), which the
        whole strip edits and shows; 0 on single-channel units. */
    int storeChannel() const;
    /** Sets a parameter of the strip on the store's channel. */
    void setStripParameter(int number, int value);
    void voteAnswered(const juce::String& reply);
    void refreshLists();
    /** The catalogue rows show the cart and the preview download as they stand. */
    void refreshCatalogueRows();
    void showSearchCount();
    void filterPass();
    juce::ListBoxModel* makeListModel(const juce::String& listName);

    void buildStrip();
    void buildFilterBar();
    void buildCatalogueAndCart();
    void applyStripState();
    void showWelcome();
    void welcomeFinished(int result);
    void followScale();
    void takeFlags();
    /** The timer's work: follows the unit, the store's threads and the preview. */
    void poll();
    /** Something the poll must follow at its period, whatever wakes it: a thread of the store at
        work, a preview or transfer under way, a wait shown, a value box counting down. */
    bool workUnderWay();
    void refreshParameters();
    void refreshMeters();
    void refreshIndicator();
    void refreshWaitTexts();
    void refreshPowerAmpVisibility(int onOff);
    void refreshPresence();
    /** A click on the miking switch, or the page opening: what the value shows of the cabinet
        and microphone row. */
    void refreshMiking(int value);
    /** The two-channel unit reports another miking value. */
    void followUnitMiking(int value);
    /** The cabinet picture with the name of the cabinet under preview, and the microphone choice
        (which only a preview's microphones fill). */
    void showMikingRow(bool cabinet, bool microphones);
    void showPresetName();
    /** The poll's reading on the store's channel: -1, and not changed, while the unit has not
        reported the value (EditorUnit::getGivenParameter). */
    int readParameter(int number, bool& changed, bool clear);
    /** The table's value on the store's channel, 0 where the unit has not reported it. */
    int valueOf(int number);
    /** The value as far as the unit has given it, -1 until then; its changed flag stays. */
    int givenValueOf(int number);
    bool isMyDevice() const;
    /** A strip button with states: off at 0, link at linkState, on at every other state. */
    static juce::Button* makeStateButton(const juce::String& name, int states, int linkState,
                                         const juce::Array<int>& clickSequence);
    /** The value a strip button shows: its state, or 0 and 1 for a two-state switch. */
    static int shownValue(juce::Button* button);
    static void showValue(juce::Button* button, int value);

    static constexpr const char* connectingText = "Connecting to server...";

    // The strip's picture buttons with states: the power amp has off, on and link (2); the
    // two-channel microphone switch shows the cabinet source, off, linked or one of five "on".
    static constexpr int powerAmpStates = 3, powerAmpLink = 2;
    static constexpr int mikingStates = sectionSwitches::mikingStates;

    EditorServices& services;
    EditorUnit& unit;
    EditorSession& session;
    FilterThread& filter;
    StorePageLists& lists;
    MarkettaWelcome welcome;

    juce::Font pageBoldFont, pageRegularFont, regularFont, boldFont;
    juce::Image backgroundPicture, loggedInPicture, loggedOutPicture, markettaOff, markettaOn;
    juce::Image starPlain, starMarked, downloadStrip, storyPicture;
    std::unique_ptr<juce::GlowEffect> whiteGlow, blackGlow;
    std::unique_ptr<juce::ListBoxModel> cartModel, categoryModel, cabModel;
    /** The unit's miking value when the page opened (two-channel units: the cabinet source, a
        computer cabinet while it played one on trial). */
    int openingMikingValue = 1;
    /** The user closed the store; the page waits to be taken away. */
    bool closing = false;
    /** The preview download's progress, which the download button shows. */
    double downloadProgress = 0.0;
    /** The preview this page is waiting for; empty once it came or failed. */
    juce::String requestedPreview;
    /** The last preview download's end, written on the download thread. */
    juce::CriticalSection finishedLock;
    juce::String finishedName;
    bool finishedPlayed = false;
    juce::int64 lastBlinkTime = 0;
    std::atomic<bool> filterFinishedFlag { false }, storeInfoFlag { false };
    std::unique_ptr<QuorleMessageWindow> welcomeWindow;
    StoreCategory currentCategory;
    /** The picture of the cabinet the preview panel shows, taken when it is shown. */
    juce::Image shownCabinetPicture;
    std::unique_ptr<juce::Thread> voteThread;
    std::unique_ptr<PollPace> pace;

    JUCE_DECLARE_WEAK_REFERENCEABLE(MarkettaPage)
    JUCE_DECLARE_NON_COPYABLE(MarkettaPage)
};
} // namespace zavori
