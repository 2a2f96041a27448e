// Real pixels of the star templates under the offscreen GL driver: the parts a player looks at.
#include "simulation/StarTemplates.h"

#include <cstdlib>

#include <gtest/gtest.h>

#include "BodyHelpers.h"
#include "LiveSystemFixture.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"

using namespace body_helpers;

namespace {

struct Px {
  int r, g, b;
  // Overall brightness, from 0 for black to 765 for white, so the limits of 20 and 25 below mean
  // nearly black.
  int sum() const { return r + g + b; }
};

// The graphics system is started once for the suite and shared by its tests, while each test gets
// its own camera node. A test places a body, runs some frames, calls Shoot to fill img and only
// then probes it with At, which reads whatever picture was taken last.
class StarTemplatesTest : public LiveSystemTest {
 protected:
  static void SetUpTestSuite() {
    // The last argument, 0, keeps a video driver already chosen in the environment. SDL reads the
    // variable when its video starts, so it is set before Init.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::gfx::GraphicsOptions o;
    o.hidden = true;
    ok_ = engine::gfx::Graphics::Get().Init(o);
  }
  static void TearDownTestSuite() { engine::gfx::Graphics::Get().Shutdown(); }
  void SetUp() override {
    ASSERT_TRUE(ok_) << "no GL ES context under the offscreen video driver";
    camNode = world.CreateNode("Camera");
    camNode->SetPosition({0, 0, -20});  // about 13 units across
    cam = camNode->AddComponent<engine::gfx::Camera>();
    cam->backgroundColor = engine::Color(0, 0, 0, 1);
    creator().camRotationCenter = camNode;
  }
  // Renders and reads the pixel where a world point lands.
  void Shoot() {
    engine::gfx::Graphics::Get().Render(world);
    ASSERT_TRUE(engine::gfx::Graphics::Get().ReadImage(img));
  }
  Px At(const glm::vec3& world) const {
    const glm::vec3 s = cam->WorldToScreenPoint(world);
    // Screen y counts up from the bottom while image rows count down from the top, so a y of 0
    // lands on row height - 1.
    const int x = static_cast<int>(s.x), y = img.height() - 1 - static_cast<int>(s.y);
    EXPECT_TRUE(x >= 0 && y >= 0 && x < img.width() && y < img.height()) << "point off the picture";
    // EXPECT_TRUE records the failure but lets the function go on, so this return is what keeps
    // the pixel read inside the picture.
    if (x < 0 || y < 0 || x >= img.width() || y >= img.height()) return {0, 0, 0};
    const std::uint8_t* p = img.at(x, y);
    return {p[0], p[1], p[2]};
  }

  static inline bool ok_ = false;
  engine::Node* camNode = nullptr;
  engine::gfx::Camera* cam = nullptr;
  engine::gfx::Image img;
};

TEST_F(StarTemplatesTest, StarShinesInItsColoursWithAGlowAroundIt) {
  auto d = Sun(1, 1000, 1000, 18);  // main (0.846, 0.293, 0.131): a red-orange star
  Place(d, {0, 0, 0})->PlanetCollisionEnable(false);
  Frames(40);
  Shoot();
  const Px centre = At({0, 0, -1});
  EXPECT_GT(centre.sum(), 200) << "the surface is bright";
  EXPECT_GT(centre.r, centre.b) << "and keeps its red-orange hue";
  const Px glow = At({1.35f, 0, 0});
  EXPECT_GT(glow.sum(), 30) << "a glow reaches beyond the sphere";
  EXPECT_LT(At({5, 0, 0}).sum(), 20) << "but not far out";
}

TEST_F(StarTemplatesTest, BlackHoleIsDarkInsideABrightDisc) {
  auto d = BlackHole(0.45f, 1000, 1000);
  Place(d, {0, 0, 0})->PlanetCollisionEnable(false);
  Frames(10);
  Shoot();
  EXPECT_LT(At({0, 0, 0}).sum(), 25) << "the shadow";
  // The photon ring sits at the shadow's edge; the disc spins further out.
  int brightest = 0;
  // Takes the brightest sample along +x in steps of 0.05, so the test does not hang on the exact
  // radius of the ring.
  for (float r = 0.4f; r < 1.4f; r += 0.05f) brightest = std::max(brightest, At({r, 0, 0}).sum());
  EXPECT_GT(brightest, 150);
}

TEST_F(StarTemplatesTest, NeutronBeamsRunBothWays) {
  auto d = Neutron(0.25f, 1000, 1000, 0.5f);
  PlanetSystem* p = Place(d, {0, 0, 0});
  p->PlanetCollisionEnable(false);
  Frames(10);
  Shoot();
  EXPECT_GT(At({0, 0, 0}).sum(), 200) << "the star";
  EXPECT_GT(At({3, 0, 0}).sum(), 60) << "beam along +x";
  EXPECT_GT(At({-3, 0, 0}).sum(), 60) << "beam along -x";
  EXPECT_LT(At({0, 3, 0}).sum(), 20) << "nothing across the beams";
  // With a length of 0.5 the beam ends at 10 x 0.5 = 5, so 4.5 is still lit and 5.8 is dark.
  EXPECT_GT(At({4.5f, 0, 0}).sum(), 60);
  EXPECT_LT(At({5.8f, 0, 0}).sum(), 20) << "beams end at 10 x length";
}

}  // namespace
