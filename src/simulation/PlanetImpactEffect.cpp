/*
 * Works out how two spheres meet and shows a matching effect there. Place is pure geometry and
 * sorts the pair into inside, touching or overlapping; ApplyEffect feeds it the bodies' positions
 * and radii, plays a burst or a ring at the result, and releases its own node to the pool. A
 * caller must therefore fetch a new marker for each contact.
 */
#include "simulation/PlanetImpactEffect.h"

#include <cmath>

#include <glm/geometric.hpp>

#include "engine/Node.h"
#include "simulation/BufferControl.h"
#include "simulation/EffectControl.h"
#include "simulation/PlanetSystem.h"
#include "simulation/PrefabControl.h"

PlanetImpactEffect::Placement PlanetImpactEffect::Place(const glm::vec3& p1, float r1, const glm::vec3& p2, float r2) {
  Placement out;
  const glm::vec3 v = p2 - p1;
  const float d = glm::length(v);
  // Also catches equal spheres at the same centre (0 <= 0), so the divisions by d below never meet
  // a zero.
  if (d <= std::fabs(r1 - r2)) return out;  // one sphere wholly inside the other
  if (d >= r1 + r2) {
    out.contact = Contact::Touching;
    // Splits the centre line by radius: r1 = 1 and r2 = 3 put the marker a quarter of the way from
    // p1.
    out.marker = p1 + v * (r1 / (r1 + r2));
    return out;
  }
  out.contact = Contact::Ring;
  if (d >= r1) {
    // b is the distance from P2 back to the plane where the spheres cross, and h the radius of
    // that circle. With r1 = 3, r2 = 4 and d = 5, b is 3.2, the marker lies 1.8 from P1 and h is
    // 2.4.
    const float b = (r2 * r2 - r1 * r1 + d * d) / (2 * d);
    const float h2 = r2 * r2 - b * b;
    out.marker = p1 + v * ((d - std::fabs(b)) / d);
    const float h = std::sqrt(std::fabs(h2));
    // For two larger bodies the ring never falls below 0.75, which is also what h + 0.25 gives at
    // h = 0.5.
    out.ringRadius = (r1 > 0.5f && r2 > 0.5f && h < 0.5f) ? 0.75f : h + 0.25f;
    out.ringWidth = 0.25f;
  } else if (std::sqrt(r1 * r1 - d * d) <= r2) {
    const float b = (r2 * r2 - r1 * r1 + d * d) / (2 * d);
    const float h2 = r2 * r2 - b * b;
    out.marker = p1 + v * ((d - std::fabs(b)) / d);
    out.ringRadius = std::sqrt(std::fabs(h2)) + 0.15f;
    out.ringWidth = 0.35f;
  } else {
    // Here P2 lies so deep in the first sphere that the crossing plane is on its far side. c is b
    // with the sign turned, so it is added to d.
    const float c = (r1 * r1 - r2 * r2 - d * d) / (2 * d);
    const float h2 = r2 * r2 - c * c;
    out.marker = p1 + v * ((d + std::fabs(c)) / d);  // beyond P2, not clamped
    out.ringRadius = std::sqrt(std::fabs(h2)) + 0.2f;
    out.ringWidth = 0.45f;
  }
  return out;
}

bool PlanetImpactEffect::ApplyEffect(PlanetSystem* myPlanet, PlanetSystem* otherPlanet) {
  bool inside = false;
  if (myPlanet && otherPlanet && myPlanet->hasDetail() && otherPlanet->hasDetail()) {
    const glm::vec3 p1 = myPlanet->node()->Position();
    const glm::vec3 p2 = otherPlanet->node()->Position();
    const Placement at = Place(p1, myPlanet->PlanetRadius(), p2, otherPlanet->PlanetRadius());
    PrefabControl* prefabs = PrefabControl::share;
    switch (at.contact) {
      case Contact::Inside:
        inside = true;
        break;
      case Contact::Touching:
        node()->SetPosition(at.marker);
        if (EffectControl* fx = prefabs ? prefabs->GetExplosion(3) : nullptr) {
          fx->node()->SetPosition(at.marker);
          fx->Play();
        }
        break;
      case Contact::Ring:
        node()->SetPosition(at.marker);
        if (EffectControl* fx = prefabs ? prefabs->GetExplosion(4) : nullptr) {
          fx->node()->SetPosition(at.marker);
          // Forward at P1: the template stands the ring across the line of centres.
          if (glm::distance(at.marker, p1) > 1e-6f) fx->node()->LookAt(p1);
          fx->PlayRing(at.ringRadius, at.ringWidth);
        }
        break;
    }
  }
  BufferControl::Release(node());  // the marker goes back in every case
  return inside;
}
