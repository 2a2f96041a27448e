#pragma once
#include <cstdint>

namespace engine::gfx {

// Holds a frame rate by sleeping until the next frame is due. A cap of 0 or less does not wait.
// A frame that ran late does not make the next ones rush to catch up.
class FrameLimiter {
 public:
  explicit FrameLimiter(int fps = 60) { SetCap(fps); }
  void SetCap(int fps) { fps_ = fps; }
  int cap() const { return fps_; }
  // Sleeps until one frame interval has passed since the previous call; returns seconds slept.
  double Wait();

 private:
  int fps_ = 60;
  std::uint64_t next_ = 0;  // performance-counter tick when the next frame is due
};

}  // namespace engine::gfx
