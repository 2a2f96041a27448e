/*
 * Computes sound effects sample by sample. Each generator allocates a zeroed clip, fills it with
 * oscillators and, except for the click, filtered noise under a decay or swell, then hands it to
 * Finish for its peak level and fade. Noise state is local to a call and set from the seed, so a
 * seed repeats its samples. Get renders an effect on first request and shares that clip
 * afterwards.
 */
#include "engine/audio/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <memory>

namespace engine::audio {

namespace {

constexpr float kTwoPi = 6.28318530718f;

// xorshift32: small, fast and the same everywhere.
struct Noise {
  std::uint32_t state;
  // Zero would stay zero through every shift and xor, so a zero seed is replaced.
  explicit Noise(std::uint32_t seed) : state(seed ? seed : 0x9e3779b9u) {}
  float Next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    // Dividing by 2^31 gives 0..2, and the subtraction centres it on zero.
    return float(state) / 2147483648.0f - 1.0f;
  }
};

// The sample count is truncated to a whole number: 0.25 s gives 11025 samples.
SoundClip Make(float seconds) {
  SoundClip c;
  c.sampleRate = SoundSynth::kSampleRate;
  c.samples.assign(std::size_t(seconds * float(c.sampleRate)), 0.0f);
  return c;
}

// Scales to the given peak and fades the last few milliseconds so no effect ends in a click.
void Finish(SoundClip& c, float peak) {
  float m = 0;
  for (float s : c.samples) m = std::max(m, std::abs(s));
  // An all-zero clip has no peak to divide by and stays as it is.
  if (m > 0)
    for (float& s : c.samples) s *= peak / m;
  // At 44100 Hz this is 220 samples, about 5 ms; a shorter clip fades over its whole length.
  const std::size_t fade = std::min<std::size_t>(c.samples.size(), std::size_t(c.sampleRate / 200));
  // Counts back from the end, so the very last sample is multiplied by 0.
  for (std::size_t i = 0; i < fade; ++i) c.samples[c.samples.size() - 1 - i] *= float(i) / float(fade);
}

}  // namespace

SoundClip SoundSynth::Explosion(std::uint32_t seed) {
  SoundClip c = Make(1.2f);
  Noise noise(seed);
  const float dt = 1.0f / float(c.sampleRate);
  float low = 0, phase = 0;
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const float t = float(i) * dt;
    // The noise darkens as it decays: a one-pole low-pass whose cut-off falls with time.
    const float cutoff = 0.25f * std::exp(-t * 3.0f) + 0.02f;
    low += cutoff * (noise.Next() - low);
    // The last factor ramps up over the first 2.5 ms, so the noise does not start with a jump.
    const float rumble = low * std::exp(-t * 3.5f) * std::min(1.0f, t * 400.0f);
    const float freq = 30.0f + 50.0f * std::exp(-t * 6.0f);
    // The pitch falls from 80 Hz towards 30, so phase is summed step by step; freq * t would bend
    // the pitch wrongly.
    phase += kTwoPi * freq * dt;
    const float thump = std::sin(phase) * std::exp(-t * 5.0f);
    c.samples[i] = rumble * 2.5f + thump * 0.8f;
  }
  Finish(c, 0.85f);
  return c;
}

SoundClip SoundSynth::Impact(std::uint32_t seed) {
  SoundClip c = Make(0.25f);
  Noise noise(seed);
  const float dt = 1.0f / float(c.sampleRate);
  float low = 0, phase = 0;
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const float t = float(i) * dt;
    low += 0.3f * (noise.Next() - low);
    phase += kTwoPi * (140.0f - 60.0f * t / 0.25f) * dt;
    // The noise decays faster than the tone, whose pitch slides from 140 to 80 Hz: at 0.05 s their
    // envelopes are about 0.14 and 0.41, before the 0.7.
    c.samples[i] = low * std::exp(-t * 40.0f) + std::sin(phase) * std::exp(-t * 18.0f) * 0.7f;
  }
  Finish(c, 0.8f);
  return c;
}

SoundClip SoundSynth::Absorb(std::uint32_t seed) {
  SoundClip c = Make(0.8f);
  Noise noise(seed);
  const float dt = 1.0f / float(c.sampleRate);
  const float duration = c.duration();
  float phase = 0, hiss = 0;
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const float t = float(i) * dt;
    const float u = t / duration;
    // Starts at 220 Hz, passes about 381 halfway and nears 660 at the end.
    const float freq = 220.0f * std::pow(3.0f, u);  // rises by about a twelfth
    phase += kTwoPi * freq * dt;
    const float envelope = std::sin(3.14159265f * u);  // swells and fades
    const float waver = 1.0f + 0.3f * std::sin(kTwoPi * 9.0f * t);
    hiss += 0.05f * (noise.Next() - hiss);
    c.samples[i] = (std::sin(phase) * 0.7f + std::sin(phase * 2.0f) * 0.2f + hiss * 0.6f) * envelope * waver;
  }
  Finish(c, 0.6f);
  return c;
}

SoundClipPtr SoundSynth::Get(Effect effect) {
  // Indexed by the enum's value, so a new Effect needs a larger array as well as a case below.
  static SoundClipPtr cache[4];
  SoundClipPtr& slot = cache[int(effect)];
  if (!slot) {
    switch (effect) {
      case Effect::Explosion: slot = std::make_shared<SoundClip>(Explosion()); break;
      case Effect::Impact: slot = std::make_shared<SoundClip>(Impact()); break;
      case Effect::Absorb: slot = std::make_shared<SoundClip>(Absorb()); break;
      case Effect::Click: slot = std::make_shared<SoundClip>(Click()); break;
    }
  }
  return slot;
}

SoundClip SoundSynth::Click() {
  SoundClip c = Make(0.04f);
  const float dt = 1.0f / float(c.sampleRate);
  for (std::size_t i = 0; i < c.samples.size(); ++i) {
    const float t = float(i) * dt;
    // The pitch is constant, so the phase can come straight from t.
    c.samples[i] = std::sin(kTwoPi * 1800.0f * t) * std::exp(-t * 150.0f);
  }
  Finish(c, 0.5f);
  return c;
}

}  // namespace engine::audio
