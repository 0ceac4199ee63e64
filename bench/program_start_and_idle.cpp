// The running program against a bare JUCE window of the same JUCE (bench/reference), each
// started as its own process in a fresh home (its own XDG folders, the store address pointed
// at a closed local port) on the display in DISPLAY: run it under scripts/with-display.sh.
//
// StartToEditorPage: seconds from the start of the process until its window is mapped, for
// both programs ("map_ratio" is the program's over the bare window's), and from the map until
// the program shows the emulated unit's page ("page_after_map_s"; the unit's pages are larger
// than the idle page, whose size is taken from a start without a unit).
//
// CPU time is read in nanoseconds (the threads' schedstat; in the tour, the process's CPU
// clock), not in clock ticks, so that a window of 10 s resolves a few percent of an idle window.
//
// IdleCpu/0, /1, /2 (no unit, an emulated Pelka, an emulated Halvo): the share of one core the
// process uses over --idle-seconds (default 30) once its page is up and a few seconds have
// passed, against the bare window's share over the very same seconds ("ratio"). The bare window
// runs beside the program on the same one core (measurementCore: on a shared or virtual machine
// a wake-up's cost moves by half from core to core and second to second, and this way both
// meet the same cost), so that the ratio resolves a few percent.
//
// IdleCpuPerPage/<unit>/<way> (unit 1 an emulated Pelka, 2 an emulated Halvo): the program walks
// its pages in a process of its own (support/PageTour.h), each page reached as a user reaches it,
// and sits on each for --idle-seconds; "<page>_ratio" is its share of a core over the bare
// window's, which runs beside it and is measured over the same seconds ("bare_cpu_pct" is the
// bare window's mean over the pages), "max_ratio" the largest of them. Way 0: signed out,
// the pointer away from the window, the size the program chose. Way 1: signed in to a store of 40
// cabinets (support/BenchStore.h), at size XL, the pointer resting on a control of each page (a
// knob where there is one). Way 2: signed in as way 1, the pointer away from the window. Signed
// in, the tour ends on the store page, entered through the editor's store button; signed out,
// that button asks for a sign-in first, so way 0 has no store page. Goal: "max_ratio" at most
// 1.3 every way.
//
//   scripts/with-display.sh build/bench/bench_program_start_and_idle
//       --benchmark_repetitions=3 --benchmark_report_aggregates_only=true   (one line)

#include "support/BenchStore.h"
#include "support/PageTour.h"

#include <benchmark/benchmark.h>
#include <juce_core/juce_core.h>

#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>
#include <tuple>

extern char** environ;

namespace
{
using Clock = std::chrono::steady_clock;

double idleSeconds = 30.0;

double since(Clock::time_point t)
{
    return std::chrono::duration<double>(Clock::now() - t).count();
}

/** The top-level window of a process on the display, found by its _NET_WM_PID. */
class WindowWatch
{
public:
    WindowWatch() : display(XOpenDisplay(nullptr))
    {
        // Windows come and go while the tree is walked; a query about one that went fails.
        XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
        if (display != nullptr)
            pidAtom = XInternAtom(display, "_NET_WM_PID", False);
    }
    ~WindowWatch()
    {
        if (display != nullptr)
            XCloseDisplay(display);
    }

    bool ok() const { return display != nullptr; }

    /** The process's window once it is viewable. */
    std::optional<Window> findMapped(pid_t pid) { return search(DefaultRootWindow(display), pid, 0); }

    std::pair<int, int> size(Window w)
    {
        XWindowAttributes a {};
        if (XGetWindowAttributes(display, w, &a) == 0)
            return { 0, 0 };
        return { a.width, a.height };
    }

private:
    std::optional<Window> search(Window w, pid_t pid, int depth)
    {
        if (ownedBy(w, pid))
        {
            XWindowAttributes a {};
            if (XGetWindowAttributes(display, w, &a) != 0 && a.map_state == IsViewable)
                return w;
            return std::nullopt;
        }
        if (depth >= 3)
            return std::nullopt;
        Window root = 0, parent = 0, *children = nullptr;
        unsigned int count = 0;
        if (XQueryTree(display, w, &root, &parent, &children, &count) == 0)
            return std::nullopt;
        std::optional<Window> found;
        for (unsigned int i = 0; i < count && ! found; ++i)
            found = search(children[i], pid, depth + 1);
        if (children != nullptr)
            XFree(children);
        return found;
    }

