// A unit whose answer to the program's start-up requests lost a report, as a full input queue
// loses one on a busy machine: the program asks again for what is missing and shows the unit.

#include "AssembledProgram.h"

#include <gtest/gtest.h>

namespace zavori
{
using test::AssembledProgram;

TEST(LostUnitReport, TheProgramAsksAgainForWhatIsMissingAndShowsTheUnit)
{
    struct Case
    {
        const char* units;
        const char* page;
        int lostCode, lostSubCode; // the unit's report that is lost
        int askedAgain;            // the [4, n] request sent a second time
    };
    const Case cases[] = {
        { "pelka", "PelkaArcadeComponent", 4, 16, 8 }, // the end of its lists
        { "halvo", "ZTComponent", 3, 99, 9 },          // its last preset name
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.units);
        AssembledProgram program({ c.units });
        program.unit().addFault({ ReportFault::Direction::unitToHost, ReportFault::Action::drop, 1, c.lostCode, c.lostSubCode });
        ASSERT_TRUE(program.waitForPage(c.page)) << program.pageClass() << " " << program.idleText();

        // The pages ask for the current values themselves; the lists and the names only this once.
        for (int request : { 8, 9 })
        {
            int times = 0;
            for (const auto& r : program.unit().getReceivedReports())
                times += r.bytes[0] == 4 && r.bytes[1] == request && (request != 8 || r.bytes[2] == 7) ? 1 : 0;
            EXPECT_EQ(times, request == c.askedAgain ? 2 : 1) << "[4, " << request << "]";
        }
    }
}
} // namespace zavori
