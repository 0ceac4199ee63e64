#include "AssembledProgram.h"
#include "TwoCabinetStore.h"
#include "UnitSwitching.h"

#include "app/ShellController.h"
#include "dialogs/MarkettaLoginWindow.h"
#include "dialogs/QuorleYesNoMessageWindow.h"
#include "editors/PelkaArcadeComponent.h"
#include "editors/PelkaComponent.h"
#include "editors/ZTArcadeComponent.h"
#include "editors/ZTComponent.h"
#include "services/EditorServices.h"
#include "support/SamePixels.h"
#include "widgets/WidgetResources.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

namespace zavori
{
using test::AssembledProgram;
using test::TestHttpServer;

namespace
{
/** The program over the two-cabinet store, with the cabinets' descriptions installed. */
struct ProgramOverAStore
{
    explicit ProgramOverAStore(const char* units) : program({ units, test::serveTwoCabinets(server) })
    {
        test::installTwoCabinetDescriptions(program);
    }

    TestHttpServer server;
    AssembledProgram program;
};

/** The page a user reaches first with the unit: a Pelka's Arcade page (a fresh Pelka plays an
    arcade preset) or simulation page, a Halvo's editor or Arcade page. */
::testing::AssertionResult showPage(AssembledProgram& program, const juce::String& pageClass)
{
    if (pageClass == "PelkaComponent")
        program.unit().playPreset(AssembledProgram::firstSimulationPreset);
    if (pageClass == "ZTArcadeComponent")
        program.unit().setParameter(ZTParameter::arcadeMode, 1, true);
    if (! program.waitForPage(pageClass))
        return ::testing::AssertionFailure() << "no " << pageClass << ": " << program.pageClass();
    return ::testing::AssertionSuccess();
}

juce::ToggleButton* onlineToggleOf(juce::Component* page)
{
    if (auto* simulation = dynamic_cast<SimulationPage*>(page))
        return simulation->locationFilterButtons[2];
    if (auto* arcade = dynamic_cast<ArcadePage*>(page))
        return arcade->onlineToggle;
    return nullptr;
}

/** The picture a picture button shows at rest. */
juce::Image restingPicture(juce::DrawableButton& button)
{
    auto* drawn = dynamic_cast<juce::DrawableImage*>(button.getNormalImage());
    return drawn != nullptr ? drawn->getImage() : juce::Image();
}

/** A check run on a thread of its own, as the program runs its account checks; joined when it
    goes. */
struct CheckOnAThread
{
    explicit CheckOnAThread(std::function<void()> check) : thread([this, check = std::move(check)] {
        check();
        ended = true;
    })
    {
    }
    ~CheckOnAThread() { thread.join(); }

    std::atomic<bool> ended { false };
    std::thread thread;
};

/** The account checks the store's server has been asked. */
int accountChecksAsked(const TestHttpServer& server)
{
    int count = 0;
    for (const auto& request : server.getRequests())
        if (request.parameters["opt"] == "iul")
            ++count;
    return count;
}

/** Answers each modal Window that comes, once, with act; counts them. */
template <typename Window>
struct ModalAnswers : private juce::Timer
{
    explicit ModalAnswers(std::function<void(Window&)> a) : act(std::move(a)) { startTimer(10); }

    void timerCallback() override
    {
        if (auto* window = dynamic_cast<Window*>(juce::Component::getCurrentlyModalComponent()); window != nullptr && window != last)
        {
            last = window;
            ++answered;
            act(*window);
        }
    }

