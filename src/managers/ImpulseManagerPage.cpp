// The memory manager page as a component: its children, their layout and painting, the bank
// buttons, the filter toggles and the search field, the keys and the filter callbacks.

#include "managers/ImpulseManagerPage.h"

#include "managers/ManagerPageParts.h"
#include "resources/WidePageLayout.h"
#include "services/PageShell.h"
#include "web/FilterThread.h"
#include "widgets/CorvaneLookAndFeel.h"
#include "widgets/PollPace.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
constexpr juce::uint32 outlineGrey = 0xFF808080;
constexpr juce::uint32 toggleGrey = 0xFFD3D3D3;
constexpr juce::uint32 transparentWhite = 0x00FFFFFF;
const juce::String searchHint = "Search (Ctrl + F)";
// How often the remaining-time tick looks while no batch runs.
constexpr int remainingTimeRestMs = 5000;
// The search field sits right of the filter toggles, whose texts our typeface makes wider.
constexpr int searchFieldCabinetX = 398, searchFieldUserX = 282, searchFieldWidth = 186;

const juce::String cabinetBankPictureOn = "btn_cabmic_on_png";
const juce::String cabinetBankPictureOnDown = "btn_cabmic_on_down_png";
const juce::String cabinetBankPictureOff = "btn_cabmic_off_png";
const juce::String cabinetBankPictureOffDown = "btn_cabmic_off_down_png";
} // namespace

//==================================================================================================
ImpulseManagerPage::UserIRFileFilter::UserIRFileFilter() : juce::FileFilter("*.wav;*.aif;*.tur") {}

// The search text is guarded by the lock because isFileSuitable can be called from the browser's
// reading thread while the message thread types.
void ImpulseManagerPage::UserIRFileFilter::setSearchText(const juce::String& text)
{
    const juce::ScopedLock sl(lock);
    searchText = text;
}

// Rejects by extension first, without taking the lock. The text then has to appear, ignoring case,
// anywhere in the full path, so a folder name can match too. Empty text passes every impulse file.
bool ImpulseManagerPage::UserIRFileFilter::isFileSuitable(const juce::File& file) const
{
    const auto extension = file.getFileExtension();
    bool impulse = false;
    for (const char* e : { ".wav", ".aif", ".aiff", ".tur" })
        impulse = impulse || extension.equalsIgnoreCase(e);
    if (! impulse)
        return false;
    const auto text = [this] {
        const juce::ScopedLock sl(lock);
        return searchText;
    }();
    return text.isEmpty() || file.getFullPathName().containsIgnoreCase(text);
}

//==================================================================================================
void ImpulseManagerPage::setButtonImages(juce::ImageButton& button, const char* normal, const char* down)
{
    const auto up = loadResourceImageOrStandIn(normal, 112, 26);
    button.setImages(false, true, true, up, 1.0f, juce::Colours::transparentBlack, up, 1.0f,
                     juce::Colours::transparentBlack, loadResourceImageOrStandIn(down, 112, 26), 1.0f,
                     juce::Colours::transparentBlack);
}

// The button reports to this page and is already a visible child. The returned pointer becomes the
// caller's member, which owns it.
std::unique_ptr<juce::ImageButton> ImpulseManagerPage::makeImageButton(const juce::String& name, const char* normal,
                                                                       const char* down, const juce::String& tooltip)
{
    auto button = std::make_unique<juce::ImageButton>(name);
    setButtonImages(*button, normal, down);
    button->setTooltip(tooltip);
    button->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    button->addListener(this);
    addAndMakeVisible(*button);
    return button;
}

// The initial state is set without notification, so building the toggles starts no filter pass
// through buttonClicked.
juce::ToggleButton* ImpulseManagerPage::addToggle(std::unique_ptr<juce::ToggleButton>& member,
                                                  const juce::String& name, bool state)
{
    member = std::make_unique<juce::ToggleButton>(name);
    member->setToggleState(state, juce::dontSendNotification);
    member->setColour(juce::TextButton::buttonColourId, juce::Colour(toggleGrey));
    member->setColour(juce::ToggleButton::textColourId, juce::Colours::black);
    member->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    member->addListener(this);
    addAndMakeVisible(*member);
    return member.get();
}

