#pragma once
#include <cstdint>

namespace engine {

// Frame time as the game reads it. The World advances it once per frame.
struct Time {
  static inline float timeScale = 1.0f;          // 0 freezes scaled time
  static inline float deltaTime = 0.0f;          // scaled seconds of this frame
  static inline float unscaledDeltaTime = 0.0f;  // real seconds of this frame
  static inline double time = 0.0;               // scaled seconds since start
  static inline double unscaledTime = 0.0;       // real seconds since start
  static inline std::uint64_t frameCount = 0;    // frames begun since start
  static constexpr float fixedDeltaTime = 0.02f;  // physics step, scaled seconds
  static inline float maximumDeltaTime = 1.0f / 3.0f;  // a stall is not replayed in full

  static void Reset() {
    timeScale = 1.0f;
    deltaTime = unscaledDeltaTime = 0.0f;
    time = unscaledTime = 0.0;
    frameCount = 0;
  }
};

}  // namespace engine
