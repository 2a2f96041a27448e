#pragma once
#include <glm/glm.hpp>

namespace engine {
class World;
}

// The check screen "RenderCheck": one of every kind of picture the game draws (lit gas planet,
// rock planet with a satellite on an orbit line, ringed planet, star with glow and flares,
// neutron star with beams, black hole with its spinning disc, a particle burst, a sprite), a
// second camera that draws an overlay layer, and a probe sphere on a layer the main camera
// leaves out. Engine code only.
void RegisterRenderCheckScreen();
void BuildRenderCheck(engine::World& world);

// Where things stand, for the pixel tests (world positions).
struct RenderCheckLayout {
  static constexpr glm::vec3 kStar{-2.2f, 5.2f, 0};
  static constexpr glm::vec3 kNeutron{2.3f, 5.2f, 0};
  static constexpr glm::vec3 kGas{-2.3f, 1.4f, 0};
  static constexpr glm::vec3 kRinged{2.2f, 1.4f, 0};
  static constexpr glm::vec3 kRock{-2.2f, -2.6f, 0};
  static constexpr glm::vec3 kBlackHole{2.3f, -2.6f, 0};
  static constexpr glm::vec3 kBurst{-2.3f, -6.3f, 0};
  static constexpr glm::vec3 kSprite{2.3f, -6.3f, 0};
  static constexpr glm::vec3 kHiddenProbe{0.0f, -4.6f, -1.0f};
  static constexpr float kOrbitRadius = 1.9f;
  static constexpr float kRingOuter = 1.9f;
  static constexpr glm::vec3 kCamera{0, 0, -14};
};
