#pragma once

#include "editors/AccountChange.h"
#include "editors/CabinetMenuBuilder.h"
#include "editors/EditorFlows.h"
#include "resources/SimulationLayout.h"
#include "services/EditorSession.h"
#include "services/EditorUnit.h"
#include "web/FilterThread.h"
#include "web/InternetInfosThread.h"
#include "widgets/CorvaneAnimImage.h"
#include "widgets/CorvaneComboBox.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/CorvaneHideComponent.h"
#include "widgets/CorvaneTextLabel.h"
#include "widgets/MicPositioner.h"
#include "widgets/PollPace.h"
#include "widgets/ResizableEditor.h"
#include "widgets/SubMenuComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <memory>
#include <optional>

namespace zavori
{
struct CabinetFlowTable;

/** The cabinet browser of the two simulation pages, which both pages show alike: the search
    field and the type and location filters, the cabinet and microphone menus with their arrows,
    the cabinet's header, the store buttons, the details panel and the wait label, and what they
    do that does not depend on the page's channels; with the buttons that open the dialog flows
    (EditorFlows) and the account indicator. A page derives from it, makes the parts in its own
    stacking order with the add functions, and keeps its own parameters.

    Threads: message thread only, but for filterFinished and internetInfosFinished, which only
    raise a flag for the page's timer. */
class CabinetBrowserParts : public juce::TextEditor::Listener,
                            public FilterThread::Listener,
                            public InternetInfosThread::Listener,
                            protected FlowPage
{
public:
    /** The banner behind the cabinet header. */
    class HeaderComponent : public juce::Component
    {
    public:
        explicit HeaderComponent(const juce::String& name);
        void paint(juce::Graphics&) override;

    private:
        juce::Image image;
    };

    /** The cabinet menu: a file picked in its computer folder names its browser entry. Opened
        or stepped by the wheel before the page's first menu has been built, it builds it first. */
    class CabMenuComboBox : public SubMenuComboBox
    {
    public:
        CabMenuComboBox(const juce::String& name, CabinetBrowserParts& browser);
        int findItemIdForFile() override;
        void showPopup() override;
        void mouseWheelMove(const juce::MouseEvent&, const juce::MouseWheelDetails&) override;

    private:
        CabinetBrowserParts& browser;
    };

    //==============================================================================================
    // The parts, for the tests' and the application's eyes. Plain pointers: the page's component
    // tree owns them.
    juce::ImageComponent* filterSeparatorImage = nullptr;
    juce::Label* filterTypeLabel = nullptr;
    juce::Label* filterLocationLabel = nullptr;
    juce::TextEditor* searchField = nullptr;
    juce::Label* searchLabel = nullptr;
    CorvaneDrawableButton* clearSearchButton = nullptr;
    CorvaneAnimImage* waitIcon = nullptr;
    std::array<juce::ToggleButton*, 3> typeFilterButtons {};
    std::array<juce::ToggleButton*, 3> locationFilterButtons {};

    juce::ImageComponent* cabMenuImage = nullptr;
    CabMenuComboBox* cabComboBox = nullptr;
    juce::ImageComponent* micMenuImage = nullptr;
    CorvaneComboBox* micComboBox = nullptr;
    /** Left and right of the power-amp menu, the cabinet menu and the microphone menu. */
    std::array<CorvaneDrawableButton*, 6> arrowButtons {};
    MicPositioner* micPositioner = nullptr;
    juce::ImageComponent* roomImage = nullptr;
    juce::Label* userNameLabel = nullptr;

    HeaderComponent* headerComponent = nullptr;
    juce::Label* cabNameLabel = nullptr;
    juce::Label* cabTypeAndSizeLabel = nullptr;
    CorvaneDrawableButton* loadButton = nullptr;
    CorvaneDrawableButton* cartButton = nullptr;
    CorvaneDrawableButton* viewCartButton = nullptr;
    CorvaneDrawableButton* favouriteButton = nullptr;
    CorvaneDrawableButton* infoButton = nullptr;
    juce::ImageComponent* cabDetailsBackground = nullptr;
    juce::ImageComponent* cabDetailsImage = nullptr;
    CorvaneDrawableButton* infoBackButton = nullptr;
    CorvaneTextLabel* cabDescription = nullptr;
    juce::Label* previewTitleLabel = nullptr;
    juce::Label* studioNameLabel = nullptr;
    juce::Label* waitLabel = nullptr;
    CorvaneHideComponent* micPlacementCover = nullptr;
    CorvaneHideComponent* cabinetColumnCover = nullptr;

    /** The buttons of the dialog flows the browser's load, cart and view-cart buttons do not
        open, and the account indicator; the page makes them. */
    CorvaneDrawableButton* saveButton = nullptr;
    CorvaneDrawableButton* convertButton = nullptr;
    CorvaneDrawableButton* storeButton = nullptr;
    juce::ImageComponent* onlineIndicator = nullptr;

    /** Position of the current cabinet in the browser list. */
    int selectedCabinetIndex = -1;
    /** Raised by filterFinished and internetInfosFinished on their threads; the page's timer
        consumes them. */
    std::atomic<bool> filterResultsReady { false };
    std::atomic<bool> storeInfoReady { false };

    //==============================================================================================
    /** A new search text filters again. */
    void textEditorTextChanged(juce::TextEditor& editor) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override {}
    void filterFinished(FilterThread*) override;
    void internetInfosFinished() override;

    /** Makes the browser list's entry at position (wrapping past either end) the current
        cabinet and loads it. */
    void selectListCabinet(int position);
    /** Loads the cabinet into the unit, on the channel the page shows. */
    virtual void loadSelectedCabinet(const CabinetDescription& cabinet) = 0;
    /** The "Online" location filter for the account's state, by the family's rule. */
    virtual void updateOnlineLocationButton() = 0;

    // The dialog flows of the page's buttons.
    virtual void savePreset() = 0;
    void convertToArcade();
    void transferCurrentCabinet();
    void openStore();
    EditorFlows& getFlows() noexcept { return *flows; }
    /** The page's poll keeps its pace while this holds: the flows' work, the filter's pass or
        results not yet taken, a wait icon or label showing. */
    bool isBrowserWorkUnderWay();

    /** Shows or hides the details panel; the page lays itself out again. */
    void setCabinetDetailsVisible(bool visible);
    /** Rebuilds the cabinet menu from the filter's results and the toggles. The first build of
        a page also sets the list position from the menu's selection. */
    void refreshCabinetMenu();
    /** Builds the page's first cabinet menu now when its message has not come yet; for whatever
        needs the menu, its items or the list position before then. */
    void buildPendingCabinetMenu();
    bool isCabinetMenuPending() const noexcept { return firstMenuPending; }
    /** Rebuilds the cabinet menu unless it was built from the same results, current cabinet,
        toggles and impulse folder as now; true when it was built. */
    bool refreshCabinetMenuIfChanged();
    void setMicrophoneControlsVisible(bool visible);
    /** The current cabinet's picture on the positioner and above the cabinet menu. */
    void refreshCabinetPictures();

protected:
    /** page is the simulation page that derives from this; editor, the same page. */
    CabinetBrowserParts(juce::Component& page, ResizableEditor& editor, EditorSession& session,
                        const CabinetFlowTable& flowTable);
    ~CabinetBrowserParts() override = default;

    /** The page hears the filter's and the store's threads and its keys from now on. */
    void startListening(juce::KeyListener* keys);
    /** ... and no more; a first cabinet menu not built yet is not built any more either. */
    void stopListening(juce::KeyListener* keys);

    /** The page's first cabinet menu comes in a message of its own, after the page's build: with
        10,000 user impulses it takes as long as the rest of the page. Meanwhile the closed box
        shows what it shows once the menu is there. */
    void postFirstCabinetMenu();

    // Making the parts, each group in the order it stacks, the page listening.
    /** The separator, the "Type" and "Location" captions, the search field, its count label,
        clear button and wait icon, and the six filter toggles (the "Online" one bare). */
    void addSearchAndFilters(juce::Button::Listener* buttons, const juce::Font& font);
    /** The cabinet picture and menu, the microphone picture and menu. */
    void addCabinetMenus(juce::ComboBox::Listener* menus);
    /** The smoky room and the user impulse's name, both hidden. */
    void addImpulseView();
    /** The banner with the cabinet's name and its type and size. */
    void addCabinetHeader();
    /** The load, cart, view-cart and favourite buttons. */
    void addStoreButtons(juce::Button::Listener* buttons);
    /** The details panel with its title and studio, and the hidden wait label. */
    void addCabinetDetailsAndWaitLabel(juce::Button::Listener* buttons, const juce::Font& waitFont);

    /** Places the search, filters, menus and arrows on the cabinet column, and the header,
        buttons, positioner and details on the cabinet view. */
    void layoutBrowser(const layout::CabinetView& view, int searchLabelFontHeight, const juce::Font& waitFont);

    // What the parts do.
    /** The clear button's picture and place follow whether the search field holds text. */
    void showSearchHasText(bool hasText);
    /** The clicks of the favourite, details, clear-search and cart buttons, and of the buttons
        that open a dialog flow; false for any other button. After a flow the page may be gone. */
    bool browserButtonClicked(juce::Button* button);
    /** Ctrl+F puts the caret in the search field with its text selected; false for any other
        key. */
    bool focusSearchOnCommandF(const juce::KeyPress& key);
    /** The wheel over the power-amp, cabinet or microphone picture steps its menu. */
    void stepMenuByWheel(const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel,
                         juce::ImageComponent* powerAmpImage, juce::ComboBox* powerAmpModelBox);

    /** The cabinet's names on the header, the favourite star and the cabinet menu's text. */
    void showCabinetNames(const CabinetDescription& cabinet);
    /** The cabinet's description, picture and studio on the details panel, the info button and,
        for a store cabinet, the cart button. */
    void showCabinetDetails(const CabinetDescription& cabinet);
    /** The filter's entries once its pass has merged the unit's, computer's and store's lists;
        none before. */
    juce::Array<CabinetDescription> mergedEntries() const;
    /** The first of the entries that matches; null when none does. */
    static const CabinetDescription* findEntry(const juce::Array<CabinetDescription>& entries,
                                               const std::function<bool(const CabinetDescription&)>& matches);
    /** The browser's position follows the channel's current cabinet, when the results list it;
        a position already on one of the cabinet's entries stays there. */
    void selectCurrentCabinetInList(int channel);
    /** The page follows the window's scale when it has changed. */
    void followGuiScale();
    /** The "Online" filter as the family's rule has it for the account, when the page is built
        and again each time the account's state (the store's service answered, the account is
        signed in) has changed since: a page built before a sign-in shows the filter the
        sign-in brings. Only then: the connection check of a click on the filter must not undo
        the click. */
    void followAccountInOnlineFilter();

    /** The microphones of a unit (location 0) or computer (1) cabinet; nothing for any other
        or when its record cannot be read. */
    std::optional<MicrophoneTable> cabinetMicrophones(const CabinetDescription& cabinet, const EditorUnit& unit) const;

    // FlowPage, as far as the browser answers it.
    void showWaitLabel(const juce::String& text) override;
    void hideWaitLabel() override;
    void clickLoadAgain() override;
    void turnStoreButtonOff() override;
    void showSignedIn() override;

    juce::Component& page;
    ResizableEditor& editor;
    EditorSession& session;
    FilterThread& filter;
    CabinetMenuBuilder cabinetMenuBuilder;
    juce::Image loggedOutImage, loggedInImage;
    /** Made by the page once its controls exist; the page destroys it first. */
    std::unique_ptr<EditorFlows> flows;

private:
    /** The account's state the "Online" filter last followed. */
    AccountChange onlineFilterAccount;

    /** What the cabinet menu was last built from, but for the results themselves, which the
        filter's results version stands for. */
    struct CabinetMenuSource
    {
        juce::uint64 resultsVersion = 0;
        juce::String name;
        int type = -1, location = -1, userBank = -1, sizeIndex = -1;
        bool favourite = false;
        juce::File userPath, userImpulseFolder;
        std::array<bool, 5> toggles {};

        bool operator==(const CabinetMenuSource& o) const
        {
            return resultsVersion == o.resultsVersion && name == o.name && type == o.type && location == o.location
                   && userBank == o.userBank && sizeIndex == o.sizeIndex && favourite == o.favourite
                   && userPath == o.userPath && userImpulseFolder == o.userImpulseFolder && toggles == o.toggles;
        }
    };
    CabinetMenuSource currentMenuSource(juce::uint64 resultsVersion) const;

    std::optional<CabinetMenuSource> builtMenuSource;
    std::unique_ptr<juce::GlowEffect> waitGlow;

    /** The message that builds the first cabinet menu. */
    struct FirstMenuMessage : juce::AsyncUpdater
    {
        explicit FirstMenuMessage(CabinetBrowserParts& b) : browser(b) {}
        void handleAsyncUpdate() override { browser.buildPendingCabinetMenu(); }
        CabinetBrowserParts& browser;
    };
    FirstMenuMessage firstMenuMessage { *this };
    bool firstMenuPending = false;

    JUCE_DECLARE_NON_COPYABLE(CabinetBrowserParts)
};
} // namespace zavori
