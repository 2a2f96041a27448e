/*
 * Applies a neutron star's radius, beam length and beam colour to its image, beams and glow.
 * Config stores the detail first; a later PlanetUpgrade message resizes the image and beams
 * without changing that detail.
 */
#include "simulation/NeutronStarControl.h"

#include "engine/Node.h"
#include "engine/gfx/ParticleSystem.h"
#include "simulation/NeutronStarBeam.h"

void NeutronStarControl::Awake() { OnMessage("PlanetUpgrade", &NeutronStarControl::PlanetUpgrade); }

void NeutronStarControl::Config(std::shared_ptr<GameDefine::NeutronDetail> d) {
  detail = std::move(d);
  if (!detail) return;
  const float r = detail->radius;
  if (image) image->SetLocalScale(glm::vec3(r));
  if (beam) beam->Config(detail->beamLength, r, detail->beamColor.color());
  UpdateGlow(r);
}

void NeutronStarControl::PlanetUpgrade(float radius) {
  if (image) image->SetLocalScale(glm::vec3(radius));
  if (detail) {
    if (beam) beam->Config(detail->beamLength, radius, detail->beamColor.color());
    UpdateGlow(detail->radius);
  }
}

void NeutronStarControl::UpdateGlow(float radius) {
  if (!glow) return;
  engine::gfx::MinMaxCurve size = glow->main.startSize;
  size.mode = engine::gfx::MinMaxCurve::Mode::TwoConstants;
  // The glow size is four radii, give or take 5 %: radius 0.25 gives 0.95 to 1.05.
  size.constantMax = 4 * radius * 1.05f;
  size.constantMin = 4 * radius * 0.95f;
  glow->main.startSize = size;
}
