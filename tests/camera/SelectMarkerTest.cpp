/*
 * Tests two visual aids for a chosen body: a coloured light that marks the selection and a line
 * drawn along its axis. Both are created once under the screen node, move under the body while in
 * use and return to the screen afterwards, so they can be used again for another body. Their
 * colours change over frames, so the tests step the world and compare colours before and after.
 * Bodies are built by the fixture with a detail object that fits their kind.
 */
#include <gtest/gtest.h>

#include <memory>

#include "camera/PlanetAxisLine.h"
#include "camera/SelectMarker.h"
#include "engine/Layers.h"
#include "engine/World.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/PointLight.h"
#include "engine/os/TestOs.h"
#include "model/BlackHoleDetail.h"
#include "model/NeutronDetail.h"
#include "model/RockPlanetDetail.h"
#include "simulation/PlanetSystem.h"

namespace {

using GameDefine::PlanetType;

class MarkerFixture : public ::testing::Test {
 protected:
  static constexpr float kDt = 1.0f / 60.0f;

  void SetUp() override {
    engine::Time::Reset();
    world_ = std::make_unique<engine::World>();
    screen_ = world_->CreateNode("screen");
  }
  // The world goes first, so its components are gone before the shared clock is reset.
  void TearDown() override {
    world_.reset();
    engine::Time::Reset();
  }

  // A body of a kind and radius, with its "Body" collision node.
  PlanetSystem* MakeBody(PlanetType type, float radius) {
    engine::Node* n = world_->CreateNode("planet", screen_);
    // The axis line attaches itself to this child, so a body without it would not suit the axis
    // test.
    n->AddChild("Body");
    auto* p = n->AddComponent<PlanetSystem>();
    std::shared_ptr<GameDefine::PlanetDetail> d;
    if (type == PlanetType::blackhole) d = std::make_shared<GameDefine::BlackHoleDetail>();
    else if (type == PlanetType::neutron) d = std::make_shared<GameDefine::NeutronDetail>();
    else d = std::make_shared<GameDefine::RockPlanetDetail>();
    // Gas has no branch above: it shares RockPlanetDetail and is told apart by the type written
    // here. Type and radius are filled in before ConfigDetail receives the object.
    d->type = type;
    d->radius = radius;
    p->ConfigDetail(d);
    return p;
  }

