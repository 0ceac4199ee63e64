// The editor page's file menus over a preset folder and a user impulse folder of 100, 1,000 and
// 10,000 files each: how long the message thread is held by each thing a user does with them.
// The whole program runs in this process (ProgramLifetime, an emulated Pelka, a fresh home),
// signed in (User > Log In) to a small store the bench serves on 127.0.0.1, as a player with a
// store account: the program's own cabinet filter then passes over the user impulse folder, and
// the cabinet menu lists its files. The bench drives the program as a user does, each action on
// the message thread, and watches the thread with a probe that posts a message every millisecond.
//
//   choose_ms   the preset folder is chosen ("Select directory..."), until the preset menu lists
//               it and everything that set going has settled;
//   press_ms    a press on the preset box, until its menu is open;
//   open_ms     the "Computer" sub-menu opens (the folder's files shown);
//   close_ms    the menu is closed (Escape), until its windows are gone;
//   return_ms   the editor page comes back from the memory manager (Managers menu), with both
//               folders' menus built, until it has settled;
//   stall_ms    the longest of the five: the goal is 50 ms at 10,000 files;
//   idle_ms     the reference: the longest hold of the same probe over a second on the editor
//               page with nothing done (the page's own polls, the unit's reports);
//   listing_ms  the reference: a plain listing of both folders (juce::File::findChildFiles), the
//               least a menu that shows them must read;
//   ratio       stall_ms over listing_ms;
//   cabinet_items  how many entries the cabinet menu held (the unit's and the store's cabinets
//               and the user impulses): at least the folder's files, or the bench fails.
//
// Each figure is the longest stretch one message held the thread: the action's own time, or the
// longest wait of a probe message posted meanwhile, whichever is longer.
//
//   scripts/with-display.sh build/bench/bench_file_menus
//       --benchmark_repetitions=3 --benchmark_report_aggregates_only=true   (one line)

#include "support/BenchStore.h"
#include "support/BusyProbe.h"
#include "support/PageTour.h"

#include "app/MainComponent.h"
#include "app/PageTable.h"
#include "app/ProgramLifetime.h"
#include "app/VadareWindow.h"
#include "controller/MainTraitement.h"
#include "dialogs/MarkettaLoginWindow.h"
#include "editors/CabinetFlowTable.h"
#include "emulator/EmulatorBackend.h"
#include "platform/DialogService.h"
#include "web/FilterThread.h"
#include "web/InternetInfosThread.h"
#include "widgets/CorvPopupMenuWindow.h"
#include "widgets/PopupMenuEnvironment.h"
#include "widgets/SubMenuComboBox.h"

#include <benchmark/benchmark.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>
#include <memory>
#include <thread>

using namespace zavori;

namespace juce
{
// The step of the framework's own message loop: with false, it waits for the next message as the
// program's loop does.
bool dispatchNextMessageOnSystemQueue(bool returnIfNoPendingMessages);
} // namespace juce

