#pragma once
#include <glm/vec3.hpp>

#include "engine/Component.h"

class PlanetSystem;

// A pooled marker that places the contact effect between two touching bodies.
class PlanetImpactEffect : public engine::Component {
 public:
  // true when one sphere lies wholly inside the other (nothing shown).
  bool ApplyEffect(PlanetSystem* myPlanet, PlanetSystem* otherPlanet);

  // The geometry of a contact of spheres (p1, r1) and (p2, r2): which case, where the marker
  // goes and the ring's radius and width. Exposed for tests.
  enum class Contact { Inside, Touching, Ring };
  struct Placement {
    Contact contact = Contact::Inside;
    glm::vec3 marker{0.0f};
    float ringRadius = 0;
    float ringWidth = 0;
  };
  static Placement Place(const glm::vec3& p1, float r1, const glm::vec3& p2, float r2);
};
