#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** One queued step of work on the unit's memory: a page turns a gesture into a batch of these
    and its timer runs them one at a time. Each page that keeps a queue gives `kind` its own
    meaning; `step` follows the same scheme everywhere. A plain value record. */
struct TransferRequest
{
    /** How far a request has got. */
    enum Step
    {
        newStep = 1,
        /** An erase was sent, or a replace is ready for writing (replaces start here). */
        eraseSentOrReadyStep = 2,
        moveSentStep = 3,
        /** The file was handed over for sending. */
        fileSentStep = 4,
        doneStep = 5
    };

    int kind = 0;
    /** The slot of the unit bank acted on: the entry to erase, a move's destination, the slot a
        file is written to. */
    int slot = 0;
    /** A move: the slot the entry is taken from. */
    int sourceSlot = 0;
    /** A write or replace: the computer file sent. */
    juce::File file;
    /** 0 until measured; then the milliseconds the request took. */
    int durationMs = 0;
    int step = newStep;
    /** A write or replace: the name on the unit (may be empty: the file's name is taken). */
    juce::String name;
    /** A computer folder (the preset managers' save destination). */
    juce::File folder;
    /** The unit bank of a write (the arcade page's transfer). */
    int tag = 0;
};
} // namespace zavori
