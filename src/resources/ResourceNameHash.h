#pragma once

#include <cstdint>

namespace zavori::BinaryData
{
/** The hash under which an embedded resource is found: h = 31 * h + b over the bytes of the
    name, each byte read as a signed 8-bit value, modulo 2^32. The build refuses two names with
    the same hash, so the lookup never compares names. */
constexpr std::uint32_t hashResourceName(const char* name) noexcept
{
    std::uint32_t h = 0;

    for (; *name != 0; ++name)
        h = 31u * h + static_cast<std::uint32_t>(static_cast<std::int32_t>(static_cast<signed char>(*name)));

    return h;
}
} // namespace zavori::BinaryData
