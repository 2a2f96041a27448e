/*
 * Sets a gas planet's look by writing its detail into the material of the image node and by sizing
 * and tilting nodes. CreatePlanet stores the detail and applies all of it, so it comes before
 * UpdateColor, which only rereads two colours. A missing image or material is skipped.
 */
#include "simulation/GasPlanetControl.h"

#include "engine/Node.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Texture.h"

namespace {
engine::gfx::Material* MaterialOf(engine::Node* image) {
  if (!image) return nullptr;
  auto* r = image->GetComponent<engine::gfx::MeshRenderer>();
  return r ? r->material().get() : nullptr;
}
}  // namespace

void GasPlanetControl::Awake() { OnMessage("PlanetUpgrade", &GasPlanetControl::PlanetUpgrade); }

void GasPlanetControl::CreatePlanet(std::shared_ptr<GameDefine::GasPlanetDetail> d,
                                    std::shared_ptr<engine::gfx::Texture> texture) {
  detail = std::move(d);
  if (auto* m = MaterialOf(image)) {
    m->SetTexture("_MainTex", std::move(texture));
    m->SetColor("_Color", detail->mainColor.color());
    m->SetColor("_GroundColor", detail->groundColor.color());
    m->SetFloat("_MainColorScale", detail->mainColorScale);
    m->SetFloat("_Brightness", detail->brightness);
    m->SetColor("_Emission", detail->emissionColor.color());
    m->SetFloat("_EmissionLevel", detail->emissionLevel);
  }
  // Size and tilt need only the image, so they are applied even when it has no material.
  if (!image) return;
  image->SetLocalScale(detail->radius);
  if (image->parent()) image->parent()->SetLocalEulerAngles(detail->axis.angle());
}

void GasPlanetControl::UpdateColor() {
  if (auto* m = MaterialOf(image)) {
    m->SetColor("_Color", detail->mainColor.color());
    m->SetColor("_GroundColor", detail->groundColor.color());
  }
}

// Changes the shown size only; detail->radius keeps its value.
void GasPlanetControl::PlanetUpgrade(float scale) {
  if (image) image->SetLocalScale(scale);
}
