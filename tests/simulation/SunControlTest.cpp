/*
 * Checks how a sun's data record drives its look: colours taken from a palette or from the record
 * itself, the surface's walk through a texture sheet, and the size handed on to the sphere and its
 * particle systems. Each test has the creator build a planet from a record and then reads the
 * results from the SunControl on that planet's node. Upgrades and the end of the effects arrive as
 * messages sent to that node.
 */
#include "simulation/SunControl.h"

#include <gtest/gtest.h>

#include "BodyHelpers.h"
#include "LiveSystemFixture.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"

using namespace body_helpers;

namespace {

class SunControlTest : public LiveSystemTest {
 protected:
  SunControl* MakeSun(std::shared_ptr<GameDefine::SunDetail> d) {
    PlanetSystem* p = creator().CreatePlanet(d);
    return p->node()->GetComponent<SunControl>();
  }
  static glm::vec2 Offset(SunControl* s) { return s->image->material()->GetTextureOffset("_MainTex"); }
};

TEST_F(SunControlTest, PaletteRowBecomesTheRecordsCustomColours) {
  auto d = Sun(1.5f, 1000, 1000, 7);
  SunControl* sun = MakeSun(d);
  // Palette row 7 has been copied into the record and the index replaced by -1, the same mark the
  // custom record below is made with.
  EXPECT_EQ(d->color, -1);
  EXPECT_EQ(d->mainColor, (GameDefine::PlanetColor{0.882f, 0.882f, 0.882f, 1}));
  EXPECT_EQ(d->subColor, (GameDefine::PlanetColor{0.339f, 0.208f, 0.566f, 1}));
  EXPECT_EQ(d->effectColor, (GameDefine::PlanetColor{0.661f, 0.492f, 0.787f, 1}));
  EXPECT_EQ(sun->image->material()->GetColor("_Color1"), engine::Color(0.882f, 0.882f, 0.882f, 1));
  EXPECT_EQ(sun->image->material()->GetColor("_Color2"), engine::Color(0.339f, 0.208f, 0.566f, 1));
  EXPECT_EQ(sun->flares->main.startColor, engine::Color(0.661f, 0.492f, 0.787f, 1));
  EXPECT_EQ(SunControl::totalNumberOfColor, 35);
  EXPECT_EQ(SunControl::mainColor[34].effect, engine::Color(0.35f, 0.258f, 0.39f, 1));

  // A custom-colour record keeps its colours.
  auto custom = Sun(1, 1000, 1000, -1);
  custom->mainColor = {0.1f, 0.2f, 0.3f, 1};
  SunControl* other = MakeSun(custom);
  EXPECT_EQ(other->image->material()->GetColor("_Color1"), engine::Color(0.1f, 0.2f, 0.3f, 1));
}

TEST_F(SunControlTest, SurfaceAnimatesThroughTheSheetAndWraps) {
  SunControl* sun = MakeSun(Sun(1, 1000, 1000));
  EXPECT_EQ(sun->image->material()->GetTextureScale("_MainTex"), glm::vec2(0.125f, 0.125f));
  // CreateSun shows frame 1 at once, then one frame every 1/15 s.
  EXPECT_EQ(sun->index, 1);
  // 32 steps of 1/60 s make 0.533 s, which is 8 frames at 15 per second, so the index goes from 1
  // to 9.
  Frames(8 * 4, 1.0f / 60);  // 8 sheet frames at 15 per second
  EXPECT_EQ(sun->index, 9);
  // A scale of 0.125 means an 8 x 8 sheet, read from the top row down. Frame 9 is column 1, row 1:
  // x = 1/8 and y = 1 - 2/8 = 0.75. Frame 63, the last, gives 0.875 and 0.
  EXPECT_NEAR(Offset(sun).x, 0.125f, 1e-6);
  EXPECT_NEAR(Offset(sun).y, 0.75f, 1e-6);
  sun->index = 62;
  Frames(4);
  EXPECT_EQ(sun->index, 63);
  EXPECT_NEAR(Offset(sun).x, 0.875f, 1e-6);
  EXPECT_NEAR(Offset(sun).y, 0.0f, 1e-6);
  Frames(4);
  EXPECT_EQ(sun->index, 0);
  EXPECT_NEAR(Offset(sun).y, 0.875f, 1e-6);

  // Switched off and on, the animation starts again.
  sun->node()->SetActive(false);
  const int paused = sun->index;
  Frames(8);
  EXPECT_EQ(sun->index, paused);
  sun->node()->SetActive(true);
  Frames(8);
  EXPECT_GT(sun->index, paused);
}

TEST_F(SunControlTest, SizeScalesSphereAndParticleRangesAndEffectsStop) {
  auto d = Sun(1.5f, 1000, 1000);
  SunControl* sun = MakeSun(d);
  EXPECT_EQ(sun->image->node()->LocalScale(), glm::vec3(3));
  EXPECT_FLOAT_EQ(sun->PlanetSize(), 3);
  const auto base = sun->flareRange;
  EXPECT_NEAR(sun->flares->main.startSize.constantMin, base.constantMin * 3, 1e-5);
  EXPECT_NEAR(sun->flares->main.startSize.constantMax, base.constantMax * 3, 1e-5);
  EXPECT_TRUE(sun->glow->node()->activeInHierarchy());

  engine::Send(sun->node(), "PlanetUpgrade", 2.0f);
  // The scale is twice the radius given: 1.5 made 3, and 2 now makes 4.
  EXPECT_EQ(sun->image->node()->LocalScale(), glm::vec3(4));
  // The stored base range is multiplied by 4, not the sizes already scaled by 3, so upgrades do
  // not pile up.
  EXPECT_NEAR(sun->glow->main.startSize.constantMax, sun->mainRange.constantMax * 4, 1e-5);
  EXPECT_NEAR(sun->flares_big->main.startSize.constantMin, sun->flareBigRange.constantMin * 4, 1e-5);

  engine::Send(sun->node(), "StopSunEffect");
  EXPECT_FALSE(sun->glow->node()->activeSelf());
  EXPECT_FALSE(sun->flares->node()->activeSelf());
  EXPECT_FALSE(sun->flares_big->node()->activeSelf());
}

}  // namespace
