#pragma once

// A walk through the program's pages with one emulated unit, each page reached as a user reaches
// it (the Managers menu; the unit playing an arcade preset for the Arcade page), measured in a
// process of its own: the bench starts its own executable again with --page-tour=<unit>, and that
// child runs the whole program (ProgramLifetime, the message loop the application runs) in a
// fresh home and prints one line a page.
//
// Each page is entered from a home page (the editor page; the memory manager for the editor page
// itself) and left back to it. Figures of a page: the resident memory on the home page before,
// on the page, back on the home page after (each once whatever the move set going has settled),
// and the share of one core the process used while it sat on the page (over the idle seconds,
// from the process's CPU clock, in nanoseconds), and, given a reference process, that one's
// share over the same seconds. The pointer rests in a corner of the screen,
// away from the window, or, when asked, on a control of each page (a knob where the page has
// one on screen, else a button), as a user's hand rests on the mouse.
//
// Asked for, the window takes a size of the View menu first, and the program signs in (User >
// Log In) to a store (support/BenchStore.h) and waits until every store cabinet is listed
// before the tour starts; signed in, the tour may end on the store page.
//
// Threads: the child's tour runs on a thread of its own that only posts work to the message
// thread and waits for it; everything of the program runs on the message thread.

#include <juce_core/juce_core.h>
#include <juce_events/juce_events.h>

#include <optional>
#include <vector>

namespace zavori::bench
{
/** A fresh home for a program of this process or its children, as a user's first start finds
    it (the XDG folders and HOME are set to it); the store address points at storeRoot, or at a
    closed local port. */
juce::File makeFreshHome(const juce::String& storeRoot = {});

/** Call before the framework starts in a process that runs the program without being it. The
    framework sets up the X display as for the program (its X error handler among it) only when
    it believes it runs as an application; without that, a harmless error (a window just gone,
    asked about once more) ends the process with Xlib's own handler. */
inline void setUpTheDisplayAsTheProgramDoes()
{
    juce::JUCEApplicationBase::createInstance = []() -> juce::JUCEApplicationBase* { return nullptr; };
}

struct PageFigures
{
    juce::String page; // "editor", "memory", "preset", "setup", "arcade", "store"
    double beforeMb = 0, onMb = 0, afterMb = 0;
    double idleCpuShare = 0;
    /** The share of a core the reference process (TourOptions::referencePid) used over the very
        same seconds; 0 without one. */
    double referenceCpuShare = 0;
};

struct TourFigures
{
    std::vector<PageFigures> pages;
    /** Resident memory with the unit's first page up (signed in, when asked, once the store is
        listed), and the most the process ever held. */
    double startMb = 0, peakMb = 0;
};

struct TourOptions
{
    juce::String unit; // "pelka", "halvo"
    /** How long each page is watched for its idle CPU; 0: not measured. */
    double idleSeconds = 0;
    /** A window scale of the View menu (0.5, 0.75, 1.0); 0: the one the program chose. */
    float scale = 0;
    /** The store to sign in to (BenchStore::root) and how many cabinets it lists; empty: signed out. */
    juce::String storeRoot;
    int storeCabinets = 0;
    bool pointerOnControl = false;
    /** Signed in, the tour ends on the store page, entered through the editor's store button
        (its welcome window closed) and left through the Managers menu. */
    bool visitStore = false;
    /** A process watched beside each page over the same seconds (the bare window), so that a
        page's share is set against the reference's under the same machine load; 0: none. */
    int referencePid = 0;
    /** The one core the child runs on (pinToCore), the reference's too; -1: any. */
    int core = -1;
};

/** In the child (--page-tour=<unit> among the arguments): runs the tour, prints its lines and
    returns the process's exit code. Otherwise nothing (the bench goes on). */
std::optional<int> runPageTourIfAsked(int argc, char** argv);

/** Starts this executable as a tour child and reads its figures. Nothing when the child failed
    (error says why). */
std::optional<TourFigures> tourInChild(const TourOptions& options, juce::String& error);

/** Resident memory of a process, in MB (VmRSS), 0 when unknown. */
double residentMb(int pid);

/** The bare window (bench/reference) started, its resident memory read once it has settled, and
    ended. */
std::optional<double> bareWindowResidentMb(const char* path);

/** The core an idle program and its reference are measured on: the last this process may run
    on. On a shared or virtual machine a wake-up's cost moves by half from one core to the next
    and from one second to the next; two processes on one core over the same seconds meet the
    same cost, and their ratio resolves a few percent. */
int measurementCore();

/** Confines every thread of a process (0: this one) to one core; the threads it starts later
    inherit it. False when a thread could not be moved. */
bool pinToCore(int pid, int core);

/** The CPU time a process has used on all its threads now running, in nanoseconds (the sum of
    /proc/<pid>/task/<tid>/schedstat); -1 when the process is gone. */
double processCpuNanoseconds(int pid);
} // namespace zavori::bench
