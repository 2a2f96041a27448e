/*
 * Puts a rocky planet's record and two textures into the image's material, sets size and tilt, and
 * follows later radius changes sent as PlanetUpgrade messages. CreatePlanet has to run before
 * UpdateColor, which reads the stored record.
 */
#include "simulation/RockPlanetControl.h"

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

void RockPlanetControl::Awake() { OnMessage("PlanetUpgrade", &RockPlanetControl::PlanetUpgrade); }

void RockPlanetControl::CreatePlanet(std::shared_ptr<GameDefine::RockPlanetDetail> d,
                                     std::shared_ptr<engine::gfx::Texture> alphaTexture,
                                     std::shared_ptr<engine::gfx::Texture> texture) {
  detail = std::move(d);
  if (auto* m = MaterialOf(image)) {
    m->SetTexture("_TopMask", std::move(alphaTexture));
    m->SetFloat("_MainSize", detail->mainBodysize);
    m->SetColor("_Color", detail->mainColor.color());
    m->SetColor("_GroundColor", detail->groundColor.color());
    m->SetFloat("_ColorShift", detail->mainColorShift);
    m->SetTexture("_MainTex", std::move(texture));
    m->SetColor("_Emission", detail->emissionColor.color());
    m->SetColor("_EmissionDeep", detail->emissionDeepColor.color());
    m->SetFloat("_EmissionLevel", detail->emissionLevel);
  }
  if (!image) return;
  // RockModel uses a sphere of radius 1, so the scale is the radius itself.
  image->SetLocalScale(detail->radius);
  // The tilt goes on the parent, so PlanetRotation can spin the image about its own axis without
  // disturbing it.
  if (image->parent()) image->parent()->SetLocalEulerAngles(detail->axis.angle());
}

void RockPlanetControl::UpdateColor() {
  if (auto* m = MaterialOf(image)) {
    m->SetColor("_Color", detail->mainColor.color());
    m->SetColor("_GroundColor", detail->groundColor.color());
  }
}

// The value is the new radius sent by PlanetSystem::OnPlanetRadiusChanged, not a factor on the old
// size.
void RockPlanetControl::PlanetUpgrade(float scale) {
  if (image) image->SetLocalScale(scale);
}
