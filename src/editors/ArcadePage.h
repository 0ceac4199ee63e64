#pragma once

#include "editors/AccountChange.h"
#include "editors/ArcadeLookAndFeel.h"
#include "editors/ArcadePageTable.h"
#include "editors/CabinetMenuBuilder.h"
#include "services/EditorServices.h"
#include "editors/FadingHint.h"
#include "editors/PresetMenu.h"
#include "web/FilterThread.h"
#include "web/InternetInfosThread.h"
#include "widgets/CorvaneAnimImage.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/DrawnPictureComponent.h"
#include "widgets/ResizableEditor.h"
#include "widgets/SubMenuComboBox.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <optional>

namespace zavori
{
class PollPace;

struct SimulationPageTable;

/** The engine of the two arcade pages (PelkaArcadeComponent, ZTArcadeComponent) over their
    ArcadePageTable: the services, the page's look and animator, the parts both pages show alike
    (the store button, the preset block, the cabinet search with its filters, the view-cart
    button) and how the page hears the filter and the store. What a page shows of its channels
    (racks, rooms, fly cases, cabinets) is the family class's own.

    The children are owned by the component tree; the family class deletes them in its
    destructor, after unregisterFromThreads.

    Threads: everything runs on the message thread except filterFinished and
    internetInfosFinished, which only raise a flag for the family's timer. */
class ArcadePage : public juce::Component,
                   public juce::Timer,
                   public juce::Slider::Listener,
                   public juce::Button::Listener,
                   public juce::ComboBox::Listener,
                   public ResizableEditor,
                   public juce::TextEditor::Listener,
                   public FilterThread::Listener,
                   public InternetInfosThread::Listener,
                   public juce::KeyListener,
                   public juce::ChangeListener
{
public:
    /** The page's look: the program's, with dark menus and menu boxes whose text is smaller than
        the box (as on the simulation pages). */
    using ArcadeLookAndFeel = zavori::ArcadeLookAndFeel;

    ArcadePage(EditorServices& services, const ArcadePageTable& table, const SimulationPageTable& presetTable);
    ~ArcadePage() override;

    void paint(juce::Graphics&) override {}
    /** Takes the window scale, then lays the page out at it. */
    void resized() override;
    /** The search field restarts the search at each change. */
    void textEditorTextChanged(juce::TextEditor&) override;
    void textEditorReturnKeyPressed(juce::TextEditor&) override {}
    void filterFinished(FilterThread*) override;
    void internetInfosFinished() override;
    /** The page's poll, at the pace its family set up (`pace`). */
    void timerCallback() final;
    /** One tick of the page's poll: what the family follows of the unit. */
    virtual void followUnit() = 0;
    /** Stops the poll for good; the first step of a family's destructor. */
    void stopPolling();
    /** The animator moved: the hints learn whether their fade has ended. */
    void changeListenerCallback(juce::ChangeBroadcaster*) override;

    /** The store button's pictures for the account's state. */
    void updateStoreButtonPictures();
    /** After an account check or the store's information: the store button's pictures, and the
        "Online" filter once the account's state changed since the page showed it. */
    void showAccountState();
    /** The store button after an account check; the family adds what its flows show. */
    virtual void showSignInResult() = 0;
    void rebuildPresetMenu();

    /** The combined cabinet list the fly cases and the cabinet menus number: the filter's
        results, then its filtered favourites. */
    juce::Array<CabinetDescription> combinedCabinetList() const;
    EditorServices& getServices() noexcept { return services; }
    PresetMenu& getPresetMenu() noexcept { return presetMenu; }
    juce::ComponentAnimator& getAnimator() noexcept { return animator; }

    //==============================================================================================
    // The children both pages have, for the tests' and the application's eyes. Plain pointers:
    // the component tree owns them.
    CorvaneDrawableButton* storeButton = nullptr;
    juce::ImageComponent* presetBlockImage = nullptr;
    juce::Label* presetBlockLabel = nullptr;
    SubMenuComboBox* presetComboBox = nullptr;
    CorvaneDrawableButton* convertButton = nullptr;
    CorvaneDrawableButton* saveButton = nullptr;
    CorvaneDrawableButton* viewCartButton = nullptr;
    /** The name of a computer or store cabinet on preview. */
    juce::Label* quickPreviewLabel = nullptr;
    juce::ImageComponent* searchImage = nullptr;
    juce::TextEditor* searchField = nullptr;
    juce::Label* searchLabel = nullptr;
    juce::Label* filterTypeLabel = nullptr;
    juce::Label* filterLocationLabel = nullptr;
    juce::ImageComponent* filterSeparator = nullptr;
    CorvaneDrawableButton* clearSearchButton = nullptr;
    CorvaneAnimImage* waitIcon = nullptr;
    juce::ToggleButton* guitarToggle = nullptr;
    juce::ToggleButton* bassToggle = nullptr;
    juce::ToggleButton* unitToggle = nullptr;
    juce::ToggleButton* computerToggle = nullptr;
    juce::ToggleButton* onlineToggle = nullptr;

    /** Raised by filterFinished and internetInfosFinished on their threads; the timer consumes
        them. */
    std::atomic<bool> filterResultsPending { false };
    std::atomic<bool> storeInfoPending { false };

protected:
    juce::Label* addLabel(juce::Component& parent, const juce::String& name, const juce::Font& font, juce::Colour colour,
                          juce::Justification justification, bool visible);
    CorvaneDrawableButton* addButton(const juce::String& name, bool visible, bool togglesOnClick);
    juce::ImageComponent* addPicture(juce::Component& parent, const juce::String& name, const char* resource, bool visible);
    /** The same for a large picture, held at the size it is drawn at. */
    DrawnPictureComponent* addDrawnPicture(juce::Component& parent, const juce::String& name, const char* resource, bool visible);
    /** A menu box drawn over the page's pictures: no box of its own, white text and arrow. */
    static void makeMenuBox(juce::ComboBox& box, juce::ComboBox::Listener* listener);

    void buildStoreButton();
    void buildPresetBlock(const juce::Font& labelFont, const juce::String& convertName, const juce::String& saveName);
    /** The search field, its clear button, the wait icon and the filter toggles; hidden where
        they open with the cabinet list. */
    void buildSearchBlock(const juce::Font& labelFont);
    void buildViewCartButton();
    /** The store shortcuts under a cabinet: the transfer of a computer cabinet into the unit,
        and the cart button of a store cabinet (hidden until a cabinet asks for them). */
    CorvaneDrawableButton* addTransferButton(const juce::String& name);
    CorvaneDrawableButton* addCartButton();
    /** The room's, the cabinet's and the microphone's previous and next arrows, in pairs. */
    void addArrowButtons(std::array<CorvaneDrawableButton*, 6>& arrows, const juce::String& name);
    void layoutPresetBlock();
    void layoutSearchBlock();
    void setClearSearchPicture(bool hasText);
    /** The filter toggles and the clear button of the search; false for any other button. */
    bool handleSearchButton(juce::Button* button);
    /** The result count; for a cabinet of the unit or the computer the transfer button (shown
        for a computer cabinet), for a store cabinet the cart button, pressed while the cart
        holds it, and the preview label's name. False for what is no cabinet or kept nowhere
        known: the page then leaves its cabinet as it is. */
    bool showWhereCabinetIsKept(const CabinetDescription& cabinet, juce::Button& transfer, juce::Button& cart);
    void placeClearSearchButton(bool hasText);

    /** The page's size and its children's places at the window scale, which the fonts already
        have. */
    virtual void layoutPage() = 0;
    /** The page listens to the filter, the store, its keys and its animator, and takes the user
        impulses out of the filter's results. */
    void registerWithThreads();
    /** The page stops listening and lets the user impulses back into the filter's results. */
    void unregisterFromThreads();
    /** Rebuilds the preset menu when the unit's list, the preset folder or a save changed it. */
    void followPresetList();
    /** The store's account result and the wait icon of the search, in the timer. */
    void takeStoreResults();
    /** Gives the session the microphone table of a unit or computer cabinet (a store cabinet
        brings its own); false when the cabinet is none the unit or the computer lists. */
    bool storeMicrophoneTable(const CabinetDescription& cabinet, int channel);
    /** The first of the unit's cabinets among entries that matches. */
    static std::optional<CabinetDescription> firstUnitCabinet(const juce::Array<CabinetDescription>& entries,
                                                              const std::function<bool(const CabinetDescription&)>& matches);
    /** The entry of new lists that a channel's record stands for: the first of its name, but never
        the unit's copy of a computer cabinet, which becomes the record only as the unit is told to
        play it (syncing the current cabinet with the unit). None: the record stays. */
    static std::optional<CabinetDescription> listedEntryOf(const juce::Array<CabinetDescription>& entries,
                                                           const CabinetDescription& record);
    /** What a cabinet menu lists around the current cabinet: the filter's results and
        favourites as the search's toggles filter them, cabinets only. */
    CabinetMenuInput cabinetMenuInput(const CabinetDescription& current) const;

    const ArcadePageTable& table;
    EditorServices& services;
    EditorUnit& unit;
    EditorSession& session;
    FilterThread& filter;

    ArcadeLookAndFeel ownLookAndFeel;
    juce::ComponentAnimator animator;
    juce::Font titleFont, textFont, smallFont, labelFont;
    PresetMenu presetMenu;
    /** Each channel's cabinet and microphone name, fading with the mouse over its picture (the
        single-channel page uses the first of each). */
    std::array<FadingHint, 2> cabinetHints { FadingHint(animator, table.fadeMs), FadingHint(animator, table.fadeMs) };
    std::array<FadingHint, 2> micHints { FadingHint(animator, table.fadeMs), FadingHint(animator, table.fadeMs) };
    /** Made by the family with its own test of work under way. */
    std::unique_ptr<PollPace> pace;

private:
    /** The "Online" filter for the account, when the page is built and again each time the
        account's state has changed since: off, still and greyed without the store's service.
        Only then: the connection check of a click on the filter must not undo the click. */
    void followAccountInOnlineFilter();

    AccountChange onlineFilterAccount;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ArcadePage)
};
} // namespace zavori
