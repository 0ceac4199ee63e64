#pragma once

#include "editors/EditorPageFixture.h"
#include "services/UnitPageLink.h"

namespace zavori::test
{
/** Delivers every message posted so far (the framework posts text changes and clicks). */
inline bool flushMessages()
{
    auto delivered = std::make_shared<std::atomic<bool>>(false);
    juce::MessageManager::callAsync([delivered] { delivered->store(true); });
    return runMessageLoopUntil([delivered] { return delivered->load(); });
}

/** An emulated unit on the real USB link, and the link the unit management pages are built
    over, with the shell's flags of its own and the fixture's folder as the firmware folder. */
struct UnitPageFixture : EditorPageFixture
{
    explicit UnitPageFixture(UnitModel model) : EditorPageFixture(model) {}

    /** Opens the link; true once the unit told its identity and its setup. */
    bool openUnit()
    {
        if (! open())
            return false;
        const int setupRow = emulated->getFamily().twoChannel ? 137 : 48;
        return waitUntil([this, setupRow] {
            return state.getParameterEntryAt(setupRow).value != -1 && state.firmwareMajor.load() != 255;
        });
    }

    ShellFlags flags;
    UnitPageLink link { state, presence, flags, folder.folder() };
};
} // namespace zavori::test
