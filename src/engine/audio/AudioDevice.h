#pragma once
#include <cstdint>

#include <SDL_audio.h>

#include "engine/audio/Mixer.h"
#include "engine/audio/SoundClip.h"

namespace engine::audio {

// The sound output: one SDL audio device fed by a Mixer. With no audio device (or when the app
// runs headless and never opens it) everything still works and is silent: Play returns 0 and
// nothing fails. The app makes one and sets it as the current device for AudioSource.
class AudioDevice {
 public:
  AudioDevice();
  ~AudioDevice();
  AudioDevice(const AudioDevice&) = delete;
  AudioDevice& operator=(const AudioDevice&) = delete;

  // Opens the default output; false (with one log line) when there is none. Safe to call again.
  bool Open();
  void Close();
  bool isOpen() const { return device_ != 0; }

  // One-shot sound at a volume in 0..1; several play at once. Returns a voice id, 0 when silent.
  std::uint32_t Play(SoundClipPtr clip, float volume = 1.0f);
  void Stop(std::uint32_t voice);
  void StopAll();
  bool IsPlaying(std::uint32_t voice) const;
  void SetMasterVolume(float volume);
  // Pauses output (app in the background) without losing what plays.
  void SetPaused(bool paused);

  // The device AudioSource components play on (null: silent).
  static AudioDevice* Current() { return current_; }
  static void SetCurrent(AudioDevice* d) { current_ = d; }

 private:
  static void Callback(void* self, Uint8* stream, int bytes);
  Mixer mixer_;
  SDL_AudioDeviceID device_ = 0;
  bool subsystem_ = false;
  float master_ = 1.0f;
  static inline AudioDevice* current_ = nullptr;
};

}  // namespace engine::audio
