#pragma once

#include <cstddef>
#include <cstdint>

namespace zavori
{
/** The sums the unit checks on the images it receives. All run over unsigned bytes. */
struct ImageChecksum
{
    /** Block checksum: A += byte, B += A, both modulo 65536, written as four bytes
        A high, A low, B high, B low. */
    static void writeBlockChecksum(const std::uint8_t* data, std::size_t size, std::uint8_t* out) noexcept;

    /** Image checksum: the same running sums modulo 256. */
    static void computeImageChecksum(const std::uint8_t* data, std::size_t size,
                                     std::uint8_t& a, std::uint8_t& b) noexcept;

    /** Sum modulo 256 of the header bytes before the header-sum byte. */
    static std::uint8_t computeHeaderSum(const std::uint8_t* data, std::size_t size) noexcept;
};
} // namespace zavori
