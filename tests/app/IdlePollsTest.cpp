#include "AssembledProgram.h"

#include "editors/PelkaComponent.h"
#include "editors/ZTComponent.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::runMessageLoopUntil;
using test::AssembledProgram;

// A window left alone polls nothing at full pace: once the editor page is up and the unit has
// said what it had to say, the state timer and the page's poll rest. A knob turned on the unit
// still reaches the page.
TEST(IdlePolls, AnIdleEditorPageRestsAndStillFollowsTheUnit)
{
    struct Case
    {
        UnitModel model;
        const char* pageClass;
        int row;
        std::function<int(juce::Component&)> pollInterval;
        std::function<double(juce::Component&)> volumeKnob;
    };
    const Case cases[] = {
        { UnitModel::pelka, "PelkaComponent", 2,
          [](juce::Component& c) { return dynamic_cast<PelkaComponent&>(c).getTimerInterval(); },
          [](juce::Component& c) { return dynamic_cast<PelkaComponent&>(c).powerAmpVolumeSlider->getValue(); } },
        { UnitModel::halvo, "ZTComponent", 3,
          [](juce::Component& c) { return dynamic_cast<ZTComponent&>(c).getTimerInterval(ZTComponent::pollTimer); },
          [](juce::Component& c) { return dynamic_cast<ZTComponent&>(c).powerAmpVolumeSlider->getValue(); } },
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pageClass);
        AssembledProgram shell;
        auto unit = shell.addUnit(c.model);
        ASSERT_TRUE(shell.waitForPage(c.pageClass)) << shell.pageClass() << " " << shell.idleText();
        auto& page = *shell.main().getPage();
        EXPECT_TRUE(runMessageLoopUntil([&] {
            return shell.main().isStateTimerResting() && c.pollInterval(page) == PollPace::restPeriodMs;
        }, 10000)) << c.pollInterval(page);

        unit->setParameter(c.row, 17);
        EXPECT_TRUE(runMessageLoopUntil([&] { return c.volumeKnob(page) == 17.0; }, 5000)) << c.volumeKnob(page);
    }
}
} // namespace zavori
