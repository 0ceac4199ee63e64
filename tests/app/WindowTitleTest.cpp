#include "app/WindowTitle.h"

#include <gtest/gtest.h>

namespace zavori
{
TEST(WindowTitle, ModelNameAccountAndGuest)
{
    struct Case { int type; bool signedIn; bool guest; const char* expected; };
    const Case cases[] = {
        { 3, false, false, "Corvane Pelka - Stage Left" },
        { 4, false, false, "Corvane D.R.X. - Stage Left" },
        { 1, false, false, "Corvane ZT-515 - Stage Left" },
        { 6, true, false, "Corvane Halvo - Stage Left - player@example.org" },
        { 2, false, true, "Corvane KY-626 - Stage Left - GUEST" },
        { 5, false, false, "Corvane Zavori" },
        { 0, true, true, "Corvane Zavori - player@example.org - GUEST" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(buildWindowTitle(c.type, "Stage Left", c.signedIn, "player@example.org", c.guest), c.expected);
}
} // namespace zavori
