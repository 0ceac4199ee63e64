#pragma once

// The layout of the simulation pages lives with the program, whose pages place their controls by
// the same numbers the backgrounds are drawn from.
#include "resources/SimulationLayout.h"

namespace zavori::artgen
{
namespace layout = zavori::layout;
}
