#include "engine/gfx/FrameLimiter.h"

#include <SDL.h>

namespace engine::gfx {

double FrameLimiter::Wait() {
  if (fps_ <= 0) {
    next_ = 0;
    return 0;
  }
  const std::uint64_t freq = SDL_GetPerformanceFrequency();
  const std::uint64_t interval = freq / static_cast<std::uint64_t>(fps_);
  std::uint64_t now = SDL_GetPerformanceCounter();
  if (next_ == 0 || now >= next_ + interval) {
    // First frame, or we are more than a frame late: start counting from now.
    next_ = now + interval;
    return 0;
  }
  double slept = 0;
  if (now < next_) {
    const std::uint64_t start = now;
    // Sleep most of the gap, then spin the last millisecond for an even cadence.
    double ms = static_cast<double>(next_ - now) * 1000.0 / static_cast<double>(freq);
    if (ms > 1.5) SDL_Delay(static_cast<Uint32>(ms - 1.0));
    while ((now = SDL_GetPerformanceCounter()) < next_) {
    }
    slept = static_cast<double>(now - start) / static_cast<double>(freq);
  }
  next_ += interval;
  return slept;
}

}  // namespace engine::gfx