  // Declared before world_, so it is built earlier and destroyed later than the world.
  engine::TestOs os_;
  std::unique_ptr<engine::World> world_;
  engine::Node* screen_ = nullptr;
};

TEST_F(MarkerFixture, SelectedSetsLightRangeByKind) {
  SelectMarker* m = SelectMarker::Create(screen_);
  struct Case {
    PlanetType type;
    float radius;
    float range;
  };
  // Rock and gas scale with the radius by 3.75: 0.8 gives 3.0 and 2.0 gives 7.5. A black hole gets
  // 3.5 at both radii. The neutron case gives 2.0, where the factor would have given 5.625.
  const Case cases[] = {
      {PlanetType::rock, 0.8f, 3.0f},
      {PlanetType::gas, 2.0f, 7.5f},
      {PlanetType::blackhole, 5.0f, 3.5f},
      {PlanetType::blackhole, 0.2f, 3.5f},
      {PlanetType::neutron, 1.5f, 2.0f},
  };
  for (const auto& c : cases) {
    PlanetSystem* p = MakeBody(c.type, c.radius);
    // Selected is called again without UnSelected in between, so the marker must be able to move
    // straight from one body to the next.
    m->Selected(p);
    EXPECT_TRUE(m->isSelect);
    EXPECT_FLOAT_EQ(m->marker->range, c.range) << static_cast<int>(c.type);
    EXPECT_TRUE(m->marker->enabled());
    EXPECT_EQ(m->node()->parent(), p->node());
    EXPECT_EQ(m->node()->LocalPosition(), glm::vec3(0));
    EXPECT_EQ(m->node()->layer(), engine::Layers::NameToLayer("Zooming"));
  }
  m->UnSelected();
  EXPECT_FALSE(m->isSelect);
  EXPECT_FALSE(m->marker->enabled());
  EXPECT_FLOAT_EQ(m->marker->range, 0.0f);
  EXPECT_EQ(m->node()->parent(), screen_);
  EXPECT_EQ(SelectMarker::share, m);
}

// UnSelected puts the marker back under the screen node, so destroying the body's node does not
// take it along. The shared pointer must therefore still be valid after the next frame.
TEST_F(MarkerFixture, ReleasedMarkerSurvivesItsBody) {
  SelectMarker* m = SelectMarker::Create(screen_);
  PlanetSystem* p = MakeBody(PlanetType::rock, 1.0f);
  m->Selected(p);
  m->UnSelected();
  p->node()->Destroy();
  world_->Step(kDt);
  ASSERT_EQ(SelectMarker::share, m);
  EXPECT_FALSE(m->node()->destroyed());
}

// Selecting starts a blend within 0.2 s, the 12 frames stepped here. Releasing does not cut a
// blend short, so 120 frames pass before the held colour is read; an earlier reading could catch
// it halfway.
TEST_F(MarkerFixture, MarkerBlendsOnlyWhileSelected) {
  SelectMarker* m = SelectMarker::Create(screen_);
  PlanetSystem* p = MakeBody(PlanetType::rock, 1.0f);
  world_->RunFrames(3, kDt);
  const engine::Color idle = m->marker->color;
  world_->RunFrames(120, kDt);
  EXPECT_EQ(m->marker->color, idle);  // nothing selected: no blend starts

  m->Selected(p);
  world_->RunFrames(12, kDt);  // past the 0.1 s check
  const engine::Color a = m->marker->color;
  world_->RunFrames(30, kDt);
  EXPECT_NE(m->marker->color, a);

  // Released: the running blend (101 frames) ends, then the colour holds.
  m->UnSelected();
  world_->RunFrames(120, kDt);
  const engine::Color held = m->marker->color;
  world_->RunFrames(120, kDt);
  EXPECT_EQ(m->marker->color, held);
}

TEST_F(MarkerFixture, ColourChangeTakes101Frames) {
  SelectMarker* m = SelectMarker::Create(screen_);
  m->Selected(MakeBody(PlanetType::rock, 1.0f));
  // Find the first frame of a blend, then count frames until the colour stops changing.
  engine::Color last = m->marker->color;
  // Counting begins with the first change and ends after three unchanged frames in a row. The
  // limit of 400 frames keeps the loop finite if no blend starts.
  int changing = 0, still = 0;
  for (int i = 0; i < 400 && still < 3; ++i) {
    world_->Step(kDt);
    const engine::Color c = m->marker->color;
    if (c != last) {
      ++changing;
      still = 0;
    } else if (changing > 0) {
      ++still;
    }
    last = c;
  }
  // Frame 0 of a blend applies the old colour, so 100 of the 101 frames show a change.
  EXPECT_EQ(changing, 100);
}

// Full saturation means that one channel is 0, and full brightness that one is 1; a hue of 30
// degrees, for example, is (1, 0.5, 0). The fixed seed makes the 200 draws repeatable.
TEST(RandomHueColor, IsFullySaturatedAndBright) {
  engine::Random random(7);
  for (int i = 0; i < 200; ++i) {
    const engine::Color c = SelectMarker::RandomHueColor(random);
    const float hi = std::max({c.r, c.g, c.b}), lo = std::min({c.r, c.g, c.b});
    EXPECT_FLOAT_EQ(hi, 1.0f);
    EXPECT_FLOAT_EQ(lo, 0.0f);
    EXPECT_FLOAT_EQ(c.a, 1.0f);
  }
}

// The half length is the radius plus 2, here 3, so the caps sit at y 3 and -3 around the body and
// the line is scaled by 3. The parts share one material, so a single colour cycle tints them
// together.
TEST_F(MarkerFixture, AxisLineSpansTheBodyPlusTwoEachSide) {
  PlanetAxisLine* axis = PlanetAxisLine::Create(screen_);
  EXPECT_FALSE(axis->node()->activeSelf());
  for (auto* r : axis->node()->GetComponentsInChildren<engine::gfx::MeshRenderer>(true))
    EXPECT_EQ(r->material(), axis->material);

  PlanetSystem* p = MakeBody(PlanetType::rock, 1.0f);
  p->node()->SetLocalPosition({5, 0, 0});
  axis->ShowAt(p);
  EXPECT_TRUE(axis->node()->activeInHierarchy());
  EXPECT_EQ(axis->node()->parent(), p->node()->Find("Body"));
  EXPECT_EQ(axis->head[0]->Position(), glm::vec3(5, 3, 0));
  EXPECT_EQ(axis->head[1]->Position(), glm::vec3(5, -3, 0));
  EXPECT_EQ(axis->line->LocalScale(), glm::vec3(0.05f, 3.0f, 0.05f));
  // The rod mesh (two units long, centred) reaches exactly to the caps.
  engine::Node* rod = axis->line->child(0);
  EXPECT_NEAR(rod->Position().y, -3.0f, 1e-5f);

  const engine::Color first = axis->material->color();
  world_->RunFrames(30, kDt);
  EXPECT_NE(axis->material->color(), first);

  axis->Hidden();
  EXPECT_FALSE(axis->node()->activeSelf());
  EXPECT_EQ(axis->node()->parent(), screen_);
  const engine::Color stopped = axis->material->color();
  // One second without a change shows that hiding also stops the colour cycle, not just the
  // drawing.
  world_->RunFrames(60, kDt);
  EXPECT_EQ(axis->material->color(), stopped);  // the cycle ended with the node
}

}  // namespace
