#pragma once

#include <array>
#include <cstdint>

namespace zavori
{
/** Every report between the editor and a unit is 64 bytes, both ways. */
static constexpr int usbReportSize = 64;

/** The report ID of every host-to-unit report. */
static constexpr std::uint8_t outputReportId = 2;

/** The USB identity every unit of the family carries. */
static constexpr std::uint16_t corvaneVendorId = 0x0483;
static constexpr std::uint16_t corvaneProductId = 0x5710;

using UsbReport = std::array<std::uint8_t, usbReportSize>;
} // namespace zavori
