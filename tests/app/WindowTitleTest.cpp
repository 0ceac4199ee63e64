/*
 * Checks buildWindowTitle against a table of device types, sign-in and guest flags, with a fixed
 * label and account.
 */
#include "app/WindowTitle.h"

#include <gtest/gtest.h>

namespace zavori
{
TEST(WindowTitle, ModelNameAccountAndGuest)
{
    struct Case { DeviceType type; bool signedIn; bool guest; const char* expected; };
    // Tarvik and none drop the label and show "Zavori". With none, the account and GUEST still
    // follow in that order.
    const Case cases[] = {
        { DeviceType::pelka, false, false, "Corvane Pelka - Stage Left" },
        { DeviceType::drx, false, false, "Corvane D.R.X. - Stage Left" },
        { DeviceType::zt515, false, false, "Corvane ZT-515 - Stage Left" },
        { DeviceType::halvo, true, false, "Corvane Halvo - Stage Left - player@example.org" },
        { DeviceType::ky626, false, true, "Corvane KY-626 - Stage Left - GUEST" },
        { DeviceType::tarvik, false, false, "Corvane Zavori" },
        { DeviceType::none, true, true, "Corvane Zavori - player@example.org - GUEST" },
    };
    for (const auto& c : cases)
        EXPECT_EQ(buildWindowTitle(c.type, "Stage Left", c.signedIn, "player@example.org", c.guest), c.expected);
}
} // namespace zavori
