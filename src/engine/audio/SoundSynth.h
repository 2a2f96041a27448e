#pragma once
#include <cstdint>

#include "engine/audio/SoundClip.h"

namespace engine::audio {

// The game's sound effects, made by our own code (no recorded files). The same seed gives the
// same samples. Peaks stay below 0.9 and every effect fades out to silence.
class SoundSynth {
 public:
  static constexpr int kSampleRate = 44100;
  enum class Effect { Explosion, Impact, Absorb, Click };
  // The effect made once and shared (default seeds), for AudioSource and AudioDevice::Play.
  static SoundClipPtr Get(Effect effect);
  // A deep boom: a falling low thump under decaying, darkening noise (about 1.2 s).
  static SoundClip Explosion(std::uint32_t seed = 1);
  // Two bodies meeting: a short knock (about 0.25 s).
  static SoundClip Impact(std::uint32_t seed = 2);
  // Matter drawn into a star: a soft rising, wavering tone (about 0.8 s).
  static SoundClip Absorb(std::uint32_t seed = 3);
  // A menu button: a very short tick (about 0.04 s).
  static SoundClip Click();
};

}  // namespace engine::audio