// The numbered steps below depend on their order. Children exist before any list is filled, the
// lists are filled before corrupted rows are looked for, and listeners and timers come last, after
// the page state they read is in place.
ImpulseManagerPage::ImpulseManagerPage(const ImpulseManagerTraits& t, ManagerServices& s)
    : traits(t), services(s), unit(s.unit), session(s.session), manager(s.manager),
      dialogs(std::make_unique<CorvaneManagerDialogs>(*this)), unitSerial(s.unit.getSerial()), lossWatch(s.unit)
{
    // 1. Page state.
    mLabelFont = makeResourceFont("corvane_sans_0", 18.0f);
    scale = WidgetEnvironment::current().getGuiScale();

    auto& lookAndFeel = CorvaneLookAndFeel::getInstance();
    // These colours go on the shared look-and-feel instance, so every component drawn with it gets
    // them, not only this page.
    lookAndFeel.setColour(juce::TooltipWindow::backgroundColourId, juce::Colours::white.withAlpha((juce::uint8) 230));
    lookAndFeel.setColour(juce::BubbleComponent::backgroundColourId, juce::Colour(0xFF0E345A));
    ManagerPageParts::useManagerLookAndFeel(*this, scale);

    // 2. Children.
    ManagerPageParts::addLabel(*this, mComputerListLabel, "Local cabinets label", {});
    ManagerPageParts::addLabel(*this, mSelectionLabel, "Num local cabs selected label", "Selected files: 0");
    ManagerPageParts::addLabel(*this, mStatusLabel, "Status label", {})->setVisible(false);
    ManagerPageParts::addLabel(*this, mBankLabel, "Bank label", "BANK :")->setJustificationType(juce::Justification::centredLeft);

    ManagerPageParts::addPicture(*this, mLcdImage, "LCD Image Comp", "lcd_png", 198, 36);
    ManagerPageParts::addPicture(*this, mDragDropImage, "Drag Drop Image Comp", "dragdrop4_png", 112, 112);
    ManagerPageParts::addPicture(*this, mTrashImage, "Trash Image Comp", "trash_png", 96, 96);

    ManagerPageParts::styleActionDisplay(*ManagerPageParts::addLabel(*this, mActionLabel, "Action", {}));

    mCabinetBankButton = makeImageButton("cab mic button", cabinetBankPictureOn.toRawUTF8(),
                                         cabinetBankPictureOnDown.toRawUTF8(), "Manage your Quorle cabinets");
    // One image button per user bank, made with the bank's off pictures; the cabinet button starts
    // with its on pictures.
    for (int b = 0; b < traits.userBankCount; ++b)
    {
        const auto& picture = traits.userBankButtons[(size_t) b];
        mUserBankButtons.push_back(makeImageButton(picture.name, picture.off, picture.offDown, picture.tooltip));
    }
    mCloseButton = makeImageButton("Close button", "btn_quit_png", "btn_quit_pressed_png", "Quit the Memory Manager");

    ManagerPageParts::addLabel(*this, mFileProgressLabel, "File Progress Label", {})->setVisible(false);
    if (traits.hasTotalProgressLabel)
        ManagerPageParts::addLabel(*this, mTotalProgressLabel, "Total Progress Label", "Total Progress")->setVisible(false);
    ManagerPageParts::addLabel(*this, mRemainingTimeLabel, "Remaining time Label", {});
    ManagerPageParts::addLabel(*this, mDeviceLabel, "Corvane device Label", unit.getDeviceTitle());
    ManagerPageParts::addLabel(*this, mEmptySlotLabel, "Empty slot Label", {});

    mComputerList = std::make_unique<CorvaneListBox>(false, false, false, false, -1);
    mComputerList->setColour(juce::ListBox::outlineColourId, juce::Colour(outlineGrey));
    mComputerList->setOutlineThickness(1);
    mComputerList->setMultipleSelectionEnabled(true);
    mComputerList->addListener(this);
    mComputerList->showInfoButtons = true;
    addAndMakeVisible(*mComputerList);

    mFilterThread = &manager.getManagerFilter();
    // The toggles take their states from the manager's filter thread, so they show the filter that
    // is actually in force.
    addToggle(mTypeGuitarButton, "Guitar", mFilterThread->getTypeFilter(cabinetTypeGuitar));
    addToggle(mTypeBassButton, "Bass", mFilterThread->getTypeFilter(cabinetTypeBass));
    addToggle(mLocationUnitButton, "Corvane", mFilterThread->getLocationFilter(locationUnit));
    addToggle(mLocationComputerButton, "Computer", mFilterThread->getLocationFilter(locationComputer));

    mSearchField = std::make_unique<SearchField>(FieldFrame::standard);
    mSearchField->setHint(searchHint, juce::Colour(outlineGrey));
    mSearchField->setMultiLine(false);
    mSearchField->setReadOnly(false);
    mSearchField->setScrollbarsShown(true);
    mSearchField->setPopupMenuEnabled(true);
    mSearchField->setReturnKeyStartsNewLine(false);
    // The search field starts with the text the filter thread still holds.
    mSearchField->setText(mFilterThread->getSearchText(), false);
    mSearchField->setFont(mLabelFont);
    mSearchField->addListener(this);
    addAndMakeVisible(*mSearchField);

    mClearSearchButton = std::make_unique<CorvaneDrawableButton>("clear Button");
    mClearSearchButton->setClickingTogglesState(false);
    mClearSearchButton->setToggleState(false, juce::dontSendNotification);
    mClearSearchButton->setMouseCursor(juce::MouseCursor::PointingHandCursor);
    mClearSearchButton->addListener(this);
    addAndMakeVisible(*mClearSearchButton);
    setClearSearchPicture(mSearchField->getText().isNotEmpty());

    mFileFilter = std::make_unique<UserIRFileFilter>();
    // The tree's filter gets the search text before the browser that reads through it is built.
    mFileFilter->setSearchText(mSearchField->getText());
    mFileBrowser = ManagerPageParts::makeFolderBrowser(session.getUserImpulseFolder(), mFileFilter.get());
    if (auto* tree = getFileTree())
        tree->setDragAndDropDescription("DragAndDrop");
    mFileBrowser->deselectAllFiles();
    mFileBrowser->addListener(this);
    addAndMakeVisible(*mFileBrowser);

    mUnitList = std::make_unique<CorvaneListBox>(true, true, true, false, -1);
    mUnitList->setColour(juce::ListBox::outlineColourId, juce::Colour(outlineGrey));
    mUnitList->setOutlineThickness(1);
    mUnitList->setColour(juce::ListBox::backgroundColourId, juce::Colour(transparentWhite));
    mUnitList->setMultipleSelectionEnabled(true);
    // The page listens for keys on itself and on the unit list. keyPressed tells a Delete from the
    // unit list by its originator.
    mUnitList->addKeyListener(this);
    addKeyListener(this);
    addAndMakeVisible(*mUnitList);

    // The bar follows mTotalProgress, the value it was given at construction.
    mProgressBar = std::make_unique<juce::ProgressBar>(mTotalProgress);
    addAndMakeVisible(*mProgressBar);

    // 3. Nothing of an earlier transfer shows.
    setProgressWidgetsVisible(false);
    mTransferQueue.clear();
    unit.setWriterProgress(0.0f);

    // 4. A file handed over to be installed goes to the first free slot of its bank.
    const auto pending = manager.getPendingInstallFile();
    // A pending file chooses the starting view. A .qvx file (compared case-sensitively) goes to
    // the cabinet view. Otherwise, with pendingInstallTriesEveryBank, views 1 upward are filled
    // until one has a free slot and queuePendingInstall sets mAutoQueued. If none has room, the
    // last bank stays shown and mPendingInstall stays true.
    if (pending.existsAsFile())
    {
        mPendingInstall = true;
        if (pending.getFileExtension() == ".qvx")
        {
            mView = 0;
            fillUnitList();
        }
        else if (traits.pendingInstallTriesEveryBank)
        {
            for (int view = 1; view <= traits.userBankCount && ! mAutoQueued; ++view)
            {
                mView = view;
                fillUnitList();
            }
        }
        else
        {
            mView = 1;
            fillUnitList();
        }
    }
    else
    {
        // Without a pending file, list access is settled before the unit list is filled.
        updateListAccess();
        fillUnitList();
    }

    // 5.
    mFileBrowser->setVisible(mView != 0);
    mComputerList->setVisible(mView == 0);

    // 6.
    queueCorruptedErase();

    // 7.
    setSize((int) (designWidth * scale), (int) (designHeight * scale));

    // 8, 9. The computer list is filled when the page's own filter reports back.
    mFilterThread->addListener(this);
    manager.getCabinetFilter().addListener(this);
    lastCabinetListState = manager.getCabinetListState();
    // If the cabinet filter's pass ended before this page listened, its report never arrives, so
    // the flag is set here.
    if (manager.getCabinetFilter().passState.load() == FilterThread::passEnded)
        cabinetFilterDone = true;

    // 10.
    tickPace = std::make_unique<PollPace>(*this, tickTimer, 100, [this] { return workUnderWay(); });
    remainingTimePace = std::make_unique<PollPace>(*this, remainingTimeTimer, 1000,
                                                   [this] { return ! mTransferQueue.isEmpty(); });
    tickPace->start();
    // Nothing to estimate without a batch; the first estimate comes 5 s into one anyway.
    remainingTimePace->start(1000, remainingTimeRestMs);
}

