#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/ObjectPool.h"
#include "engine/World.h"

using namespace engine;

namespace {

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float eps = 1e-4f) {
  EXPECT_NEAR(a.x, b.x, eps);
  EXPECT_NEAR(a.y, b.y, eps);
  EXPECT_NEAR(a.z, b.z, eps);
}

TEST(NodeTransform, EulerOrderIsZThenXThenY) {
  // R = Ry * Rx * Rz: a point is turned about z first, then x, then y.
  const glm::vec3 e(30, 45, 60);
  const glm::mat4 expected = glm::eulerAngleY(glm::radians(e.y)) * glm::eulerAngleX(glm::radians(e.x)) *
                             glm::eulerAngleZ(glm::radians(e.z));
  World w;
  Node* n = w.CreateNode("n");
  n->SetLocalEulerAngles(e);
  const glm::vec3 p(1, 2, 3);
  ExpectNear(n->TransformPoint(p), glm::vec3(expected * glm::vec4(p, 1)));
  ExpectNear(QuatToEuler(n->LocalRotation()), e, 1e-3f);
}

// The local matrix is translation * rotation * scale, whatever the mix (mirrored and flat scales
// included), and a child's world matrix is its parent's times its own.
TEST(NodeTransform, LocalMatrixIsTranslationRotationScale) {
  struct Case {
    glm::vec3 position, euler, scale;
  };
  World w;
  for (const Case& c : {Case{{0, 0, 0}, {0, 0, 0}, {1, 1, 1}}, Case{{1, -2, 3}, {0, 0, 0}, {1, 1, 1}},
                        Case{{0, 0, 0}, {30, 45, 60}, {1, 1, 1}}, Case{{5, 0, -1}, {10, 200, -35}, {2, 0.5f, 3}},
                        Case{{-4, 8, 0.5f}, {90, 0, 0}, {-1, 1, 0}}}) {
    Node* n = w.CreateNode("n");
    n->SetLocalPosition(c.position);
    n->SetLocalEulerAngles(c.euler);
    n->SetLocalScale(c.scale);
    const glm::mat4 expected = glm::scale(glm::translate(glm::mat4(1.0f), c.position) * glm::mat4_cast(n->LocalRotation()), c.scale);
    const glm::mat4 m = n->LocalMatrix();
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) EXPECT_NEAR(m[col][row], expected[col][row], 1e-6f) << col << "," << row;
    Node* child = n->AddChild("child");
    child->SetLocalPosition({1, 2, 3});
    child->SetLocalEulerAngles({0, 30, 0});
    const glm::mat4 world = expected * child->LocalMatrix();
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) EXPECT_NEAR(child->LocalToWorld()[col][row], world[col][row], 1e-5f);
  }
}

// Moves that nobody reads in between still reach the whole subtree, whichever parts were read.
TEST(NodeTransform, RepeatedMovesReachEveryDescendant) {
  World w;
  Node* root = w.CreateNode("root");
  Node* mid = root->AddChild("mid");
  Node* leaf = mid->AddChild("leaf");
  Node* side = root->AddChild("side");
  mid->SetLocalPosition({1, 0, 0});
  leaf->SetLocalPosition({0, 1, 0});
  ExpectNear(leaf->Position(), {1, 1, 0});  // leaf, mid and root are clean now; side is not
  root->SetLocalPosition({0, 0, 5});
  root->SetLocalPosition({0, 0, 7});
  mid->SetLocalScale(2.0f);
  ExpectNear(side->Position(), {0, 0, 7});
  ExpectNear(leaf->Position(), {1, 2, 7});
  root->SetLocalEulerAngles({0, 90, 0});
  mid->SetLocalPosition({2, 0, 0});
  ExpectNear(mid->Position(), {0, 0, 5});
  ExpectNear(leaf->Position(), {0, 2, 5});
}

