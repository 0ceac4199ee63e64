/*
 * Forwards parameter sets and messages to whichever writer thread setWriter last installed, and
 * drops them while none is installed. The same lock guards every forward and the swap, so
 * setWriter waits for a call in progress.
 */
#include "usb/WriterSink.h"

#include "usb/USBThread.h"

namespace zavori
{
void WriterSink::setWriter(USBThread* writer)
{
    const std::lock_guard<std::mutex> guard(lock);
    // Once setWriter(nullptr) has returned, the old writer is never called through this sink
    // again.
    current = writer;
}

void WriterSink::setParameter(int row, int value)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (current != nullptr)
        current->setParameter(row, value);
}

void WriterSink::sendParameter(int row, int value)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (current != nullptr)
        current->sendParameter(row, value);
}

void WriterSink::sendMessage(const std::uint8_t* bytes, int length)
{
    const std::lock_guard<std::mutex> guard(lock);
    // The writer's sendMessage takes the length before the bytes.
    if (current != nullptr)
        current->sendMessage(length, bytes);
}

void WriterSink::queueMessages(std::initializer_list<std::initializer_list<std::uint8_t>> messages)
{
    const std::lock_guard<std::mutex> guard(lock);
    if (current != nullptr)
        current->sendMessageGroup(messages);
}
} // namespace zavori
