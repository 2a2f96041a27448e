#pragma once
#include <memory>

#include <glm/vec4.hpp>

#include "engine/Component.h"
#include "engine/Node.h"

namespace engine::gfx {
class Material;
class MeshRenderer;
}

// Lets a lit body or ring take its light from the system's star: passes the light node's world
// position to the material as "_Sun" every frame.
class SunLight : public engine::Component {
 public:
  engine::Handle<engine::Node> sunPosition;
  engine::gfx::MeshRenderer* image = nullptr;  // the renderer of its own node

  void Awake() override;
  void ConfigSunPosition(engine::Node* position) { sunPosition = position; }
  void Update() override;

 private:
  std::weak_ptr<engine::gfx::Material> sentTo_;  // the material last given the position
  glm::vec4 sent_{0.0f};
};