ImpulseManagerPage::~ImpulseManagerPage()
{
    // Timers stop first so no tick runs while the page comes apart.
    stopTimer(tickTimer);
    stopTimer(remainingTimeTimer);
    // A batch still queued ends in one of three ways: the program is quitting, the unit was lost,
    // or only the page is going.
    if (! mTransferQueue.isEmpty())
    {
        if (unit.isQuitting())
            stopBatch(UnitLossWatch::programLeavingText);
        else if (lossWatch.lostAsPageGoes(unit))
            endBatchAtLoss(true);
        else
            endBatchAsPageGoes();
    }
    dialogs->dismissAll();
    mFilterThread->removeListener(this);
    auto& cabinetFilter = manager.getCabinetFilter();
    cabinetFilter.removeListener(this);
    // The other pages see what the unit holds now.
    cabinetFilter.startFiltering(FilterThread::rebuildPass);

    // On close the pending file is dropped and the unit is released.
    if (traits.releasesUnitOnClose)
    {
        if (manager.getPendingInstallFile() != juce::File())
            manager.clearPendingInstallFile();
        // Whoever waits for the unit next does not wait for a step this page abandoned.
        unit.raiseOperationDone();
    }

    // Listeners are removed before the members they point to are destroyed.
    mUnitList->items.clear();
    mUnitList->removeKeyListener(this);
    removeKeyListener(this);
    mFileBrowser->removeListener(this);
    mComputerList->removeListener(this);
    // The keeper lets go of the browser's reading thread, and the browser goes before the filter
    // it uses.
    mTreeKeeper.abandon();
    mFileBrowser.reset();
    mFileFilter.reset();
    setLookAndFeel(nullptr);
}

