#pragma once

#include "ResourceWriter.h"

#include <vector>

namespace zavori::artgen
{
/** The factory presets of the Pelka, D.R.X. and Halvo families as .top texts, written with the
    program's own preset writers and named as the factory preset scan looks them up
    ("PELKA_01_CLEAN_BALLADE_top"): each family in ascending preset number.

    Pelka and D.R.X.: 128 one-instance presets; 01 to 64 are arcade presets, 65 to 128 the
    simulation presets of the same 64 sounds; the D.R.X. arcade presets carry dialect version 8.
    Halvo: 100 two-instance presets; 00 to 49 in the current layout for a Halvo, 50 to 99 the
    same sounds in the firmware-3 layout with the ZT-515's product code. Every value comes from
    the tables in the source: the same texts come out of every build. */
std::vector<Resource> factoryPresets();
} // namespace zavori::artgen
