#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zavori
{
/** Keeps a manager page's folder tree as the user left it across a refresh of its browser: the
    folders open and the scroll position. The state is recorded before the folder's content
    changes; after the refresh it is applied again at every tick until the browser has read the
    folder and the tree shows it, since the browser reads the folder and its sub-folders in the
    background and rebuilds the rows as it goes. A folder that went away can never show
    open again: after restoreLimitMs the keeper stops trying. Message thread only. */
class FolderTreeKeeper
{
public:
    static constexpr juce::int64 restoreLimitMs = 10000;

    /** tag: the name of the recorded state's element. */
    explicit FolderTreeKeeper(const juce::String& tag);

    /** Records the tree's open folders and scroll position (and deselects its files), unless a
        state is recorded already. */
    void save(juce::FileBrowserComponent& browser, juce::FileTreeComponent* tree);
    bool isSaved() const noexcept { return saved; }

    /** Refreshes the browser and begins to show the recorded state again. */
    void refresh(juce::FileBrowserComponent& browser, juce::FileTreeComponent* tree, juce::int64 now);
    /** Whether a refresh still waits for the tree to show the recorded state. */
    bool isRestoring() const noexcept { return restoring; }

    /** At each tick: applies the state again, or, once the tree shows it (or the limit is
        reached), scrolls back and forgets it. */
    void follow(juce::FileTreeComponent* tree, juce::int64 now);

private:
    std::unique_ptr<juce::XmlElement> state;
    int scrollY = 0;
    bool saved = false;
    bool restoring = false;
    /** Ticks in a row at which the tree showed the state. */
    int shownTicks = 0;
    juce::int64 restoreStart = 0;
};
} // namespace zavori
