/*
 * Tests the star background, a square grid of cells that follows a camera and is filled with
 * randomly placed stars. The cells are held in a map from location to star nodes, centred on
 * `current` and reaching `range` cells each way. CheckGrid moves that window one cell at a time
 * towards the camera, returning the stars of dropped cells to a pool and filling the new ones.
 * Since the stars are random, the tests check bounds, cell membership and counts rather than exact
 * places. Those that steer the camera themselves first clear followTarget, which would otherwise
 * move it.
 */
#include <set>

#include <glm/glm.hpp>

#include "GalaxyFixture.h"
#include "engine/gfx/Camera.h"
#include "galaxy/GalaxyBackground.h"

namespace {
// Cells are centred on multiples of grapDistance, hence the added half: x = 0.4 cells gives 0 and
// x = 0.6 gives 1. The floor matters below zero: -0.6 becomes floor(-0.1) = -1, where a plain cast
// would give 0.
GalaxyBackground::Location Cell(const GalaxyBackground& bg, const glm::vec3& local) {
  return {static_cast<int>(std::floor(local.x / bg.grapDistance + 0.5f)),
          static_cast<int>(std::floor(local.y / bg.grapDistance + 0.5f))};
}
}  // namespace

class GalaxyBackgroundTest : public GalaxyScreenTest {
 protected:
  GalaxyBackground* bg() const { return world->FindFirst<GalaxyBackground>(); }
  // Every star lies inside its own cell, and no cell is beyond `range` of `current`.
  void ExpectGridConsistent() {
    const GalaxyBackground& b = *bg();
    EXPECT_LE(b.stars.size(), static_cast<std::size_t>((2 * b.range + 1) * (2 * b.range + 1)));
    for (const auto& [loc, list] : b.stars) {
      EXPECT_LE(std::abs(loc.x - b.current.x), b.range) << loc.ToString();
      EXPECT_LE(std::abs(loc.y - b.current.y), b.range) << loc.ToString();
      for (engine::Node* star : list) {
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(star->activeSelf());
        const GalaxyBackground::Location at = Cell(b, star->LocalPosition());
        EXPECT_EQ(at, loc) << loc.ToString();
      }
    }
  }
};

TEST_F(GalaxyBackgroundTest, StartFillsNineByNineCellsWithStars) {
  Open();
  const GalaxyBackground& b = *bg();
  EXPECT_EQ(b.range, 4);
  EXPECT_FLOAT_EQ(b.grapDistance, 2 * b.cam->orthographicSize / 5);
  EXPECT_FLOAT_EQ(b.radius, b.cam->orthographicSize / 5);
  EXPECT_EQ(b.stars.size(), 81u);
  EXPECT_EQ(b.broundary1, (GalaxyBackground::Location{4, 4}));
  EXPECT_EQ(b.broundary2, (GalaxyBackground::Location{-4, -4}));
  for (const auto& [loc, list] : b.stars) {
    EXPECT_GE(list.size(), 1u);
    // maxNumber is an exclusive upper bound, so a cell holds from 1 to maxNumber - 1 stars.
    EXPECT_LE(static_cast<int>(list.size()), b.maxNumber - 1);
    for (engine::Node* s : list) {
      const float scale = s->LocalScale().x;
      EXPECT_GE(scale, b.minSizeRange);
      EXPECT_LE(scale, b.maxSizeRange);
      EXPECT_EQ(s->layer(), b.starArea->layer());
    }
  }
  ExpectGridConsistent();
  EXPECT_EQ((GalaxyBackground::Location{3, -12}).ToString(), "(3,-12)");
}

TEST_F(GalaxyBackgroundTest, WithMaxNumberTwoEveryCellHoldsOneStar) {
  Open();
  GalaxyBackground* b = bg();
  b->maxNumber = 2;
  for (int i = 0; i < 20; ++i) {
    // Columns from 100 on lie far outside the starting -4 to 4, so each call has to fill a new
    // cell.
    b->CreateStar({100 + i, 0});
    EXPECT_EQ((b->stars[GalaxyBackground::Location{100 + i, 0}].size()), 1u);
  }
  // A cell that exists is left as it is.
  const auto before = b->stars[GalaxyBackground::Location{0, 0}];
  b->CreateStar({0, 0});
  EXPECT_EQ((b->stars[GalaxyBackground::Location{0, 0}]), before);
}

