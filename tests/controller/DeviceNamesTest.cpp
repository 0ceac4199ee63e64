#include <gtest/gtest.h>

#include "controller/DeviceNames.h"
#include "data/DeviceType.h"

using namespace zavori;

TEST(DeviceNames, ModelAndProductNamesByType)
{
    EXPECT_EQ(getDeviceName(deviceTypeZT515), "ZT-515");
    EXPECT_EQ(getDeviceName(deviceTypeDRX), "D.R.X.");
    EXPECT_EQ(getDeviceName(deviceTypeTarvik), ""); // no pages, no model name
    EXPECT_EQ(getProductName(deviceTypeTarvik), "Corvane Tarvik");
    EXPECT_EQ(getProductName(deviceTypeKY626), "Corvane KY-626");
    EXPECT_EQ(getProductName(7), "");
    EXPECT_EQ(getDeviceTitle(6, "Stage Left"), "Corvane Halvo - Stage Left");
    EXPECT_EQ(getDeviceTitle(3, "0A1B2C3D"), "Corvane Pelka - 0A1B2C3D");
}
