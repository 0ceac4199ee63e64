#pragma once

#include "usb/UnitState.h"

#include <juce_core/juce_core.h>

namespace zavori
{
/** The controller: one per process, created by the application at start and deleted at
    shutdown. It owns the unit's state, the settings, the folders and the worker threads, and the
    pages reach all of it through getInstance(). */
class MainTraitement
{
public:
    static MainTraitement* createInstance();
    static MainTraitement* getInstance() noexcept;
    static void deleteInstance();

    UnitState& getUnitState() noexcept { return unitState; }

private:
    MainTraitement();
    ~MainTraitement();

    UnitState unitState;

    JUCE_DECLARE_NON_COPYABLE(MainTraitement)
};
} // namespace zavori
