#include "managers/FolderTreeKeeper.h"

namespace zavori
{
FolderTreeKeeper::FolderTreeKeeper(const juce::String& tag) : state(std::make_unique<juce::XmlElement>(tag)) {}

FolderTreeKeeper::~FolderTreeKeeper()
{
    withdrawFence();
}

int FolderTreeKeeper::ReadingFence::useTimeSlice()
{
    keeper.triggerAsyncUpdate();
    return -1;
}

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
    withdrawFence();
    browser.refresh();
    restoring = true;
    rebuilt = false;
    restoreStart = now;
    if (tree != nullptr)
        tree->restoreOpennessState(*state, false);
}

void FolderTreeKeeper::follow(juce::FileTreeComponent* tree, juce::int64 now)
{
    if (! restoring)
        return;
    if (tree == nullptr || now - restoreStart > restoreLimitMs)
    {
        finish(tree);
        return;
    }
    if (! rebuilt && fenceThread == nullptr && ! tree->directoryContentsList.isStillLoading())
    {
        fenceThread = &tree->directoryContentsList.getTimeSliceThread();
        fenceThread->addTimeSliceClient(&fence);
    }
    const auto current = tree->getOpennessState(false);
    const bool shown = current != nullptr && current->isEquivalentTo(state.get(), false);
    if (rebuilt && shown)
        finish(tree);
    else if (! shown)
        tree->restoreOpennessState(*state, false);
}

void FolderTreeKeeper::abandon()
{
    withdrawFence();
    restoring = false;
    saved = false;
}

void FolderTreeKeeper::handleAsyncUpdate()
{
    fenceThread = nullptr;
    rebuilt = true;
}

void FolderTreeKeeper::withdrawFence()
{
    if (fenceThread != nullptr)
        fenceThread->removeTimeSliceClient(&fence);
    fenceThread = nullptr;
    cancelPendingUpdate();
}

void FolderTreeKeeper::finish(juce::FileTreeComponent* tree)
{
    if (tree != nullptr)
        tree->getViewport()->setViewPosition(0, scrollY);
    abandon();
}
} // namespace zavori
