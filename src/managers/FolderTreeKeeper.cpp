#include "managers/FolderTreeKeeper.h"

namespace zavori
{
FolderTreeKeeper::FolderTreeKeeper(const juce::String& tag) : state(std::make_unique<juce::XmlElement>(tag)) {}

void FolderTreeKeeper::save(FolderBrowser& browser)
{
    // A restore whose listing is shown already is over, whether a tick has seen it or not: what
    // the user opened since then is what to keep.
    follow(browser, restoreStart);
    if (saved)
        return;
    browser.deselectAllFiles();
    auto& tree = browser.getTree();
    scrollY = tree.getViewport()->getViewPositionY();
    if (auto current = tree.getOpennessState(false))
        state = std::move(current);
    saved = true;
}

void FolderTreeKeeper::refresh(FolderBrowser& browser, juce::int64 now)
{
    auto& tree = browser.getTree();
    tree.showAfterNextListing(*state, scrollY);
    listingsBefore = tree.getListingsShown();
    browser.refresh();
    restoring = true;
    restoreStart = now;
}

void FolderTreeKeeper::follow(const FolderBrowser& browser, juce::int64 now)
{
    if (! restoring)
        return;
    const auto& tree = browser.getTree();
    if ((! tree.isListing() && tree.getListingsShown() > listingsBefore) || now - restoreStart > restoreLimitMs)
        abandon();
}

void FolderTreeKeeper::abandon()
{
    restoring = false;
    saved = false;
}
} // namespace zavori
