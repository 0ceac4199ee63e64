/*
 * Measures the program's memory and idle CPU while a scripted user walks through its pages, each
 * tour running in a child process of its own. tourInChild spawns this same executable with
 * --page-tour arguments and reads the child's standard output through a pipe. In the child,
 * runPageTourIfAsked turns those arguments back into TourOptions, pins the process to a core and
 * calls runTour. runTour gives the program a fresh home and starts it, then runs a Tour thread
 * that touches the interface only through calls posted to the message thread, while the main
 * thread dispatches messages until the tour ends. The child prints start, peak, page and error
 * lines, which tourInChild parses back into TourFigures.
 */
#include "PageTour.h"

#include "app/MainComponent.h"
#include "app/PageTable.h"
#include "app/ProgramLifetime.h"
#include "app/VadareWindow.h"
#include "controller/MainTraitement.h"
#include "dialogs/MarkettaLoginWindow.h"
#include "dialogs/QuorleMessageWindow.h"
#include "editors/CabinetBrowserParts.h"
#include "editors/CabinetFlowTable.h"
#include "emulator/EmulatorBackend.h"
#include "store/MarkettaPage.h"
#include "widgets/CorvaneSlider.h"
#include "widgets/WidgetResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <ctime>
#include <dirent.h>
#include <fcntl.h>
#include <sched.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <thread>

// The spawned child receives this process's environment as it stands, including any variable set
// with setenv before the spawn.
extern char** environ;