    bool ownedBy(Window w, pid_t pid)
    {
        Atom type = 0;
        int format = 0;
        unsigned long items = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, w, pidAtom, 0, 1, False, XA_CARDINAL, &type, &format, &items, &after, &data) != Success)
            return false;
        const bool owned = data != nullptr && format == 32 && items == 1 && (pid_t) *reinterpret_cast<unsigned long*>(data) == pid;
        if (data != nullptr)
            XFree(data);
        return owned;
    }

    Display* display = nullptr;
    Atom pidAtom = 0;
};

/** One start of a program in a home of its own; ended and cleaned up on destruction. */
class Launch
{
public:
    Launch(const char* path, const juce::String& emulatedUnits)
    {
        home = juce::File::getSpecialLocation(juce::File::tempDirectory).getNonexistentChildFile("zavori-bench-home", "", false);
        const auto data = home.getChildFile(".local/share"), state = home.getChildFile(".local/state"),
                   config = home.getChildFile(".config"), cache = home.getChildFile(".cache"),
                   runtime = home.getChildFile("runtime");
        for (const auto& f : { data, state, config, cache, runtime })
            f.createDirectory();
        runtime.setExecutePermission(true);
        const auto programFolder = data.getChildFile("Quorle Audio Engineering/Corvane Zavori");
        programFolder.createDirectory();
        programFolder.getChildFile("VadareLocalConfig.txt").replaceWithText("http://127.0.0.1:9/");

        std::vector<std::string> env;
        for (char** e = environ; *e != nullptr; ++e)
        {
            const std::string entry(*e);
            if (entry.rfind("HOME=", 0) != 0 && entry.rfind("XDG_", 0) != 0 && entry.rfind("ZAVORI_EMULATED_UNITS=", 0) != 0)
                env.push_back(entry);
        }
        env.push_back("HOME=" + home.getFullPathName().toStdString());
        env.push_back("XDG_DATA_HOME=" + data.getFullPathName().toStdString());
        env.push_back("XDG_STATE_HOME=" + state.getFullPathName().toStdString());
        env.push_back("XDG_CONFIG_HOME=" + config.getFullPathName().toStdString());
        env.push_back("XDG_CACHE_HOME=" + cache.getFullPathName().toStdString());
        env.push_back("XDG_RUNTIME_DIR=" + runtime.getFullPathName().toStdString());
        if (emulatedUnits.isNotEmpty())
            env.push_back("ZAVORI_EMULATED_UNITS=" + emulatedUnits.toStdString());

        std::vector<char*> envp;
        for (auto& e : env)
            envp.push_back(e.data());
        envp.push_back(nullptr);
        std::string program(path);
        char* argv[] = { program.data(), nullptr };

        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
        posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
        started = Clock::now();
        if (posix_spawn(&pid, path, &actions, nullptr, argv, envp.data()) != 0)
            pid = -1;
        posix_spawn_file_actions_destroy(&actions);
    }

    ~Launch()
    {
        if (pid > 0)
        {
            ::kill(pid, SIGTERM);
            int status = 0;
            const auto asked = Clock::now();
            while (waitpid(pid, &status, WNOHANG) == 0)
            {
                if (since(asked) > 10.0)
                {
                    ::kill(pid, SIGKILL);
                    waitpid(pid, &status, 0);
                    break;
                }
                std::this_thread::sleep_for(std::chrono::milliseconds(10));
            }
        }
        home.deleteRecursively();
    }

    bool running() const { return pid > 0 && waitpid(pid, nullptr, WNOHANG) == 0; }

    /** The time the process's running threads have run on any core, in seconds. */
    double cpuSeconds() const { return zavori::bench::processCpuNanoseconds(pid) / 1e9; }

    pid_t pid = -1;
    Clock::time_point started;

private:
    juce::File home;
};

