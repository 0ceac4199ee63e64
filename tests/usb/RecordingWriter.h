#pragma once

#include "usb/ParameterSink.h"
#include "usb/UnitState.h"

#include <utility>
#include <vector>

namespace zavori::test
{
/** Stands in for the writer: records what it is asked to send. setParameter behaves as the
    writer's: a value the row holds as given is dropped, any other is stored in the table first. */
class RecordingWriter : public ParameterSink
{
public:
    explicit RecordingWriter(UnitState* state = nullptr) : unit(state) {}

    void setParameter(int row, int value) override
    {
        if (unit != nullptr)
        {
            if (unit->isRowGiven(row) && unit->getParameterEntryAt(row).value == value)
                return;
            unit->storeParameterValue(row, value);
        }
        parameters.emplace_back(row, value);
    }

    void sendParameter(int row, int value) override
    {
        if (unit != nullptr)
            unit->storeParameterValue(row, value);
        parameters.emplace_back(row, value);
    }

    void sendMessage(const std::uint8_t* bytes, int length) override
    {
        messages.emplace_back(bytes, bytes + length);
    }

    void queueMessages(std::initializer_list<std::initializer_list<std::uint8_t>> group) override
    {
        for (const auto& m : group)
            messages.emplace_back(m);
        groups.push_back(group.size());
    }

    UnitState* unit;
    std::vector<std::pair<int, int>> parameters;
    std::vector<std::vector<std::uint8_t>> messages;
    std::vector<std::size_t> groups; // the size of each group of messages queued as one request
};
} // namespace zavori::test
