#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zavori
{
/** Keeps a manager page's folder tree as the user left it across a refresh of its browser: the
    folders open and the scroll position. The state is recorded before the folder's content
    changes; after the refresh it is applied again at every tick until the tree has been rebuilt
    from the whole folder and shows it, since the browser reads the folder in the background and
    rebuilds the rows, all closed, at each batch it posts. A folder that went away can never show
    open again: after restoreLimitMs the keeper stops trying.
    Message thread only, but for the fence (see ReadingFence), which runs once on the browser's
    reading thread and only posts a message back. The fence is queued on that thread: the owner
    calls abandon() before the browser goes. */
class FolderTreeKeeper : private juce::AsyncUpdater
{
public:
    static constexpr juce::int64 restoreLimitMs = 10000;

    /** tag: the name of the recorded state's element. */
    explicit FolderTreeKeeper(const juce::String& tag);
    ~FolderTreeKeeper() override;

    /** Records the tree's open folders and scroll position (and deselects its files), unless a
        state is recorded already. */
    void save(juce::FileBrowserComponent& browser, juce::FileTreeComponent* tree);
    bool isSaved() const noexcept { return saved; }

    /** Refreshes the browser and begins to show the recorded state again. */
    void refresh(juce::FileBrowserComponent& browser, juce::FileTreeComponent* tree, juce::int64 now);
    /** Whether a refresh still waits for the tree to show the recorded state. */
    bool isRestoring() const noexcept { return restoring; }

    /** At each tick: applies the state again, or, once the tree is rebuilt from the whole folder
        and shows it (or the limit is reached), scrolls back and forgets it. */
    void follow(juce::FileTreeComponent* tree, juce::int64 now);

    /** Ends a restore under way and takes the fence off the browser's thread. */
    void abandon();

private:
    /** The reading thread marks the end of its reading (isStillLoading() turning false) before it
        posts the rebuild of the last batch, and it may be held up between the two for any time.
        The fence is queued on that thread once the reading is seen to be over: it runs after the
        reader's last turn, so the message it posts arrives after that last rebuild. */
    struct ReadingFence : juce::TimeSliceClient
    {
        explicit ReadingFence(FolderTreeKeeper& k) : keeper(k) {}
        int useTimeSlice() override;
        FolderTreeKeeper& keeper;
    };

    void handleAsyncUpdate() override;
    void withdrawFence();
    void finish(juce::FileTreeComponent* tree);

    std::unique_ptr<juce::XmlElement> state;
    int scrollY = 0;
    bool saved = false;
    bool restoring = false;
    /** Whether the tree has been rebuilt from the whole folder since the refresh. */
    bool rebuilt = false;
    juce::int64 restoreStart = 0;
    ReadingFence fence { *this };
    /** The thread the fence is queued on, while it is. */
    juce::TimeSliceThread* fenceThread = nullptr;
};
} // namespace zavori
