#pragma once
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/vec3.hpp>

#include "engine/Component.h"
#include "engine/Message.h"
#include "engine/Node.h"

namespace engine {
namespace gfx {
class LineRenderer;
class PointLight;
class SpriteRenderer;
}  // namespace gfx
namespace physics {
class Collider;
class SphereCollider;
}  // namespace physics
}  // namespace engine
class PlanetSystem;
class GravityField;

// A free asteroid: flies straight, glows while a gravity volume holds it, and is captured and
// pulled in when it lingers long enough; one that strikes a body first crashes.
class AsteroidBody final : public engine::Component {
 public:
  static constexpr float kLifeTime = 90;
  static constexpr float kCaptureTime = 50;
  static constexpr std::string_view kGravityFieldNode = "GravityField";
  // The collision layer of every free asteroid; asteroids on it never meet each other.
  static constexpr const char* kCollisionLayer = "Asteroid";

  engine::Node* image = nullptr;  // the rock picture; spins
  glm::vec3 direction{0.0f};
  float selfRotateSpeed = 1;
  float speed = 0;
  std::uint64_t mass = 0;
  float lifeTime = kLifeTime;
  engine::gfx::PointLight* effect = nullptr;         // the glow light
  engine::gfx::SpriteRenderer* glowSprite = nullptr;  // its visible halo, kept in step with it
  engine::Color initialColor{1, 1, 1, 1};
  float stageTime = 0;
  float captureTime = kCaptureTime;
  float towardCount = 0;
  engine::gfx::LineRenderer* line = nullptr;
  engine::Handle<PlanetSystem> targetPlanet;
  // The fields that pulled it during this frame, first pull first (see Pull): plain pointers, as
  // nothing is freed before the frame ends; a list left from an earlier frame counts as empty.
  std::vector<GravityField*> planetGravity;
  bool absorbed = false;
  float shift = 0;
  float delta = 0.015f;
  engine::physics::SphereCollider* sphere = nullptr;

  void Awake() override;
  void Config(float speed = 0, std::uint64_t mass = 0, const glm::vec3& direction = glm::vec3(0));
  void ResetColor();
  PlanetSystem* FindClosestPlanet();
  void AbsorbedBy(PlanetSystem* planet);
  void HitOnPlanet();
  void CrashOnPlanet(PlanetSystem* planet);
  void ChangeColor();
  void ForceDisable();
  void HitByNeutronStarBeam();

  bool glowShown() const;
  engine::Color glowColor() const;

  // No stay handler: the pull of the fields it is inside is applied after each physics step
  // (PullAll), from the list that enter and leave keep.
  void OnTriggerEnter(engine::physics::Collider* other) override;
  void OnTriggerExit(engine::physics::Collider* other) override;
  void Update() override;
  void LateUpdate() override;
  void OnDestroy() override;

  // The gravity field on a volume's node, remembered per volume.
  static GravityField* FieldOf(engine::physics::Collider* volume);

 private:
  // A gravity volume it is inside. `fresh` until the end of the step that reported the enter:
  // like a stay, the pull starts with the next step.
  struct HeldBy {
    engine::physics::Collider* volume;
    std::uint32_t serial;
    engine::Handle<GravityField> field;
    bool fresh;
  };
  // The asteroids held by some volume, for the pass after each physics step.
  static std::vector<AsteroidBody*>& Held();
  static void PullAll(std::uint64_t physicsId);
  void Pull();
  void Unhold();
  engine::Color NextGlowColor();
  engine::Color GlowOf(float captureTime, float shift) const;

  std::vector<HeldBy> heldBy_;  // in volume serial order, as stays came
  std::uint64_t planetGravityFrame_ = 0;  // the frame planetGravity was filled in
  std::span<GravityField* const> PulledThisFrame() const;
  std::uint64_t heldIn_ = 0;    // the physics world those volumes belong to
  std::size_t heldSlot_ = kNotHeld;
  static constexpr std::size_t kNotHeld = ~std::size_t(0);
  float spinDegrees_ = 0;  // the image's turn per frame, and as a rotation
  glm::quat spin_{1, 0, 0, 0};

  void ShowGlow(bool on);
  void SetGlowColor(const engine::Color& c);
  void ReturnLine();
  void ReturnToPool();
};
