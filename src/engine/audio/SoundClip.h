#pragma once
#include <memory>
#include <vector>

namespace engine::audio {

// A mono sound in memory: samples in -1..1 at a sample rate.
struct SoundClip {
  int sampleRate = 44100;
  std::vector<float> samples;
  float duration() const { return sampleRate > 0 ? float(samples.size()) / float(sampleRate) : 0.0f; }
};

using SoundClipPtr = std::shared_ptr<const SoundClip>;

}  // namespace engine::audio
