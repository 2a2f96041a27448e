#include "simulation/InitialPlanetControl.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/os/TestOs.h"
#include "simulation/AsteroidTemplates.h"

namespace {

class InitialPlanetControlTest : public ::testing::Test {
 protected:
  InitialPlanetControlTest() { world.MakeCurrent(); }

  InitialPlanetControl* Seed(std::int32_t display, std::uint64_t earning, std::int32_t target = 33500) {
    engine::Node* n = engine::Instantiate(SimulationTemplates::InitialPlanetModel().build, nullptr);
    auto* seed = n->GetComponent<InitialPlanetControl>();
    auto d = std::make_shared<GameDefine::InitialPlanetDetail>();
    d->type = GameDefine::PlanetType::initialPlanet;
    d->displayMass = display;
    d->earningMass = earning;
    d->targetMass = target;
    d->axis = {20, 0, 10};
    seed->Config(d);
    return seed;
  }
  // Pieces in a stage, counted from its merged mesh.
  static std::size_t Pieces(InitialPlanetControl* s, int stage) {
    const auto& m = s->sub[stage]->mesh();
    return m ? m->triangleCount() / s->referenceRock->mesh()->triangleCount() : 0;
  }

  engine::TestOs os{3};
  engine::World world;
};

TEST_F(InitialPlanetControlTest, RebuildsItsStagesFromTheRecord) {
  InitialPlanetControl* seed = Seed(0, 700);
  EXPECT_EQ(seed->detail->displayMass, 700);
  EXPECT_EQ(seed->detail->absorbedMass, 700);
  EXPECT_EQ(seed->detail->earningMass, 0u);
  EXPECT_EQ(Pieces(seed, 0), 50u);  // stage 0 full, the core gone
  EXPECT_EQ(Pieces(seed, 1), 10u);  // 200 / 20
  EXPECT_EQ(seed->currentLevel, 1);
  EXPECT_EQ(seed->currentCount, 10);
  EXPECT_FLOAT_EQ(seed->detail->radius, 0.5f);
  EXPECT_EQ(seed->core->LocalScale(), glm::vec3(0));
  EXPECT_NEAR(seed->image->LocalEulerAngles().x, 20, 1e-4);

  // Only the low 32 bits of the waiting mass count, and never past the target.
  InitialPlanetControl* big = Seed(100, (1ULL << 32) + 400, 450);
  EXPECT_EQ(big->detail->displayMass, 450);
  EXPECT_EQ(big->currentLevel, 0);
  EXPECT_EQ(big->currentCount, 45);
  EXPECT_NEAR(big->core->LocalScale().x, 0.1f, 1e-5);
}

TEST_F(InitialPlanetControlTest, AddingMassAddsPiecesAndMovesThroughTheStages) {
  InitialPlanetControl* seed = Seed(0, 0);
  EXPECT_EQ(seed->currentLevel, 0);
  EXPECT_EQ(seed->core->LocalScale(), glm::vec3(1));

  seed->AddDisplayMass(15);  // one piece; the other 5 leave the look
  EXPECT_EQ(seed->detail->displayMass, 15);
  EXPECT_EQ(seed->currentCount, 1);
  EXPECT_EQ(seed->detail->remainMass, 0);
  EXPECT_EQ(Pieces(seed, 0), 1u);
  EXPECT_NEAR(seed->core->LocalScale().x, 1 - 1.0f / 50, 1e-5);

  seed->AddDisplayMass(5);  // below one step: kept for the next addition
  EXPECT_EQ(seed->currentCount, 1);
  EXPECT_EQ(seed->detail->remainMass, 5);
  seed->AddDisplayMass(0);
  seed->AddDisplayMass(-40);
  EXPECT_EQ(seed->detail->displayMass, 20);

  seed->AddDisplayMass(600);  // 60 pieces: stage 0 fills, the rest is not carried over
  EXPECT_EQ(seed->currentLevel, 1);
  EXPECT_EQ(seed->currentCount, 0);
  EXPECT_FLOAT_EQ(seed->detail->radius, 0.5f);
  EXPECT_EQ(seed->core->LocalScale(), glm::vec3(0));

  // A large addition shows every piece it pays for, past the stage's 50, then moves on.
  seed->AddDisplayMass(3000);
  EXPECT_EQ(Pieces(seed, 1), 150u);
  EXPECT_EQ(seed->currentLevel, 2);
  EXPECT_EQ(seed->currentCount, 0);
  EXPECT_FLOAT_EQ(seed->detail->radius, 0.7f);

  // A waiting mass no seed can hold (a tampered record) is bounded in the look only.
  seed->AddDisplayMass(1000000);
  EXPECT_EQ(seed->detail->displayMass, seed->detail->targetMass);
  EXPECT_TRUE(seed->isCompleted());
  EXPECT_EQ(Pieces(seed, 2), static_cast<std::size_t>(InitialPlanetControl::kMostPiecesPerAddition));
  EXPECT_EQ(seed->currentLevel, 3);
}

TEST_F(InitialPlanetControlTest, ResetClearsTheLookAndStagesTurn) {
  InitialPlanetControl* seed = Seed(3000, 0);
  EXPECT_EQ(seed->currentLevel, 2);
  seed->ResetPlanet();
  EXPECT_EQ(seed->currentLevel, 0);
  EXPECT_EQ(seed->currentCount, 0);
  for (int i = 0; i < InitialPlanetControl::kStages; ++i) EXPECT_EQ(seed->sub[i]->mesh(), nullptr);
  EXPECT_EQ(seed->core->LocalScale(), glm::vec3(1));
  world.RunFrames(30, 1.0f / 60);  // half a second: core 100 degrees, stage 4 2.5 degrees
  const glm::vec3 core = seed->core->LocalRotation() * glm::vec3(0, 0, 1);
  const glm::vec3 outer = seed->sub[4]->node()->LocalRotation() * glm::vec3(0, 0, 1);
  EXPECT_NEAR(core.x, std::sin(glm::radians(100.0f)), 1e-3);
  EXPECT_NEAR(core.z, std::cos(glm::radians(100.0f)), 1e-3);
  EXPECT_NEAR(outer.x, std::sin(glm::radians(2.5f)), 1e-3);
}

}  // namespace
