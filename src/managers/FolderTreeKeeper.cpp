#include "managers/FolderTreeKeeper.h"

namespace zavori
{
FolderTreeKeeper::FolderTreeKeeper(const juce::String& tag) : state(std::make_unique<juce::XmlElement>(tag)) {}

void FolderTreeKeeper::save(juce::FileBrowserComponent& browser, juce::FileTreeComponent* tree)
{
    if (saved)
        return;
    browser.deselectAllFiles();
    if (tree != nullptr)
    {
        scrollY = tree->getViewport()->getViewPositionY();
        if (auto current = tree->getOpennessState(false))
            state = std::move(current);
    }
    saved = true;
}

void FolderTreeKeeper::refresh(juce::FileBrowserComponent& browser, juce::FileTreeComponent* tree, juce::int64 now)
{
    browser.refresh();
    restoring = true;
    shownTicks = 0;
    restoreStart = now;
    if (tree != nullptr)
        tree->restoreOpennessState(*state, false);
}

void FolderTreeKeeper::follow(juce::FileTreeComponent* tree, juce::int64 now)
{
    if (! restoring)
        return;
    // While the browser still reads the folder, each batch of its files rebuilds the tree's rows
    // closed: the tree shows the state only once the reading is over. The last batch's rebuild
    // is posted just after the reading ends, so the state must still show at the next tick.
    const auto current = tree != nullptr ? tree->getOpennessState(false) : nullptr;
    const bool shown = current != nullptr && ! tree->directoryContentsList.isStillLoading()
                       && current->isEquivalentTo(state.get(), false);
    shownTicks = shown ? shownTicks + 1 : 0;
    if (tree != nullptr && shownTicks < 2 && now - restoreStart <= restoreLimitMs)
    {
        if (! shown)
            tree->restoreOpennessState(*state, false);
        return;
    }
    if (tree != nullptr)
        tree->getViewport()->setViewPosition(0, scrollY);
    restoring = false;
    saved = false;
}
} // namespace zavori