// A null replacement is ignored. Otherwise the old dialogs are dismissed before they are swapped
// out.
void ImpulseManagerPage::useDialogs(std::unique_ptr<ManagerDialogs> newDialogs)
{
    if (newDialogs == nullptr)
        return;
    dialogs->dismissAll();
    dialogs = std::move(newDialogs);
}

// Returns null once the browser has been reset, as at the end of the destructor.
FolderTree* ImpulseManagerPage::getFileTree() const
{
    return mFileBrowser != nullptr ? &mFileBrowser->getTree() : nullptr;
}

//==================================================================================================
void ImpulseManagerPage::resized()
{
    // Positions are in design units and scaled. The search field moves between the two views
    // because the toggles beside it show only in the cabinet view.
    const bool userView = mView != 0;
    setScaledBoundsWithFont(mFileProgressLabel.get(), 626, 544, 302, 48, 22);
    setScaledBounds(mProgressBar.get(), 626, 592, 302, 26);
    setScaledBoundsWithFont(mRemainingTimeLabel.get(), 626, 622, 302, 48, 22);
    // On its plate, clear of the first bank button: our typeface is wider than the one the page
    // was drawn for, 28 keeps it whole on the plate at every size.
    setScaledBoundsWithFont(mBankLabel.get(), layout::wide::bankPlate.x, 82, layout::wide::bankPlate.w, 48, 28);
    setScaledBoundsWithFont(mActionLabel.get(), 684, 230, 190, 24, 20);
    setScaledBounds(mLcdImage.get(), 680, 224, 198, 36);
    setScaledBoundsWithFont(mStatusLabel.get(), 120, 632, 1326, 40, 30);
    setScaledBoundsWithFont(mDeviceLabel.get(), 960, 128, 450, 48, 30);
    setScaledBoundsWithFont(mEmptySlotLabel.get(), 960, 168, 450, 48, 26);
    setScaledBounds(mCabinetBankButton.get(), traits.bankButtonX[0], 96, 112, 26);
    for (size_t b = 0; b < mUserBankButtons.size(); ++b)
        setScaledBounds(mUserBankButtons[b].get(), traits.bankButtonX[b + 1], 96, 112, 26);
    setScaledBounds(mCloseButton.get(), 1400, 96, 60, 26);
    setScaledBounds(mTypeGuitarButton.get(), 176, 212, 168, 22);
    setScaledBounds(mTypeBassButton.get(), 176, 236, 168, 22);
    setScaledBounds(mLocationUnitButton.get(), 276, 212, 168, 22);
    setScaledBounds(mLocationComputerButton.get(), 276, 236, 168, 22);
    // At 18 the line (its brackets from top to bottom) is higher than the ground inside the
    // field's frame at every window size: 15, as on the editor and store pages, keeps it whole.
    setScaledBoundsForTextEditor(mSearchField.get(), userView ? searchFieldUserX : searchFieldCabinetX, 224,
                                 searchFieldWidth, 22, 15);
    // The text stops short of the magnifier (or the clear button) at the field's right end.
    mSearchField->setBorder(juce::BorderSize<int>(1, 1, 1, scaled(24)));
    setClearSearchPicture(mSearchField->getText().isNotEmpty());
    setScaledBounds(mComputerList.get(), 146, 270, 442, 366);
    setScaledBounds(mFileBrowser.get(), 146, 266, 448, 368);
    setScaledBoundsWithFont(mComputerListLabel.get(), 146, 128, 442, 48, 30);
    setScaledBoundsWithFont(mSelectionLabel.get(), 146, 168, 442, 48, 26);
    setScaledBounds(mUnitList.get(), 969, 270, 440, 366);
    setScaledBounds(mDragDropImage.get(), 723, 300, 112, 112);
    setScaledBounds(mTrashImage.get(), 729, 420, 96, 96);

    for (auto* toggle : { mTypeGuitarButton.get(), mTypeBassButton.get(), mLocationUnitButton.get(),
                          mLocationComputerButton.get() })
        toggle->changeWidthToFitText();

    // Rows, scroll steps and scrollbar follow the scale. Example: scale 1.5 gives 39 px rows, a 12
    // px step and a 29 px scrollbar (39 x 0.75 = 29.25).
    const int rowHeight = (int) (26.0f * scale);
    for (auto* list : { mComputerList.get(), mUnitList.get() })
    {
        list->scale = scale;
        list->setRowHeight(rowHeight);
        list->getViewport()->setSingleStepSizes(0, (int) (8.0f * scale));
        list->setScrollBarThickness((int) ((float) rowHeight * 0.75f));
    }
    if (auto* tree = getFileTree())
        tree->setItemHeight(rowHeight);

    // This matches the constructor's size, so it does not resize the page again.
    setSize((int) (designWidth * scale), (int) (designHeight * scale));
}

