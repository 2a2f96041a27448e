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
  const glm::vec4 v(p.x, p.y, p.z, 0);
  // Set only when it moved: every change makes the renderer send the material again.
  if (!image->material()->HasProperty("_Sun") || image->material()->GetVector("_Sun") != v)
    image->material()->SetVector("_Sun", v);
}
