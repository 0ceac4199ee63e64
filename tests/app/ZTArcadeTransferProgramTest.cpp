#include "AssembledProgram.h"

#include "data/ParameterTables.h"
#include "dialogs/QuorleYesNoMessageWindow.h"
#include "editors/FlowTestSupport.h"
#include "editors/ZTArcadeComponent.h"

#include <gtest/gtest.h>

#include <optional>

namespace zavori
{
using test::AssembledProgram;

namespace
{
juce::String unitCabinetName(const EmulatedUnit& unit, int slot)
{
    const auto entry = unit.getCabinetEntry(slot);
    juce::String name;
    for (size_t i = 3; i < 3 + 58 && entry[i] != 0; ++i)
        name += (juce::juce_wchar) entry[i];
    return name;
}

/** The program signed in with "Foo Bar" on the computer and a unit whose memory is full, showing
    the two-channel arcade page. */
struct ArcadeProgram
{
    explicit ArcadeProgram(const juce::String& unitName = "halvo")
    {
        AssembledProgram::serveStore(server, { "Foo Bar" });
        server.serve("/quorle_data/qvx/qvx_preview_cabinets/Store Cab.qlcab",
                     test::TestHttpServer::Reply::bytes(test::previewContainer("Store Cab")));
        program = std::make_unique<AssembledProgram>(AssembledProgram::Options {
            unitName, server.rootUrl(), {}, false, [](const ProgramFolders& folders) { test::installComputerCabinet(folders, "Foo Bar"); } });
        auto& unit = program->unit();
        unit.clearMemory();
        for (int slot = 0; slot < 50; ++slot)
            unit.setCabinet(slot, "Cab " + juce::String(slot));
    }

    /** Signs in, waits for the account's cabinet, and has the unit play in Arcade mode. */
    ZTArcadeComponent* openArcadePage()
    {
        if (! program->waitForPage("ZTComponent") || program->signIn("player@example.com", "secret") != 1)
            return nullptr;
        if (! program->waitFor([&] { return program->controller().getTsrListThread().getNumCabinets() == 1; }))
            return nullptr;
        program->unit().setParameter(ZTParameter::arcadeMode, 1, true);
        if (! program->waitForPage("ZTArcadeComponent"))
            return nullptr;
        return program->page<ZTArcadeComponent>();
    }

    /** The list entry of a cabinet once the filter has it. */
    std::optional<CabinetDescription> entry(const juce::String& name, int location) const
    {
        std::optional<CabinetDescription> found;
        program->waitFor([&] {
            for (const auto& e : globalFilterThread().getAllEntries())
                if (e.name == name && e.location == location)
                    found = e;
            return found.has_value();
        });
        return found;
    }

