#include <gtest/gtest.h>

#include "controller/DeviceNames.h"

using namespace zavori;

TEST(DeviceNames, ModelAndProductNamesByType)
{
    EXPECT_EQ(getDeviceName(1), "ZT-515");
    EXPECT_EQ(getDeviceName(4), "D.R.X.");
    EXPECT_EQ(getDeviceName(5), ""); // no pages, no model name
    EXPECT_EQ(getProductName(5), "Corvane Tarvik");
    EXPECT_EQ(getProductName(2), "Corvane KY-626");
    EXPECT_EQ(getProductName(7), "");
    EXPECT_EQ(getDeviceTitle(6, "Stage Left"), "Corvane Halvo - Stage Left");
    EXPECT_EQ(getDeviceTitle(3, "0A1B2C3D"), "Corvane Pelka - 0A1B2C3D");
}
