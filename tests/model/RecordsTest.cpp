// Record defaults, value records, the gallery's counts and layer moves of subtrees.
#include <gtest/gtest.h>

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "model/LayerTools.h"
#include "model/Records.h"

namespace {

using namespace GameDefine;

// mainOrbit and growtime exist from construction on, and other tests use them without a check. The
// optional members of GrowingPlanet start absent, which is not the same as empty.
TEST(Records, ConstructorDefaults) {
  const SolarParameter s;
  ASSERT_TRUE(s.mainOrbit);
  EXPECT_TRUE(s.mainOrbit->planets.empty());
  EXPECT_TRUE(s.otherOrbits.empty() && s.asteroids.empty());
  const SunDetail sun;
  // Being a SunDetail does not set the type, so code that goes by type must have it assigned, as
  // GalleryCounts does.
  EXPECT_EQ(sun.type, PlanetType::initialPlanet);
  EXPECT_EQ(sun.mass, 0u);
  ASSERT_TRUE(sun.growtime);
  EXPECT_FALSE(sun.growtime->isGrowing);
  EXPECT_TRUE(sun.subPlanet.empty() && sun.rings.empty() && sun.asteroids.empty());
  const GrowingPlanet g;
  EXPECT_FALSE(g.roomState);
  EXPECT_FALSE(g.detail);
  EXPECT_EQ(static_cast<int>(Direction::CLOCK_WISE), 1);
  EXPECT_EQ(static_cast<int>(Direction::ANTI_CLOCK_WISE), -1);
  EXPECT_EQ(static_cast<int>(PlanetType::comet), 7);
}

TEST(Records, ValueRecords) {
  Axis a;
  // Three different components, so that exchanged axes cannot pass.
  a.SetAngle(1, 2, 3);
  EXPECT_EQ(a.angle(), glm::vec3(1, 2, 3));
  a.SetAngle(glm::vec3(4, 5, 6));
  EXPECT_EQ(a.x, 4);
  EXPECT_EQ(a.z, 6);
  PlanetColor c;
  c.SetColor(engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(c.color(), engine::Color(0.1f, 0.2f, 0.3f, 0.4f));
  EXPECT_EQ(c.g, 0.2f);
}

TEST(Records, GalleryCounts) {
  PlanetGallery g;
  EXPECT_EQ(g.NumberOfPlanet(), 0);
  EXPECT_FALSE(g.HasStar());
  auto gas = std::make_shared<GasPlanetDetail>();
  gas->type = PlanetType::gas;
  g.planets.push_back(gas);
  // One body that is not a sun must not count as a star, so a test for a gallery that merely has
  // planets would fail here.
  EXPECT_FALSE(g.HasStar());
  auto sun = std::make_shared<SunDetail>();
  sun->type = PlanetType::sun;
  g.planets.push_back(sun);
  EXPECT_EQ(g.NumberOfPlanet(), 2);
  EXPECT_TRUE(g.HasStar());
}

TEST(LayerTools, MovesTheWholeSubtree) {
  engine::World world;
  engine::Node* root = world.CreateNode("body");
  engine::Node* child = root->AddChild("ring");
  engine::Node* grandchild = child->AddChild("belt");
  engine::Node* other = world.CreateNode("other");
  LayerTools::ChangeToLayer("PlanetPreview", root);
  const int layer = engine::Layers::NameToLayer("PlanetPreview");
  // Makes sure the name stands for a real layer other than 0; otherwise the comparisons below
  // could agree on a number that means nothing.
  EXPECT_GT(layer, 0);
  for (engine::Node* n : {root, child, grandchild}) EXPECT_EQ(n->layer(), layer) << n->name();
  EXPECT_EQ(other->layer(), engine::Layers::kDefault);
  // Starting in the middle of the tree shows that the move goes down to the grandchild but not up
  // to the root.
  LayerTools::ChangeToLayer("Default", child);
  EXPECT_EQ(root->layer(), layer);
  EXPECT_EQ(grandchild->layer(), engine::Layers::kDefault);
}

}  // namespace
