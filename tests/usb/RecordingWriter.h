#pragma once

#include "usb/ParameterSink.h"
#include "usb/UnitState.h"

#include <utility>
#include <vector>

namespace zavori::test
{
/** Stands in for the writer: records what it is asked to send. setParameter behaves as the
    writer's: an unchanged value is dropped, a new one is stored in the table first. */
class RecordingWriter : public ParameterSink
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

    UnitState* unit;
    std::vector<std::pair<int, int>> parameters;
    std::vector<std::vector<std::uint8_t>> messages;
};
} // namespace zavori::test
