#include "simulation/AsteroidBody.h"

#include <gtest/gtest.h>

#include <vector>

#include "BodyHelpers.h"
#include "LiveSystemFixture.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/SpriteRenderer.h"
#include "engine/gfx/PointLight.h"
#include "engine/physics/Collider.h"
#include "model/Planet.h"
#include "simulation/BufferControl.h"
#include "simulation/GravityField.h"

using namespace body_helpers;

namespace {

class AsteroidBodyTest : public LiveSystemTest {
 protected:
  AsteroidBody* Rock(const glm::vec3& at, std::uint64_t mass, float speed = 0, const glm::vec3& dir = {0, 0, 0}) {
    AsteroidBody* a = creator().CreateAsteroid();
    a->node()->SetPosition(at);
    a->node()->SetActive(true);
    a->Config(speed, mass, dir);
    return a;
  }
  static bool Pooled(AsteroidBody* a) { return !a->node()->activeSelf() && a->node()->parent() == BufferControl::share->GetBufferPlace("Asteroid"); }

  // Frames until the asteroid is captured (at most `limit` seconds); its time in seconds.
  float TimeToCapture(AsteroidBody* a, float limit) {
    const float dt = 1.0f / 60;
    for (int i = 1; i <= static_cast<int>(limit / dt); ++i) {
      Frames(1, dt);
      if (a->absorbed) return i * dt;
    }
    return -1;
  }
};

TEST_F(AsteroidBodyTest, CaptureTakesFiftyOverTheFieldsPower) {
  struct Case {
    const char* name;
    std::shared_ptr<GameDefine::PlanetDetail> body;
    glm::vec3 at;
    float lo, hi;  // seconds
  };
  const Case cases[] = {
      {"rock, power 8.5", body_helpers::Rock(1, 10000, 10000), {2.5f, 0, 0}, 5.8f, 6.0f},
      {"gas, power 10", Gas(1, 10000, 10000), {2.5f, 0, 0}, 4.95f, 5.1f},
      // The step of entry and three more of 0.02 s (0.08 s), taken in the fifth frame.
      {"black hole, power 1000", BlackHole(0.3f, 10000, 10000), {2, 0, 0}, 0.075f, 0.09f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanetSystem* planet = Place(c.body, {0, 0, 0});
    AsteroidBody* a = Rock(c.at, 4000);
    const float t = TimeToCapture(a, 8);
    EXPECT_GE(t, c.lo);
    EXPECT_LE(t, c.hi);
    EXPECT_EQ(a->targetPlanet.get(), planet);
    ASSERT_NE(a->line, nullptr);
    EXPECT_EQ(a->line->positionCount(), 2);
    // Pulled in and delivered whole within two seconds.
    const std::uint64_t before = c.body->earningMass;
    Frames(125);
    EXPECT_EQ(c.body->earningMass, before + 4000);
    EXPECT_TRUE(Pooled(a));
    planet->node()->Destroy();
    Frames(1);
  }
}

// One frame is one physics step here. The step of entry lights the glow but takes no capture
// time; the count starts with the next step, so a power-1000 field captures on the fourth step.
TEST_F(AsteroidBodyTest, CaptureCountsFromTheStepAfterEntry) {
  Place(BlackHole(0.3f, 10000, 10000), {0, 0, 0});
  AsteroidBody* a = Rock({2, 0, 0}, 4000);
  const float step = 0.02f;
  Frames(1, step);
  EXPECT_TRUE(a->glowShown());
  EXPECT_FLOAT_EQ(a->captureTime, 50);
  const float expected[] = {30, 10, -10};
  for (float left : expected) {
    EXPECT_FALSE(a->absorbed) << "captured early, at capture time " << a->captureTime;
    Frames(1, step);
    EXPECT_NEAR(a->captureTime, left, 1e-3);
  }
  EXPECT_TRUE(a->absorbed);
}

TEST_F(AsteroidBodyTest, GlowPulsesWhileHeldAndLeavingForASecondStartsOver) {
  Place(body_helpers::Rock(1, 10000, 10000), {0, 0, 0});
  AsteroidBody* a = Rock({2.5f, 0, 0}, 4000);
  Frames(60);
  EXPECT_TRUE(a->glowShown());
  EXPECT_NEAR(a->captureTime, 50 - 8.5f * 0.98f, 0.3f);
  const engine::Color c1 = a->glowColor();
  Frames(7);
  EXPECT_NE(a->glowColor(), c1) << "the glow pulses";

  a->node()->SetPosition({30, 0, 0});
  Frames(30);
  EXPECT_TRUE(a->glowShown()) << "still glowing within the second";
  EXPECT_LT(a->captureTime, 50);
  Frames(45);
  EXPECT_FALSE(a->glowShown());
  EXPECT_EQ(a->captureTime, 50);
  a->node()->SetPosition({2.5f, 0, 0});
  const float t = TimeToCapture(a, 8);
  EXPECT_GT(t, 5.8f);  // the whole 50 again
}

TEST_F(AsteroidBodyTest, GlowTurnsRedOnceCaptureTimeRunsOut) {
  AsteroidBody* a = Rock({50, 0, 0}, 10);
  a->captureTime = 0;
  a->ChangeColor();
  EXPECT_EQ(a->glowColor(), engine::Color(1, 0, 0, 1));
  a->captureTime = 10;
  a->shift = 0.69f;
  a->delta = 0.015f;
  a->ChangeColor();
  EXPECT_FLOAT_EQ(a->shift, 0.7f);
  EXPECT_FLOAT_EQ(a->delta, -0.015f);
  a->captureTime = 2;  // the last stretch pulses twice as fast
  a->shift = 0.005f;
  a->delta = -0.015f;
  a->ChangeColor();
  EXPECT_FLOAT_EQ(a->shift, 0);
  EXPECT_FLOAT_EQ(a->delta, 0.03f);
}

TEST_F(AsteroidBodyTest, EachAsteroidTintsAMaterialOfItsOwn) {
  AsteroidBody* a = Rock({50, 0, 0}, 10);
  AsteroidBody* b = Rock({60, 0, 0}, 10);
  const engine::Color before = b->glowSprite->material()->color();
  a->captureTime = 0;
  a->ChangeColor();
  EXPECT_EQ(a->glowSprite->material()->color(), engine::Color(1, 0, 0, 1));
  EXPECT_EQ(b->glowSprite->material()->color(), before);
  auto* rockA = a->image->GetComponent<engine::gfx::MeshRenderer>();
  auto* rockB = b->image->GetComponent<engine::gfx::MeshRenderer>();
  ASSERT_TRUE(rockA && rockB);
  rockA->material()->SetColor(engine::Color(0, 1, 0, 1));
  EXPECT_NE(rockB->material()->color(), engine::Color(0, 1, 0, 1));
  // Both start as the shaders' defaults set them up.
  const engine::gfx::Material additive("Additive");
  EXPECT_EQ(b->glowSprite->material()->blend, additive.blend);
  EXPECT_EQ(b->glowSprite->material()->renderQueue, additive.renderQueue);
  EXPECT_EQ(rockB->material()->GetTexture("_MainTex"), engine::gfx::Material("Standard").GetTexture("_MainTex"));
}

TEST_F(AsteroidBodyTest, CrashingGivesAThousandthOfTheMassAndDamagesAllButBlackHoles) {
  struct Case {
    const char* name;
    std::shared_ptr<GameDefine::PlanetDetail> body;
    std::uint64_t mass;
    std::uint64_t gained, hpLost;
  };
  const Case cases[] = {
      {"999 onto rock", body_helpers::Rock(1, 100000, 100000), 999, 0, 39},
      {"5000 onto rock", body_helpers::Rock(1, 100000, 100000), 5000, 5, 200},
      {"5000 onto black hole", BlackHole(0.3f, 100000, 100000), 5000, 5, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanetSystem* planet = Place(c.body, {0, 0, 0});
    // Flying in fast from just outside the body, so it strikes before any capture.
    AsteroidBody* a = Rock({0, 0, c.body->radius + 0.6f}, c.mass, 20, {0, 0, -1});
    Frames(50);
    EXPECT_EQ(c.body->earningMass, c.gained);
    EXPECT_EQ(c.body->mass - c.body->HP, c.hpLost);
    EXPECT_TRUE(Pooled(a));
    planet->node()->Destroy();
    Frames(1);
  }
}

TEST_F(AsteroidBodyTest, CapturedMassIsCappedAtTheMaximum) {
  auto record = BlackHole(0.3f, 10000, 10000);
  record->earningMass = GameDefine::Planet::maxMass - 10;
  Place(record, {0, 0, 0});
  Rock({2, 0, 0}, 1000);
  Frames(180);
  EXPECT_EQ(record->earningMass, GameDefine::Planet::maxMass);
}

TEST_F(AsteroidBodyTest, ForceDisableAndLifetimeSendItBackWithoutDelivering) {
  auto record = body_helpers::Rock(1, 10000, 10000);
  Place(record, {0, 0, 0});
  AsteroidBody* a = Rock({2.5f, 0, 0}, 4000);
  a->captureTime = 0.01f;
  Frames(3);
  ASSERT_TRUE(a->absorbed);
  engine::Broadcast(a->node(), "ForceDisable");
  Frames(1);
  EXPECT_TRUE(Pooled(a));
  EXPECT_EQ(record->earningMass, 0u);

  AsteroidBody* b = Rock({100, 0, 0}, 10, 0.5f, {1, 0, 0});
  Frames(60 * 89);
  EXPECT_FALSE(Pooled(b));
  const glm::vec3 p = b->node()->Position();
  EXPECT_GT(p.x, 100 + 0.95f * 0.5f * 88);
  Frames(70);
  EXPECT_TRUE(Pooled(b));
}

TEST_F(AsteroidBodyTest, NoCaptureWithoutABodyAndNearestBodyWins) {
  PlanetSystem* near = Place(Gas(1, 10000, 10000), {0, 0, 0});
  PlanetSystem* far = Place(Gas(1, 10000, 10000), {3.5f, 0, 0});
  AsteroidBody* a = Rock({1.5f, 0, 0}, 100);  // inside both gravity volumes
  const float t = TimeToCapture(a, 4);
  EXPECT_GT(t, 0);
  EXPECT_LT(t, 2.6f);  // both fields count down together
  EXPECT_EQ(a->targetPlanet.get(), near);
  (void)far;

  AsteroidBody* b = Rock({40, 0, 0}, 100);
  b->AbsorbedBy(nullptr);
  EXPECT_TRUE(Pooled(b));
}

}  // namespace

// Debris of an explosion starts in one spot: the asteroids never pair with each other, while a
// body's gravity volume still holds every one of them.
TEST_F(AsteroidBodyTest, AsteroidsDoNotMeetEachOtherButStillMeetFields) {
  PlanetSystem* planet = Place(body_helpers::Rock(1, 10000, 10000), {0, 0, 0});
  std::vector<AsteroidBody*> rocks;
  for (int i = 0; i < 6; ++i) rocks.push_back(Rock({2.5f, 0, 0}, 100));
  Frames(3);  // two physics steps: the one of entry, and one that takes capture time
  auto* field = planet->node()->GetComponentInChildren<GravityField>();
  ASSERT_NE(field, nullptr);
  for (std::size_t i = 0; i < rocks.size(); ++i) {
    auto* mine = rocks[i]->node()->GetComponent<engine::physics::Collider>();
    EXPECT_TRUE(physics.AreTouching(mine, field->node()->GetComponent<engine::physics::Collider>())) << i;
    for (std::size_t j = i + 1; j < rocks.size(); ++j)
      EXPECT_FALSE(physics.AreTouching(mine, rocks[j]->node()->GetComponent<engine::physics::Collider>())) << i << "," << j;
    EXPECT_LT(rocks[i]->captureTime, AsteroidBody::kCaptureTime) << "the field is felt";
  }
}

// An asteroid inside a volume keeps finding the field behind it step after step; once that field
// is taken off the node the volume no longer pulls, and a new field on it does.
TEST_F(AsteroidBodyTest, AFieldTakenOffItsVolumeStopsPullingAndANewOneTakesOver) {
  PlanetSystem* planet = Place(body_helpers::Rock(1, 10000, 10000), {0, 0, 0});
  AsteroidBody* a = Rock({2.5f, 0, 0}, 100);
  Frames(3);
  auto* field = planet->node()->GetComponentInChildren<GravityField>();
  ASSERT_NE(field, nullptr);
  engine::Node* volume = field->node();
  const float held = a->captureTime;
  ASSERT_LT(held, AsteroidBody::kCaptureTime);

  volume->RemoveComponent(field);
  Frames(1);  // the removal lands at the end of the frame
  const float after = a->captureTime;
  Frames(10);
  EXPECT_EQ(a->captureTime, after) << "no field behind the volume any more";

  GravityField* fresh = volume->AddComponent<GravityField>();
  fresh->power = 2;
  Frames(10);
  EXPECT_LT(a->captureTime, after);
  EXPECT_FALSE(a->absorbed);
}

// An asteroid inside two fields loses both powers' worth of capture time a step; out of one it
// feels only the other. A held asteroid destroyed meanwhile leaves the others' pull alone.
TEST_F(AsteroidBodyTest, FieldsPullTogetherUntilOneIsLeft) {
  PlanetSystem* near = Place(body_helpers::Rock(1, 10000, 10000), {0, 0, 0});
  PlanetSystem* far = Place(body_helpers::Rock(1, 10000, 10000), {6, 0, 0});
  near->node()->GetComponentInChildren<GravityField>()->ManualConfigField(100, 4);
  far->node()->GetComponentInChildren<GravityField>()->ManualConfigField(10, 4);
  AsteroidBody* a = Rock({3, 0, 0}, 100);
  AsteroidBody* doomed = Rock({3, 0, 1}, 100);
  AsteroidBody* b = Rock({3, 0, -1}, 100);
  const float step = 0.02f;
  Frames(1, step);  // entry
  for (AsteroidBody* r : {a, doomed, b}) EXPECT_FLOAT_EQ(r->captureTime, 50);
  Frames(1, step);
  for (AsteroidBody* r : {a, doomed, b}) EXPECT_NEAR(r->captureTime, 50 - 0.02f * 110, 1e-4);

  doomed->node()->Destroy();
  a->node()->SetPosition({-2.5f, 0, 0});  // out of the far field only
  Frames(1, step);
  EXPECT_NEAR(a->captureTime, 50 - 0.02f * 110 - 0.02f * 100, 1e-4);
  EXPECT_NEAR(b->captureTime, 50 - 0.02f * 220, 1e-4);
  Frames(1, step);
  EXPECT_NEAR(a->captureTime, 50 - 0.02f * 110 - 0.02f * 200, 1e-4);
  EXPECT_NEAR(b->captureTime, 50 - 0.02f * 330, 1e-4);
  EXPECT_FALSE(a->absorbed);
}

// A held asteroid whose own updates are switched off is still pulled, frame after frame; a field
// destroyed meanwhile is forgotten, and once the updates are back it is captured by a field that
// still pulls it.
TEST_F(AsteroidBodyTest, ASwitchedOffAsteroidForgetsAFieldDestroyedWhileItWasOff) {
  PlanetSystem* doomed = Place(body_helpers::Rock(1, 10000, 10000), {0, 0, 0});
  PlanetSystem* kept = Place(body_helpers::Rock(1, 10000, 10000), {6, 0, 0});
  AsteroidBody* a = Rock({3, 0, 0}, 100);  // inside both fields
  const float step = 0.02f;  // one physics step a frame
  Frames(2, step);
  a->SetEnabled(false);
  Frames(2, step);
  const float off = a->captureTime;
  EXPECT_LT(off, AsteroidBody::kCaptureTime) << "pulled while switched off";
  doomed->node()->Destroy();
  Frames(3, step);
  EXPECT_LT(a->captureTime, off) << "the other field still pulls";
  a->captureTime = 0;
  a->SetEnabled(true);
  Frames(1, step);
  EXPECT_TRUE(a->absorbed);
  EXPECT_EQ(a->targetPlanet.get(), kept);
}

// The image turns 36 degrees a second per unit of spin speed about its own up axis, whatever the
// frame time and even when the spin speed changes in flight.
TEST_F(AsteroidBodyTest, TheImageSpinsAtItsSpeedAsFrameTimeAndSpeedChange) {
  AsteroidBody* a = Rock({40, 0, 40}, 100);
  ASSERT_NE(a->image, nullptr);
  a->selfRotateSpeed = 1;
  const glm::quat start = a->image->LocalRotation();
  Frames(30, 1.0f / 60);  // 0.5 s at speed 1: 18 degrees
  a->selfRotateSpeed = 2;
  Frames(30, 1.0f / 30);  // 1 s at speed 2: 72 degrees
  const glm::quat want = start * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0));
  EXPECT_NEAR(std::abs(glm::dot(a->image->LocalRotation(), want)), 1.0f, 1e-5f);
}
