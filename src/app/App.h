#pragma once
#include "app/CommandLine.h"

// Runs the game with these options; returns the process exit code. noexcept: in the browser the
// frame loop starts by unwinding out of here, and a caller that could catch would free this
// frame's locals, which the loop goes on using.
int RunApp(const CommandLine& options) noexcept;
