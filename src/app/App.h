#pragma once
#include "app/CommandLine.h"

// Runs the game with these options; returns the process exit code.
int RunApp(const CommandLine& options);
