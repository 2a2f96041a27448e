#pragma once
#include <array>

#include "engine/Component.h"
#include "simulation/Prefab.h"

namespace engine {
class Node;
namespace gfx {
class LineRenderer;
}
}  // namespace engine

class EffectControl;
class PlanetImpactEffect;
class AbsorbEffect;

// The effect factory of a screen: pooled linking lines, the seven explosion slots, the impact
// and absorb effects, all placed under `otherZone`.
class PrefabControl : public engine::Component {
 public:
  static inline PrefabControl* share = nullptr;
  engine::Node* otherZone = nullptr;
  Prefab LinePrefab;
  std::array<Prefab, 7> ExplosionPrefab;
  Prefab PlanetImplactPrefab;
  Prefab AbsorbEffectPrefab;

  void UseDefaultTemplates();
  void Awake() override;
  void OnDestroy() override;

  // Fills the pool with parked explosions, counts by slot (see BufferControl::Warm).
  void WarmExplosions(const std::array<int, 7>& counts);
  // Fills the pool with `count` parked linking lines.
  void WarmLinkingLines(int count);

  engine::gfx::LineRenderer* GetLinkingLine();
  EffectControl* GetExplosion(int index);
  PlanetImpactEffect* GetImpactEffect();
  AbsorbEffect* GetAbsorbEffect();

  // Takes an instance of the template from the pool (or makes one), under otherZone, active.
  engine::Node* Take(const Prefab& prefab);
};
