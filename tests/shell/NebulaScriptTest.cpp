// The hub's backdrop turns about its own vertical axis at its speed, and stops with time.
#include "shell/NebulaScript.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/World.h"

namespace {

TEST(NebulaScript, TurnsAboutItsOwnVerticalAxis) {
  engine::Time::Reset();
  engine::World world;
  engine::Node* n = world.CreateNode("Nebula");
  n->SetLocalEulerAngles({30, 0, 0});  // tilted: its own y axis is not the world's
  auto* nebula = n->AddComponent<NebulaScript>();
  nebula->speed = 12.0f;
  const glm::vec3 axis = n->LocalRotation() * glm::vec3(0, 1, 0);
  world.RunFrames(60, 1.0f / 60.0f);  // about a second
  const float turned = 12.0f * static_cast<float>(engine::Time::time);
  const glm::quat expected = glm::angleAxis(glm::radians(30.0f), glm::vec3(1, 0, 0)) *
                             glm::angleAxis(glm::radians(turned), glm::vec3(0, 1, 0));
  EXPECT_GT(std::abs(glm::dot(n->LocalRotation(), expected)), 0.99999f);
  EXPECT_NEAR(glm::length((n->LocalRotation() * glm::vec3(0, 1, 0)) - axis), 0.0f, 1e-5f) << "the axis stays";
  EXPECT_GT(turned, 10.0f);

  engine::Time::timeScale = 0;
  const glm::quat frozen = n->LocalRotation();
  world.RunFrames(30, 1.0f / 60.0f);
  EXPECT_EQ(n->LocalRotation(), frozen);
  engine::Time::Reset();
}

}  // namespace