void ImpulseManagerPage::paint(juce::Graphics& g)
{
    const float s = scale;
    ManagerPageParts::paintBackground(g, s, "memory_manager_panels_png");

    // White panel with a black border behind the lists' area.
    const juce::Rectangle<float> listArea(146.0f * s, 294.0f * s, 441.0f * s, 342.0f * s);
    g.setColour(juce::Colours::white);
    g.fillRect(listArea);
    g.setColour(juce::Colours::black);
    g.drawRect(listArea, 1.0f);

    // The title keeps to its nameplate, left of the bank label.
    const juce::String title = "MEMORY MANAGER";
    auto font = makeResourceFont("corvane_sans_3", 36.0f * s);
    // The title is squeezed only when wider than 350 design units. Example at scale 1: a title 420
    // wide gets a horizontal scale of 350/420, about 0.83.
    const float room = 350.0f * s;
    const float width = font.getStringWidthFloat(title);
    if (width > room)
        font.setHorizontalScale(room / width);
    g.setColour(juce::Colours::white);
    g.setFont(font);
    g.drawSingleLineText(title, (int) (120.0f * s), (int) (120.0f * s), juce::Justification::left);
}

//==================================================================================================
void ImpulseManagerPage::setClearSearchPicture(bool hasText)
{
    // The picture sits against the field's right edge. In the cabinet view the edge is 398 + 186 =
    // 584, so the clear cross goes at 563 (15x15) and the magnifier at 561 (19x19), in design
    // units.
    const int fieldRight = (mView != 0 ? searchFieldUserX : searchFieldCabinetX) + searchFieldWidth;
    if (hasText)
    {
        const auto picture = loadResourceImageOrStandIn("remove_line4_2_png", 19, 19, "x");
        mClearSearchButton->setImagePair(picture, picture);
        setScaledBounds(mClearSearchButton.get(), fieldRight - 21, 228, 15, 15);
    }
    else
    {
        const auto picture = loadResourceImageOrStandIn("loupe_grey_png", 30, 24);
        mClearSearchButton->setImagePair(picture, picture);
        setScaledBounds(mClearSearchButton.get(), fieldRight - 23, 226, 19, 19);
    }
}

