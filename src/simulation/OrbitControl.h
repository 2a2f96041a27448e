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
  // helper threads, which step it from a copy of its inputs, and go on without it: nothing in
  // the motion reads it. Whoever reads complexRevolution (the orbit editor, saving) settles
  // first. A slot build and a refit of every orbit use one.
  class RevolutionBatch {
   public:
    RevolutionBatch();
    ~RevolutionBatch();
    RevolutionBatch(const RevolutionBatch&) = delete;
    RevolutionBatch& operator=(const RevolutionBatch&) = delete;

   private:
    RevolutionBatch* outer_;
  };

  // Waits for a revolution still being stepped for this orbit (or steps it here if no helper
  // has begun it) and puts its result into the record.
  void SettleRevolution();
  // True while a revolution of this orbit is still with the helpers.
  bool RevolutionPending() const { return pending_ != nullptr; }
  struct PendingRevolution;  // shared with the helpers, which step its own copies

  OrbitControl() = default;
  ~OrbitControl() override;
  OrbitControl(const OrbitControl&) = delete;
  OrbitControl& operator=(const OrbitControl&) = delete;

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
  // Tells the helpers the pending revolution is no longer wanted.
  void DropPendingRevolution();
  RevolutionInputs lastRevolution_;
  std::shared_ptr<PendingRevolution> pending_;
};
