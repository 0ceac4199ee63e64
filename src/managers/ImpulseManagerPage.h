#pragma once

#include "controller/ShellFlags.h"
#include "managers/FolderTreeKeeper.h"
#include "managers/ImpulseManagerTraits.h"
#include "managers/ManagerDialogs.h"
#include "services/ManagerServices.h"
#include "services/PageBatch.h"
#include "managers/TransferRequest.h"
#include "managers/UnitLossWatch.h"
#include "web/FilterThread.h"
#include "widgets/CorvaneDrawableButton.h"
#include "widgets/CorvaneListBox.h"
#include "widgets/FileEntry.h"
#include "widgets/ResizableEditor.h"
#include "widgets/SearchField.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <atomic>
#include <functional>
#include <memory>
#include <vector>

namespace zavori
{
class PollPace;

/** The memory manager: the page on which the player moves cabinets and user impulse files
    between the computer and the unit's banks. The computer side on the left (the filtered list
    of the account's cabinets, or a folder tree of the user impulse files), the unit side on the
    right (the cabinet bank or one user bank), and between them the "Action" display, the
    drag-and-drop picture and the trash.

    A drop on either list is only recorded by the list; the 100 ms tick (timer 0) turns it into a
    batch of TransferRequest records, asking what has to be asked, then runs the batch one step
    at a time: each step goes to the unit through the writer or the cabinet senders and waits for
    the unit's completion signal. After the last step the unit is told [14] and asked for the
    bank's list, whose arrival ends the batch. The 1000 ms tick (timer 1) estimates the remaining
    time. Every step has a time-out, and a unit that goes away ends the batch with a message.
    Both ticks are paced (PollPace): at their period while anything is under way (a batch, a
    drop or drag, a filter pass or the cabinet list, a tree being restored) or something woke
    them (the unit, the user, a filter's end), at rest otherwise.

    Both twins are this class over their ImpulseManagerTraits; PelkaImpulseManager and
    ZTImpulseManager only choose the traits.

    Threads: everything runs on the message thread except filterFinished, which the filter
    threads call and which only raises a flag for the tick and wakes it. */
class ImpulseManagerPage : public juce::Component,
                           public juce::DragAndDropContainer,
                           public juce::MultiTimer,
                           public juce::Button::Listener,
                           public juce::DragAndDropTarget,
                           public juce::KeyListener,
                           public ResizableEditor,
                           public juce::FileBrowserListener,
                           public CorvaneListBox::Listener,
                           public juce::TextEditor::Listener,
                           public FilterThread::Listener,
                           public PageBatch
{
public:
    using Kind = ImpulseManagerTraits::RequestKind;

    static constexpr int designWidth = 1554;
    static constexpr int designHeight = 700;
    static constexpr int unitNameLength = 58;
    static constexpr int tickTimer = 0;
    static constexpr int remainingTimeTimer = 1;
    /** How long a step may wait for the unit before the batch is given up: a file transfer,
        and every other step. */
    static constexpr juce::int64 fileStepTimeoutMs = 120000;
    static constexpr juce::int64 stepTimeoutMs = 15000;

    ImpulseManagerPage(const ImpulseManagerTraits& traits, ManagerServices& services);
    ~ImpulseManagerPage() override;

    /** The folder tree's filter: the user impulse files whose path holds the search text. The
        tree reads it on its scan thread, so it keeps its own copy of the text. */
    class UserIRFileFilter : public juce::FileFilter
    {
    public:
        UserIRFileFilter();
        bool isFileSuitable(const juce::File& file) const override;
        bool isDirectorySuitable(const juce::File&) const override { return true; }
        void setSearchText(const juce::String& text);

    private:
        juce::CriticalSection lock;
        juce::String searchText;
    };

    const ImpulseManagerTraits& getTraits() const noexcept { return traits; }
    /** Replaces the page's dialogs (tests answer them from a script). */
    void useDialogs(std::unique_ptr<ManagerDialogs> newDialogs);
    ManagerDialogs& getDialogs() noexcept { return *dialogs; }

    //==============================================================================================
    // Component and listeners.
    void paint(juce::Graphics&) override;
    void resized() override;
    void buttonClicked(juce::Button*) override;
    void textEditorTextChanged(juce::TextEditor&) override;
    void selectionChanged() override;
    void fileClicked(const juce::File&, const juce::MouseEvent&) override {}
    void fileDoubleClicked(const juce::File&) override {}
    void browserRootChanged(const juce::File& newRoot) override;
    bool isInterestedInDragSource(const SourceDetails&) override { return true; }
    void itemDragEnter(const SourceDetails&) override {}
    void itemDragMove(const SourceDetails&) override;
    void itemDragExit(const SourceDetails&) override {}
    void itemDropped(const SourceDetails&) override;
    bool shouldDrawDragImageWhenOver() override { return true; }
    bool keyPressed(const juce::KeyPress&, juce::Component* originator) override;
    void listBoxSelectionChanged(int lastRowSelected) override;
    void filterFinished(FilterThread* sender) override;
    void timerCallback(int timerId) override;

    //==============================================================================================
    // The lists.
    void fillUnitList();
    void fillComputerList();
    void updateListAccess();
    void queueCorruptedErase();
    void refreshUserFileTree();
    /** The name a file gets on the unit: at most 58 characters, letters, digits and '-' kept,
        every other character a blank. */
    static juce::String legaliseName(const juce::String& fileName);
    static bool compareFileEntriesByName(const FileEntry& a, const FileEntry& b);

    // Drag and drop.
    void setControlsEnabled(bool enabled);
    bool checkNameOnUnit(juce::String& name);
    void confirmErase();
    /** Entries dropped on the trash: from the unit list they are erased once confirmed; local
        files cannot be. */
    void trashDropped(bool fromUnitList);

    // The engine.
    /** From the first request queued until the unit's list after the batch's end has come. */
    bool isBatchUnderWay() const override { return ! mTransferQueue.isEmpty(); }
    void buildInstallationBatch();
    /** The expected length of the whole batch (ms): measured requests count what they took,
        the others what their kind took on average so far, or its default. */
    juce::int64 estimateBatchMs() const;

    //==============================================================================================
    // Page state, for the tests' eyes.
    int mEmptySlotCount = 0;
    /** 0 the cabinet bank, 1..userBankCount the user banks. */
    int mView = 0;
    double mTotalProgress = 0.0;
    juce::Array<FileEntry> mBatchItems;
    juce::Array<FileEntry> mBrowserSelection;
    bool mPendingInstall = false;
    bool mListsEnabled = false;
    /** Per view, the unit's list arrival its unit list was last built from. */
    std::array<int, 5> mListBuiltFrom {};
    juce::int64 mBatchStartTime = 0, mRemainingSeconds = 0, mStepStartTime = 0;
    int mEstimateTick = 0;
    juce::Array<TransferRequest> mTransferQueue;
    int mCurrentRequest = 0;
    bool mAdvanceNow = false;
    bool mAutoQueued = false;
    juce::Font mLabelFont;
    FilterThread* mFilterThread = nullptr;
    FolderTreeKeeper mTreeKeeper { "user_impulse_file_tree_state" };

    /** Of the running batch: the unit-list rows it replaces (the write-time name check leaves
        their names out, long after the list's own drop state has been reset), and whether it
        installs the default cabinets. */
    int mBatchReplacedFrom = 0, mBatchReplacedCount = 0;
    int mInstallationMode = ShellFlags::normalStart;

    // The children, in creation order.
    std::unique_ptr<juce::Label> mComputerListLabel, mSelectionLabel, mStatusLabel, mBankLabel;
    std::unique_ptr<juce::ImageComponent> mLcdImage, mDragDropImage, mTrashImage;
    std::unique_ptr<juce::Label> mActionLabel;
    std::unique_ptr<juce::ImageButton> mCabinetBankButton;
    std::vector<std::unique_ptr<juce::ImageButton>> mUserBankButtons;
    std::unique_ptr<juce::ImageButton> mCloseButton;
    std::unique_ptr<juce::Label> mFileProgressLabel, mTotalProgressLabel, mRemainingTimeLabel, mDeviceLabel,
        mEmptySlotLabel;
    std::unique_ptr<CorvaneListBox> mComputerList;
    std::unique_ptr<juce::ToggleButton> mTypeGuitarButton, mTypeBassButton, mLocationUnitButton,
        mLocationComputerButton;
    std::unique_ptr<SearchField> mSearchField;
    std::unique_ptr<CorvaneDrawableButton> mClearSearchButton;
    std::unique_ptr<UserIRFileFilter> mFileFilter;
    std::unique_ptr<FolderBrowser> mFileBrowser;
    std::unique_ptr<CorvaneListBox> mUnitList;
    std::unique_ptr<juce::ProgressBar> mProgressBar;

    /** The folder tree of the user-bank views; null while the browser shows none. */
    FolderTree* getFileTree() const;
    /** The user bank of a view (0-based), for the unit's user-impulse tables. */
    int userBankOfView() const noexcept { return traits.userBankCount > 1 ? mView - 1 : 0; }
    bool isCabinetView() const noexcept { return mView == 0; }

private:
    // Construction and layout (ImpulseManagerPage.cpp).
    std::unique_ptr<juce::ImageButton> makeImageButton(const juce::String& name, const char* normal,
                                                       const char* down, const juce::String& tooltip);
    juce::ToggleButton* addToggle(std::unique_ptr<juce::ToggleButton>& member, const juce::String& name, bool state);
    void setButtonImages(juce::ImageButton& button, const char* normal, const char* down);
    void selectCabinetView();
    void selectUserBank(int bank);
    void setClearSearchPicture(bool hasText);
    void startManagerFilterPass();
    void setComputerListLabels();

    // The tick (ImpulseManagerEngine.cpp).
    void tick();
    void followTreeState();
    void showWelcomeWindow();
    void followScale();
    void showProgress();
    void refreshListsFromUnit();
    void takeFilterResults();
    void runEngineStep();
    void takeRequestStep(TransferRequest& request);
    void writeRequestFile(TransferRequest& request, bool checkName);
    void finishRequest();
    void endBatch();
    /** Ends the batch under way (stopBatch) and tells the user why. */
    void abandonBatch(const juce::String& why);
    /** Writes in the log where the batch stopped (the requests the unit was sent) and forgets
        the batch. */
    void stopBatch(const juce::String& why);
    void forgetBatch();
    /** The batch's unit went away (pageGoes: and the page goes with it). A batch whose end went
        out after every request is over but for its list, and is forgotten; any other stops and
        the player is told why. */
    void endBatchAtLoss(bool pageGoes);
    /** The page goes with its batch under way but its unit still there: none of the window's
        roads does that, as none is offered meanwhile. */
    void endBatchAsPageGoes();
    /** The request just sent changes what the entry holds that the preset the unit plays plays
        (its cabinet or user impulse, on either channel): the unit is to play its preset again,
        once the batch is over, so that it plays what the entry holds now. The unit keeps a bank
        without gaps: an entry erased or written before it moves it too. */
    void notePlayedEntryChange(const TransferRequest& request);
    /** The slot of the view's bank the unit's preset plays from, on either channel (the lowest);
        -1 when it plays nothing of that bank or has not told. */
    int playedEntrySlot() const;
    void replayPlayedPreset();
    /** The requests that went out to the unit: those done, and the one under way once its step
        was sent. */
    int requestsSent() const;
    /** The batch's end went out: every request has reached the unit. */
    bool batchEndSent() const noexcept { return ! mTransferQueue.isEmpty() && mCurrentRequest > mTransferQueue.size(); }
    bool stepTimedOut() const;
    void setProgressWidgetsVisible(bool visible);
    void setFileProgress(float progress);
    double getFileProgress() const;
    void updateRemainingTime();
    void clearRemainingTime();
    void showDragFeedback();
    /** What keeps the tick at its period whatever wakes it. */
    bool workUnderWay() const;

    // Drops (ImpulseManagerDrops.cpp).
    void handleComputerListDrop();
    void handleUnitListDrop();
    void queueReorder();
    void queueComputerDrop();
    juce::StringArray unitNamesInUse(int skipFrom, int skipCount) const;
    /** Runs a dialog from the tick with timer 0 stopped; false when the page went meanwhile. */
    bool withTickStopped(const std::function<void()>& dialog);

    // The lists (ImpulseManagerLists.cpp).
    void queuePendingInstall(int freeSlot);
    juce::String unitEntryName(int slot, bool cabinet) const;

    const ImpulseManagerTraits& traits;
    ManagerServices& services;
    EditorUnit& unit;
    EditorSession& session;
    ManagerSession& manager;
    std::unique_ptr<ManagerDialogs> dialogs;

    std::atomic<bool> managerFilterDone { false };
    std::atomic<bool> cabinetFilterDone { false };
    TsrListThread::State lastCabinetListState = TsrListThread::State::idle;
    /** When the engine began to wait for the unit's answer to the current step. */
    juce::int64 stepWaitStart = 0;
    bool installationChecked = false;
    /** The preset the unit plays, whose cabinet or user impulse a request of the batch changed:
        the unit plays it again once the batch is over (-1: none), if still on the link it was
        noted on. */
    int replaySlot = -1;
    int replayLink = 0;
    /** The page's unit, which a preset to play again is owed to. */
    const juce::String unitSerial;
    UnitLossWatch lossWatch;
    std::unique_ptr<PollPace> tickPace, remainingTimePace;

    JUCE_DECLARE_WEAK_REFERENCEABLE(ImpulseManagerPage)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(ImpulseManagerPage)
};
} // namespace zavori
