/*
 * Checks the particle stream that flows from a source body to the target absorbing it. Each test
 * places two bodies, takes an effect from PrefabControl and starts it. The first then reads the
 * settings at once, while the second runs frames to follow the force, the particles taken and the
 * return to the pool.
 */
#include "simulation/AbsorbEffect.h"

#include <gtest/gtest.h>

#include "BodyHelpers.h"
#include "LiveSystemFixture.h"
#include "engine/gfx/ParticleSystem.h"
#include "simulation/PrefabControl.h"

using namespace body_helpers;

namespace {

class AbsorbEffectTest : public LiveSystemTest {};

TEST_F(AbsorbEffectTest, StreamSettingsFollowTheAbsorbingKind) {
  struct Case {
    const char* name;
    std::shared_ptr<GameDefine::PlanetDetail> target;
    int weak;
    float duration;
  };
  const Case cases[] = {
      {"star", Sun(1, 1, 1), 2, 1.5f},
      {"neutron star", Neutron(0.2f, 1, 1), 10, 1.2f},
      {"black hole", BlackHole(0.4f, 1, 1), 20, 0.7f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanetSystem* target = Place(c.target, {0, 0, 0});
    PlanetSystem* source = Place(Sun(3, 1, 1), {0, 0, 20});
    AbsorbEffect* fx = PrefabControl::share->GetAbsorbEffect();
    // The last argument picks the weak stream, whose particle limit depends on the target's kind;
    // ConfigEffectAmount(false) below lifts it to 200.
    fx->StartAbsorb(target, source, true);
    EXPECT_EQ(fx->weakEffectAmount, c.weak);
    EXPECT_EQ(fx->effect->main.maxParticles, c.weak);
    EXPECT_FLOAT_EQ(fx->effect->main.duration, c.duration);
    EXPECT_TRUE(fx->effect->main.loop);
    fx->ConfigEffectAmount(false);
    EXPECT_EQ(fx->effect->main.maxParticles, 200);
    // Emission radius: the smaller radius less 0.1, kept within 0.2..2.
    const float expect = std::clamp(std::min(c.target->radius, 3.0f) - 0.1f, 0.2f, 2.0f);
    // With a source radius of 3, the star gives 1 - 0.1 = 0.9 and the black hole 0.3; the neutron
    // star's 0.1 is raised to 0.2.
    EXPECT_FLOAT_EQ(fx->effect->shape.radius, expect);
    EXPECT_EQ(fx->node()->Position(), glm::vec3(0, 0, 20));
    target->node()->Destroy();
    source->node()->Destroy();
    // Lets the destruction take effect before the next case places its bodies at the same spots.
    Frames(1);
  }
}

TEST_F(AbsorbEffectTest, ParticlesArePulledToTheTargetAndTakenThere) {
  PlanetSystem* target = Place(Sun(1, 1, 1), {4, 0, 0});
  PlanetSystem* source = Place(Sun(0.5f, 1, 1), {0, 0, 0});
  AbsorbEffect* fx = PrefabControl::share->GetAbsorbEffect();
  fx->StartAbsorb(target, source, false);
  Frames(12);
  // A reference, so the checks after the source has moved read the updated force.
  const auto& f = fx->effect->forceOverLifetime;
  EXPECT_TRUE(f.enabled);
  // The pull has a fixed strength of 6 along the line from source to target, here straight along
  // x.
  EXPECT_NEAR(f.x.constant(), 6, 1e-4);
  EXPECT_NEAR(f.y.constant(), 0, 1e-4);
  EXPECT_NEAR(f.z.constant(), 0, 1e-4);
  // The node follows its source.
  source->node()->SetPosition({0, 2, 0});
  Frames(7);
  EXPECT_EQ(fx->node()->Position(), glm::vec3(0, 2, 0));
  // From (0, 2, 0) to (4, 0, 0) the offset is (4, -2, 0), of length sqrt(20), so y is -6 * 2 /
  // 4.47, about -2.68.
  EXPECT_NEAR(f.y.constant(), -6 * 2 / std::sqrt(20.0f), 1e-3);
  Frames(120);
  EXPECT_GT(fx->effect->takenCount(), 0) << "particles reach the target's body volume";

  // A source that goes inactive ends the stream: stopped, 2 s later back in the pool.
  source->node()->SetActive(false);
  Frames(12);
  EXPECT_TRUE(fx->stopping());
  Frames(60 * 6);
  EXPECT_FALSE(fx->node()->activeSelf());
  EXPECT_EQ(fx->target.get(), nullptr);
}

}  // namespace
