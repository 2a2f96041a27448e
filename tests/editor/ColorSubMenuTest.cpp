// The shared colour picker on its own: bars to colour, what it sends, its back button; and the
// builder that puts the three body editors into the gallery's close-up.
#include "editor/ColorSubMenu.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "ColorSubMenuFixture.h"
#include "engine/World.h"
#include "engine/ui/Slider.h"

namespace {

using engine::Color;

// Records what the picker sends to its target.
class Recorder : public engine::Component {
 public:
  std::vector<Color> colors;
  int backs = 0;
  void Awake() override {
    OnMessage("OnColor", &Recorder::OnColor);
    OnMessage("OnBack", &Recorder::OnBack);
  }
  void OnColor(Color c) { colors.push_back(c); }
  void OnBack() { ++backs; }
};

class ColorSubMenuTest : public ::testing::Test {
 protected:
  // The recorder sits on a node of its own, outside the overlay, so hiding the picker does not
  // touch it.
  ColorSubMenuTest() {
    overlay = world.CreateNode("Overlay");
    menu = ColorSubMenu::Build(overlay);
    recorder = world.CreateNode("Target")->AddComponent<Recorder>();
  }
  void Open(const Color& c, bool hasAlpha = false) {
    // The target is set first because opening already sends a colour, which would otherwise reach
    // no one.
    menu->ConfigMenuCallback(recorder->node(), "OnColor", "OnBack");
    menu->ConfigMenu("Main Color", c, hasAlpha);
    menu->Show();
  }
  static void Drag(ControlBar* bar, int value) { bar->slider->SetValue(static_cast<float>(value) / 255.0f); }

  engine::World world;
  engine::Node* overlay = nullptr;
  ColorSubMenu* menu = nullptr;
  Recorder* recorder = nullptr;
};

TEST_F(ColorSubMenuTest, ItIsTheSharedPickerAndStartsHidden) {
  EXPECT_EQ(ColorSubMenu::share, menu);
  EXPECT_FALSE(menu->node()->activeSelf());
  Open({0.2f, 0.4f, 0.6f, 1});
  EXPECT_TRUE(menu->node()->activeSelf());
  EXPECT_TRUE(menu->menu->activeSelf());
  EXPECT_EQ(menu->title->text(), "Main Color");
}

TEST_F(ColorSubMenuTest, OpeningPlacesTheBarsTruncatedAndWritesTheColourBackOnce) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // Positions are channel * 255 with the fraction dropped, so 0.999 gives 254.745 and lands on
  // 254. Values outside 0..1 are clamped to the ends, and NaN goes to 0.
  const struct {
    float channel;
    int bar;
  } cases[] = {{0.5f, 127}, {1.0f, 255}, {0.0f, 0}, {0.999f, 254}, {1.0f / 255.0f, 1}, {1.5f, 255}, {-0.2f, 0}, {nan, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.channel);
    // The recorder gathers across cases, so it is emptied to count only what this opening sends.
    recorder->colors.clear();
    Open({c.channel, 0.25f, 0.75f, c.channel});
    EXPECT_EQ(menu->rBar->currentValue, c.bar);
    EXPECT_EQ(menu->aBar->currentValue, c.bar) << "alpha is placed too";
    EXPECT_EQ(menu->rBar->valueLabel->text(), std::to_string(c.bar));
    // Placing four bars could send four half-updated colours; exactly one is allowed. The assert
    // also guards the index below.
    ASSERT_EQ(recorder->colors.size(), 1u) << "one colour, made of all bars as placed";
    const float v = static_cast<float>(c.bar) / 255.0f;
    // 0.25 * 255 = 63.75 and 0.75 * 255 = 191.25 drop to 63 and 191.
    ExpectColor(recorder->colors[0], {v, 63 / 255.0f, 191 / 255.0f, v});
    ExpectColor(menu->trueColor(), recorder->colors[0]);
    ExpectColor(menu->colorDisplay->color, {v, 63 / 255.0f, 191 / 255.0f, 1}, "swatch without alpha");
  }
}

