#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** One downloadable file of the update service, with what the computer knows of it. */
struct UpdateItem
{
    enum Kind { program = 0, cabinet = 1, firmware = 2 };

    enum State
    {
        nothingFound = 0,
        available = 1, // on the server; no verified copy here
        ready = 3,     // here and verified
        failed = 4,    // downloaded but did not verify
        declined = 5   // the user said no; treated like any state but ready
    };

    int kind = program;
    juce::URL url;
    juce::String localFile;
    juce::String name;
    juce::String version;
    juce::String description;
    int fileSize = 0;
    int checksumA = 0;
    int checksumB = 0;
    int state = nothingFound;
};
} // namespace zavori
