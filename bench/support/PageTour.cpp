#include "PageTour.h"

#include "app/MainComponent.h"
#include "app/PageTable.h"
#include "app/ProgramLifetime.h"
#include "app/VadareWindow.h"
#include "controller/MainTraitement.h"
#include "editors/CabinetFlowTable.h"
#include "emulator/EmulatorBackend.h"
#include "widgets/WidgetResources.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>
#include <thread>

extern char** environ;

namespace zavori::bench
{
namespace
{
// Long enough for what a move sets going (a manager's lists, the unit's answers) to end.
constexpr double settleSeconds = 2.0;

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

double processCpuSeconds()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    const auto seconds = [](const timeval& t) { return (double) t.tv_sec + (double) t.tv_usec / 1e6; };
    return seconds(usage.ru_utime) + seconds(usage.ru_stime);
}

/** A fresh home for the child, as a user's first start finds it; the store address points at a
    closed local port. */
juce::File makeFreshHome()
{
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
    home.getChildFile("runtime").setExecutePermission(true);
    ::setenv("HOME", home.getFullPathName().toRawUTF8(), 1);
    const auto programFolder = home.getChildFile(".local/share/Quorle Audio Engineering/Corvane Zavori");
    programFolder.createDirectory();
    programFolder.getChildFile("VadareLocalConfig.txt").replaceWithText("http://127.0.0.1:9/");
    return home;
}

class Tour final : public juce::Thread
{
public:
    Tour(ProgramLifetime& lifetimeToDrive, PageFamily familyToTour, double idleSecondsPerPage)
        : juce::Thread("page tour"), lifetime(lifetimeToDrive), family(familyToTour), idleSeconds(idleSecondsPerPage)
    {
    }

    TourFigures figures;
    juce::String error;

