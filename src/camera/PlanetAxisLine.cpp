/*
 * Builds a hidden rod with two caps and, on request, hangs it on a planet, sized to that planet,
 * while a sequence recolours it. Create makes the parts and the one material they share; ShowAt
 * then attaches, sizes and starts the colours, and may be called for another planet without Hidden
 * in between. Hidden takes the node off the planet and deactivates it.
 */
#include "camera/PlanetAxisLine.h"

#include "camera/SelectMarker.h"
#include "engine/World.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/os/Os.h"
#include "simulation/PlanetSystem.h"

namespace {
constexpr int kBlendFrames = 100;
constexpr double kPauseSeconds = 0.1;
}  // namespace

PlanetAxisLine* PlanetAxisLine::Create(engine::Node* parent) {
  using namespace engine::gfx;
  engine::World& w = parent ? *parent->world() : engine::World::Current();
  engine::Node* n = w.CreateNode("PlanetAxisLine", parent);
  auto placeholder = Material::Create("Unlit");
  engine::Node* rod = n->AddChild("line");
  engine::Node* rodMesh = rod->AddChild("rod");
  rodMesh->SetLocalPosition({0, -1, 0});  // the rod mesh runs from -1 to 1 along y
  rodMesh->AddComponent<MeshRenderer>(MeshFactory::Rod(1.0f, 2.0f), placeholder);
  std::array<engine::Node*, 2> caps{};
  for (int i = 0; i < 2; ++i) {
    caps[i] = n->AddChild(i == 0 ? "head0" : "head1");
    caps[i]->AddComponent<MeshRenderer>(MeshFactory::Sphere(0.12f, 16, 8), placeholder);
  }
  auto* axis = n->AddComponent<PlanetAxisLine>();
  axis->material = Material::Create("Unlit");
  axis->head = caps;
  axis->line = rod;
  axis->Bind();
  n->SetActive(false);
  return axis;
}

void PlanetAxisLine::Awake() { home_ = node()->parent(); }

// Needs material to be set first. Since the rod and both caps then share it, one SetColor in the
// cycle recolours all three.
void PlanetAxisLine::Bind() {
  if (!material) return;
  for (engine::Node* part : {head[0], head[1], line}) {
    if (!part) continue;
    for (auto* r : part->GetComponentsInChildren<engine::gfx::MeshRenderer>(true)) r->SetMaterial(material);
  }
}

void PlanetAxisLine::ShowAt(PlanetSystem* planet) {
  if (!planet || !planet->hasDetail()) return;
  engine::Node* body = planet->node()->Find("Body");
  engine::Node* n = node();
  n->SetParent(body ? body : planet->node());
  n->SetLocalPosition({0, 0, 0});
  n->SetLocalEulerAngles({0, 0, 0});
  n->SetLocalScale(1.0f);
  // With a radius of 3, reach is 5: the caps sit at y = 5 and -5, and the rod, one unit long each
  // way before scaling, is stretched by 5 to meet them.
  const float reach = planet->detail()->radius + length;
  if (head[0]) head[0]->SetLocalPosition({0, reach, 0});
  if (head[1]) head[1]->SetLocalPosition({0, -reach, 0});
  if (line) line->SetLocalScale({0.05f, reach, 0.05f});
  n->SetActive(true);
  // Without this, a second ShowAt while visible would leave two cycles writing to the same
  // material.
  if (IsRunning(cycle_)) StopSequence(cycle_);
  cycle_ = StartSequence(ColorCycle());
}

void PlanetAxisLine::Hidden() {
  engine::Node* home = home_.get();
  // A home that is gone, or that now lies below this node and would close a loop in the tree, is
  // replaced by no parent.
  node()->SetParent(home && !home->IsChildOf(node()) ? home : nullptr);
  node()->SetActive(false);  // ends the colour cycle
}

engine::Sequence PlanetAxisLine::ColorCycle() {
  engine::Random& random = engine::Os::Get().random();
  engine::Color current = SelectMarker::RandomHueColor(random);
  if (material) material->SetColor(current);
  co_await engine::EndOfFrame();
  for (;;) {
    const engine::Color next = SelectMarker::RandomHueColor(random);
    for (int i = 0; i <= kBlendFrames; ++i) {
      if (material) material->SetColor(SelectMarker::Blend(current, next, static_cast<float>(i) / kBlendFrames));
      co_await engine::EndOfFrame();
    }
    current = next;
    co_await engine::WaitSeconds(kPauseSeconds);
  }
}
