/*
 * Applies a satellite's record to its picture. The change methods write the record first and the
 * node second, so both agree. Size goes on the image and tilt on its parent, which keeps the two
 * independent. CreatePlanet must come first, because the change methods write into the record it
 * stores.
 */
#include "simulation/SubPlanetControl.h"

#include "engine/Node.h"
#include "engine/gfx/MeshRenderer.h"

// SubPlanetSystem sends this message after a size change.
void SubPlanetControl::Awake() { OnMessage("ChangePlanetRadius", &SubPlanetControl::ChangePlanetRadius); }

void SubPlanetControl::ApplyColor() {
  if (!image || !detail) return;
  if (auto* r = image->GetComponent<engine::gfx::MeshRenderer>(); r && r->material())
    r->material()->SetColor("_Color", detail->mainColor.color());
}

void SubPlanetControl::CreatePlanet(std::shared_ptr<GameDefine::SubPlanetDetail> d) {
  detail = std::move(d);
  ApplyColor();
  if (!image) return;
  // A radius of 0.15 gives a scale of 0.5.
  image->SetLocalScale(glm::vec3(1.0f) * (detail->radius / kImageRadius));
  if (image->parent()) image->parent()->SetLocalEulerAngles(detail->axis.angle());
}

void SubPlanetControl::ChangeColor(const engine::Color& color) {
  detail->mainColor.SetColor(color);
  ApplyColor();
}

void SubPlanetControl::ChangePlanetRadius(float radius) {
  detail->radius = radius;
  if (image) image->SetLocalScale(glm::vec3(1.0f) * (radius / kImageRadius));
}

void SubPlanetControl::ChangePlanetAxis(const glm::vec3& axis) {
  detail->axis.SetAngle(axis);
  if (image && image->parent()) image->parent()->SetLocalEulerAngles(axis);
}
