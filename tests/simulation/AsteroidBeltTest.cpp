/*
 * Checks how an asteroid belt turns its record into one merged mesh of rocks, an outline and a
 * steady turn. MakeBelt builds and configures a belt, and the tests then call AddAmount, Rebuild
 * or HighLightOrbit and read the resulting meshes and lines. The count of rocks and the geometry
 * are kept apart: the count follows the amounts asked for, while the mesh stops growing at 400
 * rocks. Distances hang on R, the sum of the record's radius and the belt's basicRadius.
 */
#include "simulation/AsteroidBelt.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/os/TestOs.h"
#include "simulation/AsteroidTemplates.h"

namespace {

class AsteroidBeltTest : public ::testing::Test {
 protected:
  // Instantiate is given no world in MakeBelt, so this one has to be current before a belt is
  // made.
  AsteroidBeltTest() { world.MakeCurrent(); }

  AsteroidBelt* MakeBelt(int amount, float radius, float basic) {
    engine::Node* n = engine::Instantiate(SimulationTemplates::PlanetAsteroidBeltModel().build, nullptr);
    auto* belt = n->GetComponent<AsteroidBelt>();
    auto d = std::make_shared<GameDefine::AsteroidBeltDetail>();
    d->amount = amount;
    d->radius = radius;
    d->selfRotateSpeed = 0.25f;
    belt->ConfigBelt(d);
    // Set after ConfigBelt, so it counts for the calls that follow; a record radius of 3 and a
    // basic radius of 7 give R = 10.
    belt->basicRadius = basic;
    return belt;
  }
  // Triangles in a single rock; the tests multiply by it, so they hold for whatever rock model is
  // used.
  static std::size_t RockTriangles(const AsteroidBelt* b) { return b->referenceMesh->mesh()->triangleCount(); }
  static std::size_t Triangles(const AsteroidBelt* b) { return b->imageMesh->mesh()->triangleCount(); }

