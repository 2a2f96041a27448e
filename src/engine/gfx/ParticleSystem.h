#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include <glm/glm.hpp>

#include "engine/Message.h"
#include "engine/gfx/Drawable.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/Noise.h"
#include "engine/gfx/SmallRandom.h"

namespace engine {
class Node;
namespace physics {
class Collider;
}
}  // namespace engine

namespace engine::gfx {

// A value that is a constant, or random between two constants for each new particle.
struct MinMaxCurve {
  enum class Mode { Constant, TwoConstants };
  Mode mode = Mode::Constant;
  float constantMin = 1.0f;
  float constantMax = 1.0f;  // also the value in Constant mode
  MinMaxCurve() = default;
  MinMaxCurve(float c) : constantMin(c), constantMax(c) {}  // NOLINT: a plain number is a constant
  MinMaxCurve(float lo, float hi) : mode(Mode::TwoConstants), constantMin(lo), constantMax(hi) {}
  float constant() const { return constantMax; }
  float Evaluate(float random01) const {
    return mode == Mode::Constant ? constantMax : constantMin + (constantMax - constantMin) * random01;
  }
};

// Colour keys and alpha keys, each at a time 0..1; evaluated piecewise linearly.
struct Gradient {
  struct ColorKey {
    Color color;
    float time;
  };
  struct AlphaKey {
    float alpha;
    float time;
  };
  std::vector<ColorKey> colorKeys{{Color(1, 1, 1, 1), 0}, {Color(1, 1, 1, 1), 1}};
  std::vector<AlphaKey> alphaKeys{{1, 0}, {1, 1}};
  Color Evaluate(float t) const;
};

// A CPU particle system drawn as camera-facing quads with its material ("Particle": the glow
// sprite, additive). Positions are simulated in world space, or in the node's space when
// simulationSpace is Local.
class ParticleSystem : public Drawable {
 public:
  enum class Space { Local, World };
  enum class ShapeType { Point, Sphere, Circle, Donut };

  struct Main {
    float duration = 5.0f;
    bool loop = true;
    bool playOnAwake = true;
    MinMaxCurve startLifetime{5.0f};
    MinMaxCurve startSpeed{1.0f};
    MinMaxCurve startSize{1.0f};
    MinMaxCurve startRotation{0.0f};  // degrees
    Color startColor{1, 1, 1, 1};
    Color startColor2{1, 1, 1, 1};
    bool randomBetweenTwoColors = false;
    int maxParticles = 1000;
    Space simulationSpace = Space::Local;
    // Particle sizes are in world units; set, they are multiplied by the node's largest world
    // scale, so a scaled-down copy (a preview) glows in proportion.
    bool sizeFollowsScale = false;
  } main;

  struct Emission {
    bool enabled = true;
    float rateOverTime = 10.0f;
    struct Burst {
      float time;
      int count;
    };
    std::vector<Burst> bursts;
  } emission;

  // Circle and donut lie in the node's local x-z plane; particles start moving outwards.
  struct Shape {
    bool enabled = true;
    ShapeType type = ShapeType::Sphere;
    float radius = 1.0f;
    float donutRadius = 0.2f;
    float radiusThickness = 1.0f;  // 0: emit from the surface, 1: from the whole volume
  } shape;

  struct ColorOverLifetime {
    bool enabled = false;
    Gradient color;
  } colorOverLifetime;

  struct SizeOverLifetime {
    bool enabled = false;
    float start = 1.0f, end = 0.0f;  // multipliers at birth and at death
  } sizeOverLifetime;

  struct ForceOverLifetime {
    bool enabled = false;
    MinMaxCurve x{0.0f}, y{0.0f}, z{0.0f};
    Space space = Space::Local;
  } forceOverLifetime;

  struct RotationOverLifetime {
    bool enabled = false;
    float angularVelocity = 45.0f;  // degrees per second
  } rotationOverLifetime;

  // Trigger volumes: a particle that reaches one is taken (removed) and counted.
  struct Trigger {
    bool enabled = false;
    std::vector<const physics::Collider*> colliders;
    struct Sphere {
      Node* node;
      float radius;
    };
    std::vector<Sphere> spheres;  // spheres of our own, around a node's world position
    std::function<void(int taken)> onTaken;
  } trigger;

  struct Particle {
    glm::vec3 position;
    glm::vec3 velocity;
    float age;
    float lifetime;
    float size;
    float rotation;  // degrees
    Color color;
  };

  ParticleSystem();

  void Play();
  // Stops emitting; with clear the particles go at once, else they live out their lifetime.
  void Stop(bool clear = false);
  void Clear();
  void Emit(int count);
  bool isPlaying() const { return playing_; }
  bool isEmitting() const { return playing_ && emitting_; }
  // Has stopped: not emitting and no particle left.
  bool isStopped() const { return !isEmitting() && count_ == 0; }
  int particleCount() const { return static_cast<int>(count_); }
  // A copy of the particles as they stand: ages and positions are brought up to date first
  // (plain steps leave them behind, see lag_). Valid until the next call.
  const std::vector<Particle>& particles();
  float time() const { return time_; }
  int takenCount() const { return taken_; }
  void SetRandomSeed(uint32_t seed) { random_ = SmallRandom(seed); }

