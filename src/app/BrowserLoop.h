#pragma once
#include <functional>

// In the browser the page owns the frame loop: `step` runs from the animation callback until it
// returns false, then `finish` runs once and the page is told the exit code
// (Module.korvaleExited). Never returns. Each step's duration goes to Module.korvaleFrame(ms).
// It leaves by unwinding, so the callers' frames stay in place for the loop: they must not be
// able to catch (noexcept all the way up to main).
void RunBrowserFrameLoop(std::function<bool()> step, std::function<int()> finish) noexcept;
