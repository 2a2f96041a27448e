#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/World.h"
#include "engine/os/Log.h"

using namespace engine;

namespace {

std::vector<std::string> g_events;

struct Recorder : Component {
  std::string tag;
  explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
  void Awake() override { g_events.push_back(tag + ":Awake"); }
  void OnEnable() override { g_events.push_back(tag + ":OnEnable"); }
  void Start() override { g_events.push_back(tag + ":Start"); }
  void Update() override { g_events.push_back(tag + ":Update"); }
  void LateUpdate() override { g_events.push_back(tag + ":LateUpdate"); }
  void OnDisable() override { g_events.push_back(tag + ":OnDisable"); }
  void OnDestroy() override { g_events.push_back(tag + ":OnDestroy"); }
};

TEST(ComponentLifecycle, OrderOfHooks) {
  g_events.clear();
  {
    World w;
    Node* n = w.CreateNode("n");
    n->AddComponent<Recorder>("a");
    w.Step(0.016f);
    n->SetActive(false);
    w.Step(0.016f);  // no updates while inactive
    n->SetActive(true);
    n->Destroy();
    w.Step(0.016f);
  }
  const std::vector<std::string> expected = {"a:Awake",      "a:OnEnable", "a:Start",    "a:Update",
                                             "a:LateUpdate", "a:OnDisable", "a:OnEnable", "a:OnDisable",
                                             "a:OnDestroy"};
  EXPECT_EQ(g_events, expected);
}

struct Killer : Component {
  Node* victim = nullptr;
  void Update() override {
    if (victim) victim->Destroy();
    victim = nullptr;
  }
};

struct Counter : Component {
  int updates = 0;
  int destroyed = 0;
  void Update() override { ++updates; }
  void OnDestroy() override { ++destroyed; }
};

TEST(ComponentLifecycle, NodeDestroyedDuringASiblingsUpdate) {
  World w;
  Node* parent = w.CreateNode("p");
  Node* first = parent->AddChild("first");
  Node* second = parent->AddChild("second");
  Node* grandchild = second->AddChild("gc");
  auto* killer = first->AddComponent<Killer>();
  auto* counter = second->AddComponent<Counter>();
  auto* gcCounter = grandchild->AddComponent<Counter>();
  killer->victim = second;
  Handle<Counter> h(counter);
  w.Step(0.016f);
  // Destroyed before its turn: no update, one OnDestroy, subtree gone, sibling list intact.
  EXPECT_FALSE(h);
  EXPECT_EQ(parent->childCount(), 1u);
  EXPECT_EQ(parent->child(0), first);
  (void)gcCounter;
  w.Step(0.016f);
}

TEST(ComponentLifecycle, DestroyedSubtreeGetsOnDestroyOnce) {
  struct Probe : Component {
    int* destroyed;
    int* updates;
    Probe(int* d, int* u) : destroyed(d), updates(u) {}
    void Update() override { ++*updates; }
    void OnDestroy() override { ++*destroyed; }
  };
  World w;
  Node* root = w.CreateNode("root");
  Node* child = root->AddChild("child");
  int rootDestroyed = 0, childDestroyed = 0, updates = 0;
  root->AddComponent<Probe>(&rootDestroyed, &updates);
  child->AddComponent<Probe>(&childDestroyed, &updates);
  child->Destroy();
  root->Destroy();  // its ancestor too, in the same frame
  w.Step(0.016f);
  EXPECT_EQ(rootDestroyed, 1);
  EXPECT_EQ(childDestroyed, 1);
  EXPECT_EQ(updates, 0);
  EXPECT_TRUE(w.roots().empty());
}

struct Listener : Component {
  int plain = 0;
  int ints = 0;
  float lastFloat = 0;
  Node* lastNode = nullptr;
  void Awake() override {
    OnMessage("Ping", &Listener::Ping);
    OnMessage("Value", &Listener::Value);
    OnMessage("Target", &Listener::Target);
    OnMessage("Count", &Listener::Count);
  }
  void Ping() { ++plain; }
  void Value(float f) { lastFloat = f; }
  void Target(Node* n) { lastNode = n; }
  void Count(int) { ++ints; }
};

TEST(Messages, SendBroadcastUpwardsAndArguments) {
  World w;
  Node* root = w.CreateNode("root");
  Node* mid = root->AddChild("mid");
  Node* leaf = mid->AddChild("leaf");
  auto* lr = root->AddComponent<Listener>();
  auto* lm = mid->AddComponent<Listener>();
  auto* ll = leaf->AddComponent<Listener>();
  auto* ll2 = leaf->AddComponent<Listener>();

  Send(mid, "Ping", 5);  // a handler without a parameter hears a message with one
  EXPECT_EQ(lm->plain, 1);
  EXPECT_EQ(lr->plain + ll->plain, 0);

  Send(mid, "Value", 3);  // an int argument feeds a float handler
  EXPECT_FLOAT_EQ(lm->lastFloat, 3.0f);

  SendUpwards(leaf, "Target", leaf);
  EXPECT_EQ(lr->lastNode, leaf);
  EXPECT_EQ(lm->lastNode, leaf);
  EXPECT_EQ(ll->lastNode, leaf);

  Send(mid, "NobodyListens");  // no handler: ignored, no error

  {
    LogCapture log;
    Send(mid, "Count", glm::vec3(1, 2, 3));  // a wrong type is refused with a log line
    EXPECT_EQ(lm->ints, 0);
    EXPECT_TRUE(log.Contains("Count"));
  }
  (void)ll2;
}

struct Mover : Component {
  Node* newParent = nullptr;
  int heard = 0;
  void Awake() override { OnMessage("Move", &Mover::Move); }
  void Move() {
    ++heard;
    // Move this node ahead in the walk: a naive broadcast would reach it twice.
    if (newParent) node()->SetParent(newParent);
  }
};

TEST(Messages, BroadcastReachesEveryComponentOfTheSubtreeOnce) {
  World w;
  Node* root = w.CreateNode("root");
  Node* a = root->AddChild("a");
  Node* b = root->AddChild("b");
  Node* inactive = root->AddChild("off");
  inactive->SetActive(false);
  auto* ma = a->AddComponent<Mover>();
  auto* ma2 = a->AddComponent<Mover>();
  auto* mb = b->AddComponent<Mover>();
  auto* moff = inactive->AddComponent<Mover>();
  ma->newParent = b;
  Node* outside = w.CreateNode("outside");
  auto* mout = outside->AddComponent<Mover>();
  Broadcast(root, "Move");
  EXPECT_EQ(ma->heard, 1);
  EXPECT_EQ(ma2->heard, 1);
  EXPECT_EQ(mb->heard, 1);
  EXPECT_EQ(moff->heard, 0);
  EXPECT_EQ(mout->heard, 0);
}

TEST(Messages, SentToANodeWhoseComponentWasJustRemoved) {
  World w;
  Node* n = w.CreateNode("n");
  auto* l = n->AddComponent<Listener>();
  auto* keeper = n->AddComponent<Listener>();
  n->RemoveComponent(l);
  EXPECT_EQ(n->GetComponent<Listener>(), keeper);
  Send(n, "Ping");
  EXPECT_EQ(keeper->plain, 1);
  w.Step(0.016f);  // the removed one is freed here
  Send(n, "Ping");
  EXPECT_EQ(keeper->plain, 2);
  EXPECT_EQ(n->components().size(), 1u);
}

struct SelfRemover : Component {
  void Awake() override { OnMessage("Go", &SelfRemover::Go); }
  void Go() { node()->RemoveComponent(this); node()->Destroy(); }
};

TEST(Messages, HandlerMayRemoveItsOwnComponent) {
  World w;
  Node* n = w.CreateNode("n");
  n->AddComponent<SelfRemover>();
  Send(n, "Go");
  Send(n, "Go");
  w.Step(0.016f);
  EXPECT_TRUE(w.roots().empty());
}

struct PauseListener : Component {
  std::vector<std::string>* log;
  explicit PauseListener(std::vector<std::string>* l) : log(l) {}
  void OnApplicationPause(bool p) override { log->push_back(p ? "pause" : "resume"); }
  void OnApplicationQuit() override { log->push_back("quit"); }
};

TEST(WorldFrame, PauseResumeQuitReachListeners) {
  std::vector<std::string> log;
  World w;
  w.CreateNode("n")->AddComponent<PauseListener>(&log);
  w.Pause(true);
  w.Pause(false);
  w.Quit();
  EXPECT_EQ(log, (std::vector<std::string>{"pause", "resume", "quit"}));
  EXPECT_TRUE(w.quitRequested());
}

TEST(WorldFrame, ScreenLoadKeepsOnlyPersistentNodes) {
  World::RegisterScreen("TestA", [](World& w) { w.CreateNode("fromA"); });
  World::RegisterScreen("TestB", [](World& w) { w.CreateNode("fromB"); });
  World w;
  w.LoadScreenNow("TestA");
  Node* keep = w.CreateNode("keeper");
  keep->SetPersistent(true);
  Node* keptChild = keep->AddChild("child");
  auto* kc = keptChild->AddComponent<Counter>();
  Node* loose = w.CreateNode("loose");
  auto* lc = loose->AddComponent<Counter>();
  Handle<Counter> lh(lc);
  w.LoadScreen("TestB");
  EXPECT_NE(w.Find("fromA"), nullptr);  // loads wait for the end of the frame
  w.Step(0.016f);
  EXPECT_EQ(w.currentScreen(), "TestB");
  EXPECT_EQ(w.Find("fromA"), nullptr);
  EXPECT_EQ(w.Find("loose"), nullptr);
  EXPECT_FALSE(lh);
  EXPECT_EQ(w.Find("keeper/child"), keptChild);
  EXPECT_NE(w.Find("fromB"), nullptr);
  EXPECT_EQ(kc->destroyed, 0);
  w.Step(0.016f);
  EXPECT_EQ(kc->updates, 2);
  {
    LogCapture log;
    w.LoadScreen("NoSuchScreen");
    EXPECT_TRUE(log.Contains("NoSuchScreen"));
  }
  w.Step(0.016f);
  EXPECT_EQ(w.currentScreen(), "TestB");
}

TEST(WorldFrame, FixedStepsFollowScaledTime) {
  World w;
  int steps = 0;
  w.AddFixedStepHook([&] { ++steps; });
  for (int i = 0; i < 10; ++i) w.Step(0.01f);  // 0.1 s
  EXPECT_EQ(steps, 5);
  Time::timeScale = 0;
  w.RunFrames(10, 0.01f);
  EXPECT_EQ(steps, 5);
  Time::timeScale = 2;
  w.RunFrames(10, 0.01f);
  EXPECT_EQ(steps, 15);
}


// Components that override some hooks only, beside ones that override none: each keeps its own
// hooks every frame and in order, a subclass inherits its base's, and the skipped empty defaults
// never hide a hook that a sibling on the same node has.
struct OnlyLate : Component {
  void LateUpdate() override { g_events.push_back("late:LateUpdate"); }
};
struct OnlyFixed : Component {
  void FixedUpdate() override { g_events.push_back("fixed:FixedUpdate"); }
};
struct InheritsUpdate : Recorder {
  InheritsUpdate() : Recorder("sub") {}
};
struct Plain : Component {};
struct OnlyStart : Component {
  void Start() override { g_events.push_back("only:Start"); }
};
class Hidden : public Component {  // its override is out of the engine's reach
  void Update() override { g_events.push_back("hidden:Update"); }
};

TEST(WorldFrame, ComponentsKeepTheHooksTheyOverride) {
  Time::Reset();
  g_events.clear();
  World w;
  Node* n = w.CreateNode("n");
  n->AddComponent<Plain>();
  n->AddComponent<OnlyLate>();
  n->AddComponent<OnlyStart>();
  n->AddComponent<OnlyFixed>();
  n->AddComponent<InheritsUpdate>();
  n->AddComponent<Hidden>();
  w.Step(0.0f);  // Start
  EXPECT_EQ(g_events, (std::vector<std::string>{"sub:Awake", "sub:OnEnable", "only:Start", "sub:Start", "sub:Update",
                                                 "hidden:Update", "late:LateUpdate", "sub:LateUpdate"}));
  for (int frame = 0; frame < 2; ++frame) {
    g_events.clear();
    w.Step(Time::fixedDeltaTime);
    EXPECT_EQ(g_events, (std::vector<std::string>{"fixed:FixedUpdate", "sub:Update", "hidden:Update", "late:LateUpdate",
                                                   "sub:LateUpdate"}))
        << "frame " << frame;
  }
}

// The frame reaches components in the order they were made, as the scene changes under it: one
// switched on by an earlier one's Update is updated in the same pass, one made during Update waits
// for the next frame, and removals (which close up the registry) keep the order of the rest.
struct Switcher : Recorder {
  Node* wake = nullptr;
  Node* grow = nullptr;
  Switcher() : Recorder("switch") {}
  void Update() override {
    Recorder::Update();
    if (wake) wake->SetActive(true);
    if (grow) grow->AddComponent<Recorder>("made");
    wake = grow = nullptr;
  }
};

TEST(WorldFrame, UpdatesFollowTheOrderComponentsWereMadeAsTheSceneChanges) {
  Time::Reset();
  World w;
  Node* first = w.CreateNode("first");
  auto* sw = first->AddComponent<Switcher>();
  first->AddComponent<Plain>();
  Node* middle = w.CreateNode("middle");
  auto* doomed = middle->AddComponent<Recorder>("doomed");
  Node* sleeper = w.CreateNode("sleeper");
  sleeper->AddComponent<Recorder>("sleeper");
  Node* last = w.CreateNode("last");
  last->AddComponent<Recorder>("last");
  w.Step(0.0f);  // all started
  sleeper->SetActive(false);
  auto updates = [] {
    std::vector<std::string> u;
    for (const auto& e : g_events)
      if (e.size() > 7 && e.compare(e.size() - 7, 7, ":Update") == 0) u.push_back(e);
    return u;
  };
  sw->wake = sleeper;
  sw->grow = last;
  g_events.clear();
  w.Step(0.016f);
  EXPECT_EQ(updates(), (std::vector<std::string>{"switch:Update", "doomed:Update", "sleeper:Update", "last:Update"}));
  g_events.clear();
  w.Step(0.016f);
  EXPECT_EQ(updates(),
            (std::vector<std::string>{"switch:Update", "doomed:Update", "sleeper:Update", "last:Update", "made:Update"}));
  middle->RemoveComponent(doomed);
  w.Step(0.016f);
  g_events.clear();
  w.Step(0.016f);
  EXPECT_EQ(updates(), (std::vector<std::string>{"switch:Update", "sleeper:Update", "last:Update", "made:Update"}));
}


// Components switched off leave the passes and come back when switched on, still in the order
// they were made: one woken by an earlier one's Update is updated in the same pass, one woken by a
// later one's Update only from the LateUpdate on, one woken between frames and not started yet
// gets its Start and its place; switched off again before its turn, it is passed over. The
// registry closing up meanwhile changes none of this.
struct Waker : Recorder {
  std::vector<std::function<void()>> todo;
  explicit Waker(std::string t) : Recorder(std::move(t)) {}
  void Update() override {
    Recorder::Update();
    for (auto& f : todo) f();
    todo.clear();
  }
};

TEST(WorldFrame, ComponentsSwitchedBackOnKeepTheirPlace) {
  Time::Reset();
  World w;
  Node* first = w.CreateNode("first");
  auto* spare = first->AddComponent<Recorder>("spare");
  auto* a = w.CreateNode("a")->AddComponent<Waker>("a");
  Node* b = w.CreateNode("b");
  b->AddComponent<Recorder>("b");
  auto* c = w.CreateNode("c")->AddComponent<Waker>("c");
  auto* d = w.CreateNode("d")->AddComponent<Recorder>("d");
  Node* e = w.CreateNode("e");
  e->SetActive(false);
  e->AddComponent<Recorder>("e");
  auto* f = w.CreateNode("f")->AddComponent<Recorder>("f");
  w.Step(0.0f);
  b->SetActive(false);
  d->SetEnabled(false);
  f->SetEnabled(false);
  auto events = [](const char* hook) {
    std::vector<std::string> out;
    const std::string suffix = std::string(":") + hook;
    for (const auto& ev : g_events)
      if (ev.size() > suffix.size() && ev.compare(ev.size() - suffix.size(), suffix.size(), suffix) == 0)
        out.push_back(ev.substr(0, ev.size() - suffix.size()));
    return out;
  };
  using List = std::vector<std::string>;
  for (int frame = 0; frame < 3; ++frame) w.Step(0.016f);  // b, d, e and f are parked by now
  first->RemoveComponent(spare);  // closes the registry up: every index moves while they are parked
  w.Step(0.016f);
  g_events.clear();
  w.Step(0.016f);
  EXPECT_EQ(events("Update"), (List{"a", "c"}));

  a->todo.push_back([d] { d->SetEnabled(true); });
  a->todo.push_back([f] { f->SetEnabled(true); });
  c->todo.push_back([b] { b->SetActive(true); });
  c->todo.push_back([f] { f->SetEnabled(false); });
  e->SetActive(true);
  g_events.clear();
  w.Step(0.016f);
  EXPECT_EQ(events("Start"), (List{"e"}));
  EXPECT_EQ(events("Update"), (List{"a", "c", "d", "e"}));
  EXPECT_EQ(events("LateUpdate"), (List{"a", "b", "c", "d", "e"}));

  f->SetEnabled(true);
  g_events.clear();
  w.Step(0.016f);
  EXPECT_EQ(events("Update"), (List{"a", "b", "c", "d", "e", "f"}));
  EXPECT_EQ(events("LateUpdate"), (List{"a", "b", "c", "d", "e", "f"}));
}


// Lookups by type: a final class is told by its exact type, others through their bases; a removed
// component is not found, and a node without one answers null.
struct Shape : Component {};
struct Round final : Shape {};
struct Square final : Shape {};

TEST(ComponentLookup, FinalClassesByExactTypeOthersThroughTheirBases) {
  World w;
  Node* n = w.CreateNode("n");
  auto* square = n->AddComponent<Square>();
  auto* round = n->AddComponent<Round>();
  auto* plain = n->AddComponent<Plain>();
  EXPECT_EQ(n->GetComponent<Round>(), round);
  EXPECT_EQ(n->GetComponent<Square>(), square);
  EXPECT_EQ(n->GetComponent<Shape>(), square);
  EXPECT_EQ(n->GetComponents<Shape>(), (std::vector<Shape*>{square, round}));
  EXPECT_EQ(n->GetComponent<Plain>(), plain);
  EXPECT_EQ(w.CreateNode("empty")->GetComponent<Round>(), nullptr);
  n->RemoveComponent(round);
  EXPECT_EQ(n->GetComponent<Round>(), nullptr);
  EXPECT_EQ(n->GetComponents<Shape>(), (std::vector<Shape*>{square}));
}

}  // namespace
