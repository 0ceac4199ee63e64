#pragma once

#include <optional>

namespace zavori
{
/** done / total, or nothing when the total is 0 or less: a unit (or a file shorter than one
    chunk) can give a total of 0, and the caller then keeps the progress it had. */
inline std::optional<double> progressFraction(double done, double total)
{
    if (! (total > 0.0))
        return std::nullopt;
    return done / total;
}
} // namespace zavori