TEST_F(GalaxyBackgroundTest, ParallaxFollowsTheRigAtAFraction) {
  Open();
  control()->MoveDirection({3, 0, -2});
  Seconds(1.0f);
  const glm::vec3 rig = cam()->node()->Position();
  const glm::vec3 local = bg()->cam->node()->LocalPosition();
  // The rig moves in the x-z plane and the background in x-y, so the rig's z drives the local y.
  // Only the camera's offset is divided by moveRatio; the target position below keeps the full
  // values.
  EXPECT_NEAR(local.x, rig.x / bg()->moveRatio, 1e-4f);
  EXPECT_NEAR(local.y, rig.z / bg()->moveRatio, 1e-4f);
  EXPECT_EQ(bg()->targetTransaltePosition, glm::vec3(rig.x, rig.z, 0));
}

TEST_F(GalaxyBackgroundTest, DiagonalMotionShiftsRowsFirstAndReusesStars) {
  Open();
  GalaxyBackground* b = bg();
  engine::Node* camNode = b->cam->node();
  // Three cells up and two to the right of the start.
  const float g = b->grapDistance;
  b->followTarget = nullptr;  // hold the camera where the test puts it
  camNode->SetLocalPosition({2 * g, 3 * g, camNode->LocalPosition().z});
  std::set<engine::Node*> seen;
  for (const auto& [loc, list] : b->stars) seen.insert(list.begin(), list.end());
  std::vector<GalaxyBackground::Location> path;
  // Three rows and two columns take five calls; the last two show that the grid stays put once it
  // has caught up.
  for (int i = 0; i < 7; ++i) {
    b->CheckGrid();
    path.push_back(b->current);
    ExpectGridConsistent();
  }
  const std::vector<GalaxyBackground::Location> expected = {{0, 1}, {0, 2}, {0, 3}, {1, 3}, {2, 3}, {2, 3}, {2, 3}};
  EXPECT_EQ(path, expected);
  EXPECT_EQ(b->stars.size(), 81u);
  // The corners are `current` plus and minus the range of 4: (2+4, 3+4) and (2-4, 3-4).
  EXPECT_EQ(b->broundary1, (GalaxyBackground::Location{6, 7}));
  EXPECT_EQ(b->broundary2, (GalaxyBackground::Location{-2, -1}));
  // Cells left behind went back to the pool and came back in the new ones.
  int reused = 0;
  // Rows above 4 did not exist at the start, so a star seen then and found there now must have
  // been reused.
  for (const auto& [loc, list] : b->stars)
    for (engine::Node* s : list) reused += seen.count(s) && loc.y > 4;
  EXPECT_GT(reused, 0);
  // And back again, down and left.
  camNode->SetLocalPosition({-g, -g, camNode->LocalPosition().z});
  // From (2,3) to (-1,-1) is four rows and three columns, seven single-cell moves, so ten calls
  // leave some to spare.
  for (int i = 0; i < 10; ++i) {
    b->CheckGrid();
    ExpectGridConsistent();
  }
  EXPECT_EQ(b->current, (GalaxyBackground::Location{-1, -1}));
  EXPECT_EQ(b->stars.size(), 81u);
}

TEST_F(GalaxyBackgroundTest, TheCheckLoopRunsTwiceASecond) {
  Open();
  GalaxyBackground* b = bg();
  b->followTarget = nullptr;
  engine::Node* camNode = b->cam->node();
  // Ten rows is further than the loop can get in the time given, so the row reached counts the
  // checks made.
  camNode->SetLocalPosition({0, 10 * b->grapDistance, camNode->LocalPosition().z});
  Seconds(2.05f);
  EXPECT_EQ(b->current.y, 4) << "one row per half second";
}

TEST_F(GalaxyBackgroundTest, RandomColoursArePaleAndOpaque) {
  Open();
  for (int i = 0; i < 100; ++i) {
    const engine::Color c = GalaxyBackground::RandomColor();
    for (float v : {c.r, c.g, c.b}) {
      ASSERT_GE(v, 0.65f);
      ASSERT_LE(v, 1.0f);
    }
    ASSERT_EQ(c.a, 1.0f);
  }
}