TEST_F(ColorSubMenuTest, EveryBarMoveSendsTheWholeColourWithItsAlpha) {
  Open({0.5f, 0.5f, 0.5f, 0.6f});
  // Drops the colour sent by opening, leaving just the five moves below.
  recorder->colors.clear();
  for (int red : {10, 200, 255}) Drag(menu->rBar.get(), red);
  Drag(menu->gBar.get(), 30);
  Drag(menu->bBar.get(), 40);
  ASSERT_EQ(recorder->colors.size(), 5u);
  // The untouched channels keep their placed positions, not the exact input: 0.5 becomes 127 and
  // 0.6 becomes 153.
  const float half = 127 / 255.0f, alpha = 153 / 255.0f;
  ExpectColor(recorder->colors[0], {10 / 255.0f, half, half, alpha});
  ExpectColor(recorder->colors[1], {200 / 255.0f, half, half, alpha});
  ExpectColor(recorder->colors[2], {1, half, half, alpha});
  // Red stays at 1 from the last red move, since each message carries the current position of all
  // four bars.
  ExpectColor(recorder->colors[3], {1, 30 / 255.0f, half, alpha});
  ExpectColor(recorder->colors[4], {1, 30 / 255.0f, 40 / 255.0f, alpha});
  ExpectColor(menu->colorDisplay->color, {1, 30 / 255.0f, 40 / 255.0f, 1});
  // The two swatches differ only in alpha: this one shows it, the other is opaque.
  ExpectColor(menu->alphaDisplay->color, {1, 30 / 255.0f, 40 / 255.0f, alpha});
}

TEST_F(ColorSubMenuTest, TheAlphaBarShowsOnlyWhenAskedFor) {
  Open({0.1f, 0.2f, 0.3f, 0.4f}, /*hasAlpha=*/false);
  EXPECT_FALSE(menu->aBar->node()->activeInHierarchy());
  EXPECT_FALSE(menu->alphaDisplay->node()->activeInHierarchy());
  Open({0.1f, 0.2f, 0.3f, 0.4f}, /*hasAlpha=*/true);
  EXPECT_TRUE(menu->aBar->node()->activeInHierarchy());
  EXPECT_TRUE(menu->alphaDisplay->node()->activeInHierarchy());
  recorder->colors.clear();
  Drag(menu->aBar.get(), 255);
  ASSERT_EQ(recorder->colors.size(), 1u);
  EXPECT_FLOAT_EQ(recorder->colors[0].a, 1.0f);
  // 0.1 * 255 = 25.5, placed at 25; moving alpha leaves red there.
  EXPECT_FLOAT_EQ(recorder->colors[0].r, 25 / 255.0f);
}

TEST_F(ColorSubMenuTest, BackSendsTheBackMessageThenHidesAndForgetsTheTarget) {
  Open({0.5f, 0.5f, 0.5f, 1});
  menu->BackToParentMenu();
  // The message has to go out before the target is forgotten, or the parent menu would never learn
  // of the return.
  EXPECT_EQ(recorder->backs, 1);
  EXPECT_FALSE(menu->node()->activeSelf());
  EXPECT_FALSE(menu->targetControl);
  // Without a target (already closed) nothing is sent again.
  menu->BackToParentMenu();
  EXPECT_EQ(recorder->backs, 1);
  // A bar moved on a closed picker reaches no one.
  recorder->colors.clear();
  // Called directly, as the bar's own handler would be; with the target cleared there is no
  // receiver.
  menu->OnChangeRBar();
  EXPECT_TRUE(recorder->colors.empty());
}

TEST_F(ColorSubMenuTest, AnotherPickerTakesTheShareAndAGoneOneLeavesNone) {
  ColorSubMenu* second = ColorSubMenu::Build(overlay);
  EXPECT_EQ(ColorSubMenu::share, second);
  // The node goes away on the next Step. The first picker still exists at that point, but share
  // does not fall back to it.
  second->node()->Destroy();
  world.Step(1.0f / 60.0f);
  EXPECT_EQ(ColorSubMenu::share, nullptr);
}

// The installed builder: the close-up's three editor fields are the real editors, aimed at it.
using ColorMenusInGallery = ColorEditorTest;

TEST_F(ColorMenusInGallery, TheCloseUpGetsAnEditorOfEachKindAndThePicker) {
  OpenGallery();
  GalleryZoomIn* z = zoom();
  ASSERT_NE(z, nullptr);
  // The close-up holds its editors through more general types, so the casts are what prove that
  // the real ones were installed.
  auto* sun = dynamic_cast<EditorSunColor*>(z->sunColorMenu.get());
  auto* gas = dynamic_cast<EditorGasColor*>(z->gasColorMenu.get());
  auto* rock = dynamic_cast<EditorRockColor*>(z->rockColorMenu.get());
  ASSERT_TRUE(sun && gas && rock);
  // The casts give the list one element type. Each editor must report to the close-up's node and
  // stay hidden until it is opened.
  for (CCMenu* e : {static_cast<CCMenu*>(sun), static_cast<CCMenu*>(gas), static_cast<CCMenu*>(rock)}) {
    EXPECT_EQ(e->targetControl.get(), z->node());
    EXPECT_FALSE(e->node()->activeSelf());
  }
  ASSERT_NE(picker(), nullptr);
  EXPECT_EQ(ColorSubMenu::share, picker());
  EXPECT_FALSE(picker()->node()->activeSelf());
}

}  // namespace
