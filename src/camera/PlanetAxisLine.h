#pragma once
#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine::gfx {
class Material;
}

class PlanetSystem;

// A slender rod with a cap at each end that runs through a body along its vertical axis while
// the spin axis is edited, cycling colours like the selection marker.
class PlanetAxisLine : public engine::Component {
 public:
  // How far the rod reaches beyond the body's surface on each side.
  static constexpr float length = 2.0f;

  std::shared_ptr<engine::gfx::Material> material;
  std::array<engine::Node*, 2> head{nullptr, nullptr};
  engine::Node* line = nullptr;

  // The node (inactive) with its caps and rod under `parent`; the rod mesh is two units long
  // and centred on `line`.
  static PlanetAxisLine* Create(engine::Node* parent);

  // Gives the caps' and the rod's renderers the shared material.
  void Bind();
  void Awake() override;

  void ShowAt(PlanetSystem* planet);
  void Hidden();

 private:
  engine::Sequence ColorCycle();
  engine::Handle<engine::Node> home_;
  engine::SequenceHandle cycle_;
};
