#pragma once

// The assembled program in the test's process, driven as a user drives it.
//
// Starting it with units and a server:
//
//     TestHttpServer server;
//     AssembledProgram::serveStore(server);          // an account service that signs anyone in
//     AssembledProgram program({ "pelka", server.rootUrl() });
//     program.unit().setCabinet(3, "Someone's Cab"); // the unit as the test wants it, before it is opened
//     ASSERT_TRUE(program.waitForPage("PelkaComponent"));
//
// What runs is the program itself: ProgramLifetime::initialise as the application object calls
// it (the controller with its timers and worker threads, every service and handler the program
// installs, the main window with its menu bar and state timer), in a fresh XDG home, with the
// emulated units named as a user names them (ZAVORI_EMULATED_UNITS) and the store address
// override file ("VadareLocalConfig.txt") pointing at the test's server (by default at a port
// where nothing listens). Nothing of the program is replaced. The one thing answered for the user
// is the desktop's file chooser (chooser()); message boxes are the program's own windows
// (findAlert).
//
// Reaching an emulated unit: unit(i) is the i-th unit named in the list, in its order; its memory
// (presets, cabinets, user impulses, parameters) and what crossed the pipe are the emulator's
// (EmulatedUnit). The units exist from the start, unopened until the message loop first runs.
// addUnit(model) plugs in one more at any time, as a user plugs in a unit while the program runs
// (a program started with AssembledProgram() has none until then).
//
// Waiting: waitFor(condition), waitForPage("PelkaComponent") (the class a page was made as),
// waitForIdleText(text) (the page shown without a unit), waitForDialog<Window>() (the main
// component's one open dialog); every wait runs the message loop until its condition holds and
// fails after its time-out. A message window a page runs modally is answered with
// AnswerNextWindow or acknowledgeMessageWindow(title).
//
// Quitting (File > Exit, the close button, a quit signal) is counted, not done: quitRequests();
// the harness shuts the program down as the framework would when it goes.
//
// Driving: chooseMenuItem(menu, item) as the menu bar does; clickByTrigger(button)
// (support/ButtonClick.h), or WindowPointer for the pointer's own events; type(editor, text);
// find<T>("Component Name") below the window; signIn(login, password) through User > Log In,
// logOut() through User > Log Out;
// runFactoryResetFromTheMenu(program, timeout) through User > Factory Reset to its last window.
//
// Files the program should find at start (cabinets, presets, settings) go into folders() in the
// test's own XDG home: write them after construction (the listing starts with a sign-in) or from
// Options::beforeStart.

