/*
 * Checks a camera's mapping between world and screen against itself and against numbers worked out
 * by hand. The parameterised test sends points to the screen and back, then casts a ray through
 * the same pixel. A flip made in both directions would cancel out there, so the plain tests pin
 * down the origin, the axis directions, the depth and the orthographic scale. The last one covers
 * which camera counts as the main one. Each test builds its own World, so no camera carries over.
 */
#include <gtest/gtest.h>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"

using namespace engine;
using namespace engine::gfx;

namespace {

struct CameraCase {
  const char* name;
  bool ortho;
  glm::vec3 position;
  glm::vec3 euler;
  // Fractions of the target as x, y, width and height: {0.25, 0.5, 0.5, 0.5} on 540 x 960 starts
  // at pixel (135, 480) and spans 270 x 480.
  glm::vec4 rect;
};

class CameraRoundTrip : public ::testing::TestWithParam<CameraCase> {};

TEST_P(CameraRoundTrip, WorldToScreenToWorldGivesThePointBack) {
  const CameraCase& c = GetParam();
  World world;
  Node* n = world.CreateNode("Cam");
  n->SetLocalPosition(c.position);
  n->SetLocalEulerAngles(c.euler);
  auto* cam = n->AddComponent<Camera>();
  cam->orthographic = c.ortho;
  cam->fieldOfView = 50;
  cam->orthographicSize = 6;
  cam->rect = c.rect;
  cam->SetTargetSize(540, 960);
  const glm::vec3 points[] = {{0, 0, 0}, {1.5f, -2, 3}, {-4, 1, -2}, {0.3f, 0.2f, 8}};
  for (glm::vec3 p : points) {
    glm::vec3 s = cam->WorldToScreenPoint(p);
    if (s.z <= cam->nearClipPlane) continue;  // behind the camera
    // The depth in s.z goes back in with the pixel; without it a pixel stands for a whole line of
    // points.
    glm::vec3 back = cam->ScreenToWorldPoint(s);
    EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f) << c.name << " point " << p.x << "," << p.y << "," << p.z;
    // The ray through that pixel passes through the point.
    physics::Ray r = cam->ScreenPointToRay({s.x, s.y});
    glm::vec3 d = glm::normalize(r.direction);
    glm::vec3 toP = p - r.origin;
    // Taking away the part of toP along d leaves the perpendicular distance to the ray. The dot
    // product is a length only because d is normalised.
    EXPECT_NEAR(glm::length(toP - d * glm::dot(toP, d)), 0.0f, 2e-3f) << c.name;
  }
}

INSTANTIATE_TEST_SUITE_P(Cameras, CameraRoundTrip,
                         ::testing::Values(CameraCase{"perspective", false, {0, 0, -10}, {0, 0, 0}, {0, 0, 1, 1}},
                                           CameraCase{"tilted", false, {3, 8, -9}, {35, -20, 5}, {0, 0, 1, 1}},
                                           CameraCase{"looking down", false, {0, 12, 0}, {90, 0, 0}, {0, 0, 1, 1}},
                                           CameraCase{"ortho", true, {1, 2, -20}, {10, 30, 0}, {0, 0, 1, 1}},
                                           CameraCase{"viewport", false, {0, 0, -10}, {0, 15, 0}, {0.25f, 0.5f, 0.5f, 0.5f}}),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in these
                           // names, so "looking down" becomes "looking_down".
                           std::string s = info.param.name;
                           for (char& ch : s)
                             if (ch == ' ') ch = '_';
                           return s;
                         });

TEST(CameraTest, ScreenCoordinatesAreBottomLeftPixelsAndDepthIsDistance) {
  World world;
  Node* n = world.CreateNode("Cam");
  n->SetLocalPosition({0, 0, -10});
  auto* cam = n->AddComponent<Camera>();
  cam->SetTargetSize(540, 960);
  // Straight ahead is the centre of the screen, 10 units away.
  glm::vec3 c = cam->WorldToScreenPoint({0, 0, 0});
  EXPECT_NEAR(c.x, 270, 1e-3);
  EXPECT_NEAR(c.y, 480, 1e-3);
  EXPECT_NEAR(c.z, 10, 1e-4);
  // Up in the world is up on the screen (y grows upwards); +x is to the right.
  EXPECT_GT(cam->WorldToScreenPoint({0, 1, 0}).y, 480);
  EXPECT_GT(cam->WorldToScreenPoint({1, 0, 0}).x, 270);
  // The top edge of a 60 degree view at distance 10 is tan(30) * 10 up.
  EXPECT_NEAR(cam->WorldToScreenPoint({0, std::tan(glm::radians(30.0f)) * 10, 0}).y, 960, 0.05);
  // A camera looking down (x = 90) sees the world's +z at the top of the screen.
  n->SetLocalPosition({0, 10, 0});
  n->SetLocalEulerAngles({90, 0, 0});
  glm::vec3 s = cam->WorldToScreenPoint({0, 0, 2});
  EXPECT_GT(s.y, 480);
  // The point is about 10.2 units from the camera in a straight line, yet 10 is expected: depth
  // runs along the view axis.
  EXPECT_NEAR(s.z, 10, 1e-4);
}

TEST(CameraTest, OrthographicSizeIsHalfTheViewHeight) {
  World world;
  Node* n = world.CreateNode("Cam");
  auto* cam = n->AddComponent<Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 4;
  cam->SetTargetSize(500, 1000);
  EXPECT_NEAR(cam->WorldToScreenPoint({0, 4, 5}).y, 1000, 1e-3);
  // The width follows the aspect: half the height is 4, times 500 / 1000 gives 2, so x = 2 lands
  // on the right edge.
  EXPECT_NEAR(cam->WorldToScreenPoint({2, 0, 5}).x, 500, 1e-3);
  // Depth does not change where a point lands.
  EXPECT_NEAR(cam->WorldToScreenPoint({1, 1, 50}).x, cam->WorldToScreenPoint({1, 1, 5}).x, 1e-3);
}

TEST(CameraTest, MainIsTheEnabledCameraWithTheLowestDepth) {
  World world;
  auto* a = world.CreateNode("A")->AddComponent<Camera>();
  auto* b = world.CreateNode("B")->AddComponent<Camera>();
  a->depth = 2;
  b->depth = -1;
  EXPECT_EQ(Camera::Main(world), b);
  // Disabling the component and deactivating its node must each take a camera out of the choice;
  // with none left the answer is null.
  b->SetEnabled(false);
  EXPECT_EQ(Camera::Main(world), a);
  a->node()->SetActive(false);
  EXPECT_EQ(Camera::Main(world), nullptr);
}

}  // namespace