    std::function<void(Window&)> act;
    juce::Component::SafePointer<juce::Component> last;
    int answered = 0;
};
} // namespace

// The player signs in, then picks User > Log Out, answers Yes and closes the sign-in window that
// follows without signing in again: at once the window's title names no account, the Arcade
// page's badge and the editor's account box (on the page shown and on another unit's page after
// a switch) say signed out, and the badge asks for the account before it opens any store.
TEST(AccountProgram, ALogOutShowsSignedOutAtOnceInTheTitleThePagesAndTheStoreEntry)
{
    ProgramOverAStore over("pelka,halvo");
    auto& program = over.program;
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
    ASSERT_TRUE(program.waitFor([&] { return program.controller().getInternetInfosThread().isLastRunComplete(); }));
    ASSERT_TRUE(program.window().getName().endsWith(" - player@example.com")) << program.window().getName();
    auto* arcade = program.page<PelkaArcadeComponent>();
    ASSERT_NE(arcade, nullptr);
    ASSERT_TRUE(test::samePixels(restingPicture(*arcade->storeButton), loadResourceImage("marketta_on_up_png")));
    const auto signedInTitle = program.window().getName();

    ModalAnswers<QuorleYesNoMessageWindow> yes([](QuorleYesNoMessageWindow& window) { window.mRightButton->triggerClick(); });
    program.chooseMenuItem(MainComponent::userMenu, MainComponent::logOutItem);
    auto* signIn = program.waitForDialog<MarkettaLoginWindow>();
    ASSERT_NE(signIn, nullptr) << program.describeDialogs();
    signIn->getCancelButton().triggerClick();
    ASSERT_TRUE(program.waitFor([&] { return program.main().getDialog() == nullptr; }));

    EXPECT_EQ(program.window().getName(), signedInTitle.upToLastOccurrenceOf(" - player@example.com", false, false));
    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    arcade = program.page<PelkaArcadeComponent>();
    EXPECT_TRUE(test::samePixels(restingPicture(*arcade->storeButton), loadResourceImage("marketta_off_up_png")));

    // The badge asks for the account (Cancel), and no store opens.
    {
        ModalAnswers<MarkettaLoginWindow> cancel([](MarkettaLoginWindow& window) { window.getCancelButton().triggerClick(); });
        test::clickByTrigger(*arcade->storeButton);
        EXPECT_TRUE(program.waitFor([&] { return cancel.answered == 1; }));
    }
    ASSERT_TRUE(test::deliverPostedMessages());
    EXPECT_FALSE(program.controller().getCabinetSender().isMarkettaMode());
    EXPECT_EQ(program.pageClass(), "PelkaArcadeComponent");

    // The other unit's editor, built after the switch.
    ASSERT_TRUE(test::selectUnit(program, program.unit(1), test::UnitSwitch::deviceMenu, {}));
    ASSERT_TRUE(program.waitForPage("ZTComponent")) << program.pageClass();
    auto* editor = program.page<ZTComponent>();
    EXPECT_TRUE(test::samePixels(editor->onlineIndicator->getImage(), loadResourceImage("online1_png")));
    EXPECT_FALSE(program.window().getName().contains("player@example.com")) << program.window().getName();
}

// A page shown while the player signs in (User > Log In puts the unit's page back under the
// sign-in window) draws its cabinet browser's "Online" filter as the filter has it once the
// account is in, as a page built afterwards does: ticked, and a click turns it off.
TEST(AccountProgram, APageBuiltBeforeTheSignInShowsTheOnlineFilterTheSignInBrings)
{
    struct PageCase
    {
        const char* units;
        const char* pageClass;
        juce::Colour text;
    };
    const PageCase cases[] = { { "pelka", "PelkaComponent", juce::Colours::black },
                               { "pelka", "PelkaArcadeComponent", juce::Colours::white },
                               { "halvo", "ZTComponent", juce::Colours::black },
                               { "halvo", "ZTArcadeComponent", juce::Colours::white } };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.pageClass);
        ProgramOverAStore over(c.units);
        auto& program = over.program;
        ASSERT_TRUE(showPage(program, c.pageClass));

        program.chooseMenuItem(MainComponent::userMenu, MainComponent::logInItem);
        auto* window = program.waitForDialog<MarkettaLoginWindow>();
        ASSERT_NE(window, nullptr) << program.describeDialogs();
        ASSERT_TRUE(program.waitForPage(c.pageClass)) << program.pageClass();
        auto* page = program.main().getPage();
        auto* online = onlineToggleOf(page);
        ASSERT_NE(online, nullptr);
        EXPECT_FALSE(online->getToggleState());

        AssembledProgram::type(window->getLoginEditor(), "player@example.com");
        AssembledProgram::type(window->getPasswordEditor(), "secret");
        window->getLoginButton().triggerClick();
        ASSERT_TRUE(program.waitFor([&] { return program.main().getDialog() != window; }));
        auto& filter = globalFilterThread();
        ASSERT_TRUE(program.waitFor([&] {
            return program.controller().getInternetInfosThread().isLastRunComplete() && test::onlineResultPosition("Foo Bar") >= 0;
        }));
        ASSERT_EQ(program.main().getPage(), page) << "the page was built again";
        ASSERT_TRUE(filter.getLocationFilter(locationOnline));

