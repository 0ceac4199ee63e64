#pragma once

#include <juce_core/juce_core.h>

namespace zavori
{
/** The update service's file check: two running byte sums modulo 256 over the whole file,
    s1 += byte, then s2 += s1. For "abc" they are 38 and 74.
    Returns 0 with both sums written, or 1 (missing, empty or unreadable file) leaving them
    untouched. It detects a damaged transfer, not a forged file. */
int computeFileChecksum(const juce::String& path, int& firstSum, int& secondSum);
} // namespace zavori
