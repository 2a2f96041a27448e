/*
 * Fits a neutron star's beams to a given length and star size, and passes trigger contacts on to
 * whichever callbacks are set.
 */
#include "simulation/NeutronStarBeam.h"

#include "engine/Node.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/physics/BoxCollider.h"

void NeutronStarBeam::Config(float length, float planetSize, const engine::Color& color) {
  // One box spans both end points: length 0.5 gives a box 10 long and ends at -5 and 5.
  if (hitCollider) hitCollider->SetSize({20 * length, 0.6f, 0.6f});
  for (int i = 0; i < 2; ++i) {
    engine::Node* beam = beamImage[i];
    if (!beam) continue;
    beam->SetLocalScale({1, length, 1});
    beam->SetLocalPosition({i == 0 ? -planetSize : planetSize, 0, 0});
    if (auto* r = beam->GetComponent<engine::gfx::MeshRenderer>(); r && r->material()) r->material()->SetColor("_Color", color);
  }
  if (endPoint[0]) endPoint[0]->SetLocalPosition({-10 * length, 0, 0});
  if (endPoint[1]) endPoint[1]->SetLocalPosition({10 * length, 0, 0});
}

void NeutronStarBeam::OnTriggerEnter(engine::physics::Collider* other) {
  // Contacts are dropped until a callback is set.
  if (onBeamHit) onBeamHit(other);
}

void NeutronStarBeam::OnTriggerStay(engine::physics::Collider* other) {
  if (onBeamStay) onBeamStay(other);
}
