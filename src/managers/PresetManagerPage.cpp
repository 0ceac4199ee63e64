// The preset manager page as a component: its children, their layout and painting, the two lists
// and how they are filled, the close button and the folder tree's state.

#include "managers/PresetManagerPage.h"

#include "managers/ManagerPageParts.h"
#include "services/PageShell.h"
#include "widgets/PollPace.h"
#include "widgets/WidgetEnvironment.h"
#include "widgets/WidgetResources.h"

namespace zavori
{
namespace
{
// ARGB colour of the unit list's one-pixel outline.
constexpr juce::uint32 outlineGrey = 0xFF808080;
// The extensions isFileSuitable accepts, each with its dot as getFileExtension returns it; they
// must agree with the wildcard pattern the filter's constructor passes to juce::FileFilter.
const char* const presetExtensions[] = { ".top", ".pvm", ".preset" };
} // namespace

//==================================================================================================
PresetManagerPage::PresetFileFilter::PresetFileFilter() : juce::FileFilter("*.top;*.pvm;*.preset") {}

// Compares the file's extension with each entry ignoring case, so "Lead.TOP" yields ".TOP", which
// matches ".top" and is accepted, while "Lead.txt" matches none and is refused.
bool PresetManagerPage::PresetFileFilter::isFileSuitable(const juce::File& file) const
{
    const auto extension = file.getFileExtension();
    for (const char* e : presetExtensions)
        if (extension.equalsIgnoreCase(e))
            return true;
    return false;
}

//==================================================================================================
PresetManagerPage::PresetManagerPage(const PresetManagerTraits& t, ManagerServices& s)
    : traits(t), unit(s.unit), session(s.session), manager(s.manager),
      files(PresetFileIO::create(t.twoInstanceFiles, s.manager.getPresetUnitAccess(), s.manager.getPresetSender())),
      dialogs(std::make_unique<CorvaneManagerDialogs>(*this)), unitSerial(s.unit.getSerial()), lossWatch(s.unit)
{
    // The scale is read once here; every position, size and font below and in resized and paint is
    // a design-pixel value multiplied by it.
    scale = WidgetEnvironment::current().getGuiScale();
    ManagerPageParts::useManagerLookAndFeel(*this, scale);

    using ManagerPageParts::addLabel;
    using ManagerPageParts::addPicture;
    // Picture sizes are in design pixels; resized places them again at the current scale.
    addPicture(*this, mLcdImage, "LCD Image Comp", "lcd_png", 198, 36);
    addPicture(*this, mDragDropImage, "Drag Drop Image Comp", "dragdrop3_png", 112, 112);
    addPicture(*this, mTrashImage, "Trash Image Comp", "trash_png", 96, 96);

    addLabel(*this, mComputerListLabel, "Local Quorle presets", "Local Quorle presets");
    addLabel(*this, mSelectionLabel, "Num local cabs selected label", "Selected files: 0");
    ManagerPageParts::styleActionDisplay(*addLabel(*this, mActionLabel, "Action", {}));
    addLabel(*this, mTotalProgressLabel, "Total progress label", "Total Progress")
        ->setJustificationType(juce::Justification::centredLeft);

    // The unpressed image serves both the normal and the mouse-over state, and the pressed image
    // the down state; images rescale with the button and keep their proportions.
    mCloseButton = std::make_unique<juce::ImageButton>("Close button");
    const auto up = loadResourceImageOrStandIn("btn_quit_png", 60, 26, "QUIT");
    mCloseButton->setImages(false, true, true, up, 1.0f, juce::Colours::transparentWhite, up, 1.0f,
                            juce::Colours::transparentWhite, loadResourceImageOrStandIn("btn_quit_pressed_png", 60, 26, "QUIT"),
                            1.0f, juce::Colours::transparentWhite);
    // The pointing cursor and tooltip are shown only for variants whose traits ask for them.
    if (traits.closeButtonHints)
    {
        mCloseButton->setMouseCursor(juce::MouseCursor::PointingHandCursor);
        mCloseButton->setTooltip("Quit the Preset Manager");
    }
    // Clicks come back to buttonClicked, which ignores them while a batch runs.
    mCloseButton->addListener(this);
    addAndMakeVisible(*mCloseButton);

    // The filter is created before the browser that is given a pointer to it; the destructor frees
    // them in the opposite order.
    mFileFilter = std::make_unique<PresetFileFilter>();
    mFileBrowser = ManagerPageParts::makeFolderBrowser(session.getPresetFolder(), mFileFilter.get());
    // Nothing can be dragged from the tree until something is selected.
    if (auto* tree = getFileTree())
        tree->setDragAndDropDescription({});
    // The page starts with nothing selected, so mSelectedItems and the selection label agree with
    // the tree.
    mFileBrowser->deselectAllFiles();
    mFileBrowser->addListener(this);
    addAndMakeVisible(*mFileBrowser);

    mUnitList = std::make_unique<CorvaneListBox>(true, true, false, true, traits.capacity);
    mUnitList->setColour(juce::ListBox::outlineColourId, juce::Colour(outlineGrey));
    mUnitList->setOutlineThickness(1);
    mUnitList->setMultipleSelectionEnabled(true);
    mUnitList->setRowHeight(16);
    // keyPressed sees the unit list's keys, which is how the Delete key there reaches
    // confirmResetOrErase.
    mUnitList->addKeyListener(this);
    addAndMakeVisible(*mUnitList);

    // The bar reads mTotalProgress by reference; the field is declared before the bar, so it
    // outlives it.
    mProgressBar = std::make_unique<juce::ProgressBar>(mTotalProgress);
    addAndMakeVisible(*mProgressBar);

    addLabel(*this, mDeviceLabel, "Corvane device label", "Corvane");
    mDeviceLabel->setText(unit.getDeviceTitle(), juce::dontSendNotification);

    // The bar and its caption stay hidden until a batch shows progress.
    mProgressBar->setVisible(false);
    mTotalProgressLabel->setVisible(false);
    // The page sees the mouse of all its children: a drag of unit rows that ends over the tree
    // reaches it only so.
    addMouseListener(this, true);
    // The first size truncates; resized sets it again with rounding.
    setSize((int) (designWidth * scale), (int) (designHeight * scale));

    // The list shows the unit's names before the tick starts, so the first tick already finds rows
    // to act on.
    fillUnitList();
    mCurrentRequest = 0;
    workTickMs = traits.tickPeriodMs;
    // PollPace keeps workTickMs as the period while workUnderWay returns true and rests otherwise.
    pace = std::make_unique<PollPace>(*this, workTickMs, [this] { return workUnderWay(); });
    pace->start();
}

PresetManagerPage::~PresetManagerPage()
{
    // The timer stops first so no tick runs on a page being torn down.
    stopTimer();
    // A quitting program takes precedence over a lost unit, which takes precedence over a page
    // simply closed with its unit still there.
    if (batchUnderWay())
    {
        if (unit.isQuitting())
            stopBatch(UnitLossWatch::programLeavingText);
        else if (lossWatch.lostAsPageGoes(unit))
            endBatchAtLoss(true);
        else
            endBatchAsPageGoes();
    }
    // Closed before the unit's names came back: the unit still plays the slot's old content.
    replayPlayedSlot();
    // Open dialogs are closed before the listeners go, while the page they belong to is still
    // whole.
    dialogs->dismissAll();
    removeMouseListener(this);
    mUnitList->removeKeyListener(this);
    mFileBrowser->removeListener(this);
    // The keeper lets go of the browser's reading thread, and the browser goes before the filter
    // it uses.
    mTreeKeeper.abandon();
    mFileBrowser.reset();
    mFileFilter.reset();
    // Undoes the look and feel useManagerLookAndFeel installed, before the children it styled are
    // destroyed.
    setLookAndFeel(nullptr);
}

void PresetManagerPage::useDialogs(std::unique_ptr<ManagerDialogs> newDialogs)
{
    // A null argument keeps the current dialogs.
    if (newDialogs == nullptr)
        return;
    // Closes the old dialogs before they are destroyed by the replacement.
    dialogs->dismissAll();
    dialogs = std::move(newDialogs);
}

FolderTree* PresetManagerPage::getFileTree() const
{
    // Null before the browser is made and after the destructor resets it, which is why callers
    // test the result.
    return mFileBrowser != nullptr ? &mFileBrowser->getTree() : nullptr;
}

//==================================================================================================
void PresetManagerPage::resized()
{
    // One row height drives both lists: at scale 1.5 it is 39 px, the scrollbar 0.75 × 39 = 29 px,
    // and a scroll step either one row or 8 × 1.5 = 12 px.
    const int rowHeight = (int) (26.0f * scale);
    if (auto* tree = getFileTree())
        tree->setItemHeight(rowHeight);

    setScaledBoundsRect(mFileBrowser.get(), traits.browserBounds);
    setScaledBoundsRect(mUnitList.get(), traits.unitListBounds);
    mUnitList->scale = scale;
    mUnitList->setRowHeight(rowHeight);
    mUnitList->getViewport()->setSingleStepSizes(0, traits.scrollsByRow ? rowHeight : (int) (8.0f * scale));
    mUnitList->setScrollBarThickness((int) ((float) rowHeight * 0.75f));

    // Fixed design-pixel rectangles within the 1554 × 700 design frame; the lists' rectangles come
    // from the traits instead.
    setScaledBounds(mCloseButton.get(), 1400, 96, 60, 26);
    setScaledBoundsWithFont(mComputerListLabel.get(), 146, 128, 450, 48, 30);
    setScaledBoundsWithFont(mSelectionLabel.get(), 146, 168, 450, 48, 26);
    setScaledBoundsWithFont(mDeviceLabel.get(), 960, 128, 450, 48, 30);
    setScaledBoundsWithFont(mActionLabel.get(), 684, 230, 190, 24, 20);
    // The caption stops short of the bar it names.
    setScaledBoundsWithFont(mTotalProgressLabel.get(), 398, 632, 166, 48, 24);
    setScaledBounds(mProgressBar.get(), 570, 642, 450, 30);
    setScaledBounds(mLcdImage.get(), 680, 224, 198, 36);
    setScaledBounds(mDragDropImage.get(), 723, 300, 112, 112);
    setScaledBounds(mTrashImage.get(), 729, 460, 96, 96);

    // Rounded here, so scale 0.8 gives 1243 × 560 rather than the constructor's truncation.
    setSize(juce::roundToInt(designWidth * scale), juce::roundToInt(designHeight * scale));
}

void PresetManagerPage::paint(juce::Graphics& g)
{
    const float s = scale;
    ManagerPageParts::paintBackground(g, s, "preset_manager_panels_png");

    // A white panel with a black border painted under the tree's area of the background.
    const juce::Rectangle<float> treeArea(146.0f * s, 244.0f * s, 441.0f * s, 342.0f * s);
    g.setColour(juce::Colours::white);
    g.fillRect(treeArea);
    g.setColour(juce::Colours::black);
    g.drawRect(treeArea, 1.0f);

    g.setColour(juce::Colours::white);
    g.setFont(makeResourceFont("corvane_sans_3", 36.0f * s));
    // The title's baseline sits at design point (120, 120).
    g.drawSingleLineText("PRESET MANAGER", (int) (120.0f * s), (int) (120.0f * s), juce::Justification::left);
}

void PresetManagerPage::followScale()
{
    // Nothing is laid out again unless followGuiScale reports a change.
    if (! ManagerPageParts::followGuiScale(*this))
        return;
    resized();
    repaint();
}

//==================================================================================================
void PresetManagerPage::buttonClicked(juce::Button* button)
{
    // Greyed while a batch runs; a click the tick has not caught up with does nothing either.
    if (button != mCloseButton.get() || batchUnderWay())
        return;
    // The wait overlay goes up before the page request is ended.
    PageShell::showWaitOverlay();
    PageShell::endPageRequest(PageShell::PageRequest::presetManager);
}

void PresetManagerPage::browserRootChanged(const juce::File& newRoot)
{
    // The browsed folder becomes the stored preset folder, and the tooltip shows its path.
    manager.setPresetFolder(newRoot);
    ManagerPageParts::setPathTooltip(*mFileBrowser, newRoot);
}

juce::Array<FileEntry> PresetManagerPage::treeSelection(bool* endedAtRoot) const
{
    juce::Array<FileEntry> entries;
    // Only preset files pass; the filter is the same one the tree shows with.
    const auto accept = [this](const juce::File& file) { return mFileFilter->isFileSuitable(file); };
    for (const auto& file : ManagerPageParts::filesOfSelection(*mFileBrowser, session.getPresetFolder(), accept, endedAtRoot))
    {
        FileEntry entry;
        entry.name = file.getFileName();
        // Tree entries carry a file but no slot; unit rows carry the reverse.
        entry.kind = traits.rowKind;
        entry.file = file;
        entries.add(entry);
    }
    return entries;
}

void PresetManagerPage::selectionChanged()
{
    bool endedAtRoot = false;
    mSelectedItems = treeSelection(&endedAtRoot);
    const int n = mSelectedItems.size();
    // Stopped at the preset folder itself: the drag description stays as it was.
    if (! endedAtRoot)
        if (auto* tree = getFileTree())
            tree->setDragAndDropDescription(ManagerPageParts::dragDescription(n));
    // Counts files, not tree items: two files plus a folder holding three presets reads "Selected
    // files: 5".
    mSelectionLabel->setText("Selected files: " + juce::String(n), juce::dontSendNotification);
}

void PresetManagerPage::fillUnitList()
{
    auto& list = *mUnitList;
    // Rebuilt from scratch: one row per slot from 0 to capacity − 1, empty slots included, so
    // usedCount ends equal to traits.capacity.
    list.items.clear();
    list.usedCount = 0;
    for (int slot = 0; slot < traits.capacity; ++slot)
    {
        FileEntry entry;
        entry.name = unit.getUnitPresetName(slot);
        entry.kind = traits.rowKind;
        entry.slot = slot;
        // 1 for an arcade slot, 0 otherwise, and -1 when the variant does not show the mode.
        entry.presetMode = traits.showsPresetMode ? (unit.getUnitPresetArcadeFlag(slot) ? 1 : 0) : -1;
        list.items.add(entry);
        ++list.usedCount;
    }
    ManagerPageParts::rowsBuiltAgain(list);
    list.updateContent();
    list.repaint();
}

//==================================================================================================
void PresetManagerPage::treeContentChanged()
{
    // When the tree keeps its state, the open folders and scroll position are recorded now, and
    // followTreeState performs the refresh later.
    if (traits.keepsTreeState)
    {
        mTreeKeeper.save(*mFileBrowser);
        mTreeRefreshRequested = true;
    }
    else
    {
        mFileBrowser->refresh();
    }
}

void PresetManagerPage::followTreeState()
{
    // Called repeatedly with the current time, the keeper follows the browser; only a saved state
    // lets the pending refresh go ahead.
    mTreeKeeper.follow(*mFileBrowser, manager.now());
    // A refresh asked for before anything was recorded waits for a recorded state.
    if (mTreeRefreshRequested && mTreeKeeper.isSaved())
    {
        mTreeKeeper.refresh(*mFileBrowser, manager.now());
        mTreeRefreshRequested = false;
    }
}
} // namespace zavori
