#pragma once

#include "app/FakeDialogHost.h"
#include "dialogs/DialogHost.h"
#include "editors/FlowTestSupport.h"
#include "platform/ProgramVersion.h"
#include "support/TestHttpServer.h"

#include <gtest/gtest.h>

#include <functional>

namespace zavori::test
{
/** The store server, the dialogs' host over it, and a simulation page fixture signed in. */
template <typename PageFixture>
struct StorePageFixture : PageFixture
{
    StorePageFixture()
    {
        writeStoreAddressOverride(FakeDialogHost::folders().programFolder, server.rootUrl());
        setDialogHost(&dialogHost);
        this->session.setStoreInformationThread(&dialogHost.storeInformationThread);
        this->session.accountOnline = this->session.accountLoggedIn = true;
    }
    ~StorePageFixture()
    {
        // The page listens to the store-information thread, which goes with this object.
        this->page.reset();
        setDialogHost(nullptr);
    }

    ScopedXdgHome home;
    TestHttpServer server;
    FakeDialogHost dialogHost;
};

/** For a store that requires this build's version and one that requires the next: clicks the
    page's store button and waits for the store information; unitTookTheStore then checks what
    the unit received, and the page enters the store mode only for this build's version. */
template <typename PageFixture>
void checkTheStoreOpensOnlyForTheProgramVersion(
    const std::function<void(StorePageFixture<PageFixture>& p, bool opens)>& unitTookTheStore)
{
    const auto program = ProgramVersion::ofThisBuild();
    struct Case
    {
        juce::String storeVersion;
        bool opens;
    };
    for (const auto& c : { Case { program.text, true },
                           Case { juce::String(program.major) + "." + juce::String(program.minor + 1), false } })
    {
        SCOPED_TRACE(c.storeVersion);
        StorePageFixture<PageFixture> p;
        p.server.serve("/modules/qlLicenses/api.php", { { "opt", "gbv" } },
                       TestHttpServer::Reply::text(c.storeVersion, "text/plain"));
        ASSERT_TRUE(p.connect());
        p.build();

        // The store information is fetched first, behind its wait window.
        clickByTrigger(*p.page->storeButton);
        ASSERT_TRUE(runMessageLoopUntil([&] { return p.session.isMarkettaMode() || ! p.page->storeButton->getToggleState(); },
                              10000));
        EXPECT_TRUE(p.dialogHost.storeInformationThread.isLastRunComplete());

        unitTookTheStore(p, c.opens);
        EXPECT_EQ(p.session.isMarkettaMode(), c.opens);
        if (! c.opens)
        {
            EXPECT_FALSE(p.page->storeButton->getToggleState());
        }
        if (c.opens)
            p.session.setMarkettaMode(false);
    }
}
} // namespace zavori::test
