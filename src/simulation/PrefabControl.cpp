/*
 * Hands out effect instances made from templates. Each getter goes through Take, which draws on
 * the BufferControl pool or, when there is none, builds a new instance, and then returns the
 * component found on the instance's root, or null. The template slots have to be filled first, for
 * instance by UseDefaultTemplates, because an empty one yields null.
 */
#include "simulation/PrefabControl.h"

#include "engine/Node.h"
#include "engine/gfx/LineRenderer.h"
#include "simulation/AbsorbEffect.h"
#include "simulation/BufferControl.h"
#include "simulation/EffectControl.h"
#include "simulation/EffectTemplates.h"
#include "simulation/PlanetImpactEffect.h"
#include "simulation/SimulationTemplates.h"

void PrefabControl::UseDefaultTemplates() {
  namespace T = SimulationTemplates;
  LinePrefab = T::LineModel();
  for (int i = 0; i < static_cast<int>(ExplosionPrefab.size()); ++i) ExplosionPrefab[i] = T::ExplosionModel(i);
  PlanetImplactPrefab = T::ImpactEffectModel();
  AbsorbEffectPrefab = T::AbsorbEffectModel();
}

void PrefabControl::Awake() { share = this; }

void PrefabControl::OnDestroy() {
  // A newer instance may have taken over share, and it must keep it when this one goes.
  if (share == this) share = nullptr;
}

engine::Node* PrefabControl::Take(const Prefab& prefab) {
  if (!prefab) return nullptr;
  engine::Node* n = nullptr;
  if (BufferControl::share) {
    n = BufferControl::share->GetBufferObject(prefab, otherZone);
  } else {
    n = engine::Instantiate(prefab.build, nullptr);
    if (!n) return nullptr;
    // The instance carries its template's name, as the pool relies on that name to find the holder
    // again.
    n->SetName(prefab.name);
    n->SetParent(otherZone);
  }
  if (!n) return nullptr;
  n->SetActive(true);
  return n;
}

void PrefabControl::WarmExplosions(const std::array<int, 7>& counts) {
  if (!BufferControl::share) return;
  for (std::size_t i = 0; i < counts.size(); ++i) BufferControl::share->Warm(ExplosionPrefab[i], counts[i]);
}

void PrefabControl::WarmLinkingLines(int count) {
  if (BufferControl::share) BufferControl::share->Warm(LinePrefab, count);
}

engine::gfx::LineRenderer* PrefabControl::GetLinkingLine() {
  engine::Node* n = Take(LinePrefab);
  return n ? n->GetComponent<engine::gfx::LineRenderer>() : nullptr;
}

EffectControl* PrefabControl::GetExplosion(int index) {
  // std::array does not check an index given in brackets, so anything outside 0 to 6 is turned
  // away here.
  if (index < 0 || index >= static_cast<int>(ExplosionPrefab.size())) return nullptr;
  engine::Node* n = Take(ExplosionPrefab[index]);
  return n ? n->GetComponent<EffectControl>() : nullptr;
}

PlanetImpactEffect* PrefabControl::GetImpactEffect() {
  engine::Node* n = Take(PlanetImplactPrefab);
  return n ? n->GetComponent<PlanetImpactEffect>() : nullptr;
}

AbsorbEffect* PrefabControl::GetAbsorbEffect() {
  engine::Node* n = Take(AbsorbEffectPrefab);
  return n ? n->GetComponent<AbsorbEffect>() : nullptr;
}
