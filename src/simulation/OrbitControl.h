#pragma once
#include <cstdint>
#include <memory>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Message.h"
#include "model/Ellipse.h"
#include "model/OrbitParamenter.h"

namespace engine {
namespace gfx {
class LineRenderer;
}
}  // namespace engine

class CircleOrbit;
class MoveOnOrbit;
class VirtualCenter;
class PlanetSystem;

// An elliptical orbit about the system centre (a focus of the ellipse) along which its
// sub-orbit, a ring of one or more bodies, travels.
class OrbitControl : public engine::Component {
 public:
  std::shared_ptr<GameDefine::OrbitParamenter> parameter;
  CircleOrbit* subOrbit = nullptr;
  MoveOnOrbit* moving = nullptr;
  engine::gfx::LineRenderer* display = nullptr;
  engine::gfx::LineRenderer* pointerLine = nullptr;
  Ellipse orbit;
  VirtualCenter* virtualCenter = nullptr;
  bool showLinkingLine = false;
  bool showProjectLine = false;
  float basicOrbitLineWidth = 0;
  float basicPointerLineWidth = 0;

  // Set by the template (captures the two line widths).
  void Bind(CircleOrbit* sub, MoveOnOrbit* mover, VirtualCenter* center, engine::gfx::LineRenderer* ellipseLine,
            engine::gfx::LineRenderer* linkLine);

  int NumberOfPlanet() const;
  float OrbitRadius() const;
  glm::vec3 offset() const { return orbit.offset; }
  glm::vec3 OrbitRotation() const;

  void StartMove(int angle = -1);
  void CreatOrbit();
  void FinishedAddPlanet();
  PlanetSystem* AddPlanet(PlanetSystem* planet);
  void UpdateOrbitParameter();
  void ConfigOrbitAngle(const glm::vec3& rotation);
  void ChangeOrbitAngle();
  void ChangeOrbitSize();
  void MainOrbitChangeRadius();
  void SubOrbitChangeRadius();
  glm::vec3 GetPlanetPosition(float angle);
  glm::vec3 GetOrbitCenter() const;
  glm::vec3 ConfigPlanetPosition(float angle = 0);

  void DrawOrbit();
  void DrawLinkingLine();
  void ReDrawLine();
  void ShowOrbitLine(bool state);
  void ShowLinkingLine(bool state);
  void ChangeLineColor(const engine::Color& color);
  void UpdateLineSize();

  void Awake() override;  // "StartMove", "ShowOrbitLine"

  // While one is alive (on this thread), orbits hand their variable-speed revolution to a few
  // helper threads, which step it from a copy of its inputs while the build goes on; when the
  // batch ends it waits for them and every orbit gets the result of its last change. A slot
  // build uses one.
  class RevolutionBatch {
   public:
    RevolutionBatch();
    ~RevolutionBatch();
    RevolutionBatch(const RevolutionBatch&) = delete;
    RevolutionBatch& operator=(const RevolutionBatch&) = delete;

   private:
    friend class OrbitControl;
    struct Work;
    void Add(OrbitControl* orbit);
    std::unique_ptr<Work> work_;
    RevolutionBatch* outer_;
  };

 private:
  // The inputs of the last revolution worked out: refits that change none of them skip the
  // stepping (long outer orbits take tens of thousands of steps).
  struct RevolutionInputs {
    float x = 0, z = 0, simpleRevolution = 0;
    std::int32_t speed = 0;
    float result = 0, endAngle = 0;
    bool valid = false;
    bool operator==(const RevolutionInputs& o) const {
      return x == o.x && z == o.z && simpleRevolution == o.simpleRevolution && speed == o.speed;
    }
  };
  RevolutionInputs InputsNow() const;
  void CalculateRevolution();
  // Records a revolution just worked out on a copy of the ellipse.
  void KeepRevolution(RevolutionInputs in, const Ellipse& stepped);
  RevolutionInputs lastRevolution_;
};
