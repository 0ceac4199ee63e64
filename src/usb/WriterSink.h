#pragma once

#include "usb/ParameterSink.h"

#include <mutex>

namespace zavori
{
class USBThread;

/** Hands parameter sets and command messages to whichever writer is current. The controller
    swaps the writer on the message thread while the reader and the pages may be sending: the
    lock makes a send reach either the old writer (still alive) or the new one, never one being
    deleted. Without a writer the requests are dropped, as a stopped writer drops them. */
class WriterSink : public ParameterSink
{
public:
    void setWriter(USBThread* writer);

    void setParameter(int row, int value) override;
    void sendParameter(int row, int value) override;
    void sendMessage(const std::uint8_t* bytes, int length) override;
    void queueMessages(std::initializer_list<std::initializer_list<std::uint8_t>> messages) override;

private:
    std::mutex lock;
    USBThread* current = nullptr;
};
} // namespace zavori
