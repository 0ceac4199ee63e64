#pragma once

#include "AssembledProgram.h"

namespace zavori::test
{
/** The whole-program harness's former name, still used by the simulation page's program test
    (tests/editors/PelkaComponentInProgramTest.cpp); new tests use AssembledProgram. */
using RunningShell = AssembledProgram;
} // namespace zavori::test
