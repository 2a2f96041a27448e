/*
 * Tests sound from the bottom up: mixing voices into stereo buffers, generating the effects,
 * playing through a device, and playing from a node's component. The mixer tests use tiny clips at
 * rates of 100 or 200, so that each output frame can be worked out by hand. The device tests need
 * no sound card: they choose SDL's driver through SDL_AUDIODRIVER, which has to be set before
 * Open. The last test also uses the process-wide current device and clears it again.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <SDL.h>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Mixer.h"
#include "engine/audio/SoundSynth.h"
#include "engine/os/Log.h"

using namespace engine::audio;

namespace {

// The default rate equals that of most mixers here, so one sample fills exactly one output frame.
SoundClipPtr Constant(float value, int samples, int rate = 100) {
  auto c = std::make_shared<SoundClip>();
  c->sampleRate = rate;
  c->samples.assign(std::size_t(samples), value);
  return c;
}

std::vector<float> MixFrames(Mixer& m, int frames) {
  // Two floats per frame, left then right. The 99 is far outside the mixer's range, so a sample
  // that Mix failed to write would show up.
  std::vector<float> out(std::size_t(frames) * 2, 99.0f);
  m.Mix(out.data(), frames);
  return out;
}

}  // namespace

TEST(Mixer, SoundsPlayTogetherWithTheirVolumesAndEnd) {
  Mixer m(100);
  const auto a = m.Play(Constant(0.5f, 4), 1.0f);
  const auto b = m.Play(Constant(0.4f, 2), 0.5f);
  EXPECT_NE(a, 0u);
  EXPECT_NE(a, b);
  auto out = MixFrames(m, 6);
  // Both clips sound for two frames, 0.5 * 1 + 0.4 * 0.5 = 0.7; then the first plays on alone for
  // two, and the last two are silence.
  const float expected[] = {0.7f, 0.7f, 0.5f, 0.5f, 0.0f, 0.0f};
  for (int f = 0; f < 6; ++f) {
    EXPECT_FLOAT_EQ(out[2 * f], expected[f]) << f;
    EXPECT_FLOAT_EQ(out[2 * f + 1], expected[f]) << "both channels, frame " << f;
  }
  EXPECT_EQ(m.activeVoices(), 0);
  EXPECT_FALSE(m.IsPlaying(a));
}

TEST(Mixer, ContinuesAcrossBuffersStopsAndClips) {
  Mixer m(100);
  m.SetMasterVolume(0.5f);
  const auto v = m.Play(Constant(1.0f, 5));
  auto first = MixFrames(m, 3);
  // Index 4 is the left channel of the third frame. Two of the five samples are still to come, so
  // the silence after Stop isn't just the clip's end.
  EXPECT_FLOAT_EQ(first[4], 0.5f);
  EXPECT_TRUE(m.IsPlaying(v));
  m.Stop(v);
  EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.0f);

  m.SetMasterVolume(1);
  for (int i = 0; i < 3; ++i) m.Play(Constant(0.8f, 2), 7.0f);  // volume above 1 is taken as 1
  auto loud = MixFrames(m, 1);
  // The three voices add up to 2.4.
  EXPECT_FLOAT_EQ(loud[0], 1.0f) << "the sum is clipped, not wrapped";
  // Uses up the second and last sample of each clip, so that no leftover voice disturbs the
  // negative sum below.
  MixFrames(m, 1);
  ASSERT_EQ(m.activeVoices(), 0);
  m.Play(Constant(-0.8f, 2));
  m.Play(Constant(-0.8f, 2));
  EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], -1.0f);
}

TEST(Mixer, OldestSoundGivesWayAndEmptyClipsAreRefused) {
  // Room for two voices only, so the third Play pushes out the first.
  Mixer m(100, 2);
  const auto a = m.Play(Constant(0.1f, 10));
  const auto b = m.Play(Constant(0.2f, 10));
  const auto c = m.Play(Constant(0.3f, 10));
  EXPECT_FALSE(m.IsPlaying(a));
  EXPECT_TRUE(m.IsPlaying(b));
  EXPECT_TRUE(m.IsPlaying(c));
  EXPECT_FLOAT_EQ(MixFrames(m, 1)[0], 0.5f);
  EXPECT_EQ(m.Play(nullptr), 0u);
  EXPECT_EQ(m.Play(Constant(1.0f, 0)), 0u);
  EXPECT_EQ(m.Play(Constant(1.0f, 3, 0)), 0u) << "a clip without a sample rate";
}

TEST(Mixer, ClipOfAnotherRateIsResampled) {
  Mixer m(200);
  auto ramp = std::make_shared<SoundClip>();
  ramp->sampleRate = 100;
  ramp->samples = {0.0f, 0.4f, 0.8f};
  m.Play(ramp);
  auto out = MixFrames(m, 6);
  // At twice the clip's rate each output frame moves half a sample: frame 1 lies midway between 0
  // and 0.4 and gives 0.2. Frame 5 falls at position 2.5, past the last sample, and is silent.
  const float expected[] = {0.0f, 0.2f, 0.4f, 0.6f, 0.8f, 0.0f};
  for (int f = 0; f < 6; ++f) EXPECT_NEAR(out[2 * f], expected[f], 1e-6f) << f;
}

TEST(SoundSynth, EffectsAreAudibleBoundedDistinctAndEndInSilence) {
  struct Case {
    const char* name;
    SoundClip clip;
    float minSeconds, maxSeconds;
  } cases[] = {
      {"explosion", SoundSynth::Explosion(), 0.8f, 2.0f},
      {"impact", SoundSynth::Impact(), 0.1f, 0.5f},
      {"absorb", SoundSynth::Absorb(), 0.4f, 1.5f},
      {"click", SoundSynth::Click(), 0.01f, 0.1f},
  };
  std::vector<double> energies;
  for (const auto& c : cases) {
    EXPECT_EQ(c.clip.sampleRate, SoundSynth::kSampleRate);
    EXPECT_GE(c.clip.duration(), c.minSeconds) << c.name;
    EXPECT_LE(c.clip.duration(), c.maxSeconds) << c.name;
    float peak = 0;
    double energy = 0;
    for (float s : c.clip.samples) {
      // Checked before the peak, because std::max(peak, NaN) returns peak and would hide the bad
      // sample.
      ASSERT_TRUE(std::isfinite(s)) << c.name;
      peak = std::max(peak, std::abs(s));
      energy += double(s) * s;
    }
    EXPECT_GT(peak, 0.3f) << c.name;
    EXPECT_LE(peak, 0.9f) << c.name;
    EXPECT_EQ(c.clip.samples.back(), 0.0f) << c.name << " ends without a click";
    // Kept in the order of the cases, as the comparisons below go by index: 0 explosion, 1 impact,
    // 3 click.
    energies.push_back(energy);
  }
  EXPECT_GT(energies[0], energies[1] * 2) << "the explosion carries more sound than a knock";
  EXPECT_GT(energies[1], energies[3]) << "a knock carries more than a tick";
}

TEST(SoundSynth, SameSeedSameSoundOtherSeedOtherSound) {
  EXPECT_EQ(SoundSynth::Explosion(5).samples, SoundSynth::Explosion(5).samples);
  EXPECT_NE(SoundSynth::Explosion(5).samples, SoundSynth::Explosion(6).samples);
  auto shared = SoundSynth::Get(SoundSynth::Effect::Impact);
  // Compares the pointers, so an equal but newly made clip would fail.
  EXPECT_EQ(shared, SoundSynth::Get(SoundSynth::Effect::Impact)) << "made once";
  EXPECT_EQ(shared->samples, SoundSynth::Impact().samples);
}

TEST(AudioDevice, WithoutADeviceEverythingIsSilentAndNothingFails) {
  AudioDevice never;  // never opened: the headless case
  EXPECT_EQ(never.Play(std::make_shared<SoundClip>(SoundSynth::Click())), 0u);
  never.Stop(1);
  never.SetMasterVolume(0.3f);
  never.SetPaused(true);
  EXPECT_FALSE(never.IsPlaying(1));

  // A driver that does not exist stands for a machine with no sound card.
  const char* old = std::getenv("SDL_AUDIODRIVER");
  // Copied because setenv may invalidate the pointer that getenv returned.
  const std::string saved = old ? old : "";
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    engine::LogCapture log;
    AudioDevice d;
    EXPECT_FALSE(d.Open());
    EXPECT_FALSE(d.isOpen());
    EXPECT_TRUE(log.Contains("no sound"));
    EXPECT_EQ(d.Play(std::make_shared<SoundClip>(SoundSynth::Impact())), 0u);
  }
  // An unset variable is removed again rather than set to an empty string, which would be a
  // different state for later tests.
  if (old) setenv("SDL_AUDIODRIVER", saved.c_str(), 1);
  else unsetenv("SDL_AUDIODRIVER");
}

TEST(AudioDevice, DummyDevicePlaysSeveralSoundsAndTheyFinish) {
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioDevice d;
  ASSERT_TRUE(d.Open()) << SDL_GetError();
  auto click = std::make_shared<SoundClip>(SoundSynth::Click());
  const auto a = d.Play(click, 0.5f);
  const auto b = d.Play(click, 1.0f);
  EXPECT_NE(a, 0u);
  EXPECT_NE(b, 0u);
  // The dummy driver pulls samples in real time; a 40 ms click is over well within two seconds.
  for (int i = 0; i < 200 && (d.IsPlaying(a) || d.IsPlaying(b)); ++i) SDL_Delay(10);
  EXPECT_FALSE(d.IsPlaying(a));
  EXPECT_FALSE(d.IsPlaying(b));
  d.Close();
  EXPECT_FALSE(d.isOpen());
  // The clip that played before is refused with 0 once the device is closed.
  EXPECT_EQ(d.Play(click), 0u);
}

TEST(AudioSource, PlaysOnTheCurrentDeviceOrStaysSilent) {
  engine::World world;
  engine::Node* n = world.CreateNode("effect");
  auto* src = n->AddComponent<AudioSource>(std::make_shared<SoundClip>(SoundSynth::Explosion()), 0.7f);
  // The current device outlives a single test, so it is cleared before the silent case is checked.
  AudioDevice::SetCurrent(nullptr);
  EXPECT_FALSE(src->Play()) << "no device: silent";

  setenv("SDL_AUDIODRIVER", "dummy", 1);
  AudioDevice d;
  ASSERT_TRUE(d.Open());
  AudioDevice::SetCurrent(&d);
  EXPECT_TRUE(src->Play());
  EXPECT_TRUE(src->isPlaying());
  n->SetActive(false);  // a pooled effect put away stops its sound
  EXPECT_FALSE(src->isPlaying());
  // Must happen before d goes out of scope, or the current device would point at a destroyed
  // object.
  AudioDevice::SetCurrent(nullptr);
}
