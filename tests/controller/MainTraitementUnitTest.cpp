#include <gtest/gtest.h>

#include "controller/MainTraitement.h"
#include "support/TestSupport.h"

using namespace zavori;

TEST(MainTraitementUnit, CurrentCabinetRecordFollowsTheFamilyAndTheShownChannel)
{
    test::ScopedXdgHome home; // the controller makes its folders and log there
    auto* controller = MainTraitement::createInstance();
    auto& unit = controller->getUnitState();
    const auto named = [](const char* name) {
        CabinetDescription d;
        d.name = name;
        return d;
    };

    unit.deviceType = DeviceType::halvo;
    unit.currentChannel = 1;
    controller->setCurrentCabinet(named("B"), -1);
    controller->setCurrentCabinet(named("A"), 0);
    controller->setCurrentCabinet(named("A again"), 5);
    EXPECT_EQ(controller->getCurrentCabinet(1).name, "B");
    EXPECT_EQ(controller->getCurrentCabinet(0).name, "A again");

    unit.deviceType = DeviceType::pelka; // single-channel units keep one record whatever channel is given
    controller->setCurrentCabinet(named("Pelka"), 1);
    EXPECT_EQ(controller->getCurrentCabinet(0).name, "Pelka");
    EXPECT_EQ(controller->getCurrentCabinet(-1).name, "Pelka");

    // The set operations of the pages go to the presence's writer sink.
    EXPECT_EQ(unit.getParameterSink(), &controller->getUnitPresence().getWriterSink());
    MainTraitement::deleteInstance();
}
