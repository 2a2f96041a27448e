/*
 * Checks that a SunLight component copies the world position of its light node into the _Sun
 * vector of the material on its own node as the world steps. The light node arrives by a
 * ConfigSunPosition broadcast, and until then the property stays unset.
 */
#include "simulation/SunLight.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"

namespace {

TEST(SunLight, PassesTheLightNodesWorldPositionToTheMaterial) {
  engine::World world;
  engine::Node* planet = world.CreateNode("Planet");
  auto* renderer = planet->AddComponent<engine::gfx::MeshRenderer>(nullptr, engine::gfx::Material::Create("Gas"));
  auto* light = planet->AddComponent<SunLight>();
  world.Step(0.016f);
  EXPECT_FALSE(renderer->material()->HasProperty("_Sun")) << "no light node yet: nothing set";

  engine::Node* parent = world.CreateNode("System");
  parent->SetPosition({10, 0, 0});
  engine::Node* sun = parent->AddChild("Sun");
  sun->SetLocalPosition({1, 2, 3});
  engine::Broadcast(planet, "ConfigSunPosition", sun);
  EXPECT_EQ(light->sunPosition.get(), sun);
  world.Step(0.016f);
  // The parent's offset counts: 10 + 1 = 11 in x, and w is 0.
  EXPECT_EQ(renderer->material()->GetVector("_Sun"), glm::vec4(11, 2, 3, 0));
  sun->SetLocalPosition({0, 0, 0});
  world.Step(0.016f);
  EXPECT_EQ(renderer->material()->GetVector("_Sun"), glm::vec4(10, 0, 0, 0));
  // A new material (the editor's undo, a relayout) gets the position too, though the light did
  // not move.
  renderer->SetMaterial(engine::gfx::Material::Create("Gas"));
  world.Step(0.016f);
  EXPECT_EQ(renderer->material()->GetVector("_Sun"), glm::vec4(10, 0, 0, 0));
}

}  // namespace