        EXPECT_TRUE(program.waitFor([&] { return online->getToggleState(); }));
        EXPECT_TRUE(online->isEnabled());
        EXPECT_TRUE(online->getClickingTogglesState());
        EXPECT_EQ(online->findColour(juce::ToggleButton::textColourId), c.text);

        test::clickByTrigger(*online);
        EXPECT_TRUE(program.waitFor([&] { return ! filter.getLocationFilter(locationOnline); }));
        EXPECT_FALSE(online->getToggleState());
        EXPECT_TRUE(program.waitFor([&] { return test::onlineResultPosition("Foo Bar") < 0; }));
    }
}

// A check of the signed-in account begins before User > Log Out, and the store's server holds
// its answer ("true") until the player has logged out and closed the sign-in window. The answer
// speaks for an account that is gone: the program stays signed out (the flag the pages and the
// store entry read, the title, the Arcade page's badge). The editor's connection check (as the
// no-connection window's retry thread runs it), the shell's check, made before the Log Out and
// run on its own thread (as under the wait overlay), and the store information's run.
TEST(AccountProgram, AnAccountCheckThatEndsAfterALogOutLeavesTheProgramSignedOut)
{
    TestHttpServer server;
    AssembledProgram::serveStore(server);
    AssembledProgram program({ "pelka", server.rootUrl() });
    std::unique_ptr<CheckOnAThread> running;
    // A test that stops half-way lets the check it holds end before it is joined.
    struct ReleaseReplies
    {
        ~ReleaseReplies() { server.releaseReplies(); }
        TestHttpServer& server;
    } releaseAtTheEnd { server };

    using Begin = std::function<std::function<bool()>(AssembledProgram&)>;
    struct Path
    {
        const char* name;
        Begin begin; // starts the check; what tells that it has ended
    };
    const Path paths[] = {
        { "the editor's connection check",
          [&](AssembledProgram&) -> std::function<bool()> {
              auto& session = EditorServices::current()->session;
              running = std::make_unique<CheckOnAThread>([&session] { session.checkInternetConnection(); });
              return [&] { return running->ended.load(); };
          } },
        { "the shell's account check",
          [&](AssembledProgram& program) -> std::function<bool()> {
              ShellController shell(program.controller());
              running = std::make_unique<CheckOnAThread>(shell.makeAccountCheck());
              return [&] { return running->ended.load(); };
          } },
        { "the store information's run",
          [](AssembledProgram& program) -> std::function<bool()> {
              auto& store = program.controller().getInternetInfosThread();
              store.start();
              return [&store] { return ! store.isThreadRunning(); };
          } },
    };

    ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
    const juce::String api = "/modules/qlLicenses/api.php";
    for (const auto& path : paths)
    {
        SCOPED_TRACE(path.name);
        server.serve(api, { { "opt", "iul" } }, TestHttpServer::Reply::text("true", "text/plain"));
        ASSERT_EQ(program.signIn("player@example.com", "secret"), 1);
        ASSERT_TRUE(program.waitFor([&] { return program.controller().getInternetInfosThread().isLastRunComplete(); }));
        const auto signedInTitle = program.window().getName();
        ASSERT_TRUE(signedInTitle.endsWith(" - player@example.com")) << signedInTitle;

        server.serve(api, { { "opt", "iul" } }, TestHttpServer::Reply::text("true", "text/plain").heldUntilReleased());
        const int asked = accountChecksAsked(server);
        const auto ended = path.begin(program);
        ASSERT_TRUE(program.waitFor([&] { return accountChecksAsked(server) > asked; }));

        ASSERT_TRUE(program.logOut());
        ASSERT_FALSE(isLoggedIn.load());
        server.releaseReplies();
        ASSERT_TRUE(program.waitFor(ended));
        running.reset();
        ASSERT_TRUE(test::deliverPostedMessages());

        EXPECT_FALSE(isLoggedIn.load()) << "the answer signed the account in again";
        ASSERT_TRUE(program.waitForPage("PelkaArcadeComponent")) << program.pageClass();
        EXPECT_EQ(program.window().getName(), signedInTitle.upToLastOccurrenceOf(" - player@example.com", false, false));
        auto* arcade = program.page<PelkaArcadeComponent>();
        EXPECT_TRUE(test::samePixels(restingPicture(*arcade->storeButton), loadResourceImage("marketta_off_up_png")));
    }
}
} // namespace zavori
