#pragma once

#include "usb/UnitState.h"
#include "usb/WriterHandshake.h"

#include <utility>
#include <vector>

namespace zavori::test
{
/** Stands in for the writer: records what it is asked to send and keeps the file-transfer flags
    the reader's handshake changes. setParameter behaves as the writer's: an unchanged value is
    dropped, a new one is stored in the table first. */
class RecordingWriter : public WriterHandshake
{
public:
    explicit RecordingWriter(UnitState* state = nullptr) : unit(state) {}

    void setParameter(int row, int value) override
    {
        if (unit != nullptr)
        {
            if (unit->getParameterEntryAt(row).value == value)
                return;
            unit->storeParameterValue(row, value);
        }
        parameters.emplace_back(row, value);
    }

    void sendMessage(const std::uint8_t* bytes, int length) override
    {
        messages.emplace_back(bytes, bytes + length);
    }

    void requestReply() override { ++replies; }
    void finishOperation() override { transferRequested = busy = maySend = transferStarted = false; }
    void acknowledgeFileReport() override
    {
        if (busy)
        {
            busy = false;
            maySend = true;
        }
    }
    void endFileTransfer(bool clearRequest) override
    {
        busy = maySend = transferStarted = false;
        if (clearRequest)
            transferRequested = false;
    }
    int currentFileType() const override { return fileType; }

    UnitState* unit;
    std::vector<std::pair<int, int>> parameters;
    std::vector<std::vector<std::uint8_t>> messages;
    int replies = 0;
    bool transferRequested = false, busy = false, maySend = false, transferStarted = false;
    int fileType = 0;
};
} // namespace zavori::test
