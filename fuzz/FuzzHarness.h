#pragma once

// What the fuzz targets share: a logger that drops the lines the program writes about refused
// input (a fuzzer would spend its time writing them) and a scratch folder of the target's own.

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <unistd.h>

namespace zavori::fuzz
{
struct SilentLogger : juce::Logger
{
    void logMessage(const juce::String&) override {}
};

/** Call at the start of every input: the program may have installed another logger. */
inline void silenceLog()
{
    static SilentLogger logger;
    juce::Logger::setCurrentLogger(&logger);
}

/** An empty folder in the temporary folder, made on the first call and removed at exit. Named
    after the process, so that targets running side by side never share one. */
inline const juce::File& scratchFolder()
{
    // Never destroyed, so that the exit handler can still remove it.
    static const juce::File* folder = [] {
        auto* f = new juce::File(juce::File::getSpecialLocation(juce::File::tempDirectory)
                                     .getChildFile("zavori-fuzz-scratch-" + juce::String((int) ::getpid())));
        f->deleteRecursively();
        f->createDirectory();
        std::atexit([] { scratchFolder().deleteRecursively(); });
        return f;
    }();
    return *folder;
}

/** The bytes as a zlib stream, for targets whose input is an XML text that a reader finds
    behind a zlib layer. */
inline juce::MemoryBlock zlibCompressed(const void* data, size_t size)
{
    juce::MemoryBlock compressed;
    {
        juce::MemoryOutputStream out(compressed, false);
        juce::GZIPCompressorOutputStream zlib(out);
        zlib.write(data, size);
        zlib.flush();
    }
    return compressed;
}

/** Removes whatever the last input left in the scratch folder. */
inline void emptyScratchFolder()
{
    for (auto& entry : scratchFolder().findChildFiles(juce::File::findFilesAndDirectories, false, "*"))
        entry.deleteRecursively();
}
} // namespace zavori::fuzz
