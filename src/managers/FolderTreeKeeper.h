#pragma once

#include "managers/FolderBrowser.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <memory>

namespace zavori
{
/** Keeps a manager page's folder tree as the user left it across a change of its folder: the
    folders open and the scroll position, recorded before the change. The refresh reads the
    folder again and the tree shows the recorded state with the new listing; the restore is
    over once that listing is shown (or after restoreLimitMs, when the reading takes that long).
    Message thread only. */
class FolderTreeKeeper
{
public:
    static constexpr juce::int64 restoreLimitMs = 10000;

    /** tag: the name of the recorded state's element. */
    explicit FolderTreeKeeper(const juce::String& tag);

    /** Records the tree's open folders and scroll position (and deselects its files), unless a
        state is recorded already and still waits for its listing. */
    void save(FolderBrowser& browser);
    bool isSaved() const noexcept { return saved; }

    /** Reads the folder again; the tree shows the recorded state with the new listing. */
    void refresh(FolderBrowser& browser, juce::int64 now);
    /** Whether a refresh still waits for the tree to show the new listing. */
    bool isRestoring() const noexcept { return restoring; }

    /** At each tick: forgets the recorded state once the tree shows the new listing (or the
        limit is reached). */
    void follow(const FolderBrowser& browser, juce::int64 now);

    /** Forgets the recorded state and any restore under way. */
    void abandon();

private:
    std::unique_ptr<juce::XmlElement> state;
    int scrollY = 0;
    bool saved = false;
    bool restoring = false;
    int listingsBefore = 0;
    juce::int64 restoreStart = 0;
};
} // namespace zavori
