// Real pixels: the overlay drawn by our GL ES renderer into the offscreen frame.
#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Image.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiSystem.h"

#include "engine/gfx/DriverAllocations.h"

using namespace engine;

namespace {

// Mesa keeps one-time allocations of its EGL driver for the life of the process; they are not
// ours, so the GL part of these tests runs with leak checking paused.
void PauseLeakChecks() {
#ifdef KORVALE_LSAN
  __lsan_disable();
#endif
}
void ResumeLeakChecks() {
#ifdef KORVALE_LSAN
  __lsan_enable();
#endif
}

class UiRender : public ::testing::Test {
 protected:
  void SetUp() override {
    gfx::GraphicsOptions go;
    go.width = 360;  // half the reference: half a pixel per unit
    go.height = 640;
    go.hidden = true;
    PauseLeakChecks();
    paused = true;
    if (!gfx().Init(go) || !gfx().hasGL()) GTEST_SKIP() << "no GL ES context here";
    world = std::make_unique<World>();
    ui = std::make_unique<ui::UiSystem>();
    ui->Attach(*world, nullptr, &gfx());
    ASSERT_TRUE(ui->graphicsReady());
    root = world->CreateNode("Canvas");
    hook = world->AddRenderHook([this] { gfx().Render(*world); });
  }
  void TearDown() override {
    if (world) {
      world->RemoveHook(hook);
      ui.reset();
      world.reset();
    }
    gfx().Shutdown();
    if (paused) ResumeLeakChecks();
  }
  static gfx::Graphics& gfx() { return gfx::Graphics::Get(); }

  gfx::Image Draw() {
    world->Step(1.0f / 60);
    world->Step(1.0f / 60);
    gfx::Image img;
    EXPECT_TRUE(gfx().ReadImage(img));
    return img;
  }
  // A UI-space point to the picture's pixel (top row first).
  static Color At(const gfx::Image& img, glm::vec2 ui) {
    int x = static_cast<int>((ui.x + 360) * 0.5f), y = static_cast<int>((640 - ui.y) * 0.5f);
    return img.Get(x, y);
  }
  Node* Add(const char* name, glm::vec2 at) {
    Node* n = root->AddChild(name);
    n->SetLocalPosition({at.x, at.y, 0});
    return n;
  }

  std::unique_ptr<World> world;
  std::unique_ptr<ui::UiSystem> ui;
  Node* root = nullptr;
  int hook = 0;
  bool paused = false;
};

}  // namespace

TEST_F(UiRender, WidgetsDrawTheirLooksWhereTheyStand) {
  Add("Panel", {0, 300})->AddComponent<ui::Panel>()->size = {500, 300};
  auto* accent = Add("Accent", {-150, -100})->AddComponent<ui::Button>();
  accent->style = ui::Button::Style::Accent;
  auto* off = Add("Disabled", {150, -100})->AddComponent<ui::Button>();
  off->SetInteractable(false, true);
  auto* bar = Add("Bar", {0, -400})->AddComponent<ui::ProgressBar>();
  bar->SetValue(0.5f);
  auto* dot = Add("Dot", {0, -560})->AddComponent<ui::Image>("circle");
  dot->color = {0, 1, 0, 1};
  // A picture of the graphics layer, red over blue, must stand the right way up.
  gfx::Image picture(4, 4, Color(0, 0, 1, 1));
  for (int x = 0; x < 4; ++x)
    for (int y = 0; y < 2; ++y) picture.Set(x, y, Color(1, 0, 0, 1));
  auto* photo = Add("Photo", {-250, -560})->AddComponent<ui::Image>();
  photo->SetTexture(gfx::Texture::Create("RedOverBlue", picture, gfx::Texture::Wrap::Clamp, gfx::Texture::Filter::Nearest));
  photo->size = {160, 160};
  gfx::Image img = Draw();

  Color bg = At(img, {-340, 620});
  EXPECT_LT(bg.r + bg.g + bg.b, 0.05f) << "nothing drawn in the corner";
  Color panel = At(img, {0, 300});
  EXPECT_GT(panel.b, panel.r) << "a navy panel";
  EXPECT_GT(panel.b, 0.08f);
  Color orange = At(img, {-150, -115});
  EXPECT_GT(orange.r, 0.8f);
  EXPECT_GT(orange.r, orange.g);
  EXPECT_GT(orange.g, orange.b + 0.2f);
  Color grey = At(img, {150, -115});
  EXPECT_NEAR(grey.r, grey.b, 0.12f) << "the disabled look is grey";
  EXPECT_NEAR(grey.r, grey.g, 0.12f);
  Color filled = At(img, {-150, -400}), empty = At(img, {150, -400});
  EXPECT_GT(filled.g, 0.5f);
  EXPECT_LT(empty.g, 0.2f) << "the bar is filled to one half";
  Color green = At(img, {0, -560});
  EXPECT_GT(green.g, 0.9f);
  EXPECT_LT(green.r, 0.1f);
  EXPECT_LT(At(img, {40, -600}).g, 0.1f) << "the circle sprite is round, its cell's corner empty";
  Color upper = At(img, {-250, -520}), lower = At(img, {-250, -600});
  EXPECT_GT(upper.r, 0.9f) << "the picture's top row is at the top";
  EXPECT_LT(upper.b, 0.1f);
  EXPECT_GT(lower.b, 0.9f);
}