  engine::TestOs os{7};
  engine::World world;
};

TEST_F(AsteroidBeltTest, CountsEveryRockButShowsAtMost400) {
  AsteroidBelt* belt = MakeBelt(500, 1, 2);
  // An amount of -1 stands for the record's whole amount, here 500, unlike a positive amount,
  // which is added on top.
  belt->AddAmount(-1);
  EXPECT_EQ(belt->numberOfAsteroid, 500);
  EXPECT_EQ(Triangles(belt), 400 * RockTriangles(belt));
  EXPECT_EQ(belt->imageMesh->mesh()->name(), "CombinedMess");

  belt->AddAmount(10);
  EXPECT_EQ(belt->numberOfAsteroid, 510);
  EXPECT_EQ(Triangles(belt), 400 * RockTriangles(belt));
  // The far stand-ins are drawn like a rock's: the smallest faces from both sides, tiny ones left
  // out (one-sided, half the far rocks would vanish).
  const engine::gfx::Mesh* far = belt->imageMesh->mesh().get();
  while (far->lod()) far = far->lod().get();
  // At the last level of detail the 400 shown rocks come down to 400 triangles, one for each on
  // average.
  EXPECT_EQ(far->triangleCount(), 400u);
  EXPECT_TRUE(far->twoSided());
  EXPECT_TRUE(far->skipTinyFaces());
  EXPECT_FALSE(belt->imageMesh->mesh()->twoSided());

  // A damaged record asking for two billion rocks is counted, not looped over.
  AsteroidBelt* huge = MakeBelt(2000000000, 1, 2);
  // Two billion still fits a 32-bit int, whose limit is about 2.147 billion, so the count itself
  // can be compared exactly.
  huge->AddAmount(-1);
  EXPECT_EQ(huge->numberOfAsteroid, 2000000000);
  EXPECT_EQ(Triangles(huge), 400 * RockTriangles(huge));
}

TEST_F(AsteroidBeltTest, AddingGrowsTheMeshAndRebuildStartsAgainFromTheRecord) {
  AsteroidBelt* belt = MakeBelt(30, 1, 2);
  belt->AddAmount(-1);
  belt->AddAmount(5);
  EXPECT_EQ(belt->numberOfAsteroid, 35);
  EXPECT_EQ(Triangles(belt), 35 * RockTriangles(belt));
  belt->AddAmount(0);  // nothing
  EXPECT_EQ(belt->numberOfAsteroid, 35);

  belt->basicRadius = 6;
  // Goes back to the record's 30: the five added later were never written into the record, so a
  // rebuild drops them.
  belt->Rebuild();
  EXPECT_EQ(belt->numberOfAsteroid, 30);
  EXPECT_EQ(Triangles(belt), 30 * RockTriangles(belt));
}

TEST_F(AsteroidBeltTest, RocksLieInARingOfWidthNinePercentAroundTheRadius) {
  AsteroidBelt* belt = MakeBelt(0, 3, 7);  // R = 10
  for (int i = 0; i < 2000; ++i) {
    const glm::vec3 p = belt->RandomPosition(10);
    const float flat = std::sqrt(p.x * p.x + p.z * p.z);
    // Nine percent of R = 10 is 0.9 to either side, hence 9.1 to 10.9, with a little slack for
    // rounding.
    ASSERT_GE(flat, 9.1f - 1e-3f);
    ASSERT_LE(flat, 10.9f + 1e-3f);
    ASSERT_LE(std::fabs(p.y), 0.2f + 1e-6f);
  }
  // The merged rocks of a tilted belt still lie in the ring of the belt's own frame.
  belt->beltbody->SetLocalEulerAngles({30, 0, 10});
  belt->image->SetLocalEulerAngles({0, 77, 0});
  belt->AddAmount(50);
  // Merging must leave the belt's tilt alone and reset only the image's turn.
  EXPECT_NEAR(belt->beltbody->LocalEulerAngles().x, 30, 1e-4);
  EXPECT_EQ(belt->image->LocalEulerAngles(), glm::vec3(0));  // its turn starts over
  for (const auto& v : belt->imageMesh->mesh()->vertices()) {
    const float flat = std::sqrt(v.position.x * v.position.x + v.position.z * v.position.z);
    // Wider than the limits for positions, by 0.6 on each side, because a rock's vertices reach
    // out beyond its centre.
    ASSERT_GT(flat, 8.5f);
    ASSERT_LT(flat, 11.5f);
    ASSERT_LT(std::fabs(v.position.y), 0.6f);
  }
}

TEST_F(AsteroidBeltTest, OutlinePointsFollowTheBeltRadius) {
  struct Case {
    float R;
    int points;
  };
  // The point counts are not in proportion to R: they come to 15, 20 and 18 points per unit.
  for (const Case c : {Case{2, 30}, Case{10, 200}, Case{20, 360}}) {
    AsteroidBelt* belt = MakeBelt(0, c.R - 1, 1);
    belt->HighLightOrbit();
    auto* line = belt->image->GetComponent<engine::gfx::LineRenderer>();
    ASSERT_EQ(line->positionCount(), c.points) << "R " << c.R;
    EXPECT_TRUE(line->enabled());
    // The line is as wide as the ring: 0.18 * 10 = 1.8, the distance from 9.1 to 10.9.
    EXPECT_NEAR(line->startWidth, 0.18f * c.R, 1e-4);
    EXPECT_NEAR(line->GetPosition(0).z, c.R, 1e-4);
    const glm::vec3 quarter = line->GetPosition(c.points / 4);
    // Points start on +z and turn towards +x. The division is whole, so with 30 points this is
    // point 7, at 84 degrees and not 90.
    EXPECT_NEAR(std::atan2(quarter.x, quarter.z), 2 * 3.14159265f * (c.points / 4) / c.points, 1e-3);
    belt->HiddenOrbit();
    EXPECT_EQ(line->positionCount(), 0);
    EXPECT_FALSE(line->enabled());
  }
  // BeltRadius gives the ring's outer edge, 10 * 1.09, not R itself.
  EXPECT_NEAR(MakeBelt(0, 3, 7)->BeltRadius(), 10.9f, 1e-4);
}

TEST_F(AsteroidBeltTest, ImageTurnsAtTheRecordSpeed) {
  AsteroidBelt* belt = MakeBelt(0, 1, 1);  // 0.25 turns per second
  world.RunFrames(60, 1.0f / 60);          // one second: a quarter turn about up
  const glm::vec3 fwd = belt->image->Forward();
  // 0.25 turns a second for one second is 90 degrees, which carries forward from +z to +x.
  EXPECT_NEAR(fwd.x, 1, 1e-3);
  EXPECT_NEAR(fwd.z, 0, 1e-3);
}

}  // namespace
