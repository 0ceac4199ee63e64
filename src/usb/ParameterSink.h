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

    /** Queues [1, row, value] unless the row already holds value as one the unit gave (not the
        writer's stand-in for a row it has not told); stores the value in the parameter table
        first. */
    virtual void setParameter(int row, int value) = 0;
    /** The same whatever the row holds: a unit told the preset it plays loads it again. */
    virtual void sendParameter(int row, int value) = 0;

    /** Queues a command message (byte 0 is the command code, 1..63 bytes). An unsent message
        with the same code is replaced. */
    virtual void sendMessage(const std::uint8_t* bytes, int length) = 0;

    void queueMessage(std::initializer_list<std::uint8_t> bytes)
    {
        sendMessage(bytes.begin(), static_cast<int>(bytes.size()));
    }
    /** Queues several command messages as one request: the writer takes all of them in the
        same pass, in the order of their codes, as the unit expects a request and its follow-ups
        (the unit answers in the order it is asked). Queued one by one, a writer woken by the
        first could send it, and those after it, before the rest is queued. */
    virtual void queueMessages(std::initializer_list<std::initializer_list<std::uint8_t>> messages)
    {
        for (const auto& m : messages)
            queueMessage(m);
    }
};
} // namespace zavori
