/*
 * Exercises the node pool: GetBufferObject hands out a parked node or builds one, ReturnToBuffer
 * parks it under a holder named after it, and Warm fills a holder ahead of use. The tests tell
 * reuse from building by comparing node pointers and by g_built, which counts runs of the
 * template's builder.
 */
#include "simulation/BufferControl.h"

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/os/TestOs.h"

namespace {

// A global outlives each test, so the fixture's constructor sets it back to 0.
int g_built = 0;

Prefab Marker() {
  return {"Marker", [](engine::Node* parent) {
            ++g_built;
            // The builder names its node "made", so a node called "Marker" or "Debris" shows that
            // the pool renamed it. That name matters later, because it decides which holder the
            // node returns to.
            return parent ? parent->AddChild("made") : engine::World::Current().CreateNode("made");
          }};
}

class BufferControlTest : public ::testing::Test {
 protected:
  BufferControlTest() {
    // Must come before any node is built, since Marker() creates its parentless nodes in the
    // current world.
    world.MakeCurrent();
    g_built = 0;
    poolNode = world.CreateNode("Pool");
    pool = poolNode->AddComponent<BufferControl>();
  }
  // Declared before world, so it is constructed first and destroyed last.
  engine::TestOs os;
  engine::World world;
  engine::Node* poolNode = nullptr;
  BufferControl* pool = nullptr;
};

TEST_F(BufferControlTest, EmptyHolderMakesANodeNamedAfterItAndReturnedNodesAreReused) {
  EXPECT_EQ(BufferControl::share, pool);
  engine::Node* first = pool->GetBufferObject(Marker());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->name(), "Marker");
  EXPECT_EQ(first->parent(), nullptr);
  EXPECT_EQ(g_built, 1);

  pool->ReturnToBuffer(first);
  engine::Node* holder = pool->GetBufferPlace("Marker");
  EXPECT_EQ(holder->parent(), poolNode);
  EXPECT_EQ(first->parent(), holder);
  // Parking switches the node off and resets its local position, so nothing of its last use shows
  // under the holder.
  EXPECT_FALSE(first->activeSelf());
  EXPECT_EQ(first->LocalPosition(), glm::vec3(0));

  engine::Node* again = pool->GetBufferObject(Marker());
  EXPECT_EQ(again, first);
  EXPECT_EQ(again->parent(), nullptr);
  EXPECT_EQ(holder->childCount(), 0u);
  EXPECT_EQ(g_built, 1);  // reused, not built again
}

TEST_F(BufferControlTest, TakesTheFirstParkedNodeAndBuildsWhenTheHolderRunsDry) {
  engine::Node* a = pool->GetBufferObject(Marker());
  engine::Node* b = pool->GetBufferObject(Marker());
  ASSERT_NE(a, b);
  pool->ReturnToBuffer(a);
  pool->ReturnToBuffer(b);
  // Parked nodes leave in the order they were returned: a, then b. The third take finds the holder
  // empty and builds.
  EXPECT_EQ(pool->GetBufferObject(Marker()), a);
  EXPECT_EQ(pool->GetBufferObject(Marker()), b);
  engine::Node* c = pool->GetBufferObject(Marker());
  EXPECT_NE(c, a);
  EXPECT_NE(c, b);
  EXPECT_EQ(g_built, 3);
}

TEST_F(BufferControlTest, ExplicitHolderIsUsedAndNamesTheNewNode) {
  engine::Node* own = world.CreateNode("Debris");
  engine::Node* n = pool->GetBufferObject(own, Marker());
  ASSERT_NE(n, nullptr);
  EXPECT_EQ(n->name(), "Debris");
  n->SetParent(own);  // parked by hand under the explicit holder
  EXPECT_EQ(pool->GetBufferObject(own, Marker()), n);
}

TEST_F(BufferControlTest, ParkedNodesDestroyedWithTheirHolderAreNotHandedOut) {
  engine::Node* a = pool->GetBufferObject(Marker());
  pool->ReturnToBuffer(a);
  pool->GetBufferPlace("Marker")->Destroy();
  // A frame passes here between the destruction and the next take; the test below destroys a node
  // and takes in the same frame.
  world.Step(0.016f);
  engine::Node* b = pool->GetBufferObject(Marker());
  ASSERT_NE(b, nullptr);
  EXPECT_FALSE(b->destroyed());
  EXPECT_EQ(g_built, 2);
}

// Taken for a parent, a parked node goes under it, still switched off, and so does one built when
// the holder runs dry; one destroyed while it waited is passed over and leaves the holder.
TEST_F(BufferControlTest, ATakeForAParentPutsTheNodeUnderItAndPassesOverTheDestroyed) {
  engine::Node* zone = world.CreateNode("Zone");
  engine::Node* a = pool->GetBufferObject(Marker());
  engine::Node* b = pool->GetBufferObject(Marker());
  pool->ReturnToBuffer(a);
  pool->ReturnToBuffer(b);
  // Parked first, a would be the next one out, so receiving b proves that it was skipped.
  a->Destroy();
  engine::Node* taken = pool->GetBufferObject(Marker(), zone);
  EXPECT_EQ(taken, b);
  EXPECT_EQ(b->parent(), zone);
  EXPECT_FALSE(b->activeSelf());
  EXPECT_EQ(a->parent(), nullptr);
  EXPECT_EQ(pool->GetBufferPlace("Marker")->childCount(), 0u);
  engine::Node* made = pool->GetBufferObject(Marker(), zone);
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->parent(), zone);
  EXPECT_EQ(made->name(), "Marker");
  // One build each for a, b and made.
  EXPECT_EQ(g_built, 3);
  EXPECT_EQ(zone->childCount(), 2u);
}

TEST_F(BufferControlTest, ShareIsClearedWithThePoolNodeAndReleaseThenDestroys) {
  poolNode->Destroy();
  world.Step(0.016f);
  EXPECT_EQ(BufferControl::share, nullptr);
  engine::Node* loose = world.CreateNode("loose");
  // Release is static and works without a pool: with share null it destroys the node instead of
  // parking it.
  BufferControl::Release(loose);
  EXPECT_TRUE(loose->destroyed());
}


TEST_F(BufferControlTest, WarmingParksInstancesThatAreTakenBeforeAnyIsBuilt) {
  pool->Warm(Marker(), 3);
  engine::Node* holder = pool->GetBufferPlace("Marker");
  EXPECT_EQ(g_built, 3);
  ASSERT_EQ(holder->childCount(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_FALSE(holder->child(i)->activeSelf());
    EXPECT_EQ(holder->child(i)->name(), "Marker");
  }
  // Warm's number is a target for parked nodes, not an amount to add: 3 already wait, so asking
  // for 2 builds nothing.
  pool->Warm(Marker(), 2);  // enough wait already
  EXPECT_EQ(g_built, 3);
  engine::Node* taken = pool->GetBufferObject(Marker());
  // One was taken, leaving 2 parked, so a single build brings the holder back to 3 and the count
  // to 4.
  pool->Warm(Marker(), 3);  // tops up to three parked
  EXPECT_EQ(g_built, 4);
  EXPECT_EQ(holder->childCount(), 3u);
  // The taken node is still out, so these three takes must empty the holder without returning it
  // or building.
  for (int i = 0; i < 3; ++i) EXPECT_NE(pool->GetBufferObject(Marker()), taken);
  EXPECT_EQ(g_built, 4);
  pool->Warm(Prefab{}, 5);  // no template: nothing to make
  EXPECT_EQ(g_built, 4);
}

}  // namespace