// A node read, then turned, scaled or moved to another parent, and only then moved again: its
// world matrix still carries the new rotation and scale, not the ones of the earlier read.
TEST(NodeTransform, AMoveAfterATurnScaleOrNewParentKeepsTheNewBasis) {
  struct Case {
    const char* name;
    void (*change)(Node* n, Node* tilted, Node* plain);
  };
  const Case cases[] = {
      {"turned", [](Node* n, Node*, Node*) { n->SetLocalRotation(glm::angleAxis(glm::radians(40.0f), glm::vec3(0, 0, 1))); }},
      {"turned by angles", [](Node* n, Node*, Node*) { n->SetLocalEulerAngles({0, 70, 0}); }},
      {"scaled", [](Node* n, Node*, Node*) { n->SetLocalScale({2, 3, 0.5f}); }},
      {"from a tilted parent to a plain one", [](Node* n, Node* tilted, Node* plain) {
         n->SetParent(tilted);
         (void)n->LocalToWorld();
         n->SetParent(plain);
       }},
      {"parent tilted after the read", [](Node* n, Node* tilted, Node*) {
         n->SetParent(tilted);
         (void)n->LocalToWorld();
         tilted->SetLocalEulerAngles({0, 0, 0});
         tilted->SetLocalEulerAngles({0, 0, 30});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Node* plain = w.CreateNode("plain");
    Node* tilted = w.CreateNode("tilted");
    tilted->SetLocalEulerAngles({0, 0, 90});
    Node* n = plain->AddChild("n");
    n->SetLocalPosition({1, 0, 0});
    (void)n->LocalToWorld();  // read once with the old basis
    c.change(n, tilted, plain);
    n->SetLocalPosition({4, 5, 6});
    const glm::mat4 own = glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(4, 5, 6)) * glm::mat4_cast(n->LocalRotation()),
                                     n->LocalScale());
    const glm::mat4 expected = glm::translate(glm::mat4(1.0f), n->parent()->LocalPosition()) *
                               glm::mat4_cast(n->parent()->LocalRotation()) * own;
    const glm::mat4& m = n->LocalToWorld();
    for (int col = 0; col < 4; ++col)
      for (int row = 0; row < 4; ++row) EXPECT_NEAR(m[col][row], expected[col][row], 1e-5f) << col << "," << row;
  }
}