  // Advances by dt seconds (Update calls it with the scaled frame time).
  void Simulate(float dt);

  const std::shared_ptr<Material>& material() const { return material_; }
  void SetMaterial(std::shared_ptr<Material> m) { material_ = std::move(m); }

  // Play on awake: before the first frame (so a template can still change the settings), and
  // again whenever the node is switched back on (pooled effects). Switching off clears it.
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;
  void Collect(const RenderView& view, DrawList& out) override;

 private:
  // Adds count new particles. toWorld: the node's matrix for world-space particles, none for
  // local ones; or only a shift, when that matrix does nothing but move. The caller sees that
  // there is room.
  void Spawn(int count, const glm::mat4* toWorld, const glm::vec3* shift);
  // Stores a batch Spawn made after the particles there are.
  void Store(const Particle* made, size_t n);
  struct Look;
  template <class Pick>
  static void StoreColumns(const Particle* made, size_t n, Pick pick, float* px, float* py, float* pz, float* vx,
                           float* vy, float* vz, float* ages, float* lives, Look* looks);
  // Simulate's parts: bursts and the rate due over dt; a step of plain particles; any other step
  // (triggers: some trigger volume is set).
  void EmitDue(float dt);
  void PlainStep(float dt);
  void StepParticles(float dt, bool triggers);
  // Ages and moves every particle over the lag_ it is stored behind.
  void CatchUp();
  // A plain step: drops the particles whose lifetime the lag has reached.
  void DropDead();
  // The live trigger volumes as they stand this step, gathered once for all particles.
  void GatherTriggers();
  bool InsideTrigger(const glm::vec3& worldPos) const;
  struct Step {
    float dt;
    glm::vec3 dv;    // the force's velocity change over dt
    float turn;      // degrees over dt
    const glm::mat4* toWorld;  // none: the particles are in world space already
  };
  // Ages and moves the particles by one step and marks in gone_ the dead and, with oneSphere
  // (world space, a lone sphere), those that reached it.
  void Advance(const Step& s, bool forced, bool spin, bool oneSphere);
  // Marks in gone_ the live particles inside a trigger volume; toWorld: as in Step.
  void MarkInside(const glm::mat4* toWorld);
  // Drops the particles marked in gone_ (1 dead, 2 taken); returns how many were taken.
  int DropGone();

  // The particles' stepped values are kept a column each, in one block: a step runs down whole
  // columns, which the compiler does four at a time. What only drawing reads is kept apart, a
  // particle's together. A particle that goes is replaced by the last one: nothing relies on
  // their order (the glow is additive, alpha blending sorts by depth).
  enum Column : size_t { kPosX, kPosY, kPosZ, kVelX, kVelY, kVelZ, kAge, kLife, kColumns };
  struct Look {
    float size;
    float rotation;  // degrees
    Color color;
  };
  float* column(Column c) { return block_.get() + c * capacity_; }
  // Room for n particles; the columns keep what they hold.
  void Reserve(size_t n);
  void MoveParticle(size_t from, size_t to);
  std::unique_ptr<float[]> block_;
  std::unique_ptr<Look[]> looks_;
  size_t count_ = 0;
  size_t capacity_ = 0;
  std::vector<uint32_t> gone_;    // step scratch: what goes
  // Set while the particles stand by life left, longest first, all of one age: a burst into an
  // empty system is stored so, and plain steps keep it. Then the dead are always the last ones.
  bool byLife_ = false;
  std::vector<Particle> view_;    // what particles() hands out
  // Steps with no force, spin or trigger leave the particles as stored: all of them lag this
  // many seconds behind in age and position, and are brought up to date when drawn, read, or
  // when a step needs them. Until the lag reaches nextDeath_ (a little under the shortest life
  // left) nobody dies, so such a step touches no particle.
  float lag_ = 0;
  float nextDeath_ = 0;
  std::vector<uint32_t> order_;   // draw order scratch
  std::vector<glm::vec3> world_;  // world positions scratch
  struct TriggerShape {
    glm::vec3 min, max;  // a box's bounds, or a sphere's centre in min
    float radius2;       // a sphere's squared radius
    bool box;
  };
  std::vector<TriggerShape> triggerShapes_;
  std::shared_ptr<Material> material_;
  std::shared_ptr<Mesh> mesh_;
  SmallRandom random_{12345};
  float time_ = 0;
  float emitAccumulator_ = 0;
  size_t nextBurst_ = 0;
  bool playing_ = false;
  bool emitting_ = false;
  bool started_ = false;
  int taken_ = 0;
};

}  // namespace engine::gfx
