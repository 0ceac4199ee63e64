#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** The requests that sending a preset to a unit makes of the USB writer. The USB side
    implements it over its writer thread; the requests only queue and return at once. */
class PresetSender
{
public:
    virtual ~PresetSender() = default;

    /** Queues a name for preset slot `preset`: upper-cased, count characters (at most 32). */
    virtual void sendName(int preset, const juce::String& name, int count) = 0;

    /** Queues the preset cabinet-name command with these length bytes of arguments (at most
        62); the sender puts the command code before them. An unsent cabinet name is replaced
        (a two-channel preset's second instance has a mailbox of its own). */
    virtual void sendCabinetName(int length, const juce::uint8* arguments) = 0;

    /** Queues the 35 values of a single-channel preset for slot `preset`. */
    virtual void sendParameterBlock(int preset, const int* values35) = 0;

    /** Queues the two blocks of 67 values of a two-channel preset for slot `preset`. */
    virtual void sendParameterBlocks(int preset, const int* valuesA67, const int* valuesB67) = 0;

    /** Sleeps the calling thread; the unit needs the pauses between the requests. */
    virtual void pause(int milliseconds) = 0;
};
} // namespace zavori