    test::TestHttpServer server;
    std::unique_ptr<AssembledProgram> program;
};
} // namespace

// The player previews a cabinet of the computer on channel B and stores it in the unit's full
// memory in place of the third cabinet: the unit holds it there and channel B plays it. (The
// program tells a ZT-515 it is not supported, so its page is tried in-process only.)
TEST(ZTArcadeTransferProgram, APreviewedCabinetGoesIntoAFullMemory)
{
    ArcadeProgram p;
    auto* page = p.openArcadePage();
    ASSERT_NE(page, nullptr) << p.program->pageClass();
    auto& session = page->getServices().session;
    const auto cabinet = p.entry("Foo Bar", 1);
    ASSERT_TRUE(cabinet.has_value());
    session.setCurrentCabinet(*cabinet, 1);
    page->loadCabinet(*cabinet, 1);
    ASSERT_TRUE(p.program->waitFor([&] { return page->channel(1).transferButton->isVisible() && ! page->getServices().unit.isFileTransferActive(); }));

    test::NextDialog replace([](QuorleMessageWindow& window) {
        window.mComboBox->setSelectedId(3, juce::sendNotificationSync); // "Cab 2"
        window.mRightButton->triggerClick();
    });
    test::clickByTrigger(*page->channel(1).transferButton);
    ASSERT_TRUE(p.program->waitFor([&] { return replace.seen.isNotEmpty(); }));
    auto& dialogs = page->channel(1).flows->getDialogs();
    auto* window = dialogs.getTransferWindow();
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(p.program->waitFor([&] { return window->mTitleLabel->getText() == "Transfer succeeded!"; }))
        << window->mTitleLabel->getText() << ": " << window->mMessageLabel->getText();
    EXPECT_EQ(unitCabinetName(p.program->unit(), 2), "Foo Bar");
    // The window with the transfer's end over it (zt_arcade_transfer_program.png).
    auto picture = p.program->main().createComponentSnapshot(p.program->main().getLocalBounds(), true, 1.0f);
    {
        juce::Graphics g(picture);
        const auto dialog = window->createComponentSnapshot(window->getLocalBounds(), true, 1.0f);
        g.drawImageAt(dialog, (picture.getWidth() - dialog.getWidth()) / 2, (picture.getHeight() - dialog.getHeight()) / 2);
    }
    const auto folder = juce::File(ZAVORI_BINARY_DIR).getChildFile("pages");
    folder.createDirectory();
    juce::FileOutputStream out(folder.getChildFile("zt_arcade_transfer_program.png"));
    out.setPosition(0);
    out.truncate();
    juce::PNGImageFormat().writeImageToStream(picture, out);
    EXPECT_TRUE(p.program->waitFor([&] { return session.getCurrentCabinet(1).location == locationUnit && session.getCurrentCabinet(1).index == 2; }));
    test::clickByTrigger(*window->mSingleButton);
    EXPECT_TRUE(p.program->waitFor([&] { return dialogs.getTransferWindow() == nullptr; }));
}

// A store cabinet chosen for channel A comes from the store's preview path once and plays on the
// unit's channel A.
TEST(ZTArcadeTransferProgram, AStoreCabinetIsPreviewedFromTheStore)
{
    ArcadeProgram p;
    auto* page = p.openArcadePage();
    ASSERT_NE(page, nullptr) << p.program->pageClass();
    CabinetDescription store;
    store.name = "Store Cab";
    store.isCabinet = true;
    store.location = locationOnline;
    page->getServices().session.setCurrentCabinet(store, 0);
    page->loadCabinet(store, 0);
    EXPECT_TRUE(p.program->waitFor([&] { return p.program->unit().getReceivedFiles().size() == 1; }));
    EXPECT_EQ(p.program->unit().getReceivedFiles()[0].channel, 0);
    EXPECT_TRUE(p.program->waitFor([&] { return ! page->channel(0).waitLabel->isVisible(); }));
    int previews = 0;
    for (const auto& request : p.server.getRequests())
        previews += request.rawTarget.contains("qvx_preview_cabinets") ? 1 : 0;
    EXPECT_EQ(previews, 1);
}

/** Acts once on the program's dialog while the click that opened it runs its loop. */
struct OnDialog : private juce::Timer
{
    OnDialog(AssembledProgram& p, std::function<void(juce::Component&)> a) : program(p), act(std::move(a)) { startTimer(10); }

    void timerCallback() override
    {
        if (auto* dialog = program.main().getDialog(); dialog != nullptr && dialog->isShowing())
        {
            stopTimer();
            seen = dialog->getName();
            act(*dialog);
        }
    }

    AssembledProgram& program;
    std::function<void(juce::Component&)> act;
    juce::String seen;
};

// The store button enters the store when the store asks for no newer program; otherwise it says
// so and the page stays.
TEST(ZTArcadeTransferProgram, TheStoreOpensOnlyForTheProgramVersionItRequires)
{
    for (const bool newer : { false, true })
    {
        SCOPED_TRACE(newer ? "newer" : "same");
        ArcadeProgram p;
        if (newer)
            p.server.serve("/modules/qlLicenses/api.php", { { "opt", "gbv" } }, test::TestHttpServer::Reply::text("99.0", "text/plain"));
        auto* page = p.openArcadePage();
        ASSERT_NE(page, nullptr) << p.program->pageClass();
        ASSERT_TRUE(p.program->waitFor([&] { return p.program->controller().getInternetInfosThread().isLastRunComplete(); }));

        OnDialog cancel(*p.program, [](juce::Component& dialog) {
            if (auto* notice = dynamic_cast<QuorleYesNoMessageWindow*>(&dialog))
                notice->mLeftButton->triggerClick(); // "Cancel"
        });
        test::clickByTrigger(*page->storeButton);
        if (! newer)
        {
            EXPECT_TRUE(p.program->waitForPage("ZTMarkettaComponent")) << p.program->pageClass();
            EXPECT_EQ(cancel.seen, "");
            continue;
        }
        EXPECT_TRUE(p.program->waitFor([&] { return cancel.seen.isNotEmpty() && p.program->main().getDialog() == nullptr; }));
        EXPECT_EQ(cancel.seen, "La Marketta is evolving!");
        EXPECT_EQ(p.program->pageClass(), "ZTArcadeComponent");
        EXPECT_FALSE(page->getServices().session.isMarkettaMode());
    }
}
} // namespace zavori
