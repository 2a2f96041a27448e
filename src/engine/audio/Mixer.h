#pragma once
#include <cstdint>
#include <vector>

#include "engine/audio/SoundClip.h"

namespace engine::audio {

// Sums the playing one-shot sounds into interleaved stereo float frames. Knows nothing of the
// device, so it is the same with a sound card, headless, and in tests. Not locked: the caller
// (AudioDevice) holds the device lock around every call.
class Mixer {
 public:
  explicit Mixer(int sampleRate = 44100, int maxVoices = 32) : rate_(sampleRate), maxVoices_(maxVoices) {}

  // Starts a sound; returns its voice id (never 0), or 0 for an empty clip. With every voice
  // busy the oldest sound gives way. Volume is clamped to 0..1.
  std::uint32_t Play(SoundClipPtr clip, float volume = 1.0f);
  void Stop(std::uint32_t voice);
  void StopAll() { voices_.clear(); }
  bool IsPlaying(std::uint32_t voice) const;
  int activeVoices() const { return int(voices_.size()); }

  void SetMasterVolume(float v);
  float masterVolume() const { return master_; }
  int sampleRate() const { return rate_; }

  // Writes `frames` stereo frames (2 floats each), clipped to -1..1; finished sounds are dropped.
  void Mix(float* out, int frames);

 private:
  struct Voice {
    std::uint32_t id;
    SoundClipPtr clip;
    float volume;
    double position;  // in clip samples
    double step;      // clip samples per output frame (clip rate / mixer rate)
  };
  int rate_;
  int maxVoices_;
  float master_ = 1.0f;
  std::uint32_t nextId_ = 1;
  std::vector<Voice> voices_;  // oldest first
};

}  // namespace engine::audio