void ImpulseManagerPage::startManagerFilterPass()
{
    mFilterThread->startFiltering(FilterThread::filterPass);
}

// Shows the rows left after filtering against the total cabinet count, and the folder path as a
// tooltip.
void ImpulseManagerPage::setComputerListLabels()
{
    mComputerListLabel->setText("Local Quorle cabinets : " + juce::String(mComputerList->getNumRows()) + "/"
                                    + juce::String(manager.getCabinetListCount()),
                                juce::dontSendNotification);
    mComputerListLabel->setTooltip("Path : " + session.getCabinetsFolder().getFullPathName());
    mSelectionLabel->setText("Selected files: " + juce::String(mComputerList->getNumSelectedRows()),
                             juce::dontSendNotification);
}

// The status label is shown here, and updateListAccess at the end hides it again if the lists are
// usable. resized runs after mView is set, so the search field moves to its cabinet position.
void ImpulseManagerPage::selectCabinetView()
{
    setButtonImages(*mCabinetBankButton, cabinetBankPictureOn.toRawUTF8(), cabinetBankPictureOnDown.toRawUTF8());
    for (size_t b = 0; b < mUserBankButtons.size(); ++b)
        setButtonImages(*mUserBankButtons[b], traits.userBankButtons[b].off, traits.userBankButtons[b].offDown);

    for (auto* toggle : { mTypeGuitarButton.get(), mTypeBassButton.get(), mLocationUnitButton.get(),
                          mLocationComputerButton.get() })
        toggle->setVisible(true);
    mStatusLabel->setVisible(true);
    mFileBrowser->setVisible(false);
    mComputerList->setVisible(true);

    if (mView != 0)
    {
        // The computer list follows the search text typed in the user-bank view meanwhile.
        mFilterThread->setSearchText(mSearchField->getText());
        startManagerFilterPass();
    }
    setComputerListLabels();
    mView = 0;
    resized();
    fillUnitList();
    updateListAccess();
}

// bank counts from 0 and the view is bank + 1. The tree is refreshed only when coming from the
// cabinet view, so it picks up the search text typed there.
void ImpulseManagerPage::selectUserBank(int bank)
{
    mFileBrowser->setVisible(true);
    mComputerList->setVisible(false);
    mComputerListLabel->setText("Local user files", juce::dontSendNotification);
    mComputerListLabel->setTooltip({});

    setButtonImages(*mCabinetBankButton, cabinetBankPictureOff.toRawUTF8(), cabinetBankPictureOffDown.toRawUTF8());
    for (size_t b = 0; b < mUserBankButtons.size(); ++b)
    {
        const auto& pictures = traits.userBankButtons[b];
        if ((int) b == bank)
            setButtonImages(*mUserBankButtons[b], pictures.on, pictures.onDown);
        else
            setButtonImages(*mUserBankButtons[b], pictures.off, pictures.offDown);
    }

    for (auto* toggle : { mTypeGuitarButton.get(), mTypeBassButton.get(), mLocationUnitButton.get(),
                          mLocationComputerButton.get() })
        toggle->setVisible(false);
    mStatusLabel->setVisible(false);

    if (mView == 0)
        refreshUserFileTree();
    mView = bank + 1;
    resized();
    selectionChanged();
    fillUnitList();
    updateListAccess();
}

