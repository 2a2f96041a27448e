#include "menu/MessageLabel.h"

#include <vector>

#include <gtest/gtest.h>

#include "engine/World.h"

using namespace engine;

namespace {

// Frames of 1/8 s: exact in binary, so the alpha steps are exact too.
constexpr float kDt = 0.125f;

struct MessageFixture : ::testing::Test {
  World world;
  Node* n = world.CreateNode("Message");
  MessageLabel* m = n->AddComponent<MessageLabel>();
  ui::Label* label = n->AddComponent<ui::Label>();
  void SetUp() override {
    Time::Reset();
    m->LabelMessage = label;
    label->color = {1, 1, 1, 0};
  }
  // The label's alpha after each of `frames` frames.
  std::vector<float> Run(int frames) {
    std::vector<float> a;
    for (int i = 0; i < frames; ++i) {
      world.Step(kDt);
      a.push_back(label->color.a);
    }
    return a;
  }
};

}  // namespace

TEST_F(MessageFixture, ShowsForTheDisplayTimeThenFadesAndVanishesBelowThreeTenths) {
  m->ShowMessage("Not Enough AP");
  EXPECT_EQ(label->text(), "Not Enough AP");
  EXPECT_TRUE(m->hidden);
  std::vector<float> a = Run(16);
  // 1 s of full opacity (8 frames, the last one ending the wait); then 7/8, 6/8, ... at each end of
  // frame; gone at once when the working alpha reaches 0.3 or less.
  const std::vector<float> expected = {1, 1, 1, 1, 1, 1, 1, 1, 0.875f, 0.75f, 0.625f, 0.5f, 0.375f, 0, 0, 0};
  EXPECT_EQ(a, expected);
  EXPECT_FALSE(m->hidden) << "the handle is cleared when the fade ends";
  EXPECT_EQ(label->text(), "Not Enough AP") << "the text stays, invisible";
  EXPECT_EQ(label->color.r, 1.0f);
}

TEST_F(MessageFixture, ASecondMessageRestartsTheTimingAtFullOpacity) {
  m->ShowMessage("first");
  Run(10);  // into the fade
  ASSERT_LT(label->color.a, 1.0f);
  m->ShowMessage("second", 0.5f);
  EXPECT_EQ(label->text(), "second");
  EXPECT_EQ(label->color.a, 1.0f) << "at once opaque";
  std::vector<float> a = Run(4);
  EXPECT_EQ(a, (std::vector<float>{1, 1, 1, 1})) << "a new full display time";
  a = Run(7);
  EXPECT_EQ(a.back(), 0.0f);
  EXPECT_EQ(world.runningSequenceCount(), 0u) << "the first fade does not linger";
}

TEST_F(MessageFixture, FrozenGameTimeHoldsTheMessage) {
  m->ShowMessage("paused", 0.25f);
  Time::timeScale = 0;
  std::vector<float> a = Run(20);
  Time::timeScale = 1;
  EXPECT_EQ(a.back(), 1.0f);
}

TEST_F(MessageFixture, AnInactiveNodeLosesItsFade) {
  m->ShowMessage("bye");
  Run(2);
  n->SetActive(false);
  EXPECT_FALSE(m->hidden);
  n->SetActive(true);
  Run(20);
  EXPECT_EQ(label->color.a, 1.0f) << "no fade runs once stopped";
  m->ShowMessage("again");
  EXPECT_EQ(Run(16).back(), 0.0f);
}