#include "app/FactoryResetConfirmationWindow.h"
#include "app/MainComponent.h"
#include "app/PageTable.h"
#include "app/ProgramLifetime.h"
#include "dialogs/QuorleMessageWindow.h"
#include "app/VadareWindow.h"
#include "controller/CabinetConverter.h"
#include "controller/ControllerGlobals.h"
#include "controller/EmulatedUnitLink.h"
#include "controller/MainTraitement.h"
#include "controller/ProgramFolders.h"
#include "dialogs/MarkettaLoginWindow.h"
#include "dialogs/QuorleYesNoMessageWindow.h"
#include "emulator/EmulatorBackend.h"
#include "platform/DialogService.h"
#include "platform/PlatformFolders.h"
#include "support/ButtonClick.h"
#include "support/MessageLoop.h"
#include "support/StoreService.h"
#include "support/TestHttpServer.h"
#include "support/TestSupport.h"
#include "web/CabinetDescriptionFile.h"
#include "web/FilterThread.h"
#include "widgets/CorvaneAlertWindow.h"
#include "widgets/IdleComponent.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <cstdlib>
#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace zavori::test
{
/** An account cabinet on the computer as the store installs it into the folder the program
    lists: its data file, its description and, when given, its picture. */
inline void installComputerCabinet(const ProgramFolders& folders, const juce::String& name, const juce::Image& picture = {})
{
    const auto folder = folders.qvxCabinetsFolder;
    folder.createDirectory();
    juce::MemoryOutputStream data;
    data.writeInt(216);
    for (int i = 0; i < 216; ++i)
        data.writeByte((char) (i == 0 ? 8 : (i >= 2 && i - 2 < name.length()) ? (int) name[i - 2] : 0));
    const auto responses = CabinetConverter::fullImageSize - CabinetConverter::headerSize;
    for (size_t i = 0; i < responses; ++i)
        data.writeByte((char) ((i * 7) & 0x7f));
    folder.getChildFile(name + ".qvx").replaceWithData(data.getData(), data.getDataSize());

    juce::XmlElement description("Cab");
    description.setAttribute("Version", 2);
    const auto packed = CabinetDescriptionFile::compress(description);
    folder.getChildFile(name + ".qlcab").replaceWithData(packed.getData(), packed.getSize());

    if (picture.isValid())
    {
        juce::FileOutputStream out(folder.getChildFile(name + "C"));
        juce::PNGImageFormat().writeImageToStream(picture, out);
    }
}

/** The first T below root (depth first) that wanted accepts; null when there is none. */
template <typename T>
T* findFirst(juce::Component& root, const std::function<bool(T&)>& wanted = {})
{
    for (auto* child : root.getChildren())
    {
        if (auto* found = dynamic_cast<T*>(child))
            if (! wanted || wanted(*found))
                return found;
        if (auto* found = findFirst<T>(*child, wanted))
            return found;
    }
    return nullptr;
}

class AssembledProgram
{
public:
    struct Options
    {
        /** ZAVORI_EMULATED_UNITS, e.g. "pelka" or "halvo:0A1B2C3D,pelka". */
        juce::String units;
        /** Where the store service answers; by default nothing listens there. */
        juce::String storeRoot = TestHttpServer::refusedRootUrl();
        juce::String commandLine;
        /** The units' pipe moves one report per millisecond, as a real unit's does. Off: at
            once, for tests that move whole cabinets (their status reports keep coming). Either
            way their input queues are deep (unitSettings). */
        bool pacedUnits = true;
        /** Runs in the fresh home before the program starts. */
        std::function<void(const ProgramFolders&)> beforeStart;
    };

    /** The units, with the managers' welcome windows turned off as a player who has seen them. */
    static Options withoutWelcomeWindows(const juce::String& units = {})
    {
        Options options { units };
        options.beforeStart = [](const ProgramFolders& folders) {
            folders.configFile.getParentDirectory().createDirectory();
            folders.configFile.replaceWithText("<?xml version=\"1.0\"?>\n<Zavori Version=\"2\">"
                                               "<ShowWelcomeMemoryManagerWindow value=\"0\"/>"
                                               "<ShowWelcomePresetManagerWindow value=\"0\"/></Zavori>\n");
        };
        return options;
    }

    /** The desktop's file chooser: each request is recorded and answered with the next answer
        given (none left: cancelled). Message boxes go on to the program's own service. */
    class DesktopFileChooser final : public DialogService
    {
    public:
        std::optional<juce::File> runChooser(const FileChooserRequest& request) override
        {
            requests.push_back(request);
            if (answers.empty())
                return std::nullopt;
            auto answer = answers.front();
            answers.pop_front();
            return answer;
        }
        int showMessageBox(const MessageBoxRequest& request) override { return program->showMessageBox(request); }
        void showMessageBoxAsync(const MessageBoxRequest& request, std::function<void(int)> onClosed) override
        {
            program->showMessageBoxAsync(request, std::move(onClosed));
        }

        std::deque<std::optional<juce::File>> answers;
        std::vector<FileChooserRequest> requests;
        DialogService* program = nullptr;
    };

    /** No units at the start, nothing listening at the store address. */
    AssembledProgram() : AssembledProgram(Options {}) {}

    explicit AssembledProgram(Options options)
        : folders(ProgramFolders::locate(getPlatformFolders().getMakerFolder())), pacedUnits(options.pacedUnits)
    {
        writeStoreAddressOverride(folders.programFolder, options.storeRoot);
        startSharedFilterAfresh();
        if (options.beforeStart)
            options.beforeStart(folders);

        const char* previous = std::getenv("ZAVORI_EMULATED_UNITS");
        const std::optional<std::string> saved = previous != nullptr ? std::optional<std::string>(previous) : std::nullopt;
        ::setenv("ZAVORI_EMULATED_UNITS", options.units.toRawUTF8(), 1);
        lifetime.initialise(options.commandLine);
        if (saved.has_value())
            ::setenv("ZAVORI_EMULATED_UNITS", saved->c_str(), 1);
        else
            ::unsetenv("ZAVORI_EMULATED_UNITS");

        controller().getTransport().addBackend(pluggedInUnits);

        fileChooser.program = &getDialogService();
        setDialogService(&fileChooser);

        if (auto units = controller().getEmulatedUnits())
            for (auto& unit : units->getUnits())
            {
                auto settings = unitSettings();
                settings.paced = options.pacedUnits;
                unit->setSettings(settings);
            }
    }

    /** A Pelka or D.R.X. fresh from the factory plays preset 01, an arcade preset (01 to 64 are
        the arcade forms of the sounds 65 to 128 hold for the simulation mode). A test of the
        simulation page has the unit play preset 65, the first simulation preset, from the start:
        program.unit().playPreset(AssembledProgram::firstSimulationPreset). */
    static constexpr int firstSimulationPreset = 64;

    /** A unit paced as a real one, whose input queue no stall of a busy test machine fills:
        hidraw's holds 64 reports, and a reader kept from the processor for longer than 64 ms
        would lose some, and the program would ask again for the list they belonged to only a
        second later (LostUnitReportProgramTest is about that). */
    static EmulatorSettings unitSettings()
    {
        EmulatorSettings settings;
        settings.inputQueueCapacity = 1 << 16;
        return settings;
    }

    ~AssembledProgram()
    {
        // A test that shut the program down itself took its dialog service away with it.
        if (&getDialogService() == &fileChooser)
            setDialogService(fileChooser.program);
        lifetime.shutdown();
        // The account of one run is not the next one's.
        isOnline = false;
        isLoggedIn = false;
        accountLogin.clear();
        accountPassword.clear();
        accountPasswordRsa.clear();
    }

    //==============================================================================================
    MainTraitement& controller() const { return *MainTraitement::getInstance(); }
    VadareWindow& window() const { return *lifetime.getWindow(); }
    MainComponent& main() const { return window().getMainComponent(); }
    const ProgramFolders& getFolders() const noexcept { return folders; }
    DesktopFileChooser& chooser() noexcept { return fileChooser; }
    ProgramLifetime& getLifetime() noexcept { return lifetime; }
    /** Times the program asked to quit (File > Exit, the close button, a quit signal). */
    int quitRequests() const noexcept { return quits; }

    /** The index-th unit named in Options::units. */
    EmulatedUnit& unit(int index = 0) const { return *controller().getEmulatedUnits()->getUnits().at((size_t) index); }

    /** Plugs in one more emulated unit (serial: 8 hexadecimal digits, or one of its own). */
    std::shared_ptr<EmulatedUnit> addUnit(UnitModel model, const juce::String& serial = {})
    {
        auto settings = unitSettings();
        settings.paced = pacedUnits;
        return pluggedInUnits->addUnit(model, serial, settings);
    }

    /** Once true, unit(index) has taken everything the program sent it before: a command it
        ignores, queued now, came after the rest. */
    bool unitTookEverythingQueued(int index = 0) const
    {
        const int before = timesCommanded(unit(index), roundTripMarker);
        controller().getUSBThread(false)->sendMessage({ roundTripMarker });
        return waitFor([&] { return timesCommanded(unit(index), roundTripMarker) > before; });
    }

    /** The controller's value table holds, row by row, the values of the preset unit(index)
        plays. */
    bool tableHoldsPlayingPreset(int index = 0) const
    {
        auto& emulated = unit(index);
        const auto values = emulated.getPreset(emulated.getParameter(emulated.getFamily().currentPresetRow)).values;
        for (size_t row = 0; row < values.size(); ++row)
            if (controller().getUnitState().getParameterEntryAt((int) row).value != values[row])
                return false;
        return true;
    }

    //==============================================================================================
    bool waitFor(const std::function<bool()>& condition, int timeoutMs = 20000) const
    {
        return runMessageLoopUntil(condition, timeoutMs);
    }

    /** The class the current page was made as ("PelkaComponent"), empty without a page. */
    juce::String pageClass() const
    {
        auto* page = main().getPage();
        return page != nullptr ? page->getProperties()[pageClassProperty].toString() : juce::String();
    }

    bool waitForPage(const juce::String& className, int timeoutMs = 20000) const
    {
        return waitFor([&] { return pageClass() == className; }, timeoutMs);
    }

    /** What the page shown without a unit says ("Waiting for connection..."); empty while a
        unit's page shows. */
    juce::String idleText() const
    {
        auto* idle = main().getIdlePage();
        return idle != nullptr ? idle->getText() : juce::String();
    }

    bool waitForIdleText(const juce::String& text, int timeoutMs = 20000) const
    {
        return waitFor([&] { return idleText() == text; }, timeoutMs);
    }

    template <typename Page>
    Page* page() const
    {
        return dynamic_cast<Page*>(main().getPage());
    }

    /** What stands in the way of a choice or a click: the main component's open dialog and the
        modal component, each by name; for a failing wait's message. */
    juce::String describeDialogs() const
    {
        const auto describe = [](const juce::Component* c) {
            return c == nullptr ? juce::String("none") : "\"" + c->getName() + "\"";
        };
        return "dialog " + describe(main().getDialog()) + ", modal " + describe(juce::Component::getCurrentlyModalComponent());
    }

    /** The main component's open dialog once it is a Window (null after the time-out). */
    template <typename Window>
    Window* waitForDialog(int timeoutMs = 20000) const
    {
        Window* found = nullptr;
        waitFor([&] { return (found = dynamic_cast<Window*>(main().getDialog())) != nullptr; }, timeoutMs);
        return found;
    }

    /** The first component called name below the main window (pages, panels, dialogs shown
        inside it), as a T; null when there is none. */
    template <typename T = juce::Component>
    T* find(const juce::String& name) const
    {
        return findIn<T>(window(), name);
    }

    template <typename T = juce::Component>
    static T* findIn(juce::Component& root, const juce::String& name)
    {
        for (auto* child : root.getChildren())
        {
            if (child->getName() == name)
                if (auto* found = dynamic_cast<T*>(child))
                    return found;
            if (auto* found = findIn<T>(*child, name))
                return found;
        }
        return nullptr;
    }

    /** A message box of the program (a window of its own on the desktop) with that title. */
    static juce::AlertWindow* findAlert(const juce::String& title)
    {
        auto& desktop = juce::Desktop::getInstance();
        for (int i = 0; i < desktop.getNumComponents(); ++i)
            if (auto* alert = dynamic_cast<juce::AlertWindow*>(desktop.getComponent(i)))
                if (alert->getName() == title)
                    return alert;
        return nullptr;
    }

    //==============================================================================================
    /** Chooses a menu item as the menu bar does (MainComponent::MenuIndexes and MenuIds). */
    void chooseMenuItem(int menuIndex, int itemId) const
    {
        main().getMenuForIndex(menuIndex, {}); // a menu is built before it is chosen from
        main().menuItemSelected(itemId, menuIndex);
    }

    static void type(juce::TextEditor& editor, const juce::String& text)
    {
        editor.grabKeyboardFocus();
        editor.selectAll();
        editor.insertTextAtCaret(text);
    }

    /** User > Log In, the e-mail and password typed and "Login" clicked; the result of the
        window (1 signed in), or nothing when it is still open after the time-out. Log In puts
        the idle page up while its window is open: a unit's page shown before is back on return. */
    std::optional<int> signIn(const juce::String& login, const juce::String& password)
    {
        std::optional<int> result;
        const bool unitsPageShown = pageClass() != "IdleComponent";
        chooseMenuItem(MainComponent::userMenu, MainComponent::logInItem);
        auto* window = waitForDialog<MarkettaLoginWindow>();
        if (window == nullptr)
        {
            ADD_FAILURE() << "Log In showed no sign-in window: " << describeDialogs();
            return result;
        }
        type(window->getLoginEditor(), login);
        type(window->getPasswordEditor(), password);
        window->getLoginButton().triggerClick();
        if (waitFor([&] { return main().getDialog() != window; }, 20000)
            && (! unitsPageShown || waitFor([&] { return pageClass() != "IdleComponent"; }, 20000)))
            result = 1;
        else
            ADD_FAILURE() << "the sign-in did not end: " << describeDialogs() << ", page " << pageClass()
                          << (main().getDialog() == window ? ", its error \"" + window->getErrorLabel().getText() + "\"" : juce::String());
        return result;
    }

    /** User > Log Out, "Yes" to its question, and the sign-in window that follows closed
        without signing in again (Cancel), as a player who leaves the account does. */
    ::testing::AssertionResult logOut()
    {
        // The question runs in its own modal loop, inside the menu's choice.
        struct AnswerYes : private juce::Timer
        {
            AnswerYes() { startTimer(10); }
            void timerCallback() override
            {
                if (auto* question = dynamic_cast<QuorleYesNoMessageWindow*>(juce::Component::getCurrentlyModalComponent()))
                {
                    stopTimer();
                    question->mRightButton->triggerClick();
                }
            }
        } yes;
        chooseMenuItem(MainComponent::userMenu, MainComponent::logOutItem);
        auto* window = waitForDialog<MarkettaLoginWindow>();
        if (window == nullptr)
            return ::testing::AssertionFailure() << "Log Out showed no sign-in window: " << describeDialogs();
        window->getCancelButton().triggerClick();
        if (! waitFor([&] { return main().getDialog() == nullptr; }))
            return ::testing::AssertionFailure() << "the sign-in window stayed: " << describeDialogs();
        return ::testing::AssertionSuccess();
    }

    /** An account service that signs every account in and a store with nothing for sale
        (support/StoreService.h). */
    static void serveStore(TestHttpServer& server, const juce::StringArray& accountCabinets = {})
    {
        test::serveStore(server, accountCabinets);
    }

private:
    /** The program's shared filter thread lives as long as the process, and an earlier program
        of this test process may have left its switches changed (an arcade page turns the user
        impulses off, a search leaves its text): this one starts with them as a new process has
        them. */
    static void startSharedFilterAfresh()
    {
        auto& filter = globalFilterThread();
        for (int i = 0; i < 3; ++i)
        {
            filter.setTypeFilter(i, true);
            filter.setLocationFilter(i, true);
        }
        filter.setShowFavourites(true);
        filter.setSearchText({});
    }

    ScopedXdgHome home; // before everything that finds its folders through it
    ProgramFolders folders;
    bool pacedUnits;
    std::shared_ptr<EmulatorBackend> pluggedInUnits = std::make_shared<EmulatorBackend>();
    int quits = 0;
    ProgramLifetime lifetime { [this] { ++quits; } };
    DesktopFileChooser fileChooser;
};

/** Every page the main window shows from now on, in order (the same page twice in a row once). */
struct PagesShown : private juce::ComponentListener
{
    explicit PagesShown(AssembledProgram& p) : program(p) { program.main().addComponentListener(this); }
    ~PagesShown() override { program.main().removeComponentListener(this); }

    void componentChildrenChanged(juce::Component&) override
    {
        const auto shown = program.pageClass();
        if (shown.isNotEmpty() && (pages.isEmpty() || pages[pages.size() - 1] != shown))
            pages.add(shown);
    }

    AssembledProgram& program;
    juce::StringArray pages;
};

/** Presses a button of every message box the page runs in its own modal loop, as the user does. */
struct AlertAnswers : private juce::Timer
{
    explicit AlertAnswers(juce::String button) : text(std::move(button)) { startTimer(10); }

    void timerCallback() override
    {
        auto* modal = juce::ModalComponentManager::getInstance()->getModalComponent(0);
        auto* alert = dynamic_cast<CorvaneAlertWindow*>(modal);
        if (alert == nullptr || alert == answered || ! alert->isShowing())
            return;
        if (auto* button = alert->getButton(text))
        {
            // The click arrives through the message loop: the box is answered once.
            answered = alert;
            titles.add(alert->getName());
            messages.add(alert->getMessageLabel().getText());
            button->triggerClick();
        }
    }

    juce::String text;
    juce::StringArray titles, messages;
    juce::Component::SafePointer<juce::Component> answered;
};

/** Answers the next message window that becomes modal (a page runs it in its own loop). */
struct AnswerNextWindow : private juce::Timer
{
    explicit AnswerNextWindow(std::function<void(QuorleMessageWindow&)> a) : act(std::move(a)) { startTimer(10); }

    void timerCallback() override
    {
        auto* window = dynamic_cast<QuorleMessageWindow*>(juce::ModalComponentManager::getInstance()->getModalComponent(0));
        if (window != nullptr && window->isShowing())
        {
            stopTimer();
            act(*window);
        }
    }

    std::function<void(QuorleMessageWindow&)> act;
};

/** User > Factory Reset, "Next >", the reset chosen and "OK"; then waits until the wizard's
    last window: "Factory Reset Succeeded!" or the failure (null when none came). */
inline QuorleMessageWindow* runFactoryResetFromTheMenu(AssembledProgram& program, int timeoutMs)
{
    program.chooseMenuItem(MainComponent::userMenu, MainComponent::factoryResetItem);
    auto* explanation = program.waitForDialog<QuorleMessageWindow>();
    if (explanation == nullptr)
        return nullptr;
    clickByTrigger(*explanation->mRightButton);
    auto* confirmation = program.waitForDialog<FactoryResetConfirmationWindow>();
    if (confirmation == nullptr)
        return nullptr;
    clickByTrigger(confirmation->getResetToggle());
    clickByTrigger(confirmation->getOkButton());

    QuorleMessageWindow* last = nullptr;
    program.waitFor([&] {
        last = dynamic_cast<QuorleMessageWindow*>(program.main().getDialog());
        return last != nullptr && last->mSingleButton != nullptr && last->mSingleButton->isEnabled();
    }, timeoutMs);
    return last;
}

/** Waits for a modal message window (a manager's welcome, say), checks its title and closes it
    with its single button, as the user would. */
inline ::testing::AssertionResult acknowledgeMessageWindow(const juce::String& title)
{
    QuorleMessageWindow* window = nullptr;
    if (! runMessageLoopUntil([&] {
            window = dynamic_cast<QuorleMessageWindow*>(juce::ModalComponentManager::getInstance()->getModalComponent(0));
            return window != nullptr;
        }, 20000))
        return ::testing::AssertionFailure() << "no message window came";
    if (window->mTitleLabel->getText() != title)
        return ::testing::AssertionFailure() << "the window says \"" << window->mTitleLabel->getText() << "\"";
    window->mSingleButton->triggerClick();
    if (! runMessageLoopUntil([] { return juce::ModalComponentManager::getInstance()->getNumModalComponents() == 0; }, 20000))
        return ::testing::AssertionFailure() << "the window stayed";
    return ::testing::AssertionSuccess();
}
} // namespace zavori::test
