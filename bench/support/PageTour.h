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
// and the share of one core the process used while it sat on the page (over the idle seconds).
// The pointer rests in a corner of the screen, away from the window.
//
// Threads: the child's tour runs on a thread of its own that only posts work to the message
// thread and waits for it; everything of the program runs on the message thread.

#include <juce_core/juce_core.h>

#include <optional>
#include <vector>

namespace zavori::bench
{
struct PageFigures
{
    juce::String page; // "editor", "memory", "preset", "setup", "arcade"
    double beforeMb = 0, onMb = 0, afterMb = 0;
    double idleCpuShare = 0;
};

struct TourFigures
{
    std::vector<PageFigures> pages;
    /** Resident memory with the unit's first page up, and the most the process ever held. */
    double startMb = 0, peakMb = 0;
};

/** In the child (--page-tour=<unit> among the arguments): runs the tour, prints its lines and
    returns the process's exit code. Otherwise nothing (the bench goes on). */
std::optional<int> runPageTourIfAsked(int argc, char** argv);

/** Starts this executable as a tour child for unit ("pelka", "halvo") and reads its figures;
    idleSeconds is how long each page is watched for its idle CPU (0: not measured). Nothing
    when the child failed (error says why). */
std::optional<TourFigures> tourInChild(const juce::String& unit, double idleSeconds, juce::String& error);

/** Resident memory of a process, in MB (VmRSS), 0 when unknown. */
double residentMb(int pid);

/** The bare window (bench/reference) started, its resident memory read once it has settled, and
    ended. */
std::optional<double> bareWindowResidentMb(const char* path);
} // namespace zavori::bench