// Children placed in world space under a holder that was read as untransformed, after the
// holder itself moved, turned, grew or came back: the holder's new pose counts, not the old read.
TEST(NodeTransform, WorldPlacementUnderAHolderFollowsTheHoldersLatestPose) {
  struct Case {
    const char* name;
    void (*change)(Node* holder);
  };
  const Case cases[] = {
      {"moved", [](Node* h) { h->SetLocalPosition({3, 0, -2}); }},
      {"turned", [](Node* h) { h->SetLocalEulerAngles({0, 90, 0}); }},
      {"scaled", [](Node* h) { h->SetLocalScale(2.0f); }},
      {"moved under a moved parent", [](Node* h) { h->parent()->SetLocalPosition({0, 5, 0}); }},
      {"moved and back", [](Node* h) {
         h->SetLocalPosition({3, 0, 0});
         (void)h->LocalToWorld();
         h->SetLocalPosition({0, 0, 0});
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    World w;
    Node* top = w.CreateNode("top");
    Node* holder = top->AddChild("holder");
    Node* a = holder->AddChild("a");
    Node* b = holder->AddChild("b");
    a->SetPosition({1, 2, 3});  // the holder is read here, untransformed
    ExpectNear(a->Position(), {1, 2, 3});
    c.change(holder);
    b->SetPosition({4, 5, 6});
    ExpectNear(b->Position(), {4, 5, 6});
    ExpectNear(glm::vec3(holder->LocalToWorld() * glm::vec4(b->LocalPosition(), 1)), {4, 5, 6});
    // The first child kept its local place and so moved with the holder.
    ExpectNear(a->Position(), glm::vec3(holder->LocalToWorld() * glm::vec4(1, 2, 3, 1)));
  }
}

TEST(NodeTransform, QuatToEulerWrapsIntoZeroTo360) {
  struct Case { glm::vec3 in, out; } cases[] = {
      {{0, -90, 0}, {0, 270, 0}}, {{0, 0, -10}, {0, 0, 350}}, {{10, 370, 0}, {10, 10, 0}}};
  for (const auto& c : cases) ExpectNear(QuatToEuler(EulerToQuat(c.in)), c.out, 1e-3f);
}

// The angles are worked out from a rotation only when asked for: whichever was set last wins.
TEST(NodeTransform, LocalEulerAnglesFollowWhicheverWasSetLast) {
  World w;
  Node* n = w.CreateNode("n");
  n->SetLocalEulerAngles({-30, 400, 0});
  EXPECT_EQ(n->LocalEulerAngles(), glm::vec3(-30, 400, 0)) << "angles as set, not wrapped";
  n->Rotate(glm::vec3(0, 1, 0), 90, Space::Self);
  n->Rotate(glm::vec3(0, 1, 0), 20, Space::Self);
  ExpectNear(n->LocalEulerAngles(), QuatToEuler(n->LocalRotation()), 1e-4f);
  n->SetLocalRotation(EulerToQuat({10, 20, 30}));
  ExpectNear(n->LocalEulerAngles(), {10, 20, 30}, 1e-3f);
  n->SetLocalEulerAngles({5, 6, 7});
  EXPECT_EQ(n->LocalEulerAngles(), glm::vec3(5, 6, 7));
}

TEST(NodeTransform, WorldTransformFollowsParentAndReparentingKeepsWorldPose) {
  World w;
  Node* a = w.CreateNode("a");
  Node* b = a->AddChild("b");
  a->SetLocalPosition({10, 0, 0});
  a->SetLocalEulerAngles({0, 90, 0});
  a->SetLocalScale(2.0f);
  b->SetLocalPosition({1, 0, 0});
  // (1,0,0) scaled by 2 then turned 90 degrees about y gives (0,0,-2); plus the parent offset.
  ExpectNear(b->Position(), {10, 0, -2});
  ExpectNear(b->Forward(), {1, 0, 0});

  Node* c = w.CreateNode("c");
  c->SetLocalPosition({-5, 1, 0});
  b->SetParent(c, true);
  ExpectNear(b->Position(), {10, 0, -2});
  ExpectNear(b->LossyScale(), {2, 2, 2});
  // Moving the old parent no longer moves b.
  a->SetLocalPosition({0, 0, 0});
  ExpectNear(b->Position(), {10, 0, -2});
  ExpectNear(c->InverseTransformPoint(b->Position()), b->LocalPosition());
  // Without keeping the world pose the local one stays, and the world follows the new parent.
  const glm::vec3 local = b->LocalPosition();
  b->SetParent(a);
  ExpectNear(b->LocalPosition(), local);
  ExpectNear(b->Position(), a->TransformPoint(local));
  b->SetParent(nullptr);
  ExpectNear(b->Position(), local);
}

TEST(NodeTransform, LookAtPointsForwardAndRotateAroundOrbits) {
  World w;
  Node* n = w.CreateNode("cam");
  n->SetPosition({0, 5, -10});
  n->LookAt({0, 0, 0});
  ExpectNear(n->Forward(), glm::normalize(glm::vec3(0, -5, 10)));
  EXPECT_GT(n->Up().y, 0.0f);

  Node* m = w.CreateNode("moon");
  m->SetPosition({1, 0, 0});
  m->RotateAround({0, 0, 0}, {0, 1, 0}, 90);
  ExpectNear(m->Position(), {0, 0, -1});
}

TEST(NodeHierarchy, ActivationPropagatesAndFindUsesPaths) {
  World w;
  Node* a = w.CreateNode("a");
  Node* b = a->AddChild("b");
  Node* c = b->AddChild("c");
  EXPECT_EQ(w.Find("a/b/c"), c);
  EXPECT_EQ(a->Find("b/c"), c);
  EXPECT_EQ(a->FindDeep("c"), c);
  EXPECT_EQ(a->Find("b/x"), nullptr);
  b->SetActive(false);
  EXPECT_TRUE(c->activeSelf());
  EXPECT_FALSE(c->activeInHierarchy());
  a->SetActive(false);
  b->SetActive(true);
  EXPECT_FALSE(c->activeInHierarchy());
  a->SetActive(true);
  EXPECT_TRUE(c->activeInHierarchy());
  // A cycle is refused.
  a->SetParent(c);
  EXPECT_EQ(a->parent(), nullptr);
}

namespace {
std::string Names(const std::vector<std::shared_ptr<Node>>& list) {
  std::string out;
  for (const auto& n : list) out += n->name();
  return out;
}
std::string ChildNames(const Node* parent) {
  std::string out;
  for (std::size_t i = 0; i < parent->childCount(); ++i) out += parent->child(i)->name();
  return out;
}
}  // namespace

// Nodes leaving a long list of siblings (a pool taking its oldest first, debris going back to the
// pool from anywhere) keep the others in their order, whichever way the list is read next.
TEST(NodeHierarchy, SiblingsKeepTheirOrderWhateverLeavesAndWhenever) {
  struct Case {
    const char* what;
    std::vector<int> leave;  // indices into the original children, in leaving order
    std::string left;
  } cases[] = {
      {"the first ones in turn", {0, 1, 2}, "defgh"},
      {"from the middle and the end", {3, 7, 1}, "acefg"},
      {"the first, then one further in", {0, 4}, "bcdfgh"},
      {"all of them", {0, 1, 2, 3, 4, 5, 6, 7}, ""},
  };
  for (const Case& c : cases) {
    World w;
    Node* parent = w.CreateNode("p");
    Node* elsewhere = w.CreateNode("q");
    std::vector<Node*> kids;
    for (char ch = 'a'; ch <= 'h'; ++ch) kids.push_back(parent->AddChild(std::string(1, ch)));
    for (int i : c.leave) kids[i]->SetParent(elsewhere);
    EXPECT_EQ(parent->childCount(), c.left.size()) << c.what;
    EXPECT_EQ(ChildNames(parent), c.left) << c.what;
    EXPECT_EQ(Names(parent->children()), c.left) << c.what;
    for (std::size_t i = 0; i < c.left.size(); ++i)
      EXPECT_EQ(parent->child(i)->SiblingIndex(), int(i)) << c.what;
    EXPECT_EQ(parent->child(c.left.size()), nullptr) << c.what;
    // Those that left come back at the end, and can leave again.
    for (int i : c.leave) kids[i]->SetParent(parent);
    EXPECT_EQ(elsewhere->childCount(), 0u) << c.what;
    EXPECT_EQ(parent->childCount(), 8u) << c.what;
    for (int i : c.leave) kids[i]->SetParent(nullptr);
    EXPECT_EQ(ChildNames(parent), c.left) << c.what;
  }
}

TEST(NodeHierarchy, ReorderingFindingAndDestroyingSeeOnlyTheChildrenStillThere) {
  World w;
  Node* parent = w.CreateNode("p");
  for (char ch = 'a'; ch <= 'f'; ++ch) parent->AddChild(std::string(1, ch));
  parent->child(0)->SetParent(nullptr);  // "a" leaves a hole at the front
  parent->child(2)->SetParent(nullptr);  // "d" one further in
  EXPECT_EQ(parent->Find("a"), nullptr);
  EXPECT_EQ(parent->Find("e")->name(), "e");
  parent->child(3)->SetSiblingIndex(0);  // "f" to the front
  EXPECT_EQ(ChildNames(parent), "fbce");
  EXPECT_EQ(parent->Find("c")->SiblingIndex(), 2);
  int visited = 0;
  parent->ForEachInSubtree([&](Node*) { ++visited; });
  EXPECT_EQ(visited, 5);
  parent->child(1)->SetParent(nullptr);  // "b"
  parent->Destroy();
  w.Step(0.016f);
  EXPECT_EQ(w.Find("p"), nullptr);
  // The roots kept their order through all this: those made first, then those that left.
  EXPECT_EQ(Names(w.roots()), "adb");
  w.Find("d")->SetParent(w.Find("a"));
  EXPECT_EQ(Names(w.roots()), "ab");
  EXPECT_EQ(w.Find("b")->SiblingIndex(), 1);
}

TEST(NodeHandle, EmptyOnceTheNodeIsDestroyed) {
  World w;
  Node* n = w.CreateNode("n");
  Node* child = n->AddChild("child");
  Handle<Node> h(child);
  EXPECT_EQ(h.get(), child);
  EXPECT_TRUE(h.Holds(child));
  EXPECT_FALSE(h.Holds(n));
  EXPECT_FALSE(h.Holds(nullptr));
  n->Destroy();
  EXPECT_FALSE(h);  // marked at once, freed at the end of the frame
  EXPECT_FALSE(h.Holds(child)) << "the address alone is not enough once the target is gone";
  w.Step(0.016f);
  EXPECT_FALSE(h);
  EXPECT_EQ(w.Find("n"), nullptr);
}

TEST(NodePool, ReusesReleasedNodes) {
  World w;
  Node* parkRoot = w.CreateNode("pool");
  ObjectPool<Node*> pool([&] { return w.CreateNode("rock"); },
                         [](Node*& n) { n->SetActive(true); },
                         [&](Node*& n) {
                           n->SetActive(false);
                           n->SetParent(parkRoot);
                         });
  Node* a = pool.Get();
  pool.Release(a);
  EXPECT_FALSE(a->activeSelf());
  Node* b = pool.Get();
  EXPECT_EQ(a, b);
  EXPECT_TRUE(b->activeInHierarchy());
  EXPECT_EQ(pool.createdCount(), 1u);
  EXPECT_EQ(pool.reusedCount(), 1u);
}

}  // namespace

namespace {

struct Tag : Component {
  int id = 0;
};
struct FinalTag final : Component {};

int TagIn(const Node* n, bool includeInactive) {
  const Tag* t = n->GetComponentInChildren<Tag>(includeInactive);
  return t ? t->id : 0;
}

}  // namespace

TEST(NodeHierarchy, GetComponentInChildrenTakesTheFirstDepthFirstAndSkipsOffBranchesWhenAsked) {
  World w;
  Node* root = w.CreateNode("root");
  Node* a = root->AddChild("a");
  a->AddChild("a1")->AddComponent<Tag>()->id = 2;
  a->AddComponent<Tag>()->id = 1;
  root->AddChild("gone")->SetParent(nullptr);  // leaves a hole among the children
  Node* b = root->AddChild("b");
  b->AddChild("b1")->AddComponent<Tag>()->id = 3;
  Node* c = root->AddChild("c");
  c->AddComponent<Tag>()->id = 4;
  c->AddComponent<FinalTag>();

  EXPECT_EQ(TagIn(root, true), 1);  // a node before its children, a child's subtree before its next sibling
  a->SetActive(false);
  EXPECT_EQ(TagIn(root, true), 1);
  EXPECT_EQ(TagIn(root, false), 3);  // a and all below it are off
  EXPECT_EQ(TagIn(a, false), 0);
  EXPECT_EQ(TagIn(a, true), 1);
  b->Find("b1")->Destroy();
  w.Step(0.016f);
  EXPECT_EQ(TagIn(root, false), 4);
  EXPECT_EQ(root->GetComponentInChildren<FinalTag>(), c->GetComponent<FinalTag>());
  root->AddComponent<Tag>()->id = 5;
  EXPECT_EQ(TagIn(root, false), 5);
  EXPECT_EQ(b->GetComponentInChildren<FinalTag>(), nullptr);
}
