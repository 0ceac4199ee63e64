#pragma once

#include "managers/FolderTreeKeeper.h"
#include "managers/ManagerDialogs.h"
#include "services/ManagerServices.h"
#include "services/PageBatch.h"
#include "managers/PresetFileIO.h"
#include "managers/PresetManagerTraits.h"
#include "managers/TransferRequest.h"
#include "managers/UnitLossWatch.h"
#include "widgets/CorvaneListBox.h"
#include "widgets/FileEntry.h"
#include "widgets/ResizableEditor.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <memory>

namespace zavori
{
class PollPace;

/** The preset manager: the page on which the player backs up, restores, reorders and shares the
    unit's presets. The computer's preset folder as a folder tree on the left, the unit's preset
    slots (every one of them, named or empty) on the right, and between them the "Action"
    display, the drag-and-drop picture and the trash.

    Files dragged from the tree onto a unit row are loaded into the unit from that row on; unit
    rows dragged between two rows are moved there, onto a row copied there; unit rows dragged
    onto the tree are saved as .top files into the folder under the mouse; the trash (or the
    Delete key in the unit list) resets unit presets and erases computer files. A drop on the unit
    list is only recorded by the list; the tick turns it into a batch of TransferRequest records,
    asking what has to be asked, and runs the batch one request at a time, each waiting for the
    unit's answer. After the last one the unit is told [14] and asked for its preset names again
    ([9]), whose arrival refills the list.

    Both twins are this class over their PresetManagerTraits and their preset files;
    PelkaPresetManager and ZTPresetManager only choose the traits.

    Threads: everything runs on the message thread; the USB threads only raise the flags and
    store the values the tick reads. */
class PresetManagerPage : public juce::Component,
                          public juce::DragAndDropContainer,
                          public juce::Timer,
                          public juce::Button::Listener,
                          public juce::DragAndDropTarget,
                          public juce::KeyListener,
                          public ResizableEditor,
                          public juce::FileBrowserListener,
                          public PageBatch
{
public:
    using Kind = PresetManagerTraits::RequestKind;

    static constexpr int designWidth = 1554;
    static constexpr int designHeight = 700;
    /** The tick's period after a question asked from it. */
    static constexpr int questionTickMs = 5;
    /** How long a request may wait for the unit before the batch is given up. */
    static constexpr juce::int64 stepTimeoutMs = 15000;

    PresetManagerPage(const PresetManagerTraits& traits, ManagerServices& services);
    ~PresetManagerPage() override;

    /** The tree's filter: the preset files (".top", ".pvm", ".preset" in any letter case) and
        every folder. */
    class PresetFileFilter : public juce::FileFilter
    {
    public:
        PresetFileFilter();
        bool isFileSuitable(const juce::File& file) const override;
        bool isDirectorySuitable(const juce::File&) const override { return true; }
    };

    const PresetManagerTraits& getTraits() const noexcept { return traits; }
    /** Replaces the page's dialogs (tests answer them from a script). */
    void useDialogs(std::unique_ptr<ManagerDialogs> newDialogs);
    ManagerDialogs& getDialogs() noexcept { return *dialogs; }

    //==============================================================================================
    // Component and listeners.
    void paint(juce::Graphics&) override;
    void resized() override;
    void mouseDrag(const juce::MouseEvent&) override;
    void mouseUp(const juce::MouseEvent&) override;
    void timerCallback() override;
    void buttonClicked(juce::Button*) override;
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

    //==============================================================================================
    // The lists.
    /** Every slot of the unit, named as the unit reported it. */
    void fillUnitList();
    /** The folder tree of the file browser. */
    FolderTree* getFileTree() const;

    // Gestures.
    /** Asks, then resets the selected unit presets (fromUnitList) or erases the files selected
        in the tree. */
    void confirmResetOrErase(bool fromUnitList);
    /** The folder that unit presets dropped at this point of the page are saved into: the tree's
        folder under it, or the folder of the file under it, or else the preset folder; an empty
        File when the item's folder no longer exists. */
    juce::File saveDestinationAt(juce::Point<int> pagePosition) const;
    /** Queues the unit list's selected presets to be saved into the folder. */
    void queueSaveBatch(const juce::File& folder);

    /** From the first request queued until the batch is closed (its end sent and, where the
        page waits for them, the unit's preset names back). */
    bool isBatchUnderWay() const override { return batchUnderWay(); }

    /** The .top file name (without extension) a unit preset is saved under: its name made a
        legal file name, or "Preset <slot + 1>" when nothing of it is left. */
    static juce::String presetFileName(const juce::String& unitName, int slot);

    //==============================================================================================
    // Page state, for the tests' eyes.
    juce::Array<TransferRequest> mTransferQueue;
    int mCurrentRequest = 0;
    bool mAdvanceNow = false;
    /** The "Apply to all" answers of the save batch under way. */
    bool mRenameAll = false, mReplaceAll = false, mSkipAll = false;
    /** The entries of the current selection: the tree's files, or the unit rows acted on. */
    juce::Array<FileEntry> mSelectedItems;
    double mTotalProgress = 0.0;
    /** The files of the batch under way that could not be read or written. */
    juce::StringArray mFailedFiles;

    /** The folder tree's open folders and scroll position, kept across the refresh that shows
        the files a batch saved or erased. */
    FolderTreeKeeper mTreeKeeper { "preset_file_tree_state" };
    /** The tree is refreshed once the batch under way ends. */
    bool mTreeRefreshRequested = false;

    // The children, in creation order.
    std::unique_ptr<juce::ImageComponent> mLcdImage, mDragDropImage, mTrashImage;
    std::unique_ptr<juce::Label> mComputerListLabel, mSelectionLabel, mActionLabel, mTotalProgressLabel;
    std::unique_ptr<juce::ImageButton> mCloseButton;
    std::unique_ptr<PresetFileFilter> mFileFilter;
    std::unique_ptr<FolderBrowser> mFileBrowser;
    std::unique_ptr<CorvaneListBox> mUnitList;
    std::unique_ptr<juce::ProgressBar> mProgressBar;
    std::unique_ptr<juce::Label> mDeviceLabel;

private:
    // Construction, layout and the lists (PresetManagerPage.cpp).
    /** The preset files of the tree's selection: selected files, and the files directly inside
        selected folders. */
    juce::Array<FileEntry> treeSelection(bool* endedAtRoot = nullptr) const;
    void followScale();
    void followTreeState();
    /** The tree shows what the folder holds now: at once, or once the batch ends when it keeps
        its state. */
    void treeContentChanged();

    // The tick and the queue (PresetManagerQueue.cpp).
    void showWelcomeWindow();
    void showProgress();
    void takeUnitPresetNames();
    void runQueue();
    void tick();
    /** A batch, a drop to take up, the unit's names awaited, a drag of unit rows or a tree
        being restored: the tick keeps its period whatever wakes it. */
    bool workUnderWay() const;
    void runRequest(TransferRequest& request);
    void finishRequest();
    void closeBatch();
    /** The request just sent changes what the slot the unit plays holds: the unit is to play
        the slot again. */
    void notePlayedSlotChange(const TransferRequest& request);
    void replayPlayedSlot();
    void takePlayedValues();
    /** Requests to run, or the preset names awaited after them. */
    bool batchUnderWay() const;
    /** Ends the batch under way (stopBatch) and tells the user why. */
    void abandonBatch(const juce::String& why);
    /** Writes in the log where the batch stopped (the requests the unit was sent) and forgets
        the batch. */
    void stopBatch(const juce::String& why);
    void forgetBatch();
    /** The batch's unit went away (pageGoes: and the page goes with it). A batch whose every
        request went out, and its end, is over but for the names, and is forgotten; any other
        stops and the player is told why. */
    void endBatchAtLoss(bool pageGoes);
    /** The page goes with its batch under way but its unit still there: none of the window's
        roads does that, as none is offered meanwhile. */
    void endBatchAsPageGoes();
    /** The requests of the batch under way, also once it is closed and waits for the names. */
    int requestCount() const noexcept;
    /** The requests the unit answered (and those that needed no answer: a file that could not be
        read, saves skipped), as the log counts them. */
    int requestsDone() const;
    /** The request under way went out to the unit, which has not answered it. */
    bool requestUnderWaySent() const;
    /** Every request went out, and the batch's end. */
    bool batchEndSent() const noexcept;
    /** The batch under way works on the unit's presets (anything but saves to the computer), or
        waits for the unit's names. */
    bool batchChangesTheUnit() const;
    void reportFailedFiles();
    bool stepTimedOut() const;
    void saveUnitPresetFile(const juce::File& folder, const juce::String& name);
    void showDragFeedback();

    // Drops and gestures (PresetManagerDrops.cpp).
    void handleUnitListDrop();
    void queueMoveOrCopy(int dropRow, bool move);
    void queueLoad(int dropRow);
    void refuseForCapacity();
    void trashDropped(bool fromUnitList);
    bool isOverTree(juce::Point<int> pagePosition) const;
    bool startedInUnitList(const juce::MouseEvent& e) const;
    /** Runs a dialog with the tick stopped, which then runs every 5 ms; false when the page went
        meanwhile. */
    bool withTickStopped(const std::function<void()>& dialog);

    const PresetManagerTraits& traits;
    EditorUnit& unit;
    EditorSession& session;
    ManagerSession& manager;
    std::unique_ptr<PresetFileIO> files;
    std::unique_ptr<ManagerDialogs> dialogs;

    /** When the running request (or the batch's end) began to wait for the unit; 0 when none. */
    juce::int64 stepWaitStart = 0;
    /** A loaded preset is left to settle in the unit until then. */
    juce::int64 settleUntil = 0;
    /** The batch is over but the list waits for the unit's names (two-channel units, and any
        batch that changed the slot the unit plays). */
    bool waitingForNames = false;
    /** How many requests the batch that waits for the names had. */
    int closedBatchRequests = 0;
    /** The slot the unit plays, whose memory a request of the batch changed: the unit plays it
        again once the batch is over and its names, with their arcade flags, are in (-1: none).
        The link it was noted on: another unit's slot is not played. */
    int replaySlot = -1;
    int replayLink = 0;
    /** The page's unit, which a slot to play again is owed to. */
    const juce::String unitSerial;
    /** The unit was told to play its changed slot, and the values it answers with carry the
        slot's arcade mode: the page waits for them until then (0: it waits for nothing). */
    juce::int64 playedValuesDueBy = 0;
    /** The tick's period while work is under way: the variant's, then questionTickMs. */
    int workTickMs = 100;
    UnitLossWatch lossWatch;
    /** A drag of unit rows is under way (the page sees its mouse events). */
    bool draggingUnitRows = false;
    /** At workTickMs while work is under way or something woke the page, at rest otherwise. */
    std::unique_ptr<PollPace> pace;

    JUCE_DECLARE_WEAK_REFERENCEABLE(PresetManagerPage)
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR(PresetManagerPage)
};
} // namespace zavori
