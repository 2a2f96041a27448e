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
  // Set only when it moved (or the material changed): every change makes the renderer send the
  // material again.
  if (sent_ == v && !sentTo_.owner_before(image->material()) && !image->material().owner_before(sentTo_)) return;
  image->material()->SetVector("_Sun", v);
  sentTo_ = image->material();
  sent_ = v;
}
