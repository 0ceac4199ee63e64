#pragma once

#include "usb/ParameterSink.h"

namespace zavori
{
/** What the reader asks of the writer when the unit answers: the reply report and the pacing
    flags of a file transfer. The writer implements it; every call comes from the reader thread
    and must not block. */
class WriterHandshake : public ParameterSink
{
public:
    /** Sends the pending parameters and one reply report [0x7E, 0x7E, 0xFF] at the next pass. */
    virtual void requestReply() = 0;

    /** The unit finished an operation: no transfer is requested, busy or allowed any more. */
    virtual void finishOperation() = 0;

    /** The unit took the last file report: when a report is outstanding the next may go. */
    virtual void acknowledgeFileReport() = 0;

    /** The unit ended the file transfer; clearRequest also drops the transfer request. */
    virtual void endFileTransfer(bool clearRequest) = 0;

    /** The type of the file being sent (1 and 2 are two-channel firmware files), 0 when none. */
    virtual int currentFileType() const = 0;
};
} // namespace zavori
