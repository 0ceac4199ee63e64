#pragma once

namespace zavori
{
/** The maker's web pages that the shell opens. */
inline constexpr const char* makerWebsiteUrl = "https://www.quorle.example/";
inline constexpr const char* makerSupportSiteUrl = "https://support.quorle.example/";
} // namespace zavori
