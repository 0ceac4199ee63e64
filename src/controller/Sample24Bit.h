#pragma once

#include <cstdint>

namespace zavori
{
/** A stored 24-bit sample (three bytes, least significant first, two's complement) widened to
    32 bits with the value in the top 24 bits: the unit images and the .tur files all use it. */
inline std::int32_t read24BitSample(const std::uint8_t* bytes) noexcept
{
    const std::uint32_t raw = ((std::uint32_t) bytes[2] << 24) | ((std::uint32_t) bytes[1] << 16)
                              | ((std::uint32_t) bytes[0] << 8);
    return (std::int32_t) raw;
}

/** Writes the three low bytes of value, least significant first. */
inline void write24BitSample(std::uint8_t* bytes, std::int32_t value) noexcept
{
    const auto v = (std::uint32_t) value;
    bytes[0] = (std::uint8_t) (v & 0xff);
    bytes[1] = (std::uint8_t) ((v >> 8) & 0xff);
    bytes[2] = (std::uint8_t) ((v >> 16) & 0xff);
}
} // namespace zavori
