/*
 * Moves a single light node from planet to planet as the selection changes, while a sequence
 * drives the light's colour. The two sides meet only in isSelect: Selected sets it, UnSelected
 * clears it, and the sequence polls it before each new blend. Range and on/off state belong to the
 * selection calls, colour to the sequence alone.
 */
#include "camera/SelectMarker.h"

#include <cmath>

#include "engine/World.h"
#include "engine/gfx/PointLight.h"
#include "engine/os/Os.h"
#include "model/LayerTools.h"
#include "simulation/PlanetSystem.h"

namespace {
constexpr int kBlendFrames = 100;     // a change of colour takes 101 frames
constexpr double kPauseSeconds = 0.1;
}  // namespace

// Splits the hue circle into six sectors and ramps one channel in each. A draw of 0.375 gives h =
// 2.25, so sector 2 with f = 0.25, which is (0, 1, 0.25). The modulo folds h = 6 back to sector 0,
// plain red.
engine::Color SelectMarker::RandomHueColor(engine::Random& random) {
  const float h = random.Value() * 6.0f;
  const int sector = static_cast<int>(std::floor(h)) % 6;
  const float f = h - std::floor(h);
  switch (sector) {
    case 0: return {1.0f, f, 0.0f, 1.0f};
    case 1: return {1.0f - f, 1.0f, 0.0f, 1.0f};
    case 2: return {0.0f, 1.0f, f, 1.0f};
    case 3: return {0.0f, 1.0f - f, 1.0f, 1.0f};
    case 4: return {f, 0.0f, 1.0f, 1.0f};
    default: return {1.0f, 0.0f, 1.0f - f, 1.0f};
  }
}

engine::Color SelectMarker::Blend(const engine::Color& a, const engine::Color& b, float t) {
  return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}

SelectMarker* SelectMarker::Create(engine::Node* parent) {
  engine::World& w = parent ? *parent->world() : engine::World::Current();
  engine::Node* n = w.CreateNode("SelectMarker", parent);
  // The light is added before the marker because Awake looks it up on the same node.
  auto* light = n->AddComponent<engine::gfx::PointLight>();
  light->intensity = 1.5f;
  light->range = 0.0f;
  light->SetEnabled(false);
  return n->AddComponent<SelectMarker>();
}

void SelectMarker::Awake() {
  share = this;
  marker = node()->GetComponent<engine::gfx::PointLight>();
  home_ = node()->parent();
}

// The check keeps a repeated enable from starting a second cycle on the same light.
void SelectMarker::OnEnable() {
  // The cycle runs for as long as the node exists (and is active).
  if (!IsRunning(cycle_)) cycle_ = StartSequence(ColorCycle());
}

void SelectMarker::OnDestroy() {
  // A newer marker may have taken over share, and its pointer must survive this one's destruction.
  if (share == this) share = nullptr;
}

void SelectMarker::Apply(const engine::Color& c) {
  if (marker) marker->color = c;
}

engine::Sequence SelectMarker::ColorCycle() {
  engine::Random& random = engine::Os::Get().random();
  engine::Color current = RandomHueColor(random);
  Apply(current);
  co_await engine::EndOfFrame();
  for (;;) {
    while (!isSelect) co_await engine::WaitSeconds(kPauseSeconds);
    // From here a blend runs to its end even if the selection is dropped midway; isSelect is read
    // again only after the pause.
    const engine::Color next = RandomHueColor(random);
    for (int i = 0; i <= kBlendFrames; ++i) {
      Apply(Blend(current, next, static_cast<float>(i) / kBlendFrames));
      co_await engine::EndOfFrame();
    }
    current = next;
    co_await engine::WaitSeconds(kPauseSeconds);
  }
}

void SelectMarker::Selected(PlanetSystem* planet) {
  // A null planet or one without detail changes nothing, so an earlier selection stays lit.
  if (!planet || !planet->hasDetail()) return;
  isSelect = true;
  if (marker) {
    switch (planet->type()) {
      case GameDefine::PlanetType::blackhole: marker->range = 3.5f; break;
      case GameDefine::PlanetType::neutron: marker->range = 2.0f; break;
      // The range grows with the body: a radius of 2 gives 7.5. The two types above use fixed
      // ranges instead of their radius.
      default: marker->range = planet->PlanetRadius() * 3.75f; break;
    }
  }
  node()->SetParent(planet->node());
  node()->SetLocalPosition({0, 0, 0});
  LayerTools::ChangeToLayer("Zooming", node());
  if (marker) marker->SetEnabled(true);
}

void SelectMarker::UnSelected() {
  isSelect = false;
  // Back under the node it was made under, so that it outlives the body it marked.
  engine::Node* home = home_.get();
  node()->SetParent(home && !home->IsChildOf(node()) ? home : nullptr);
  if (marker) {
    marker->SetEnabled(false);
    marker->range = 0.0f;
  }
}