// The toggle table pairs each toggle with true for a type filter or false for a location filter,
// plus the filter index. A toggle change starts a new pass of the manager filter.
void ImpulseManagerPage::buttonClicked(juce::Button* button)
{
    if (button == mCabinetBankButton.get())
    {
        selectCabinetView();
        return;
    }
    for (size_t b = 0; b < mUserBankButtons.size(); ++b)
        if (button == mUserBankButtons[b].get())
        {
            selectUserBank((int) b);
            return;
        }
    if (button == mCloseButton.get())
    {
        // The wait overlay goes up before the request to end the page.
        PageShell::showWaitOverlay();
        PageShell::endPageRequest(PageShell::PageRequest::memoryManager);
        return;
    }

    const std::pair<juce::ToggleButton*, std::pair<bool, int>> toggles[] = {
        { mTypeGuitarButton.get(), { true, 0 } },
        { mTypeBassButton.get(), { true, 1 } },
        { mLocationUnitButton.get(), { false, 0 } },
        { mLocationComputerButton.get(), { false, 1 } },
    };
    for (const auto& [toggle, filter] : toggles)
    {
        if (button != toggle)
            continue;
        if (filter.first)
            mFilterThread->setTypeFilter(filter.second, toggle->getToggleState());
        else
            mFilterThread->setLocationFilter(filter.second, toggle->getToggleState());
        startManagerFilterPass();
        return;
    }

    // Clearing the search redoes the tree in a user-bank view, or sends empty text to the filter
    // in the cabinet view.
    if (button == mClearSearchButton.get())
    {
        mSearchField->setText({}, false);
        setClearSearchPicture(false);
        mSearchField->repaint();
        if (mView != 0)
        {
            refreshUserFileTree();
        }
        else
        {
            mFilterThread->setSearchText({});
            startManagerFilterPass();
        }
    }
}

// Every change of the search text refreshes the tree or starts a new filter pass, depending on the
// view.
void ImpulseManagerPage::textEditorTextChanged(juce::TextEditor& editor)
{
    if (&editor != mSearchField.get())
        return;
    setClearSearchPicture(editor.getText().isNotEmpty());
    if (mView != 0)
    {
        refreshUserFileTree();
    }
    else
    {
        mFilterThread->setSearchText(editor.getText());
        startManagerFilterPass();
    }
}

void ImpulseManagerPage::browserRootChanged(const juce::File& newRoot)
{
    // The manager keeps the new root of the user file tree. The tooltip follows it only when
    // traits.rootTooltipFollows is set.
    manager.setUserImpulseFolder(newRoot);
    if (traits.rootTooltipFollows)
        ManagerPageParts::setPathTooltip(*mFileBrowser, newRoot);
}

bool ImpulseManagerPage::keyPressed(const juce::KeyPress& key, juce::Component* originator)
{
    // Ctrl+F (Cmd+F on macOS) moves the caret to the top and then extends the selection to the
    // end, so the whole search text is selected before focus moves there.
    if (key.getModifiers().isCommandDown() && (key.getKeyCode() == 'f' || key.getKeyCode() == 'F'))
    {
        mSearchField->moveCaretToTop(false);
        mSearchField->moveCaretToEnd(true);
        mSearchField->grabKeyboardFocus();
        return true;
    }
    // Delete starts an erase only when the key came from the unit list.
    if (key.getKeyCode() == juce::KeyPress::deleteKey && originator == mUnitList.get())
    {
        confirmErase();
        return true;
    }
    return false;
}

void ImpulseManagerPage::listBoxSelectionChanged(int)
{
    // Always shows the computer list's count, whichever list reports the change.
    mSelectionLabel->setText("Selected files: " + juce::String(mComputerList->getNumSelectedRows()),
                             juce::dontSendNotification);
}

void ImpulseManagerPage::filterFinished(FilterThread* sender)
{
    // On the filter's thread: the tick does the work.
    if (sender == mFilterThread)
        managerFilterDone = true;
    else if (sender == &manager.getCabinetFilter())
        cabinetFilterDone = true;
    // Wakes every pacer so the tick soon picks up the flag set above.
    PollPace::wakeAll();
}
} // namespace zavori
