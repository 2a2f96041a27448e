#include "simulation/SunLight.h"

#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"

void SunLight::Awake() {
  image = node()->GetComponent<engine::gfx::MeshRenderer>();
  OnMessage("ConfigSunPosition", &SunLight::ConfigSunPosition);
}

void SunLight::Update() {
  engine::Node* sun = sunPosition.get();
  if (!sun) return;
  if (!image) image = node()->GetComponent<engine::gfx::MeshRenderer>();
  if (!image || !image->material()) return;
  const glm::vec3 p = sun->Position();
  image->material()->SetVector("_Sun", {p.x, p.y, p.z, 0});
}
