#pragma once

#include <cstdint>
#include <initializer_list>

namespace zavori
{
/** Where parameter changes and command messages for the unit go: the writer thread implements
    it, so the value tables can hand values on without knowing the writer. Both calls return at
    once; the writer sends within about a millisecond. */
class ParameterSink
{
public:
    virtual ~ParameterSink() = default;

    /** Queues [1, row, value] unless the row already holds value; stores the value in the
        parameter table first. */
    virtual void setParameter(int row, int value) = 0;

    /** Queues a command message (byte 0 is the command code, 1..63 bytes). An unsent message
        with the same code is replaced. */
    virtual void sendMessage(const std::uint8_t* bytes, int length) = 0;

    void queueMessage(std::initializer_list<std::uint8_t> bytes)
    {
        sendMessage(bytes.begin(), static_cast<int>(bytes.size()));
    }
};
} // namespace zavori
