/*
 * Plays a clip on the current device and keeps only the latest voice id, so Stop and isPlaying do
 * not reach earlier plays that still overlap.
 */
#include "engine/audio/AudioSource.h"

#include "engine/audio/AudioDevice.h"

namespace engine::audio {

bool AudioSource::Play() {
  AudioDevice* d = AudioDevice::Current();
  if (!d || !clip_) return false;
  voice_ = d->Play(clip_, volume_);
  return voice_ != 0;
}

void AudioSource::Stop() {
  if (AudioDevice* d = AudioDevice::Current(); d && voice_) d->Stop(voice_);
  voice_ = 0;
}

bool AudioSource::isPlaying() const {
  AudioDevice* d = AudioDevice::Current();
  return d && voice_ && d->IsPlaying(voice_);
}

}  // namespace engine::audio
