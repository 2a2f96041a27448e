#pragma once
#include <map>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "model/CircleOrbitDetail.h"

namespace engine {
class Node;
namespace gfx {
class LineRenderer;
}
}  // namespace engine

class PlanetSystem;

// A ring of bodies turning about a common centre: the main orbit of a system, or the travelling
// ring of an elliptical orbit. Bodies are children of this node; each has a marker ("-P") in the
// rotating frame `image`, whose world position the body follows while the ring turns.
class CircleOrbit : public engine::Component {
 public:
  std::shared_ptr<GameDefine::CircleOrbitDetail> detail;
  std::vector<PlanetSystem*> planets;
  engine::Node* image = nullptr;
  engine::gfx::LineRenderer* orbitLine = nullptr;
  std::map<PlanetSystem*, engine::Node*> pairs;
  bool needRotate = false;
  float maxPlanetAllocatedRadius = 0;
  float basicOrbitLineWidth = 0;
  float twinPlanetSpace = 0.5f;

  // Set by the template: the rotating frame and the ring line (whose width is captured).
  void Bind(engine::Node* imageNode, engine::gfx::LineRenderer* line);

  int NumberOfPlanet() const { return static_cast<int>(planets.size()); }
  float OrbitRadius() const { return maxPlanetAllocatedRadius + (detail ? detail->radius : 0.0f); }

  void LoadDetail(std::shared_ptr<GameDefine::CircleOrbitDetail> d);
  PlanetSystem* AddPlanet(PlanetSystem* planet);
  bool RemovePlanet(PlanetSystem* planet, bool needCalculate = true);
  bool ReplacePlanet(PlanetSystem* fromPlanet, PlanetSystem* toPlanet);
  void CalculateRadius();
  void RepositionPlanet();
  void ConfigPlanet(PlanetSystem* p, float angle);
  void ConfigOrbitAngle(const glm::vec3& orbitAngle);

  void ShowOrbitLine(bool state);
  void ReDrawOrbitLine();
  void DrawOrbit();
  void UpdateLineSize();
  bool isLineShown() const { return lineShown_; }

  // Turns the ring by dt seconds and carries the bodies with it (what Update does).
  void Turn(float dt);
  void Awake() override;  // "ShowOrbitLine"
  void Update() override;

 private:
  void AttachBody(PlanetSystem* planet);
  bool lineShown_ = false;
};