// Widgets out of view are left out, but only when nothing of them would show: centred text
// wider than its box reaches in from a box wholly off the left edge, and a bar and a picture
// standing half over the right edge show their half.
TEST_F(UiRender, WidgetsJustOutOfViewStillShowWhatReachesIn) {
  auto* text = Add("Overflow", {-420, 0})->AddComponent<ui::Label>("WWWWWWWWWWWW", 40.0f);
  text->size = {100, 60};  // x -470 .. -370: off the canvas, which starts at -360
  text->shadow = false;
  auto* bar = Add("Bar", {360, -200})->AddComponent<ui::ProgressBar>();
  bar->SetValue(1.0f);
  auto* dot = Add("Dot", {360, -400})->AddComponent<ui::Image>("circle");
  dot->color = {0, 1, 0, 1};
  dot->size = {120, 120};
  gfx::Image img = Draw();
  float lit = 0;
  for (float x = -356; x < -250; x += 2) {
    Color c = At(img, {x, 0});
    lit = std::max(lit, c.r + c.g + c.b);
  }
  EXPECT_GT(lit, 1.5f) << "the overflowing text reaches into view";
  EXPECT_GT(At(img, {340, -200}).g, 0.5f) << "the bar's left half";
  EXPECT_GT(At(img, {340, -400}).g, 0.9f) << "the picture's left half";
}

// Widgets that take no touches share windows, yet a button between two of them still stands
// between them: over the first picture, under the second.
TEST_F(UiRender, AButtonBetweenPicturesStaysBetweenThem) {
  auto square = [&](const char* name, glm::vec2 at, Color c) {
    auto* img = Add(name, at)->AddComponent<ui::Image>("white");
    img->color = c;
    img->size = {200, 200};
    return img;
  };
  square("Under", {0, 0}, {1, 0, 0, 1});
  Add("Button", {0, 0})->AddComponent<ui::Button>()->size = {300, 120};
  square("Over", {100, 0}, {0, 1, 0, 1});
  ASSERT_TRUE(ui->atlas().Find("white")) << "the test needs a plain sprite";
  gfx::Image img = Draw();
  Color under = At(img, {-80, 80}), button = At(img, {-80, 0}), over = At(img, {60, 0});
  EXPECT_GT(under.r, 0.9f) << "the first picture where the button is not";
  EXPECT_LT(button.r, 0.5f) << "the button covers the first picture";
  EXPECT_GT(button.b, button.r);
  EXPECT_GT(over.g, 0.9f) << "the second picture covers the button";
  EXPECT_LT(over.r + over.b, 0.1f);
}

TEST_F(UiRender, ChineseTextRendersWithTheCjkFont) {
  auto& loc = ui::Localization::Instance();
  loc.Clear();
  ASSERT_TRUE(loc.LoadTable("Chinese-T", R"({"Show Orbit": "顯示軌道"})"));
  loc.SetCurrentLanguage("Chinese-T");
  auto make = [&](glm::vec2 at) {
    auto* l = Add("Label", at)->AddComponent<ui::Label>();
    l->size = {600, 120};
    l->fontSize = 80;
    l->shadow = false;
    return l;
  };
  make({0, 200})->SetKey("Show Orbit");
  make({0, -200})->SetText("\xE9\xBE\x8D\xE9\xBE\x8D\xE9\xBE\x8D\xE9\xBE\x8D");  // four characters no table has
  gfx::Image img = Draw();
  loc.SetCurrentLanguage("English");
  loc.Clear();
  if (!ui->cjkFontLoaded()) GTEST_SKIP() << "CJK font not installed";
  auto lit = [&](int y0) {
    int n = 0;
    for (int y = y0; y < y0 + 60; ++y)
      for (int x = 30; x < 330; ++x)
        if (img.Get(x, y).r > 0.6f) ++n;
    return n;
  };
  // Rows 190..250 hold the translated text, 390..450 the characters outside the font (drawn as
  // the small fallback mark): real glyphs light far more pixels.
  int glyphs = lit(190), fallback = lit(390);
  EXPECT_GT(glyphs, 1000);
  EXPECT_GT(glyphs, 2 * fallback) << glyphs << " vs " << fallback;
}