template <typename Condition>
bool pollUntil(Condition condition, double timeoutSeconds)
{
    const auto start = Clock::now();
    while (! condition())
    {
        if (since(start) > timeoutSeconds)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

struct Started
{
    std::unique_ptr<Launch> launch;
    Window window = 0;
    double mapSeconds = 0;
};

/** Starts the program and waits for its window. A start that leaves at once without a window
    met another instance's lock (another start of the program on this machine): it is tried
    again. */
std::optional<Started> startAndWaitForWindow(WindowWatch& x, const char* path, const juce::String& units)
{
    for (int attempt = 0; attempt < 40; ++attempt)
    {
        Started s;
        s.launch = std::make_unique<Launch>(path, units);
        auto& launch = *s.launch;
        pollUntil([&] {
            if (auto w = x.findMapped(launch.pid))
                s.window = *w;
            return s.window != 0 || ! launch.running();
        }, 20.0);
        if (s.window != 0)
        {
            s.mapSeconds = since(launch.started);
            return s;
        }
        if (launch.running())
            return std::nullopt;
        std::this_thread::sleep_for(std::chrono::milliseconds(500));
    }
    return std::nullopt;
}

/** The size of the window while the idle page shows: a start without a unit. */
std::optional<std::pair<int, int>> idlePageSize(WindowWatch& x)
{
    const auto started = startAndWaitForWindow(x, ZAVORI_PROGRAM, {});
    if (! started)
        return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(500));
    return x.size(started->window);
}

/** Seconds after the map until the window grows past the idle page (the unit's pages are
    larger; a fresh window starts smaller). */
std::optional<double> pageAfterMap(WindowWatch& x, const Started& started, std::pair<int, int> idleSize)
{
    const auto mapped = Clock::now();
    if (! pollUntil([&] {
            const auto size = x.size(started.window);
            return size.first > idleSize.first || size.second > idleSize.second;
        }, 20.0))
        return std::nullopt;
    return since(mapped);
}

/** The shares of a core the program and the bare window, both running, use over the same
    seconds, once whatever the start set going (the unit's lists, the web checks) has settled.
    Measured side by side, both meet the same load and the same clock speeds. */
std::pair<double, double> idleCpuShares(const Launch& program, const Launch& bare)
{
    std::this_thread::sleep_for(std::chrono::duration<double>(std::min(3.0, idleSeconds)));
    const double programBefore = program.cpuSeconds(), bareBefore = bare.cpuSeconds();
    const auto start = Clock::now();
    std::this_thread::sleep_for(std::chrono::duration<double>(idleSeconds));
    const double programAfter = program.cpuSeconds(), bareAfter = bare.cpuSeconds();
    const double seconds = since(start);
    return { (programAfter - programBefore) / seconds, (bareAfter - bareBefore) / seconds };
}

void StartToEditorPage(benchmark::State& state)
{
    WindowWatch x;
    if (! x.ok())
    {
        state.SkipWithError("no display: run under scripts/with-display.sh");
        return;
    }
    const auto idleSize = idlePageSize(x);
    if (! idleSize)
    {
        state.SkipWithError("the program without a unit showed no window");
        return;
    }

    double bareMap = 0, map = 0, page = 0;
    for (auto _ : state)
    {
        {
            const auto started = startAndWaitForWindow(x, ZAVORI_BARE_WINDOW, {});
            if (! started)
            {
                state.SkipWithError("the bare window did not map");
                return;
            }
            bareMap = started->mapSeconds;
        }
        const auto started = startAndWaitForWindow(x, ZAVORI_PROGRAM, "pelka");
        const auto shown = started ? pageAfterMap(x, *started, *idleSize) : std::nullopt;
        if (! shown)
        {
            state.SkipWithError("the program did not show the unit's page");
            return;
        }
        map = started->mapSeconds;
        page = *shown;
        state.SetIterationTime(map + page);
    }
    state.counters["bare_map_s"] = bareMap;
    state.counters["map_s"] = map;
    state.counters["map_ratio"] = map / bareMap;
    state.counters["page_after_map_s"] = page;
}

bool displayOrSkip(benchmark::State& state, const WindowWatch& x)
{
    if (! x.ok())
        state.SkipWithError("no display: run under scripts/with-display.sh");
    return x.ok();
}

/** Argument 0, 1, 2: no unit, an emulated Pelka, an emulated Halvo. */
juce::String emulatedUnitOf(const benchmark::State& state)
{
    const char* units[] = { "", "pelka", "halvo" };
    return units[state.range(0)];
}

/** The bare window started, to run beside the program while both are measured; nothing (the
    benchmark skipped) when it did not map. */
std::optional<Started> startBareWindow(benchmark::State& state, WindowWatch& x)
{
    auto bare = startAndWaitForWindow(x, ZAVORI_BARE_WINDOW, {});
    if (! bare)
        state.SkipWithError("the bare window did not map");
    else if (! zavori::bench::pinToCore(bare->launch->pid, zavori::bench::measurementCore()))
    {
        state.SkipWithError("the bare window could not be kept on the measurement core");
        return std::nullopt;
    }
    return bare;
}

void IdleCpu(benchmark::State& state)
{
    WindowWatch x;
    if (! displayOrSkip(state, x))
        return;
    const auto unit = emulatedUnitOf(state);
    const auto idleSize = unit.isNotEmpty() ? idlePageSize(x) : std::optional<std::pair<int, int>>();

    double bareShare = 0, share = 0;
    for (auto _ : state)
    {
        const auto bare = startBareWindow(state, x);
        if (! bare)
            return;
        const auto started = startAndWaitForWindow(x, ZAVORI_PROGRAM, unit);
        if (! started || (idleSize && ! pageAfterMap(x, *started, *idleSize)))
        {
            state.SkipWithError("the program did not show its page");
            return;
        }
        if (! zavori::bench::pinToCore(started->launch->pid, zavori::bench::measurementCore()))
        {
            state.SkipWithError("the program could not be kept on the measurement core");
            return;
        }
        std::tie(share, bareShare) = idleCpuShares(*started->launch, *bare->launch);
        state.SetIterationTime(idleSeconds);
    }
    state.counters["bare_cpu_pct"] = bareShare * 100.0;
    state.counters["cpu_pct"] = share * 100.0;
    state.counters["ratio"] = share / bareShare;
}

void IdleCpuPerPage(benchmark::State& state)
{
    WindowWatch x;
    if (! displayOrSkip(state, x))
        return;
    zavori::bench::TourOptions options;
    options.unit = emulatedUnitOf(state);
    options.idleSeconds = idleSeconds;
    std::unique_ptr<zavori::bench::BenchStore> store;
    if (state.range(1) >= 1)
    {
        store = std::make_unique<zavori::bench::BenchStore>(40);
        options.storeRoot = store->root();
        options.storeCabinets = store->cabinetCount();
        options.scale = 1.0f;
        options.pointerOnControl = state.range(1) == 1;
        options.visitStore = true;
    }

    zavori::bench::TourFigures figures;
    for (auto _ : state)
    {
        const auto bare = startBareWindow(state, x);
        if (! bare)
            return;
        options.referencePid = bare->launch->pid;
        options.core = zavori::bench::measurementCore();
        juce::String error;
        const auto tour = zavori::bench::tourInChild(options, error);
        if (! tour)
        {
            state.SkipWithError(error.toRawUTF8());
            return;
        }
        figures = *tour;
        state.SetIterationTime(idleSeconds * (double) figures.pages.size());
    }
    double worst = 0, bareShares = 0;
    for (const auto& page : figures.pages)
    {
        if (page.referenceCpuShare <= 0)
        {
            state.SkipWithError("the bare window ended during the tour");
            return;
        }
        bareShares += page.referenceCpuShare;
        const double ratio = page.idleCpuShare / page.referenceCpuShare;
        state.counters[(page.page + "_ratio").toStdString()] = ratio;
        worst = std::max(worst, ratio);
    }
    state.counters["max_ratio"] = worst;
    state.counters["bare_cpu_pct"] = bareShares / (double) figures.pages.size() * 100.0;
}
} // namespace

BENCHMARK(StartToEditorPage)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(IdleCpu)->Arg(0)->Arg(1)->Arg(2)->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);
BENCHMARK(IdleCpuPerPage)->Args({ 1, 0 })->Args({ 2, 0 })->Args({ 1, 1 })->Args({ 2, 1 })->Args({ 1, 2 })->Args({ 2, 2 })->Iterations(1)->UseManualTime()->Unit(benchmark::kSecond);

int main(int argc, char** argv)
{
    if (const auto tourExit = zavori::bench::runPageTourIfAsked(argc, argv))
        return *tourExit;
    benchmark::Initialize(&argc, argv);
    for (int i = 1; i < argc; ++i)
    {
        const juce::String arg(argv[i]);
        if (arg.startsWith("--idle-seconds="))
            idleSeconds = juce::jmax(0.5, arg.fromFirstOccurrenceOf("=", false, false).getDoubleValue());
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