namespace
{
using Clock = std::chrono::steady_clock;

double since(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

using zavori::bench::BusyProbe;

// The store the program signs in to: small, so that the cabinet menu is mostly user impulses.
constexpr int storeCabinets = 40;

/** Runs the message loop until done holds (checked after every message); false after timeoutS.
    The probe's messages keep the loop turning. */
bool pumpUntil(const std::function<bool()>& done, double timeoutS)
{
    const auto start = Clock::now();
    while (! done())
    {
        if (since(start) > timeoutS)
            return false;
        juce::dispatchNextMessageOnSystemQueue(false);
    }
    return true;
}

void pumpFor(double seconds)
{
    const auto start = Clock::now();
    pumpUntil([&] { return since(start) >= seconds; }, seconds + 1.0);
}

/** Runs action on the message thread (this one) under a probe and the loop until done and a
    settling time after it; the longest hold in seconds, or -1 when done never came. */
double longestHold(const std::function<void()>& action, const std::function<bool()>& done, double settleS = 0.5)
{
    BusyProbe probe;
    pumpFor(0.05);
    const auto start = Clock::now();
    action();
    double held = since(start);
    if (! pumpUntil(done, 120.0))
        return -1.0;
    pumpFor(settleS);
    return std::max(held, probe.longestSeconds());
}

/** Answers the folder choosers with the folder the bench names; message boxes with their first
    button. */
class ChosenFolder final : public DialogService
{
public:
    juce::File folder;

    int showMessageBox(const MessageBoxRequest&) override { return 0; }
    void showMessageBoxAsync(const MessageBoxRequest&, std::function<void(int)> onClosed) override
    {
        if (onClosed)
            onClosed(0);
    }

protected:
    std::optional<juce::File> runChooser(const FileChooserRequest&) override { return folder; }
};

/** The program keeps the focus, as it does for a user working in it (the bench's window is not
    the focused one of the X server). */
class FocusedProgram final : public PopupMenuEnvironment
{
public:
    bool isForegroundProcess() const override { return true; }
    bool hasFocusedComponent() const override { return true; }
};

/** A folder of `files` preset files (.top) or user impulses (.wav), named so that natural order
    and plain order differ ("Preset 2" before "Preset 10"); made once per size and kind. */
std::map<std::pair<int, bool>, juce::File>& madeFolders()
{
    static std::map<std::pair<int, bool>, juce::File> made;
    return made;
}

const juce::File& folderOf(int files, bool impulses)
{
    auto& folder = madeFolders()[{ files, impulses }];
    if (folder == juce::File())
    {
        folder = juce::File::getSpecialLocation(juce::File::tempDirectory)
                     .getNonexistentChildFile(impulses ? "zavori-bench-impulses" : "zavori-bench-presets", "", false);
        folder.createDirectory();
        for (int i = 1; i <= files; ++i)
            folder.getChildFile(juce::String(impulses ? "Impulse " : "Preset ") + juce::String(i)
                                + (impulses ? ".wav" : ".top"))
                .create();
    }
    return folder;
}

const juce::File& emptyFolder()
{
    static const auto folder = [] {
        auto f = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("zavori-bench-empty", "", false);
        f.createDirectory();
        return f;
    }();
    return folder;
}

//==================================================================================================
struct Program
{
    std::unique_ptr<zavori::bench::BenchStore> store;
    juce::File home;
    std::unique_ptr<ProgramLifetime> lifetime;
    ChosenFolder chooser;
    FocusedProgram focus;
    std::unique_ptr<ScopedPopupMenuEnvironment> scopedFocus;
    DialogService* programDialogs = nullptr;
    juce::String error;

    MainComponent& main() const { return lifetime->getWindow()->getMainComponent(); }

    juce::String shownPage() const
    {
        auto* page = main().getPage();
        return page != nullptr ? page->getProperties()[pageClassProperty].toString() : juce::String();
    }

    template <typename T>
    T* find(const juce::String& name) const
    {
        std::function<T*(juce::Component&)> search = [&](juce::Component& c) -> T* {
            if (c.getName() == name)
                if (auto* t = dynamic_cast<T*>(&c))
                    return t;
            for (auto* child : c.getChildren())
                if (auto* t = search(*child))
                    return t;
            return nullptr;
        };
        auto* page = main().getPage();
        return page != nullptr ? search(*page) : nullptr;
    }

    SubMenuComboBox* presetBox() const { return find<SubMenuComboBox>("Preset Combo Box"); }
    SubMenuComboBox* cabinetBox() const { return find<SubMenuComboBox>("Cab Box"); }

    bool start()
    {
        store = std::make_unique<zavori::bench::BenchStore>(storeCabinets);
        home = zavori::bench::makeFreshHome(store->root());
        ::setenv("ZAVORI_EMULATED_UNITS", "pelka", 1);
        lifetime = std::make_unique<ProgramLifetime>([] {});
        lifetime->initialise({});
        programDialogs = &getDialogService();
        setDialogService(&chooser);
        scopedFocus = std::make_unique<ScopedPopupMenuEnvironment>(focus);

        // A Pelka fresh from the factory plays an arcade preset: the editor page follows a
        // simulation one.
        if (! pumpUntil([this] { return shownPage() == pageClassName(PageNumber::editor, PageFamily::singleChannel)
                                        || shownPage() == pageClassName(PageNumber::arcade, PageFamily::singleChannel); },
                        60.0))
            return fail("the unit's first page did not come");
        auto& unit = *MainTraitement::getInstance()->getEmulatedUnits()->getUnits().at(0);
        unit.setParameter(pelkaFlowTable().arcadeModeParameter, 0, true);
        if (! waitForPage(PageNumber::editor))
            return fail("the editor page did not come");
        if (! signIn())
            return false;
        pumpFor(2.0);
        return true;
    }

    /** User > Log In with any account, as a user signs in; true once the store's every cabinet
        is listed and the editor page is back. */
    bool signIn()
    {
        main().getMenuForIndex(MainComponent::userMenu, {});
        main().menuItemSelected(MainComponent::logInItem, MainComponent::userMenu);
        MarkettaLoginWindow* window = nullptr;
        if (! pumpUntil([&] { return (window = dynamic_cast<MarkettaLoginWindow*>(main().getDialog())) != nullptr; }, 20.0))
            return fail("the sign-in window did not come");
        for (auto [editor, text] : { std::pair<juce::TextEditor*, const char*> { &window->getLoginEditor(), "bench@example.com" },
                                     { &window->getPasswordEditor(), "bench" } })
        {
            editor->grabKeyboardFocus();
            editor->selectAll();
            editor->insertTextAtCaret(text);
        }
        window->getLoginButton().triggerClick();
        // Signing in lists the computer's cabinets, then fetches the store's information files.
        if (! pumpUntil([&] {
                return MainTraitement::getInstance()->getInternetInfosThread().getStoreCabinetEntries().size() >= storeCabinets
                       && main().getDialog() == nullptr;
            }, 600.0))
            return fail("the store's cabinets were not listed after the sign-in");
        if (! waitForPage(PageNumber::editor))
            return fail("the editor page did not come back after the sign-in");
        return true;
    }

    void stop()
    {
        scopedFocus.reset();
        setDialogService(programDialogs);
        if (lifetime != nullptr)
            lifetime->shutdown();
        lifetime.reset();
        home.deleteRecursively();
        store.reset();
    }

    bool fail(const juce::String& why)
    {
        if (error.isEmpty())
            error = why;
        return false;
    }

    bool waitForPage(PageNumber number)
    {
        const auto wanted = pageClassName(number, PageFamily::singleChannel);
        return pumpUntil([&] { return shownPage() == wanted; }, 60.0);
    }

    void selectPage(int item)
    {
        main().getMenuForIndex(MainComponent::managersMenu, {});
        main().menuItemSelected(item, MainComponent::managersMenu);
    }

    /** Items of the preset box's "Computer" sub-menu: "Select directory..." and the files. */
    int computerMenuItems() const
    {
        auto* box = presetBox();
        if (box == nullptr || box->menu.items.size() < 2 || box->menu.items[1].subMenu == nullptr)
            return -1;
        return box->menu.items[1].subMenu->getNumItems();
    }

    CorvPopupMenu::Window* firstMenuWindow() const
    {
        for (auto* w : CorvPopupMenu::Window::getOpenWindows())
            if (w->getOwnerWindow() == nullptr)
                return w;
        return nullptr;
    }

    juce::MouseEvent pressOn(juce::Component& c) const
    {
        const auto centre = c.getLocalBounds().getCentre().toFloat();
        const auto now = juce::Time::getCurrentTime();
        return juce::MouseEvent(juce::Desktop::getInstance().getMainMouseSource(), centre,
                                juce::ModifierKeys(juce::ModifierKeys::leftButtonModifier), 0.0f, 0.0f, 0.0f, 0.0f, 0.0f,
                                &c, &c, now, centre, now, 1, false);
    }
};

Program& program()
{
    static Program p;
    return p;
}

double listingSeconds(const juce::File& presets, const juce::File& impulses)
{
    const auto start = Clock::now();
    const auto a = presets.findChildFiles(juce::File::findFilesAndDirectories, false, "*");
    const auto b = impulses.findChildFiles(juce::File::findFilesAndDirectories, false, "*");
    benchmark::DoNotOptimize(a.size() + b.size());
    return since(start);
}

void FileMenuStalls(benchmark::State& state)
{
    auto& p = program();
    if (p.error.isNotEmpty())
    {
        state.SkipWithError(p.error.toRawUTF8());
        return;
    }
    const int files = (int) state.range(0);
    const auto& presets = folderOf(files, false);
    const auto& impulses = folderOf(files, true);

    double choose = 0, press = 0, open = 0, close = 0, back = 0, idle = 0, listing = 0;
    int cabinetItems = 0;
    for (auto _ : state)
    {
        listing = listingSeconds(presets, impulses);

        // The user impulse folder first: the program's filter passes over it (signed in, every
        // source it waits for has come) and the cabinet menu lists its files.
        p.chooser.folder = impulses;
        MainTraitement::getInstance()->getSettings().chooseFolder(0);
        // The unit's first page, the arcade page, left the user impulses out of the browser: the
        // user turns them on with the editor page's "User" filter.
        if (auto* user = p.find<juce::Button>("User"); user != nullptr && ! user->getToggleState())
            user->triggerClick();
        if (! pumpUntil([&] {
                auto* b = p.cabinetBox();
                return globalFilterThread().getUserFileResults().size() == files && b != nullptr
                       && b->getNumItems() >= files + storeCabinets;
            }, 120.0))
        {
            auto& filter = globalFilterThread();
            const auto why = juce::String("the cabinet menu did not list the user impulses (filter: ")
                             + juce::String(filter.getUserFileResults().size()) + " files, pass state "
                             + juce::String(filter.passState.load()) + ", sources "
                             + juce::String((int) filter.unitCabinetsReceived.load())
                             + juce::String((int) filter.computerCabinetsReceived.load())
                             + juce::String((int) filter.areUserBanksReceived()) + ", entries " + juce::String(filter.getAllEntries().size())
                             + ", user type " + juce::String((int) filter.getTypeFilter(2)) + ", computer "
                             + juce::String((int) filter.getLocationFilter(1)) + ", folder " + filter.getImpulseFolder().getFullPathName()
                             + ", search '" + filter.getSearchText() + "'; menu: "
                             + juce::String(p.cabinetBox() != nullptr ? p.cabinetBox()->getNumItems() : -1) + " items)";
            return state.SkipWithError(why.toRawUTF8());
        }
        pumpFor(0.5);
        cabinetItems = p.cabinetBox()->getNumItems();
        p.chooser.folder = emptyFolder();
        MainTraitement::getInstance()->getSettings().chooseFolder(1);
        if (! pumpUntil([&] { return p.computerMenuItems() == 1; }, 60.0))
            return state.SkipWithError("the preset menu did not follow the empty folder");
        pumpFor(0.5);

        idle = longestHold([] {}, [] { return true; }, 1.0);

        p.chooser.folder = presets;
        choose = longestHold([] { MainTraitement::getInstance()->getSettings().chooseFolder(1); },
                             [&] { return p.computerMenuItems() == files + 1; });

        auto* box = p.presetBox();
        press = longestHold([&] { box->mouseDown(p.pressOn(*box)); }, [&] { return p.firstMenuWindow() != nullptr; });

        open = longestHold([&] {
            auto* window = p.firstMenuWindow();
            if (window != nullptr && window->getNumItemComponents() > 1)
                window->showSubMenuFor(window->getItemComponent(1));
        }, [&] { auto* w = p.firstMenuWindow(); return w != nullptr && w->getSubMenuWindow() != nullptr; });

        close = longestHold([&] {
            if (auto* window = p.firstMenuWindow())
                window->keyPressed(juce::KeyPress(juce::KeyPress::escapeKey));
        }, [] { return CorvPopupMenu::Window::getOpenWindows().isEmpty(); });

        if (choose < 0 || press < 0 || open < 0 || close < 0)
            return state.SkipWithError("the preset menu did not open or close");

        p.selectPage(MainComponent::memoryManagerItem);
        if (! p.waitForPage(PageNumber::memoryManager))
            return state.SkipWithError("the memory manager did not come");
        pumpFor(1.0);
        back = longestHold([&] { p.selectPage(MainComponent::editWindowItem); },
                           [&] {
                               auto* b = p.cabinetBox();
                               return p.computerMenuItems() == files + 1 && b != nullptr && b->getNumItems() >= cabinetItems;
                           },
                           1.0);
        if (back < 0)
            return state.SkipWithError("the editor page did not come back with its menus");
        state.SetIterationTime(std::max({ choose, press, open, close, back }));
    }
    const double stall = std::max({ choose, press, open, close, back });
    state.counters["choose_ms"] = choose * 1000.0;
    state.counters["press_ms"] = press * 1000.0;
    state.counters["open_ms"] = open * 1000.0;
    state.counters["close_ms"] = close * 1000.0;
    state.counters["return_ms"] = back * 1000.0;
    state.counters["stall_ms"] = stall * 1000.0;
    state.counters["idle_ms"] = idle * 1000.0;
    state.counters["listing_ms"] = listing * 1000.0;
    state.counters["ratio"] = stall / listing;
    state.counters["cabinet_items"] = cabinetItems;
}
} // namespace

BENCHMARK(FileMenuStalls)->Arg(100)->Arg(1000)->Arg(10000)->ArgName("files")->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);

int main(int argc, char** argv)
{
    zavori::bench::setUpTheDisplayAsTheProgramDoes();
    juce::ScopedJuceInitialiser_GUI gui;
    benchmark::Initialize(&argc, argv);
    auto& p = program();
    p.start();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    p.stop();
    for (const auto& [size, folder] : madeFolders())
        folder.deleteRecursively();
    emptyFolder().deleteRecursively();
    return 0;
}
