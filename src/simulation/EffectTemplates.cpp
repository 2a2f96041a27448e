/*
 * Describes how the pooled effects are built. The public functions only return a name with a
 * builder; the nodes come into being when that builder is called with a parent, or with null for a
 * node in the current world. Explosions share one builder that reads a row of the burst table by
 * slot. The component that drives an effect is added to the root after the parts it has to find.
 */
#include "simulation/EffectTemplates.h"

#include <optional>
#include <string>

#include "engine/World.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/SoundSynth.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/TextureLibrary.h"
#include "simulation/AbsorbEffect.h"
#include "simulation/EffectControl.h"
#include "simulation/PlanetImpactEffect.h"

using engine::Color;
using engine::Node;
using engine::gfx::Gradient;
using engine::gfx::ParticleSystem;
using engine::gfx::TextureLibrary;

namespace SimulationTemplates {
namespace {

using Sfx = engine::audio::SoundSynth::Effect;

struct Burst {
  const char* name;
  // Used both as the size of the single burst and as the particle limit, so the whole burst fits.
  int count;
  float speedMin, speedMax;
  float lifeMin, lifeMax;
  float sizeMin, sizeMax;
  Color hot, mid, cold;
  std::optional<Sfx> sound;  // none for the small contact sparks
  bool flare;
};

// Debris bursts by slot: hot centre colour, cooling to the last key.
const Burst kBursts[7] = {
    {"Explosion0", 24, 0.6f, 1.6f, 0.35f, 0.7f, 0.08f, 0.2f, {1, 0.9f, 0.6f}, {1, 0.5f, 0.15f}, {0.35f, 0.1f, 0.05f}, Sfx::Impact, false},
    {"Explosion1", 30, 1.0f, 2.4f, 0.3f, 0.6f, 0.08f, 0.22f, {0.9f, 1, 1}, {0.4f, 0.8f, 1}, {0.1f, 0.2f, 0.6f}, Sfx::Impact, true},
    {"Explosion2", 10, 0.4f, 1.2f, 0.2f, 0.45f, 0.1f, 0.3f, {1, 1, 0.9f}, {1, 0.8f, 0.4f}, {0.6f, 0.2f, 0.1f}, std::nullopt, true},
    {"Explosion3", 14, 0.2f, 0.8f, 0.3f, 0.6f, 0.1f, 0.25f, {1, 0.95f, 0.8f}, {1, 0.6f, 0.3f}, {0.4f, 0.15f, 0.1f}, std::nullopt, false},
    {"Explosion4", 60, 0.05f, 0.3f, 0.3f, 0.6f, 0.08f, 0.2f, {1, 1, 0.9f}, {1, 0.7f, 0.35f}, {0.5f, 0.2f, 0.1f}, std::nullopt, false},
    {"Explosion5", 140, 1.0f, 3.5f, 0.8f, 1.8f, 0.15f, 0.5f, {1, 0.95f, 0.7f}, {1, 0.45f, 0.1f}, {0.3f, 0.08f, 0.05f}, Sfx::Explosion, false},
    {"Explosion6", 260, 2.0f, 6.0f, 1.2f, 2.6f, 0.3f, 1.0f, {1, 1, 1}, {1, 0.75f, 0.35f}, {0.5f, 0.15f, 0.4f}, Sfx::Explosion, true},
};

// The colour reaches mid at 35 % of a particle's life and cold at its end; alpha reaches 0 there
// too, so particles fade out rather than vanish at full strength.
Gradient Cooling(const Burst& b) {
  Gradient g;
  g.colorKeys = {{b.hot, 0}, {b.mid, 0.35f}, {b.cold, 1}};
  g.alphaKeys = {{1, 0}, {0.8f, 0.5f}, {0, 1}};
  return g;
}

Node* BuildExplosion(Node* parent, int slot) {
  const Burst& b = kBursts[slot];
  Node* root = parent ? parent->AddChild(b.name) : engine::World::Current().CreateNode(b.name);
  // Slot 4 is played as a ring across the line of centres: the emitter's forward axis points
  // at a body, so the ring (in the emitter's x-z plane) is stood up on a child turned by 90.
  Node* emitter = root;
  if (slot == 4) {
    emitter = root->AddChild("Ring");
    emitter->SetLocalEulerAngles({90, 0, 0});
  }
  auto* ps = emitter->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  // EffectControl gives the node back once the system has stopped, so it must not loop; with a
  // burst at time 0 and lives of up to 1.8 s, slot 5 is done after about 1.8 s.
  ps->main.loop = false;
  ps->main.duration = 0.05f;
  ps->main.startSpeed = {b.speedMin, b.speedMax};
  ps->main.startLifetime = {b.lifeMin, b.lifeMax};
  ps->main.startSize = {b.sizeMin, b.sizeMax};
  ps->main.startRotation = {0.0f, 360.0f};
  ps->main.maxParticles = b.count;
  ps->main.simulationSpace = ParticleSystem::Space::World;
  ps->emission.rateOverTime = 0;
  ps->emission.bursts = {{0.0f, b.count}};
  ps->shape.type = slot == 4 ? ParticleSystem::ShapeType::Donut : ParticleSystem::ShapeType::Sphere;
  // For slot 4 these are starting values only: PlayRing overwrites radius and donutRadius before
  // playing.
  ps->shape.radius = slot == 4 ? 0.5f : 0.1f;
  ps->shape.donutRadius = 0.25f;
  ps->colorOverLifetime.enabled = true;
  ps->colorOverLifetime.color = Cooling(b);
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.start = 1.0f;
  ps->sizeOverLifetime.end = 0.3f;
  if (b.flare) ps->material()->SetTexture("_MainTex", TextureLibrary::Get().flare());
  ps->SetRandomSeed(7919u * static_cast<unsigned>(slot + 1));
  // The sound sits on the root even for slot 4, since EffectControl looks for it on its own node
  // and not on children.
  if (b.sound)
    root->AddComponent<engine::audio::AudioSource>(engine::audio::SoundSynth::Get(*b.sound),
                                                   slot == 6 ? 1.0f : (slot == 5 ? 0.8f : 0.35f));
  // Added last: Awake takes the particles and the sound from the tree, and Play does not look for
  // the sound again.
  root->AddComponent<EffectControl>();
  return root;
}

Node* BuildImpact(Node* parent) {
  Node* root = parent ? parent->AddChild("PlanetImpact") : engine::World::Current().CreateNode("PlanetImpact");
  root->AddComponent<PlanetImpactEffect>();
  return root;
}

Node* BuildAbsorb(Node* parent) {
  Node* root = parent ? parent->AddChild("AbsorbEffect") : engine::World::Current().CreateNode("AbsorbEffect");
  auto* ps = root->AddComponent<ParticleSystem>();
  ps->main.playOnAwake = false;
  // Unlike the explosions, this runs on until it is stopped from outside.
  ps->main.loop = true;
  ps->main.duration = 1.5f;
  ps->main.startSpeed = {0.1f, 0.4f};
  ps->main.startLifetime = {1.5f, 2.5f};
  ps->main.startSize = {0.16f, 0.4f};
  ps->main.maxParticles = AbsorbEffect::kStrongAmount;
  ps->main.simulationSpace = ParticleSystem::Space::World;  // the stream stays behind as the node follows
  ps->emission.rateOverTime = 150;
  ps->shape.type = ParticleSystem::ShapeType::Sphere;
  ps->shape.radiusThickness = 0;
  ps->colorOverLifetime.enabled = true;
  // Three colour keys: the first two take the victim's colours when the stream starts.
  ps->colorOverLifetime.color.colorKeys = {{Color(1, 1, 1), 0}, {Color(0.8f, 0.6f, 0.4f), 0.45f}, {Color(1, 0.85f, 0.6f), 1}};
  // Fades in over the first tenth of a life and out to 0 at the end, so particles neither pop in
  // nor out.
  ps->colorOverLifetime.color.alphaKeys = {{0, 0}, {1, 0.1f}, {0.9f, 0.7f}, {0, 1}};
  ps->sizeOverLifetime.enabled = true;
  ps->sizeOverLifetime.start = 1.0f;
  ps->sizeOverLifetime.end = 0.4f;
  root->AddComponent<AbsorbEffect>();
  return root;
}

}  // namespace

Prefab ExplosionModel(int slot) {
  // BuildExplosion indexes the table directly, so the slot is settled here, before the capture: 9
  // becomes 5, and name and builder agree.
  if (slot < 0 || slot > 6) slot = 5;
  return {kBursts[slot].name, [slot](Node* parent) { return BuildExplosion(parent, slot); }};
}
Prefab ImpactEffectModel() { return {"PlanetImpact", BuildImpact}; }
Prefab AbsorbEffectModel() { return {"AbsorbEffect", BuildAbsorb}; }

}  // namespace SimulationTemplates
