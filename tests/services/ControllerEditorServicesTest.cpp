#include "controller/MainTraitement.h"
#include "editors/PelkaComponent.h"
#include "services/ControllerEditorServices.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

using namespace zavori;

// The page the application makes with its default constructor finds the controller through the
// installed services.
TEST(ControllerEditorServices, PageMadeByTheApplicationWorksOverTheController)
{
    test::ScopedXdgHome home;
    auto* controller = MainTraitement::createInstance();
    ASSERT_NE(controller, nullptr);
    {
        ControllerEditorServices services(*controller);
        services.install();
        EXPECT_EQ(EditorServices::current(), &services.getServices());

        PelkaComponent page;
        EXPECT_EQ(&page.getServices(), &services.getServices());
        EXPECT_EQ(page.getPresetMenu().getMenuFolder(), controller->getSettings().presetFolder);
        EXPECT_FALSE(page.getPresetMenu().folderChanged());

        // The page's current cabinet is the controller's, which its cabinet sender reads.
        CabinetDescription cabinet;
        cabinet.name = "Stage 4x12";
        services.getSession().setCurrentCabinet(cabinet, -1);
        EXPECT_EQ(controller->getCurrentCabinet(-1).name, "Stage 4x12");
    }
    EXPECT_EQ(EditorServices::current(), nullptr);
    MainTraitement::deleteInstance();
}
