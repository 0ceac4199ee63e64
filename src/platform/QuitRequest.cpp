#include "platform/QuitRequest.h"

namespace zavori
{
QuitRequest::Outcome QuitRequest::take(int signalNumber, Time at) noexcept
{
    if (first == 0)
    {
        first = signalNumber;
        firstAt = at;
        return Outcome::first;
    }
    // Two handlers may note their times in one order and write them in the other: a signal
    // noted before the first is the same request.
    return at - firstAt < std::chrono::milliseconds(sameRequestMs) ? Outcome::sameRequest : Outcome::endsAtOnce;
}

std::optional<QuitRequest::Time> QuitRequest::deadline(bool answered) const noexcept
{
    if (first == 0)
        return std::nullopt;
    return firstAt + std::chrono::milliseconds(limitMs(answered));
}
} // namespace zavori