namespace zavori::bench
{
namespace
{
// Long enough for what a move sets going (a manager's lists, the unit's answers) to end.
constexpr double settleSeconds = 2.0;

// Finds the line whose name matches key in /proc/<pid>/status, where pid may be "self". atof skips
// the spaces and stops at " kB", so "VmRSS:   12345 kB" gives 12345 / 1024 = 12.06 MB. The result
// is 0 when the line is missing or the process is gone.
double statusMb(const std::string& pid, const char* key)
{
    std::ifstream in("/proc/" + pid + "/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::atof(line.c_str() + prefix.size()) / 1024.0;
    return 0.0;
}

/** The process's CPU time on all its threads (those that ended too), in nanoseconds. */
double processCpuNanoseconds()
{
    timespec t {};
    // CLOCK_PROCESS_CPUTIME_ID sums every thread of the calling process. For example, tv_sec 2 and
    // tv_nsec 500000000 give 2.5e9.
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return (double) t.tv_sec * 1e9 + (double) t.tv_nsec;
}

/** The ids of a process's threads now running (the entries of /proc/<pid>/task); nothing when
    the process is gone. */
std::optional<std::vector<std::string>> threadsOf(int pid)
{
    // opendir fails once the process has exited, which is how the caller tells a finished process
    // from one with no threads listed.
    DIR* folder = opendir(("/proc/" + std::to_string(pid) + "/task").c_str());
    if (folder == nullptr)
        return std::nullopt;
    std::vector<std::string> threads;
    while (auto* entry = readdir(folder))
        if (entry->d_name[0] != '.')
            threads.emplace_back(entry->d_name);
    closedir(folder);
    return threads;
}


// Runs the tour on a thread of its own so that the message thread stays free to dispatch; every
// access to the interface is posted there through onMessageThread. runTour reads figures and error
// only after the thread has been stopped.
class Tour final : public juce::Thread
{
public:
    Tour(ProgramLifetime& lifetimeToDrive, PageFamily familyToTour, const TourOptions& tourOptions)
        : juce::Thread("page tour"), lifetime(lifetimeToDrive), family(familyToTour), options(tourOptions),
          idleSeconds(tourOptions.idleSeconds)
    {
    }

    TourFigures figures;
    // Holds only the first failure, because fail() keeps it and the later failures follow from it.
    juce::String error;

    void run() override
    {
        // Success or failure, the dispatch loop is stopped afterwards so that runDispatchLoop in
        // runTour returns.
        tour();
        juce::MessageManager::callAsync([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    }

private:
    // Runs the steps in this order: reach the editor, set the scale, sign in, take the starting
    // memory, then visit every page and take the peak memory. Any failed step records its reason
    // and returns, so peakMb is only set when every visit succeeded. The first visit measures the
    // editor with the memory manager as home; the rest measure each page with the editor as home.
    void tour()
    {
        // A single-channel unit fresh from the factory plays an arcade preset: the tour starts
        // from the editor all the same.
        if (! waitForPage({ PageNumber::editor, PageNumber::arcade }, 30.0) || ! goTo(PageNumber::editor))
            return fail("the unit's editor page did not come");
        restPointerAway();
        if (options.scale > 0 && ! chooseScale(options.scale))
            return fail("the window did not take the size asked for");
        if (options.storeRoot.isNotEmpty() && ! signIn())
            return;
        pause(settleSeconds);
        // The starting figure is taken after sign-in and a settling pause, so it includes the
        // store listing.
        figures.startMb = statusMb("self", "VmRSS");

        if (! visit(PageNumber::editor, PageNumber::memoryManager))
            return;
        for (PageNumber number : { PageNumber::memoryManager, PageNumber::presetManager, PageNumber::setup, PageNumber::arcade })
            if (! visit(number, PageNumber::editor))
                return;
        if (options.visitStore && options.storeRoot.isNotEmpty() && ! visit(PageNumber::store, PageNumber::editor))
            return;
        // VmHWM is the highest resident size the process has reached, so this figure covers every
        // page visited.
        figures.peakMb = statusMb("self", "VmHWM");
    }

    /** The pointer rests away from the window, as while the user works in another program. */
    void restPointerAway()
    {
        onMessageThread([] {
            // The total bounds cover all displays, and the point one pixel in from their
            // bottom-right corner stays on a screen.
            const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds(true);
            juce::Desktop::setMousePosition(screen.getBottomRight() - juce::Point<int>(1, 1));
            // The lambda returns 0 because onMessageThread keeps a result of the lambda's type,
            // which cannot be void.
            return 0;
        });
    }

    /** The pointer rests on the middle of a control of the page that lies on the screen: a knob
        where there is one, else a button. False when the page has none on screen. */
    bool restPointerOnControl()
    {
        return onMessageThread([this] {
            auto* page = main().getPage();
            if (page == nullptr)
                return false;
            // Shrinking the screen by 2 leaves out controls whose centre sits on its outermost
            // pixels.
            const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds(true).reduced(2);
            juce::Component* knob = nullptr;
            juce::Component* button = nullptr;
            // Searches the whole component tree depth first, including below hidden children, and
            // keeps the first knob and the first button whose centre is on screen.
            std::function<void(juce::Component&)> look = [&](juce::Component& c) {
                for (auto* child : c.getChildren())
                {
                    if (child->isShowing() && screen.contains(child->getScreenBounds().getCentre()))
                    {
                        if (knob == nullptr && dynamic_cast<CorvaneSlider*>(child) != nullptr)
                            knob = child;
                        if (button == nullptr && dynamic_cast<juce::Button*>(child) != nullptr)
                            button = child;
                    }
                    look(*child);
                }
            };
            look(*page);
            // A knob is preferred even when a button was found earlier in the tree.
            auto* control = knob != nullptr ? knob : button;
            if (control == nullptr)
                return false;
            juce::Desktop::setMousePosition(control->getScreenBounds().getCentre());
            return true;
        });
    }

    bool chooseScale(float scale)
    {
        // Maps the asked scale to a view item: 0.5 or less is small, up to 0.75 is medium, and
        // anything above is large; 0.6 picks medium. The wait below then requires the window's
        // scale to come within 0.01 of the asked value, so the asked scale must be the item's own
        // scale, or the method gives up after 10 seconds.
        const int item = scale <= 0.5f ? MainComponent::smallViewItem : scale <= 0.75f ? MainComponent::mediumViewItem : MainComponent::largeViewItem;
        onMessageThread([&] {
            // The menu is built first, as opening it in the menu bar does, and only then is its
            // item chosen.
            main().getMenuForIndex(MainComponent::viewMenu, {});
            main().menuItemSelected(item, MainComponent::viewMenu);
            return 0;
        });
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + 10000.0;
        while (juce::Time::getMillisecondCounterHiRes() < deadline)
        {
            if (onMessageThread([&] { return std::abs(main().getScale() - scale) < 0.01f; }))
            {
                pause(settleSeconds);
                return true;
            }
            pause(0.05);
        }
        return false;
    }

    /** User > Log In with any account, as a user signs in; true once the store's every cabinet
        is listed. */
    bool signIn()
    {
        onMessageThread([this] {
            main().getMenuForIndex(MainComponent::userMenu, {});
            main().menuItemSelected(MainComponent::logInItem, MainComponent::userMenu);
            return 0;
        });
        // Polls for up to 20 seconds until the login dialog exists. Filling both fields and
        // clicking happen within one message-thread call, and the test then returns true, so this
        // is done only once.
        const bool typed = waitFor(20.0, [this] {
            auto* window = dynamic_cast<MarkettaLoginWindow*>(main().getDialog());
            if (window == nullptr)
                return false;
            for (auto [editor, text] : { std::pair<juce::TextEditor*, const char*> { &window->getLoginEditor(), "bench@example.com" },
                                         { &window->getPasswordEditor(), "bench" } })
            {
                editor->grabKeyboardFocus();
                // Selecting everything first makes the insert replace any text already in the
                // field.
                editor->selectAll();
                editor->insertTextAtCaret(text);
            }
            window->getLoginButton().triggerClick();
            return true;
        });
        if (! typed)
        {
            fail("the sign-in window did not come");
            return false;
        }
        // Signing in lists the computer's cabinets, then fetches the store's information files.
        if (! waitFor(600.0, [this] {
                return MainTraitement::getInstance()->getInternetInfosThread().getStoreCabinetEntries().size() >= options.storeCabinets
                       && main().getDialog() == nullptr;
            }, 0.5))
        {
            fail("the store's cabinets were not listed after the sign-in");
            return false;
        }
        // Signing in may leave the program on the arcade page, so the tour returns to the editor,
        // from which it starts.
        return waitForPage({ PageNumber::editor, PageNumber::arcade }, 30.0) && goTo(PageNumber::editor);
    }

    /** True once test, run on the message thread, holds. */
    template <typename Test>
    bool waitFor(double timeoutSeconds, Test test, double step = 0.05)
    {
        // Each attempt runs test on the message thread, then waits step seconds. False means the
        // deadline passed without test holding.
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutSeconds * 1000.0;
        while (juce::Time::getMillisecondCounterHiRes() < deadline)
        {
            if (onMessageThread([&] { return test(); }))
                return true;
            pause(step);
        }
        return false;
    }

    bool visit(PageNumber number, PageNumber home)
    {
        // names.at throws for a page missing from this map, so only these six pages can be
        // visited.
        static const std::map<PageNumber, const char*> names { { PageNumber::editor, "editor" }, { PageNumber::memoryManager, "memory" },
                                                               { PageNumber::presetManager, "preset" }, { PageNumber::setup, "setup" },
                                                               { PageNumber::arcade, "arcade" }, { PageNumber::store, "store" } };
        PageFigures page;
        page.page = names.at(number);
        // Memory is read three times: on home before, on the page after it settles, and on home
        // again after leaving. The last reading shows what the page leaves behind.
        if (! goTo(home))
            return false;
        page.beforeMb = statusMb("self", "VmRSS");
        if (! goTo(number))
            return false;
        page.onMb = statusMb("self", "VmRSS");
        // With ZAVORI_TOUR_PICTURES set, the pictures held on each page are listed on stderr;
        // spawn keeps the child's stderr open only when that variable is set.
        if (std::getenv("ZAVORI_TOUR_PICTURES") != nullptr)
        {
            const auto pictures = onMessageThread([] { return describeHeldResourcePictures(); });
            std::fprintf(stderr, "%s page, %.1f MB; its pictures:\n  %s\n", page.page.toRawUTF8(), page.onMb,
                         pictures.joinIntoString("\n  ").toRawUTF8());
        }
        if (idleSeconds > 0)
        {
            // The settling pause runs only when the pointer was actually placed on a control.
            if (options.pointerOnControl && restPointerOnControl())
                pause(settleSeconds); // what the pointer's arrival set going (a value box, a tooltip) ends
            const auto reference = options.referencePid;
            // The reference process's CPU is read over the same idle window. The pid overload
            // returns -1 once that process is gone.
            const double referenceBefore = reference > 0 ? zavori::bench::processCpuNanoseconds(reference) : 0;
            const double before = processCpuNanoseconds();
            const auto start = juce::Time::getMillisecondCounterHiRes();
            pause(idleSeconds);
            const double after = processCpuNanoseconds();
            const double referenceAfter = reference > 0 ? zavori::bench::processCpuNanoseconds(reference) : 0;
            const double milliseconds = juce::Time::getMillisecondCounterHiRes() - start;
            // CPU nanoseconds / 1e6 give milliseconds, which are divided by the wall milliseconds.
            // For example, 150 ms of CPU over a 5,000 ms idle gives 0.03, three percent of one
            // core. The share can pass 1 when several threads are busy.
            page.idleCpuShare = (after - before) / 1e6 / milliseconds;
            // The reference sum covers only threads running at each reading, so a thread ending in
            // between can make the later sum lower. Such a window, or a vanished process, leaves
            // referenceCpuShare at its default.
            if (reference > 0 && referenceBefore >= 0 && referenceAfter >= referenceBefore)
                page.referenceCpuShare = (referenceAfter - referenceBefore) / 1e6 / milliseconds;
            if (options.pointerOnControl)
                restPointerAway();
        }
        if (! goTo(home))
            return false;
        page.afterMb = statusMb("self", "VmRSS");
        figures.pages.push_back(page);
        return true;
    }

    /** Moves to page `number` as a user does and waits until it has settled. */
    bool goTo(PageNumber number)
    {
        // Reaching the page already shown returns at once, without the settling pause.
        const PageNumber current = onMessageThread([this] { return main().getCurrentPageNumber(); });
        if (current == number)
            return true;
        // The store page is only reached through the editor's store button.
        if (number == PageNumber::store)
            return enterStore();
        // The flow table of the unit's family provides the parameter that switches the arcade page
        // on or off.
        const auto& flow = family == PageFamily::twoChannel ? ztFlowTable() : pelkaFlowTable();
        if (number == PageNumber::arcade || current == PageNumber::arcade)
        {
            // The Arcade page follows the unit: it shows while the unit plays an arcade preset.
            const int arcade = number == PageNumber::arcade ? 1 : 0;
            onMessageThread([&] {
                auto& unit = *MainTraitement::getInstance()->getEmulatedUnits()->getUnits().at(0);
                unit.setParameter(flow.arcadeModeParameter, arcade, true);
                return 0;
            });
        }
        if (number != PageNumber::arcade)
        {
            // Store and arcade are handled earlier, so any page here other than editor, memory
            // manager or preset manager is the setup page.
            const int item = number == PageNumber::editor          ? MainComponent::editWindowItem
                             : number == PageNumber::memoryManager ? MainComponent::memoryManagerItem
                             : number == PageNumber::presetManager ? MainComponent::presetManagerItem
                                                                 : MainComponent::setupManagerItem;
            if (current != PageNumber::arcade || number != PageNumber::editor)
                onMessageThread([&] {
                    main().getMenuForIndex(MainComponent::managersMenu, {});
                    main().menuItemSelected(item, MainComponent::managersMenu);
                    return 0;
                });
        }
        // Waits until the shown page carries the target page's class name. A page that never comes
        // records its name in the error.
        if (! waitForPage(number, 30.0))
        {
            fail("page " + pageClassName(number, family) + " did not come");
            return false;
        }
        pause(settleSeconds);
        return true;
    }

    /** From the editor page through its store button, as a user enters the store, to the store
        page with its welcome window closed. */
    bool enterStore()
    {
        // The store button belongs to the editor page, so the editor must be shown first.
        if (! goTo(PageNumber::editor))
            return false;
        const bool clicked = onMessageThread([this] {
            auto* editor = dynamic_cast<CabinetBrowserParts*>(main().getPage());
            if (editor == nullptr || editor->storeButton == nullptr)
                return false;
            editor->storeButton->triggerClick();
            return true;
        });
        if (! clicked || ! waitForPage(PageNumber::store, 60.0))
        {
            fail("the store page did not come");
            return false;
        }
        // Clicks the welcome window's button on each poll while the window is present, and
        // succeeds once it is gone.
        const bool welcomed = waitFor(20.0, [this] {
            auto* store = dynamic_cast<MarkettaPage*>(main().getPage());
            if (store == nullptr)
                return false;
            if (auto* welcome = store->getWelcomeWindow())
                welcome->mSingleButton->triggerClick();
            return store->getWelcomeWindow() == nullptr;
        });
        if (! welcomed)
        {
            fail("the store's welcome window did not close");
            return false;
        }
        pause(settleSeconds);
        return true;
    }

    bool waitForPage(PageNumber number, double timeoutSeconds)
    {
        return waitForPage(std::initializer_list<PageNumber> { number }, timeoutSeconds);
    }

    /** True once one of the pages shows. */
    bool waitForPage(std::initializer_list<PageNumber> numbers, double timeoutSeconds)
    {
        // Pages are recognised by the class-name property each page carries, looked up for the
        // tour's family; no page gives an empty string, which matches none.
        juce::StringArray wanted;
        for (PageNumber number : numbers)
            wanted.add(pageClassName(number, family));
        const auto deadline = juce::Time::getMillisecondCounterHiRes() + timeoutSeconds * 1000.0;
        while (juce::Time::getMillisecondCounterHiRes() < deadline)
        {
            const auto shown = onMessageThread([this] {
                auto* page = main().getPage();
                return page != nullptr ? page->getProperties()[pageClassProperty].toString() : juce::String();
            });
            if (wanted.contains(shown))
                return true;
            pause(0.05);
        }
        return false;
    }

    MainComponent& main() const { return lifetime.getWindow()->getMainComponent(); }

    // Posts fn to the message thread and blocks until it has run. Capturing by reference holds
    // because this thread waits for the result. It must not be called on the message thread
    // itself, which would then wait on itself. fn's result type must be default-constructible.
    template <typename Fn>
    auto onMessageThread(Fn fn) -> decltype(fn())
    {
        decltype(fn()) result {};
        juce::WaitableEvent done;
        juce::MessageManager::callAsync([&] {
            result = fn();
            done.signal();
        });
        done.wait();
        return result;
    }

    // Seconds become milliseconds for Thread::wait, so 0.05 waits 50 ms.
    void pause(double seconds) { wait((int) (seconds * 1000.0)); }

    void fail(const juce::String& why)
    {
        if (error.isEmpty())
            error = why;
    }

    ProgramLifetime& lifetime;
    PageFamily family;
    TourOptions options;
    double idleSeconds;
};

// Order matters here. The fresh home, the environment and the display setup all come before the
// GUI is initialised, so the program finds them when it starts. Units named from halvo or zt get
// the two-channel page family.
int runTour(const TourOptions& options)
{
    const auto& unit = options.unit;
    const auto home = makeFreshHome(options.storeRoot);
    ::setenv("ZAVORI_EMULATED_UNITS", unit.toRawUTF8(), 1);
    TourFigures figures;
    juce::String error;
    setUpTheDisplayAsTheProgramDoes();
    {
        juce::ScopedJuceInitialiser_GUI gui;
        // The lifetime's callback also stops the dispatch loop, so the loop ends if the program
        // quits on its own.
        ProgramLifetime lifetime([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
        lifetime.initialise({});
        Tour tour(lifetime, unit.startsWith("halvo") || unit.startsWith("zt") ? PageFamily::twoChannel : PageFamily::singleChannel,
                  options);
        tour.startThread();
        // Blocks on this thread, dispatching the tour's posted calls, until Tour::run or the
        // program stops the loop.
        juce::MessageManager::getInstance()->runDispatchLoop();
        // Waits up to 5 seconds for the tour thread to end before the program is shut down.
        tour.stopThread(5000);
        lifetime.shutdown();
        // The results are copied out while the Tour still exists; the scope below destroys it.
        figures = tour.figures;
        error = tour.error;
    }
    // The home is deleted after the program has shut down, so nothing is still using it.
    home.deleteRecursively();

    if (error.isNotEmpty())
    {
        // A nonzero exit and the "error" line together tell tourInChild the tour failed, along
        // with the reason.
        std::printf("error %s\n", error.toRawUTF8());
        return 1;
    }
    std::printf("start %.2f\npeak %.2f\n", figures.startMb, figures.peakMb);
    // The field order of each page line must match the order tourInChild reads them in.
    for (const auto& page : figures.pages)
        std::printf("page %s %.2f %.2f %.2f %.6f %.6f\n", page.page.toRawUTF8(), page.beforeMb, page.onMb, page.afterMb,
                    page.idleCpuShare, page.referenceCpuShare);
    return 0;
}

pid_t spawn(const std::vector<std::string>& arguments, int stdoutFd)
{
    // The arguments are copied because posix_spawn takes non-const char pointers; the copies must
    // outlive the call.
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // The child's stdout goes to the given descriptor, or to /dev/null when it is negative. Its
    // stderr is silenced unless ZAVORI_TOUR_PICTURES is set.
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (std::getenv("ZAVORI_TOUR_PICTURES") == nullptr)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    // argv[0] must be a path, since posix_spawn does not search PATH. The result is -1 when the
    // spawn fails.
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}
} // namespace

/** A fresh home for the child, as a user's first start finds it; the store address points at
    storeRoot, or at a closed local port. */
juce::File makeFreshHome(const juce::String& storeRoot)
{
    // Each XDG variable and HOME points into a new folder under the temp directory. They are set
    // in this process, so the program started here and any child spawned later both use them.
    auto home = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("zavori-tour-home", "", false);
    const std::pair<const char*, const char*> folders[] = {
        { "XDG_DATA_HOME", ".local/share" }, { "XDG_STATE_HOME", ".local/state" }, { "XDG_CONFIG_HOME", ".config" },
        { "XDG_CACHE_HOME", ".cache" }, { "XDG_RUNTIME_DIR", "runtime" }
    };
    for (const auto& [variable, path] : folders)
    {
        const auto folder = home.getChildFile(path);
        folder.createDirectory();
        ::setenv(variable, folder.getFullPathName().toRawUTF8(), 1);
    }
    // The runtime folder is made executable, since a directory without it cannot be entered.
    home.getChildFile("runtime").setExecutePermission(true);
    ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    const auto programFolder = home.getChildFile(".local/share/Quorle Audio Engineering/Corvane Zavori");
    programFolder.createDirectory();
    // The program reads its store address from this file in its data folder.
    programFolder.getChildFile("VadareLocalConfig.txt").replaceWithText(storeRoot.isNotEmpty() ? storeRoot : "http://127.0.0.1:9/");
    return home;
}

std::optional<int> runPageTourIfAsked(int argc, char** argv)
{
    TourOptions options;
    // The value is everything after the first "="; arguments not listed here are ignored, so the
    // program's own arguments pass through.
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg(argv[i]);
        const auto value = arg.fromFirstOccurrenceOf("=", false, false);
        if (arg.startsWith("--page-tour="))
            options.unit = value;
        else if (arg.startsWith("--tour-idle-seconds="))
            options.idleSeconds = value.getDoubleValue();
        else if (arg.startsWith("--tour-scale="))
            options.scale = value.getFloatValue();
        else if (arg.startsWith("--tour-store="))
            options.storeRoot = value;
        else if (arg.startsWith("--tour-store-cabinets="))
            options.storeCabinets = value.getIntValue();
        else if (arg == "--tour-pointer-on-control")
            options.pointerOnControl = true;
        else if (arg == "--tour-store-page")
            options.visitStore = true;
        else if (arg.startsWith("--tour-reference-pid="))
            options.referencePid = value.getIntValue();
        else if (arg.startsWith("--tour-core="))
            options.core = value.getIntValue();
    }
    // Without --page-tour, there is no tour, and the caller carries on normally.
    if (options.unit.isEmpty())
        return std::nullopt;
    // Before any thread starts: every thread of the program inherits the core.
    if (options.core >= 0 && ! pinToCore(0, options.core))
    {
        std::printf("error the tour could not run on core %d\n", options.core);
        return 1;
    }
    return runTour(options);
}

std::optional<TourFigures> tourInChild(const TourOptions& options, juce::String& error)
{
    const auto& unit = options.unit;
    // The child writes its output into fds[1], and this process reads fds[0].
    int fds[2];
    if (pipe(fds) != 0)
    {
        error = "no pipe";
        return std::nullopt;
    }
    // The child is this same executable, found through /proc/self/exe.
    const auto self = juce::File("/proc/self/exe").getLinkedTarget().getFullPathName().toStdString();
    // Every option goes back as an argument that runPageTourIfAsked reads. std::to_string writes
    // 0.5 as "0.500000", which getDoubleValue reads back unchanged.
    std::vector<std::string> arguments { self, "--page-tour=" + unit.toStdString(), "--tour-idle-seconds=" + std::to_string(options.idleSeconds),
                                         "--tour-scale=" + std::to_string(options.scale) };
    if (options.storeRoot.isNotEmpty())
    {
        arguments.push_back("--tour-store=" + options.storeRoot.toStdString());
        arguments.push_back("--tour-store-cabinets=" + std::to_string(options.storeCabinets));
    }
    if (options.pointerOnControl)
        arguments.push_back("--tour-pointer-on-control");
    if (options.visitStore)
        arguments.push_back("--tour-store-page");
    if (options.referencePid > 0)
        arguments.push_back("--tour-reference-pid=" + std::to_string(options.referencePid));
    if (options.core >= 0)
        arguments.push_back("--tour-core=" + std::to_string(options.core));
    const pid_t pid = spawn(arguments, fds[1]);
    // The parent closes its own write end so that read sees end of file when the child exits;
    // otherwise the loop below would never end.
    close(fds[1]);
    std::string output;
    char buffer[4096];
    // Reads until end of file (0) or an error (-1), and only then reaps the child.
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;)
        output.append(buffer, (size_t) n);
    close(fds[0]);
    int status = 0;
    if (pid > 0)
        waitpid(pid, &status, 0);

    TourFigures figures;
    std::istringstream lines(output);
    std::string line;
    while (std::getline(lines, line))
    {
        std::istringstream fields(line);
        std::string kind;
        fields >> kind;
        if (kind == "start")
            fields >> figures.startMb;
        else if (kind == "peak")
            fields >> figures.peakMb;
        else if (kind == "page")
        {
            PageFigures page;
            std::string name;
            fields >> name >> page.beforeMb >> page.onMb >> page.afterMb >> page.idleCpuShare >> page.referenceCpuShare;
            page.page = name;
            figures.pages.push_back(page);
        }
        else if (kind == "error")
            error = juce::String(line).fromFirstOccurrenceOf(" ", false, false);
    }
    // The tour counts as failed if the spawn failed, the child did not exit with 0, or no page
    // line came. A reason from the child is kept over the generic one.
    if (pid <= 0 || ! WIFEXITED(status) || WEXITSTATUS(status) != 0 || figures.pages.empty())
    {
        if (error.isEmpty())
            error = "the tour of " + unit + " ended without its figures";
        return std::nullopt;
    }
    return figures;
}

int measurementCore()
{
    cpu_set_t allowed;
    CPU_ZERO(&allowed);
    if (sched_getaffinity(0, sizeof allowed, &allowed) != 0)
        return -1;
    // Returns the highest-numbered core this process may run on, for example 7 when cores 0 to 7
    // are allowed. The result is -1 when the mask cannot be read or is empty.
    for (int core = CPU_SETSIZE - 1; core >= 0; --core)
        if (CPU_ISSET(core, &allowed))
            return core;
    return -1;
}

bool pinToCore(int pid, int core)
{
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(core, &one);
    // With pid 0, only the calling thread is pinned; threads it creates later inherit the mask,
    // which is why runPageTourIfAsked pins before any thread starts.
    if (pid == 0)
        return sched_setaffinity(0, sizeof one, &one) == 0;
    // Affinity is set per thread, so every running thread of the other process is pinned one by
    // one. The result is false if the process is gone.
    const auto threads = threadsOf(pid);
    if (! threads)
        return false;
    bool all = true;
    // The call sits before "&& all" so that every thread is still pinned after one fails; the
    // result reports whether all succeeded.
    for (const auto& thread : *threads)
        all = sched_setaffinity(std::stoi(thread), sizeof one, &one) == 0 && all;
    return all;
}

double processCpuNanoseconds(int pid)
{
    const auto threads = threadsOf(pid);
    if (! threads)
        return -1;
    double total = 0;
    for (const auto& thread : *threads)
    {
        // The first field of schedstat is the thread's time on CPU in nanoseconds. A thread that
        // ends before its file is read adds nothing.
        std::ifstream in("/proc/" + std::to_string(pid) + "/task/" + thread + "/schedstat");
        double onCpu = 0;
        if (in >> onCpu)
            total += onCpu;
    }
    // Sums only the threads running now, and returns -1 when the process is gone.
    return total;
}

double residentMb(int pid)
{
    return statusMb(std::to_string(pid), "VmRSS");
}

std::optional<double> bareWindowResidentMb(const char* path)
{
    // The program at path starts with its stdout sent to /dev/null.
    const pid_t pid = spawn({ path }, -1);
    if (pid <= 0)
        return std::nullopt;
    // Settled: the same figure half a second apart, once it has a window's worth.
    double last = -1, now = 0;
    // Checks every half second, at most 20 times (10 seconds). The figure counts as settled once
    // it is above 5 MB and within 0.05 MB of the previous reading; 38.20 then 38.23 stops at
    // 38.23. If it never settles, the last reading is kept.
    for (int i = 0; i < 20; ++i)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
        now = residentMb(pid);
        if (now > 5.0 && std::abs(now - last) < 0.05)
            break;
        last = now;
    }
    ::kill(pid, SIGTERM);
    int status = 0;
    // The child is reaped after SIGTERM so that it does not linger as a zombie.
    waitpid(pid, &status, 0);
    // A last reading of 0 means the process was gone or its status could not be read.
    if (now <= 0)
        return std::nullopt;
    return now;
}
} // namespace zavori::bench
