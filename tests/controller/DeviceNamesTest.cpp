/*
 * Checks the model names, product names and titles given for device types, including the empty
 * results for a type without a model name and for none.
 */
#include <gtest/gtest.h>

#include "controller/DeviceNames.h"
#include "data/DeviceType.h"

using namespace zavori;

TEST(DeviceNames, ModelAndProductNamesByType)
{
    EXPECT_EQ(getDeviceName(DeviceType::zt515), "ZT-515");
    EXPECT_EQ(getDeviceName(DeviceType::drx), "D.R.X.");
    EXPECT_EQ(getDeviceName(DeviceType::tarvik), ""); // no pages, no model name
    EXPECT_EQ(getProductName(DeviceType::tarvik), "Corvane Tarvik");
    EXPECT_EQ(getProductName(DeviceType::ky626), "Corvane KY-626");
    EXPECT_EQ(getProductName(DeviceType::none), "");
    // A title is the product name, " - ", then the given name unchanged.
    EXPECT_EQ(getDeviceTitle(DeviceType::halvo, "Stage Left"), "Corvane Halvo - Stage Left");
    EXPECT_EQ(getDeviceTitle(DeviceType::pelka, "0A1B2C3D"), "Corvane Pelka - 0A1B2C3D");
}
