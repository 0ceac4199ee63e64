#pragma once

#include "editors/ArcadePageFixture.h"
#include "data/ParameterTables.h"
#include "editors/ZTArcadeComponent.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>

// The two-channel arcade page over a connected emulated unit, shared by its page tests.
namespace zavori::test
{
inline constexpr int channelB = 67;

/** A connected emulated two-channel unit, the program's cabinet sender, and the arcade page
    over them. */
struct ZTArcadePage : ArcadePageFixture<ZTArcadeComponent>
{
    explicit ZTArcadePage(UnitModel model = UnitModel::halvo) : ArcadePageFixture(model) {}

    /** Connects and waits until both channels' values are in. */
    bool connect()
    {
        return EditorPageFixture::connect()
               && waitUntil([this] { return state.getParameterEntryAt(channelB + 66).value != -1; });
    }

    void build() { page = std::make_unique<ZTArcadeComponent>(services); }

    /** Builds the page and waits for the unit's answer to its opening requests: an answer that
        arrived after a test's first moves would put the old values back. The answer is marked
        by a row changed quietly on the unit before the page opens. The unit sends the preset's
        values in four reports (each channel's two halves) and then its unit-wide rows, so the
        preset source, marked too, says that the last half has been read as well. */
    bool buildOnceAnswered(int markRow, int markValue)
    {
        const int sourceMark = (state.getParameterEntryAt(ZTParameter::setupPresetSource).value + 1) % 100;
        emulated->setParameter(markRow, markValue, false);
        emulated->setParameter(ZTParameter::setupPresetSource, sourceMark, false);
        build();
        return runMessageLoopUntil([&] {
            return state.getParameterEntryAt(markRow).value == markValue
                   && state.getParameterEntryAt(ZTParameter::setupPresetSource).value == sourceMark;
        }, 20000);
    }

    /** Names the unit's microphones of cabinet slot (kinds 0..3 in turn). */
    void nameMicrophones(int slot, const juce::StringArray& names)
    {
        auto entry = emulated->getCabinetEntry(slot);
        for (int m = 0; m < names.size(); ++m)
        {
            entry[(size_t) (76 + m)] = (std::uint8_t) (m % 4);
            for (int c = 0; c < 12; ++c)
                entry[(size_t) (84 + 12 * m + c)] = (std::uint8_t) (c < names[m].length() ? names[m][c] : 0);
        }
        emulated->setCabinetEntry(slot, entry);
    }

    /** Until every fade and scroll of the page has ended. */
    bool settled() const
    {
        return runMessageLoopUntil([this] { return ! page->getAnimator().isAnimating(); });
    }
};

inline juce::String rowText(const ArcadeFlyCase& flyCase, int list, int k)
{
    if (list == ArcadeFlyCase::roomList)
        return flyCase.roomRow(k).label->getText();
    if (list == ArcadeFlyCase::microphoneList)
        return flyCase.microphoneRow(k).label->getText();
    return flyCase.cabinetRow(k).name->getText();
}

inline juce::StringArray rowTexts(const ArcadeFlyCase& flyCase, int list)
{
    juce::StringArray texts;
    for (int k = 0; k < ArcadeFlyCase::rowCount; ++k)
        texts.add(rowText(flyCase, list, k));
    return texts;
}
} // namespace zavori::test

