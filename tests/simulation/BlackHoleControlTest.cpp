/*
 * Runs a black hole through live frames and checks two nodes of its control: image, which is
 * scaled from the record and turned to match the camera pivot, and rotateImage, which spins. One
 * test supplies a pivot, the other none.
 */
#include "simulation/BlackHoleControl.h"

#include <gtest/gtest.h>

#include "BodyHelpers.h"
#include "LiveSystemFixture.h"

using namespace body_helpers;

namespace {

class BlackHoleControlTest : public LiveSystemTest {};

TEST_F(BlackHoleControlTest, PictureFacesTheCameraAndTheDiscSpins) {
  engine::Node* pivot = world.CreateNode("CamPivot");
  pivot->SetLocalEulerAngles({30, 40, 0});
  creator().camRotationCenter = pivot;
  auto d = BlackHole(0.45f, 1, 1);
  PlanetSystem* p = creator().CreatePlanet(d);
  // On a tilted parent, the picture still takes the camera's own turn.
  engine::Node* tilted = world.CreateNode("Tilted");
  tilted->SetLocalEulerAngles({0, 0, 50});
  p->node()->SetParent(tilted);
  auto* control = p->node()->GetComponent<BlackHoleControl>();
  // The BlackHole helper sets imageSize to radius / 0.3, so a radius of 0.45 gives 1.5.
  EXPECT_NEAR(control->image->LocalScale().x, 1.5f, 1e-5);
  Frames(30);  // half a second
  const glm::vec3 facing = control->image->Forward(), camFacing = pivot->Forward();
  EXPECT_NEAR(glm::dot(facing, camFacing), 1, 1e-4);
  // 250 degrees about the picture's back axis in half a second.
  const glm::vec3 up = control->rotateImage->LocalRotation() * glm::vec3(0, 1, 0);
  // Turning (0, 1, 0) by -250 degrees about z gives (sin 250, cos 250), about (-0.94, -0.34).
  EXPECT_NEAR(up.x, std::sin(glm::radians(250.0f)), 2e-2);
  EXPECT_NEAR(up.y, std::cos(glm::radians(250.0f)), 2e-2);

  // The message carries a new radius, and the picture follows it: 0.6 / 0.3 = 2.
  engine::Send(p->node(), "PlanetUpgrade", 0.6f);
  EXPECT_NEAR(control->image->LocalScale().x, 2, 1e-5);
}

TEST_F(BlackHoleControlTest, WithoutACameraThePictureKeepsItsTurn) {
  PlanetSystem* p = creator().CreatePlanet(BlackHole(0.3f, 1, 1));
  auto* control = p->node()->GetComponent<BlackHoleControl>();
  control->image->SetLocalEulerAngles({0, 15, 0});
  Frames(5);
  EXPECT_NEAR(control->image->LocalEulerAngles().y, 15, 1e-3);
}

}  // namespace
