/*
 * Keeps a list of voices, each a clip with a fractional read position, and sums them into the
 * output block on every Mix. Play appends to the list, so the front is the oldest; Mix moves the
 * positions on and drops voices that have passed their last sample.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cstring>

namespace engine::audio {

std::uint32_t Mixer::Play(SoundClipPtr clip, float volume) {
  if (!clip || clip->samples.empty() || clip->sampleRate <= 0 || maxVoices_ <= 0) return 0;
  if (int(voices_.size()) >= maxVoices_) voices_.erase(voices_.begin());
  const std::uint32_t id = nextId_++;
  // 0 means no voice, so the counter skips it when it wraps.
  if (nextId_ == 0) nextId_ = 1;
  voices_.push_back({id, std::move(clip), std::clamp(volume, 0.0f, 1.0f), 0.0, 0.0});
  Voice& v = voices_.back();
  // A 22050 Hz clip in a 44100 Hz mixer steps by 0.5, so each sample spans two frames.
  v.step = double(v.clip->sampleRate) / double(rate_);
  return id;
}

void Mixer::Stop(std::uint32_t voice) {
  std::erase_if(voices_, [&](const Voice& v) { return v.id == voice; });
}

bool Mixer::IsPlaying(std::uint32_t voice) const {
  return std::any_of(voices_.begin(), voices_.end(), [&](const Voice& v) { return v.id == voice; });
}

void Mixer::SetMasterVolume(float v) { master_ = std::clamp(v, 0.0f, 1.0f); }

void Mixer::Mix(float* out, int frames) {
  if (frames <= 0) return;
  std::memset(out, 0, sizeof(float) * 2 * std::size_t(frames));
  for (Voice& v : voices_) {
    const auto& s = v.clip->samples;
    // Play refuses empty clips, so size() - 1 cannot wrap.
    const double last = double(s.size() - 1);
    const float gain = v.volume * master_;
    for (int f = 0; f < frames && v.position <= last; ++f) {
      // Linear interpolation between neighbouring samples, for clips of another rate.
      const std::size_t i = std::size_t(v.position);
      const float frac = float(v.position - double(i));
      const float a = s[i], b = i + 1 < s.size() ? s[i + 1] : 0.0f;
      const float x = (a + (b - a) * frac) * gain;
      out[2 * f] += x;
      out[2 * f + 1] += x;
      v.position += v.step;
    }
  }
  std::erase_if(voices_, [](const Voice& v) { return v.position > double(v.clip->samples.size() - 1); });
  // Limits the sum, not each voice: two sounds at 0.7 add to 1.4 and come out as 1.
  for (int i = 0; i < 2 * frames; ++i) out[i] = std::clamp(out[i], -1.0f, 1.0f);
}

}  // namespace engine::audio
