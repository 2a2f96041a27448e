/*
 * Checks how sequences, the coroutines a component starts, advance as a World is stepped by hand
 * with fixed frame times. StartSequence runs a body up to its first wait, and later steps resume
 * it once that wait is met. Progress is observed from outside through a log, counters or flags
 * that the bodies write to. The tests cover the kinds of wait, nesting, and the ways a sequence
 * ends early: by handle, deactivation or destruction.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/World.h"

using namespace engine;

namespace {

struct Runner : Component {
  std::vector<std::string> log;
  bool flag = false;

  Sequence Steps() {
    log.push_back("start");
    co_await NextFrame();
    log.push_back("frame");
    co_await WaitSeconds(0.5);
    log.push_back("seconds");
    co_await WaitUntil([this] { return flag; });
    log.push_back("condition");
  }
  Sequence Child(int n) {
    for (int i = 0; i < n; ++i) {
      log.push_back("child" + std::to_string(i));
      co_await NextFrame();
    }
  }
  Sequence Parent() {
    log.push_back("parent");
    co_await Child(2);
    log.push_back("parent-after");
  }
  // Never ends by itself, so a test has to stop it. The sequence keeps only the pointer, so the
  // counter must outlive every resume.
  Sequence Ticker(int* ticks) {
    for (;;) {
      ++*ticks;
      co_await NextFrame();
    }
  }
  Sequence ScaledWait(bool* done) {
    co_await WaitSeconds(1.0);
    *done = true;
  }
  Sequence UnscaledWait(bool* done) {
    co_await WaitUnscaledSeconds(1.0);
    *done = true;
  }
  Sequence EndOfFrameMark(std::vector<std::string>* order) {
    co_await EndOfFrame();
    order->push_back("end-of-frame");
  }
};

struct LateMark : Component {
  std::vector<std::string>* order = nullptr;
  void LateUpdate() override { order->push_back("late"); }
};

TEST(Sequences, WaitsInOrder) {
  World w;
  auto* r = w.CreateNode("n")->AddComponent<Runner>();
  SequenceHandle h = r->StartSequence(r->Steps());
  EXPECT_EQ(r->log, std::vector<std::string>{"start"});  // runs to its first wait at once
  w.Step(0.1f);
  EXPECT_EQ(r->log.back(), "frame");
  w.RunFrames(4, 0.1f);  // 0.4 s of the 0.5
  EXPECT_EQ(r->log.back(), "frame");
  // The wait began in the step that logged "frame", so that step's 0.1 s does not count; this is
  // the fifth step after it and completes the 0.5 s.
  w.Step(0.1f);
  EXPECT_EQ(r->log.back(), "seconds");
  w.RunFrames(3, 0.1f);
  EXPECT_EQ(r->log.back(), "seconds");
  r->flag = true;
  // Setting the flag resumes nothing by itself: the condition is looked at during a step, so the
  // sequence still counts as running here.
  EXPECT_TRUE(r->IsRunning(h));
  w.Step(0.1f);
  EXPECT_EQ(r->log.back(), "condition");
  EXPECT_FALSE(r->IsRunning(h));
}

TEST(Sequences, NestedSequenceRunsToItsEndFirst) {
  World w;
  auto* r = w.CreateNode("n")->AddComponent<Runner>();
  r->StartSequence(r->Parent());
  w.RunFrames(3, 0.1f);
  EXPECT_EQ(r->log, (std::vector<std::string>{"parent", "child0", "child1", "parent-after"}));
}

TEST(Sequences, StoppedByDeactivationAndNotResumedByReactivation) {
  World w;
  Node* n = w.CreateNode("n");
  auto* r = n->AddComponent<Runner>();
  int ticks = 0;
  r->StartSequence(r->Ticker(&ticks));
  w.RunFrames(3, 0.016f);
  // One tick from the immediate start plus one for each of the three frames.
  EXPECT_EQ(ticks, 4);
  n->SetActive(false);
  w.RunFrames(3, 0.016f);
  n->SetActive(true);
  w.RunFrames(3, 0.016f);
  EXPECT_EQ(ticks, 4);
  EXPECT_EQ(w.runningSequenceCount(), 0u);
}

TEST(Sequences, StoppedByHandleAndByDestruction) {
  World w;
  Node* n = w.CreateNode("n");
  auto* r = n->AddComponent<Runner>();
  int a = 0, b = 0;
  SequenceHandle ha = r->StartSequence(r->Ticker(&a));
  r->StartSequence(r->Ticker(&b));
  r->StopSequence(ha);
  w.Step(0.016f);
  EXPECT_EQ(a, 1);
  EXPECT_EQ(b, 2);
  n->Destroy();
  w.RunFrames(2, 0.016f);
  EXPECT_EQ(b, 2);
  // Starting on an inactive node does nothing.
  Node* off = w.CreateNode("off");
  auto* r2 = off->AddComponent<Runner>();
  off->SetActive(false);
  int c = 0;
  // Calling Ticker only creates the sequence. The refused start gives an empty handle and does not
  // even run the body to its first wait, so c stays 0.
  EXPECT_FALSE(r2->StartSequence(r2->Ticker(&c)));
  EXPECT_EQ(c, 0);
}

TEST(Sequences, TimeScaleZeroFreezesScaledWaitsButNotUnscaled) {
  World w;
  auto* r = w.CreateNode("n")->AddComponent<Runner>();
  bool scaled = false, unscaled = false;
  r->StartSequence(r->ScaledWait(&scaled));
  r->StartSequence(r->UnscaledWait(&unscaled));
  Time::timeScale = 0;
  w.RunFrames(120, 1.0f / 60);
  EXPECT_FALSE(scaled);
  EXPECT_TRUE(unscaled);
  EXPECT_DOUBLE_EQ(Time::time, 0.0);
  EXPECT_NEAR(Time::unscaledTime, 2.0, 1e-6);
  Time::timeScale = 1;
  // 60 frames make up the scaled second; the extra one absorbs rounding in the summed frame times.
  w.RunFrames(61, 1.0f / 60);
  EXPECT_TRUE(scaled);
}

TEST(Sequences, EndOfFrameComesAfterLateUpdate) {
  World w;
  Node* n = w.CreateNode("n");
  std::vector<std::string> order;
  auto* late = n->AddComponent<LateMark>();
  late->order = &order;
  auto* r = n->AddComponent<Runner>();
  w.Step(0.016f);
  // The first step has already logged a "late", so it is dropped to leave only the frame in which
  // the sequence waits.
  order.clear();
  r->StartSequence(r->EndOfFrameMark(&order));
  w.Step(0.016f);
  EXPECT_EQ(order, (std::vector<std::string>{"late", "end-of-frame"}));
}

TEST(Sequences, ASequenceThatDeactivatesItsOwnNode) {
  struct SelfStop : Component {
    int after = 0;
    Sequence Run() {
      co_await NextFrame();
      node()->SetActive(false);  // stops this very sequence while it runs
      ++after;
      co_await NextFrame();
      ++after;
    }
  };
  World w;
  Node* n = w.CreateNode("n");
  auto* s = n->AddComponent<SelfStop>();
  s->StartSequence(s->Run());
  w.RunFrames(3, 0.016f);
  // The body runs on from SetActive to its next wait, giving the first increment, and is not
  // resumed after that, so the second never happens.
  EXPECT_EQ(s->after, 1);
  EXPECT_EQ(w.runningSequenceCount(), 0u);
}

}  // namespace