    void run() override
    {
        tour();
        juce::MessageManager::callAsync([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
    }

private:
    void tour()
    {
        // A single-channel unit fresh from the factory plays an arcade preset: the tour starts
        // from the editor all the same.
        if (! waitForPage({ editorPageNumber, arcadePageNumber }, 30.0) || ! goTo(editorPageNumber))
            return fail("the unit's editor page did not come");
        // The pointer rests away from the window, as while the user works in another program.
        onMessageThread([] {
            const auto screen = juce::Desktop::getInstance().getDisplays().getTotalBounds(true);
            juce::Desktop::setMousePosition(screen.getBottomRight() - juce::Point<int>(1, 1));
            return 0;
        });
        pause(settleSeconds);
        figures.startMb = statusMb("self", "VmRSS");

        if (! visit(editorPageNumber, memoryManagerPageNumber))
            return;
        for (int number : { memoryManagerPageNumber, presetManagerPageNumber, setupPageNumber, arcadePageNumber })
            if (! visit(number, editorPageNumber))
                return;
        figures.peakMb = statusMb("self", "VmHWM");
    }

    bool visit(int number, int home)
    {
        static const std::map<int, const char*> names { { editorPageNumber, "editor" }, { memoryManagerPageNumber, "memory" },
                                                        { presetManagerPageNumber, "preset" }, { setupPageNumber, "setup" },
                                                        { arcadePageNumber, "arcade" } };
        PageFigures page;
        page.page = names.at(number);
        if (! goTo(home))
            return false;
        page.beforeMb = statusMb("self", "VmRSS");
        if (! goTo(number))
            return false;
        page.onMb = statusMb("self", "VmRSS");
        if (std::getenv("ZAVORI_TOUR_PICTURES") != nullptr)
        {
            const auto pictures = onMessageThread([] { return describeHeldResourcePictures(); });
            std::fprintf(stderr, "%s page, %.1f MB; its pictures:\n  %s\n", page.page.toRawUTF8(), page.onMb,
                         pictures.joinIntoString("\n  ").toRawUTF8());
        }
        if (idleSeconds > 0)
        {
            const double before = processCpuSeconds();
            const auto start = juce::Time::getMillisecondCounterHiRes();
            pause(idleSeconds);
            page.idleCpuShare = (processCpuSeconds() - before) / ((juce::Time::getMillisecondCounterHiRes() - start) / 1000.0);
        }
        if (! goTo(home))
            return false;
        page.afterMb = statusMb("self", "VmRSS");
        figures.pages.push_back(page);
        return true;
    }

    /** Moves to page `number` as a user does and waits until it has settled. */
    bool goTo(int number)
    {
        const int current = onMessageThread([this] { return main().getCurrentPageNumber(); });
        if (current == number)
            return true;
        const auto& flow = family == PageFamily::twoChannel ? ztFlowTable() : pelkaFlowTable();
        if (number == arcadePageNumber || current == arcadePageNumber)
        {
            // The Arcade page follows the unit: it shows while the unit plays an arcade preset.
            const int arcade = number == arcadePageNumber ? 1 : 0;
            onMessageThread([&] {
                auto& unit = *MainTraitement::getInstance()->getEmulatedUnits()->getUnits().at(0);
                unit.setParameter(flow.arcadeModeParameter, arcade, true);
                return 0;
            });
        }
        if (number != arcadePageNumber)
        {
            const int item = number == editorPageNumber          ? MainComponent::editWindowItem
                             : number == memoryManagerPageNumber ? MainComponent::memoryManagerItem
                             : number == presetManagerPageNumber ? MainComponent::presetManagerItem
                                                                 : MainComponent::setupManagerItem;
            if (current != arcadePageNumber || number != editorPageNumber)
                onMessageThread([&] {
                    main().getMenuForIndex(MainComponent::managersMenu, {});
                    main().menuItemSelected(item, MainComponent::managersMenu);
                    return 0;
                });
        }
        if (! waitForPage(number, 30.0))
        {
            fail("page " + pageClassName(number, family) + " did not come");
            return false;
        }
        pause(settleSeconds);
        return true;
    }

    bool waitForPage(int number, double timeoutSeconds)
    {
        return waitForPage(std::initializer_list<int> { number }, timeoutSeconds);
    }

    /** True once one of the pages shows. */
    bool waitForPage(std::initializer_list<int> numbers, double timeoutSeconds)
    {
        juce::StringArray wanted;
        for (int number : numbers)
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

    void pause(double seconds) { wait((int) (seconds * 1000.0)); }

    void fail(const juce::String& why)
    {
        if (error.isEmpty())
            error = why;
    }

    ProgramLifetime& lifetime;
    PageFamily family;
    double idleSeconds;
};

int runTour(const juce::String& unit, double idleSeconds)
{
    const auto home = makeFreshHome();
    ::setenv("ZAVORI_EMULATED_UNITS", unit.toRawUTF8(), 1);
    TourFigures figures;
    juce::String error;
    {
        juce::ScopedJuceInitialiser_GUI gui;
        ProgramLifetime lifetime([] { juce::MessageManager::getInstance()->stopDispatchLoop(); });
        lifetime.initialise({});
        Tour tour(lifetime, unit.startsWith("halvo") || unit.startsWith("zt") ? PageFamily::twoChannel : PageFamily::singleChannel,
                  idleSeconds);
        tour.startThread();
        juce::MessageManager::getInstance()->runDispatchLoop();
        tour.stopThread(5000);
        lifetime.shutdown();
        figures = tour.figures;
        error = tour.error;
    }
    home.deleteRecursively();

    if (error.isNotEmpty())
    {
        std::printf("error %s\n", error.toRawUTF8());
        return 1;
    }
    std::printf("start %.2f\npeak %.2f\n", figures.startMb, figures.peakMb);
    for (const auto& page : figures.pages)
        std::printf("page %s %.2f %.2f %.2f %.5f\n", page.page.toRawUTF8(), page.beforeMb, page.onMb, page.afterMb, page.idleCpuShare);
    return 0;
}

pid_t spawn(const std::vector<std::string>& arguments, int stdoutFd)
{
    std::vector<std::string> args = arguments;
    std::vector<char*> argv;
    for (auto& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    if (stdoutFd >= 0)
        posix_spawn_file_actions_adddup2(&actions, stdoutFd, 1);
    else
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    if (std::getenv("ZAVORI_TOUR_PICTURES") == nullptr)
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = -1;
    if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) != 0)
        pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    return pid;
}
} // namespace

std::optional<int> runPageTourIfAsked(int argc, char** argv)
{
    juce::String unit;
    double idleSeconds = 0;
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg(argv[i]);
        if (arg.startsWith("--page-tour="))
            unit = arg.fromFirstOccurrenceOf("=", false, false);
        else if (arg.startsWith("--tour-idle-seconds="))
            idleSeconds = arg.fromFirstOccurrenceOf("=", false, false).getDoubleValue();
    }
    if (unit.isEmpty())
        return std::nullopt;
    return runTour(unit, idleSeconds);
}

std::optional<TourFigures> tourInChild(const juce::String& unit, double idleSeconds, juce::String& error)
{
    int fds[2];
    if (pipe(fds) != 0)
    {
        error = "no pipe";
        return std::nullopt;
    }
    const auto self = juce::File("/proc/self/exe").getLinkedTarget().getFullPathName().toStdString();
    const pid_t pid = spawn({ self, "--page-tour=" + unit.toStdString(), "--tour-idle-seconds=" + std::to_string(idleSeconds) }, fds[1]);
    close(fds[1]);
    std::string output;
    char buffer[4096];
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
            fields >> name >> page.beforeMb >> page.onMb >> page.afterMb >> page.idleCpuShare;
            page.page = name;
            figures.pages.push_back(page);
        }
        else if (kind == "error")
            error = juce::String(line).fromFirstOccurrenceOf(" ", false, false);
    }
    if (pid <= 0 || ! WIFEXITED(status) || WEXITSTATUS(status) != 0 || figures.pages.empty())
    {
        if (error.isEmpty())
            error = "the tour of " + unit + " ended without its figures";
        return std::nullopt;
    }
    return figures;
}

double residentMb(int pid)
{
    return statusMb(std::to_string(pid), "VmRSS");
}

std::optional<double> bareWindowResidentMb(const char* path)
{
    const pid_t pid = spawn({ path }, -1);
    if (pid <= 0)
        return std::nullopt;
    // Settled: the same figure half a second apart, once it has a window's worth.
    double last = -1, now = 0;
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
    waitpid(pid, &status, 0);
    if (now <= 0)
        return std::nullopt;
    return now;
}
} // namespace zavori::bench
