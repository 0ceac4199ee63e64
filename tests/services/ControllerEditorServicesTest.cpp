#include "controller/MainTraitement.h"
#include "editors/PelkaComponent.h"
#include "services/ControllerEditorServices.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <malloc.h>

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

// The program sends for as long as it runs: its session passes each send on and keeps nothing of
// it, so a long session's sends leave the heap as they found it.
TEST(ControllerEditorServices, TheProgramsSessionKeepsNothingPerSend)
{
    test::ScopedXdgHome home;
    auto* controller = MainTraitement::createInstance();
    ASSERT_NE(controller, nullptr);
    {
        ControllerEditorServices services(*controller);
        auto& session = services.getSession();
        // The first sends may set up what every later one reuses.
        for (int i = 0; i < 1000; ++i)
            session.sendPreviewCabinet(i % 2);

        const auto heapBefore = mallinfo2().uordblks;
        int sent = 0;
        for (int i = 0; i < 200000; ++i)
            sent += session.sendPreviewCabinet(i % 2) ? 1 : 0;
        const auto heapAfter = mallinfo2().uordblks;
        EXPECT_EQ(sent, 0) << "no preview cabinet is loaded";
        // A text kept a send would take some 40 bytes at the least: 8 MB over these sends.
        EXPECT_LT(heapAfter, heapBefore + 1024 * 1024) << "grew from " << heapBefore << " to " << heapAfter << " bytes";
    }
    MainTraitement::deleteInstance();
}
