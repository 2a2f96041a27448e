/*
 * Connects a Mixer to an SDL output. SDL calls Callback on its own audio thread to pull mixed
 * frames, while the other methods change the same mixer from the caller's side; SDL holds the
 * device lock around the callback, so taking it here keeps the two apart. Play gives a voice only
 * after a successful Open.
 */
#include "engine/audio/AudioDevice.h"

#include <string>

#include <SDL.h>

#include "engine/os/Log.h"

namespace engine::audio {

namespace {
// Holds the device lock for a scope; a no-op when there is no device.
struct Lock {
  SDL_AudioDeviceID id;
  explicit Lock(SDL_AudioDeviceID d) : id(d) {
    if (id) SDL_LockAudioDevice(id);
  }
  ~Lock() {
    if (id) SDL_UnlockAudioDevice(id);
  }
};
}  // namespace

AudioDevice::AudioDevice() = default;

AudioDevice::~AudioDevice() {
  Close();
  if (current_ == this) current_ = nullptr;
}

bool AudioDevice::Open() {
  if (device_) return true;
  if (!subsystem_) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      LogWarning(std::string("no sound: ") + SDL_GetError());
      return false;
    }
    subsystem_ = true;
  }
  SDL_AudioSpec want{};
  want.freq = 44100;
  want.format = AUDIO_F32SYS;
  want.channels = 2;
  want.samples = 1024;
  want.callback = &AudioDevice::Callback;
  want.userdata = this;
  SDL_AudioSpec have{};
  // SDL converts to whatever the hardware wants, so the mixer always sees this format.
  device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
  // Releases the subsystem as well, so a later Open starts again from the beginning.
  if (!device_) {
    LogWarning(std::string("no sound: ") + SDL_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
    return false;
  }
  // SDL opens a device paused, so the mixer can be replaced without the lock until the unpause
  // below. The new mixer starts at full volume and needs master_ copied in.
  mixer_ = Mixer(want.freq);
  mixer_.SetMasterVolume(master_);
  SDL_PauseAudioDevice(device_, 0);
  return true;
}

void AudioDevice::Close() {
  // Closing ends the callbacks, so StopAll can then touch the mixer unlocked.
  if (device_) {
    SDL_CloseAudioDevice(device_);
    device_ = 0;
  }
  mixer_.StopAll();
  if (subsystem_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    subsystem_ = false;
  }
}

void AudioDevice::Callback(void* self, Uint8* stream, int bytes) {
  auto* d = static_cast<AudioDevice*>(self);
  // One stereo float frame takes 8 bytes: 8192 bytes make 1024 frames.
  d->mixer_.Mix(reinterpret_cast<float*>(stream), bytes / int(2 * sizeof(float)));
}

std::uint32_t AudioDevice::Play(SoundClipPtr clip, float volume) {
  if (!device_) return 0;
  Lock lock(device_);
  return mixer_.Play(std::move(clip), volume);
}

void AudioDevice::Stop(std::uint32_t voice) {
  Lock lock(device_);
  mixer_.Stop(voice);
}

void AudioDevice::StopAll() {
  Lock lock(device_);
  mixer_.StopAll();
}

bool AudioDevice::IsPlaying(std::uint32_t voice) const {
  Lock lock(device_);
  return mixer_.IsPlaying(voice);
}

void AudioDevice::SetMasterVolume(float volume) {
  Lock lock(device_);
  mixer_.SetMasterVolume(volume);
  // Keeps the clamped value, even with no device, for the next Open to apply.
  master_ = mixer_.masterVolume();
}

void AudioDevice::SetPaused(bool paused) {
  if (device_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

}  // namespace engine::audio
