#pragma once
#include <cstdint>

#include "engine/Component.h"
#include "engine/audio/SoundClip.h"

namespace engine::audio {

// A sound on a node (an effect's explosion, a button's click): plays its clip once per Play on
// the current AudioDevice; silent when there is none. Stops when its node is disabled or destroyed.
class AudioSource : public Component {
 public:
  AudioSource() = default;
  explicit AudioSource(SoundClipPtr clip, float volume = 1.0f) : clip_(std::move(clip)), volume_(volume) {}

  void SetClip(SoundClipPtr clip) { clip_ = std::move(clip); }
  const SoundClipPtr& clip() const { return clip_; }
  void SetVolume(float v) { volume_ = v < 0 ? 0 : (v > 1 ? 1 : v); }
  float volume() const { return volume_; }

  // Starts the clip again (several may overlap); true when a device took it.
  bool Play();
  void Stop();
  bool isPlaying() const;

  void OnDisable() override { Stop(); }
  void OnDestroy() override { Stop(); }

 private:
  SoundClipPtr clip_;
  float volume_ = 1.0f;
  std::uint32_t voice_ = 0;
};

}  // namespace engine::audio
