/*
 * Checks the strength and reach of the gravity field that a newly created planet gets for its
 * kind. Each record goes through the factory, the field is compared with the table, then
 * overridden by hand and switched on and off through the planet.
 */
#include "simulation/GravityField.h"

#include <gtest/gtest.h>

#include "BodyHelpers.h"
#include "LiveSystemFixture.h"
#include "engine/physics/SphereCollider.h"

using namespace body_helpers;

namespace {

class GravityFieldTest : public LiveSystemTest {};

TEST_F(GravityFieldTest, PowerAndRadiusByKind) {
  struct Case {
    const char* name;
    std::shared_ptr<GameDefine::PlanetDetail> d;
    float power, radius;
  };
  auto seed = std::make_shared<GameDefine::InitialPlanetDetail>();
  seed->type = GameDefine::PlanetType::initialPlanet;
  seed->radius = 0.3f;
  // The two neutron rows differ only in radius: from 0.1 to 0.3 the reach doubles from 1.5 to 3
  // while the power stays at 75.
  const Case cases[] = {
      {"seed", seed, 17, 0.3f + 5.5f},  // the seed's radius is its stage size
      {"star", Sun(2, 1, 1), 15, 10},
      {"gas", Gas(1.5f, 1, 1), 10, 6},
      {"rock", Rock(1, 1, 1), 8.5f, 3.5f},
      {"small neutron", Neutron(0.1f, 1, 1), 75, 1.5f},
      {"large neutron", Neutron(0.3f, 1, 1), 75, 3},
      {"black hole", BlackHole(0.3f, 1, 1), 1000, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlanetSystem* p = creator().CreatePlanet(c.d);
    ASSERT_NE(p->field, nullptr);
    EXPECT_FLOAT_EQ(p->field->power, c.power);
    EXPECT_NEAR(p->field->sphere->radius(), c.radius, 1e-5);
    // No row has power 2 or radius 7, so a match means that both values were replaced.
    p->field->ManualConfigField(2, 7);
    EXPECT_FLOAT_EQ(p->field->power, 2);
    EXPECT_FLOAT_EQ(p->field->sphere->radius(), 7);
    p->PlanetCollisionEnable(true);
    EXPECT_TRUE(p->field->sphere->enabled());
    p->PlanetCollisionEnable(false);
    EXPECT_FALSE(p->field->sphere->enabled());
  }
}

}  // namespace
