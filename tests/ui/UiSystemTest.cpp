#include "engine/ui/UiSystem.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <imgui.h>
#include <imgui_internal.h>

#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/os/Log.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Image.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiDraw.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A UI system without GL on a 720 x 1280 window (one unit per pixel), built-in font.
class UiFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    ui.SetFontPaths({});
    ui.SetScreenSize({720, 1280});
    root = world.CreateNode("Canvas");
  }

  // One frame with the pointer at a UI-space point (origin at the centre, y up).
  void Frame(glm::vec2 uiPoint, bool down, bool tapped = false) {
    glm::vec2 canvas = ui.ToCanvas(uiPoint);
    ui.BeginFrame(1.0f / 60, PointerFrame{canvas * ui.pixelsPerUnit(), down, tapped});
    ui.DrawPass({root});
  }

  World world;
  UiSystem ui;
  Node* root = nullptr;
};

Button* MakeButton(Node* parent, glm::vec2 at, int* clicks) {
  Node* n = parent->AddChild("Button");
  n->SetLocalPosition({at.x, at.y, 0});
  auto* b = n->AddComponent<Button>();
  b->size = {200, 100};
  b->AddListener([clicks] { ++*clicks; });
  return b;
}

}  // namespace

TEST(UiLayout, CanvasKeepsTheReferenceOnTheShorterSide) {
  UiSystem ui;
  ui.SetFontPaths({});
  struct Case { glm::ivec2 window; float scale; glm::vec2 canvas; };
  for (Case c : {Case{{720, 1280}, 1.0f, {720, 1280}}, Case{{1080, 1920}, 1.5f, {720, 1280}},
                 Case{{1080, 2400}, 1.5f, {720, 1600}}, Case{{765, 1366}, 765.0f / 720, {720, 1366 * 720.0f / 765}},
                 Case{{1280, 720}, 0.5625f, {1280 / 0.5625f, 1280}}}) {
    ui.SetScreenSize(c.window);
    EXPECT_FLOAT_EQ(ui.pixelsPerUnit(), c.scale) << c.window.x << "x" << c.window.y;
    EXPECT_NEAR(ui.canvasSize().x, c.canvas.x, 1e-3);
    EXPECT_NEAR(ui.canvasSize().y, c.canvas.y, 1e-3);
  }
  ui.SetScreenSize({720, 1280});
  EXPECT_EQ(ui.ToCanvas({0, 0}), glm::vec2(360, 640));
  EXPECT_EQ(ui.ToCanvas({-360, 640}), glm::vec2(0, 0));
  EXPECT_EQ(ui.FromCanvas(ui.ToCanvas({12, -34})), glm::vec2(12, -34));
}

TEST_F(UiFixture, ClickIsAPressAndReleaseInsideTheButton) {
  int clicks = 0;
  MakeButton(root, {0, 0}, &clicks);
  Frame({0, 0}, false);
  Frame({0, 0}, true);
  EXPECT_EQ(clicks, 0) << "pressing alone is no click";
  Frame({10, 5}, false);
  EXPECT_EQ(clicks, 1);

  // Pressed outside, released inside: no click.
  Frame({300, 500}, true);
  Frame({0, 0}, true);
  Frame({0, 0}, false);
  EXPECT_EQ(clicks, 1);

  // Pressed inside, dragged off and released outside: no click.
  Frame({0, 0}, true);
  Frame({0, 300}, true);
  Frame({0, 300}, false);
  EXPECT_EQ(clicks, 1);
}

// Widgets before a button in tree order go off the canvas and come back (the HP labels of bodies
// flying past the edge) while the button is held: the press and the release still make a click.
TEST_F(UiFixture, WidgetsLeavingTheCanvasDoNotLoseAClickOnALaterButton) {
  struct Case { const char* what; glm::vec2 on, off; };
  for (Case c : {Case{"bar", {0, 300}, {0, 2000}}, Case{"label", {0, 300}, {-3000, 300}},
                 Case{"image", {0, 300}, {2000, 0}}}) {
    Node* first = root->AddChild(c.what);
    first->SetLocalPosition({c.on.x, c.on.y, 0});
    if (std::string(c.what) == "bar") first->AddComponent<ProgressBar>()->size = {100, 20};
    else if (std::string(c.what) == "label") first->AddComponent<Label>()->SetText("20.2k");
    else first->AddComponent<Image>("white")->size = {50, 50};
    int clicks = 0;
    Button* b = MakeButton(root, {0, 0}, &clicks);
    Frame({300, -500}, false);
    Frame({0, 0}, true);
    first->SetLocalPosition({c.off.x, c.off.y, 0});
    Frame({0, 0}, true);
    Frame({0, 0}, false);
    EXPECT_EQ(clicks, 1) << c.what << " left the canvas during the press";
    Frame({0, 0}, true);
    first->SetLocalPosition({c.on.x, c.on.y, 0});
    Frame({0, 0}, false);
    EXPECT_EQ(clicks, 2) << c.what << " came back during the press";
    first->Destroy();
    b->node()->Destroy();
    world.Step(0);
  }
}

TEST_F(UiFixture, ATapWithinOneFrameStillClicks) {
  int clicks = 0;
  MakeButton(root, {0, 0}, &clicks);
  Frame({300, 300}, false);  // the button is on screen before the tap
  Frame({0, 0}, false, /*tapped=*/true);
  Frame({0, 0}, false);
  EXPECT_EQ(clicks, 1);
  // Two quick taps in consecutive frames are two clicks.
  Frame({0, 0}, false, true);
  Frame({0, 0}, false, true);
  Frame({0, 0}, false);
  Frame({0, 0}, false);
  EXPECT_EQ(clicks, 3);
}

TEST_F(UiFixture, DisabledAndHiddenButtonsDoNotClick) {
  int clicks = 0;
  Button* b = MakeButton(root, {0, 0}, &clicks);
  b->SetInteractable(false, /*instant=*/true);
  EXPECT_EQ(b->disabledBlend(), 1.0f) << "the disabled look shows at once";
  Frame({0, 0}, true);
  Frame({0, 0}, false);
  EXPECT_EQ(clicks, 0);
  b->Click();
  EXPECT_EQ(clicks, 0);

  b->SetInteractable(true);  // with the transition
  EXPECT_EQ(b->disabledBlend(), 1.0f);
  Frame({0, 0}, false);
  EXPECT_LT(b->disabledBlend(), 1.0f);
  EXPECT_GT(b->disabledBlend(), 0.0f);

  b->node()->SetActive(false);
  Frame({0, 0}, true);
  Frame({0, 0}, false);
  EXPECT_EQ(clicks, 0);
}

TEST_F(UiFixture, LaterWidgetsInTreeOrderTakeTheTouch) {
  int under = 0, over = 0;
  MakeButton(root, {0, 0}, &under);
  MakeButton(root, {50, 0}, &over);  // overlaps the right part of the first
  Frame({300, 500}, false);          // both on screen before the touches
  for (int i = 0; i < 2; ++i) {
    Frame({60, 0}, true);
    Frame({60, 0}, false);
  }
  EXPECT_EQ(over, 2);
  EXPECT_EQ(under, 0);
  Frame({-80, 0}, true);
  Frame({-80, 0}, false);
  EXPECT_EQ(under, 1);
}

TEST_F(UiFixture, PointerOverUiOnlyOverWidgetsThatTakeTouches) {
  int clicks = 0;
  MakeButton(root, {0, 0}, &clicks);
  Node* text = root->AddChild("Text");
  text->SetLocalPosition({0, 400, 0});
  text->AddComponent<Label>("caption");
  Node* panel = root->AddChild("Panel");
  panel->SetLocalPosition({0, -400, 0});
  panel->AddComponent<Panel>()->size = {400, 200};

  struct Case { glm::vec2 at; bool over; const char* what; };
  for (int pass = 0; pass < 2; ++pass)
    for (Case c : {Case{{0, 0}, true, "button"}, Case{{0, 400}, false, "label"}, Case{{0, -400}, true, "panel"},
                   Case{{300, 200}, false, "empty canvas"}}) {
      Frame(c.at, false);
      Frame(c.at, false);
      EXPECT_EQ(ui.WantCaptureMouse(), c.over) << c.what;
      EXPECT_EQ(IsPointerOverUi(), c.over) << c.what;
    }

  // A drag that began on the 3D scene stays the scene's when it passes over a widget.
  Frame({300, 200}, true);
  Frame({0, 0}, true);
  EXPECT_FALSE(ui.WantCaptureMouse());
  Frame({0, 0}, false);
}

TEST_F(UiFixture, SliderFollowsTheDragAndNotifies) {
  Node* n = root->AddChild("Slider");
  auto* s = n->AddComponent<Slider>();
  s->size = {500, 90};
  std::vector<float> seen;
  s->AddListener([&](float v) { seen.push_back(v); });
  // The handle's centre runs from x0 = -250 + 36 to x1 = 250 - 36.
  const float x0 = -250 + 36, x1 = 250 - 36;
  Frame({x0, 0}, false);
  Frame({x0, 0}, true);
  Frame({x0 + (x1 - x0) * 0.75f, 30}, true);
  EXPECT_NEAR(s->value(), 0.75f, 1e-4);
  Frame({x1 + 200, 300}, true);  // dragging beyond the end clamps
  EXPECT_EQ(s->value(), 1.0f);
  Frame({x1 + 200, 300}, false);
  ASSERT_FALSE(seen.empty());
  EXPECT_EQ(seen.back(), 1.0f);

  std::size_t before = seen.size();
  s->SetValue(1.0f);  // no change, no notice
  EXPECT_EQ(seen.size(), before);
  s->SetValue(0.25f);
  EXPECT_EQ(seen.size(), before + 1);
  s->SetValueWithoutNotify(0.5f);
  EXPECT_EQ(seen.size(), before + 1);
  s->SetValue(std::numeric_limits<float>::quiet_NaN());
  EXPECT_EQ(s->value(), 0.0f);
}

TEST_F(UiFixture, AnchorsPinToTheCanvasEdges) {
  ui.SetScreenSize({1080, 2400});  // canvas 720 x 1600
  Node* bar = root->AddChild("BottomBar");
  bar->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, 100));
  auto* p = bar->AddComponent<Panel>();
  p->size = {720, 200};
  Frame({0, 0}, false);
  EXPECT_EQ(bar->LocalPosition().y, -800 + 100);
  UiRect r = p->Rect(ui);
  EXPECT_NEAR(r.max.y, 1600 - 0, 1e-3) << "the bar's lower edge is the canvas's";
}

TEST_F(UiFixture, ScaleTweenEndsAtItsTargetOnRealTime) {
  Node* n = root->AddChild("Menu");
  auto* t = n->AddComponent<ScaleTween>();
  t->Play(glm::vec3(0.5f), glm::vec3(1.0f), 0.2f);
  EXPECT_EQ(n->LocalScale(), glm::vec3(0.5f));
  Time::timeScale = 0;  // a stopped game clock does not stop the menus
  world.Step(0.1f);
  EXPECT_TRUE(t->playing());
  EXPECT_GT(n->LocalScale().x, 0.75f) << "ease-out: past the middle at half time";
  world.Step(0.1f);
  world.Step(0.1f);
  Time::timeScale = 1;
  EXPECT_FALSE(t->playing());
  EXPECT_EQ(n->LocalScale(), glm::vec3(1.0f));
  EXPECT_GT(ScaleTween::Apply(ScaleTween::Ease::OutBack, 0.7f), 1.0f) << "the pop overshoots";
}

TEST_F(UiFixture, ScaledWidgetsHitTestTheirScaledRect) {
  int clicks = 0;
  Button* b = MakeButton(root, {0, 0}, &clicks);
  b->node()->SetLocalScale(2.0f);
  EXPECT_TRUE(b->HitTest(ui.ToCanvas({190, 0}), ui));
  EXPECT_FALSE(b->HitTest(ui.ToCanvas({210, 0}), ui));
  b->node()->SetLocalScale(0.5f);
  EXPECT_FALSE(b->HitTest(ui.ToCanvas({60, 0}), ui));
}

TEST(UiAtlas, SpritesAreDrawnShapes) {
  UiAtlas atlas;
  for (const char* name : {"white", "circle", "glow", "ring", "star", "arrow", "check", "plus", "cross", "lock"})
    EXPECT_TRUE(atlas.Find(name).has_value()) << name;
  EXPECT_FALSE(atlas.Find("no such sprite").has_value());
  const int c = UiAtlas::kCell;
  EXPECT_EQ(atlas.AlphaAt("circle", c / 2, c / 2), 255);
  EXPECT_EQ(atlas.AlphaAt("circle", 0, 0), 0);
  EXPECT_EQ(atlas.AlphaAt("ring", c / 2, c / 2), 0) << "a ring is hollow";
  EXPECT_GT(atlas.AlphaAt("ring", c / 2, c / 2 - static_cast<int>(c * 0.375f)), 200);
  EXPECT_GT(atlas.AlphaAt("glow", c / 2, c / 2), atlas.AlphaAt("glow", c / 2, c / 8));
  auto s = *atlas.Find("star");
  EXPECT_LT(s.uv0.x, s.uv1.x);
  EXPECT_LT(s.uv1.x, 1.0f);
}

TEST(UiFonts, GlyphsComeFromTheTablesNotTheWholeCjkRange) {
  auto& loc = Localization::Instance();
  loc.Clear();
  ASSERT_TRUE(loc.LoadTable("Chinese-T", R"({"Show Orbit": "顯示軌道"})"));
  UiSystem ui;
  ui.SetScreenSize({720, 1280});
  ui.AddGlyphText("分享圖片");
  PointerFrame none;
  ui.BeginFrame(0.016f, none);
  ui.DrawPass(std::vector<Node*>{});
  if (!ui.cjkFontLoaded()) GTEST_SKIP() << "CJK font not installed";
  ImFont* f = ui.FontFor(36);
  ASSERT_NE(f, nullptr);
  for (ImWchar c : {u'軌', u'顯', u'圖', u'A', u'z'}) EXPECT_NE(f->FindGlyphNoFallback(c), nullptr) << int(c);
  EXPECT_EQ(f->FindGlyphNoFallback(u'龍'), nullptr) << "a character of no table is not rastered";
  EXPECT_LT(ui.glyphCount(), 1000);
  EXPECT_LE(ui.fontAtlasSize().x, 4096);

  // A new table with new characters rebuilds the font on the next frame.
  ASSERT_TRUE(loc.LoadTable("Chinese-S", R"({"Dragon": "龍"})"));
  ui.BeginFrame(0.016f, none);
  ui.DrawPass(std::vector<Node*>{});
  EXPECT_NE(ui.FontFor(36)->FindGlyphNoFallback(u'龍'), nullptr);

  // A screen that registers its texts again on each start costs no new atlas; a new character does.
  ui.AddGlyphText("分享圖片 Share");
  EXPECT_FALSE(ui.fontsDue());
  ui.AddGlyphText("分享貼圖");
  EXPECT_TRUE(ui.fontsDue());
  ui.PrepareFonts();
  EXPECT_FALSE(ui.fontsDue());
  EXPECT_NE(ui.FontFor(36)->FindGlyphNoFallback(u'貼'), nullptr);
  loc.Clear();
}

TEST(UiFonts, DamagedFontFileFallsBackToTheBuiltInFont) {
  auto bad = std::filesystem::temp_directory_path() / "korvale-bad-font.ttc";
  { std::ofstream(bad) << "this is not a font at all, just some bytes"; }
  UiSystem ui;
  ui.SetFontPaths({bad});
  LogCapture log;
  ui.BeginFrame(0.016f, PointerFrame{});
  ui.DrawPass(std::vector<Node*>{});
  EXPECT_FALSE(ui.cjkFontLoaded());
  EXPECT_NE(ui.FontFor(36), nullptr);
  EXPECT_TRUE(log.Contains("not a usable"));
  std::filesystem::remove(bad);
}

// The input layer counts y up from the bottom; the widgets must still get the touch where it is.
TEST_F(UiFixture, TouchesFromTheInputLayerLandOnTheRightWidget) {
  ui.SetScreenSize({1080, 1920});  // 1.5 pixels per unit
  int top = 0, bottom = 0;
  MakeButton(root, {0, 400}, &top);
  MakeButton(root, {0, -400}, &bottom);
  input::Input in;
  in.SetScreenSize({1080, 1920});
  auto frame = [&](auto events) {
    in.BeginFrame();
    events();
    in.EndFrame();
    ui.BeginFrame(1.0f / 60, in);
    ui.DrawPass({root});
  };
  // The top button's centre: canvas (360, 240) -> pixels (540, 360) from the top -> y 1560 from the bottom.
  frame([] {});
  frame([&] { in.PressFinger(0, {540, 1560}); });
  frame([&] { in.ReleaseFinger(0); });
  EXPECT_EQ(top, 1);
  EXPECT_EQ(bottom, 0);
  // A tap that starts and ends inside one frame.
  frame([&] {
    in.PressFinger(1, {540, 1920 - 1560});
    in.ReleaseFinger(1);
  });
  frame([] {});
  EXPECT_EQ(bottom, 1);
  EXPECT_EQ(top, 1);
}

TEST_F(UiFixture, BrokenTransformsAndSizesDrawNothingAndCrashNothing) {
  const float nan = std::numeric_limits<float>::quiet_NaN(), inf = std::numeric_limits<float>::infinity();
  int clicks = 0;
  Button* lost = MakeButton(root, {0, 0}, &clicks);
  lost->node()->SetLocalPosition({nan, 0, 0});
  Button* huge = MakeButton(root, {0, 0}, &clicks);
  huge->size = {inf, 100};
  huge->captionSize = nan;
  huge->caption = "x";
  auto* tiny = root->AddChild("Text")->AddComponent<Label>("text", -20.0f);
  tiny->size = {-50, -50};
  Frame({0, 0}, false);
  Frame({0, 0}, true);
  Frame({0, 0}, false);
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(lost->HitTest(ui.ToCanvas({0, 0}), ui));
  ui.BeginFrame(1.0f / 60, PointerFrame{{nan, nan}, true, false});  // a pointer gone wrong
  ui.DrawPass({root});
  EXPECT_FALSE(ui.WantCaptureMouse());
}

TEST_F(UiFixture, TextBreaksAtNewlinesAndWrapsToItsBox) {
  Frame({0, 0}, false);  // fonts are built
  ImFont* f = ui.FontFor(36);
  ASSERT_NE(f, nullptr);
  glm::vec2 one = MeasureText(f, 36, "Return", 0);
  glm::vec2 two = MeasureText(f, 36, "Currently no video is available\nPlease try again later", 0);
  EXPECT_FLOAT_EQ(one.y, 36);
  EXPECT_FLOAT_EQ(two.y, 72);
  glm::vec2 wrapped = MeasureText(f, 36, "To earn GP need completely watch the video", 200);
  EXPECT_LE(wrapped.x, 200);
  EXPECT_GE(wrapped.y, 36 * 3) << "a long line wraps onto several";
  EXPECT_EQ(MeasureText(f, 36, "", 100).x, 0);
}

namespace {

// Writes its name to a log when asked to draw.
class Recorder : public Widget {
 public:
  Recorder(std::vector<std::string>* log, std::string name) : log_(log), name_(std::move(name)) {}
  void OnGui(UiSystem&) override { log_->push_back(name_); }

 private:
  std::vector<std::string>* log_;
  std::string name_;
};

}  // namespace

// The pass draws in tree order (roots as given, then depth first, siblings in order), whatever
// order the widgets were made, moved or re-ordered in; it skips switched-off branches and roots
// it was not given, and draws each widget of a node once.
TEST_F(UiFixture, WidgetsDrawInTreeOrderNotTheOrderTheyWereMade) {
  std::vector<std::string> log;
  auto rec = [&](Node* n, const char* name) { n->AddComponent<Recorder>(&log, name); };
  Node* second = world.CreateNode("Second");
  Node* b = root->AddChild("B");
  Node* a = root->AddChild("A");
  Node* deep = a->AddChild("Deep");
  rec(deep, "deep");
  rec(b, "b");
  rec(second, "second");
  rec(a, "a1");
  rec(a, "a2");
  a->SetSiblingIndex(0);  // A before B now
  Node* moved = second->AddChild("Moved");
  rec(moved, "moved");
  moved->SetParent(b);  // under B, after nothing else there
  Node* off = root->AddChild("Off");
  rec(off->AddChild("Hidden"), "hidden");
  off->SetActive(false);
  rec(world.CreateNode("NotInThePass"), "elsewhere");
  ui.BeginFrame(1.0f / 60, PointerFrame{});
  ui.DrawPass({second, root});
  EXPECT_EQ(log, (std::vector<std::string>{"second", "a1", "a2", "deep", "b", "moved"}));
  // Switched back on, the branch draws in its place; a removed widget no more.
  log.clear();
  off->SetActive(true);
  b->RemoveComponent(b->GetComponent<Recorder>());
  world.FlushDestroyed();
  ui.BeginFrame(1.0f / 60, PointerFrame{});
  ui.DrawPass({second, root});
  EXPECT_EQ(log, (std::vector<std::string>{"second", "a1", "a2", "deep", "moved", "hidden"}));
  // A branch switched on by a widget drawn before it shows in the same pass, as in a walk.
  struct Waker : Widget {
    Node* wake = nullptr;
    void OnGui(UiSystem&) override { wake->SetActive(true); }
  };
  log.clear();
  off->SetActive(false);
  second->AddComponent<Waker>()->wake = off;
  ui.BeginFrame(1.0f / 60, PointerFrame{});
  ui.DrawPass({second, root});
  EXPECT_EQ(log, (std::vector<std::string>{"second", "a1", "a2", "deep", "moved", "hidden"}));
  // The same widgets from one pass to the next, moved about in between: the new order.
  for (int pass = 0; pass < 2; ++pass) {
    log.clear();
    if (pass == 1) {
      b->SetSiblingIndex(0);
      deep->SetParent(off);
    }
    ui.BeginFrame(1.0f / 60, PointerFrame{});
    ui.DrawPass({second, root});
  }
  EXPECT_EQ(log, (std::vector<std::string>{"second", "moved", "a1", "a2", "hidden", "deep"}));
}

// Colours reach ImGui as bytes rounded to nearest (halves up), clamped, NaN as 0.
TEST(UiDraw, ColoursRoundToTheNearestByte) {
  struct Case {
    float v;
    unsigned byte;
  };
  for (const Case& k : {Case{0, 0}, Case{1, 255}, Case{-3, 0}, Case{7, 255}, Case{0.5f, 128}, Case{127.5f / 255, 128},
                        Case{126.49f / 255, 126}, Case{1.0f / 255, 1}, Case{0.4f / 255, 0}, Case{std::nanf(""), 0}}) {
    EXPECT_EQ(ToU32({k.v, 0, 0, 0}) & 0xFF, k.byte) << k.v;
    EXPECT_EQ((ToU32({0, 0, 0, k.v}) >> 24) & 0xFF, k.byte) << k.v;
  }
  for (int i = 0; i <= 1000; ++i) {  // as lround would have it, all along the range
    const float v = i / 1000.0f;
    EXPECT_EQ(ToU32({0, v, 0, 0}) >> 8 & 0xFF, static_cast<unsigned>(std::lround(v * 255.0f))) << v;
  }
}

// A body drawn again is copied from the one kept: the same triangles, numbered from wherever the
// list stands; anything that shapes it differently draws it anew.
TEST(UiDraw, BodiesDrawnAgainAreTheSameTriangles) {
  ImDrawListSharedData shared;
  shared.SetCircleTessellationMaxError(0.3f);
  shared.ClipRectFullscreen = {0, 0, 2000, 2000};
  shared.TexUvWhitePixel = {0.25f, 0.5f};
  shared.InitialFlags = ImDrawListFlags_AntiAliasedLines | ImDrawListFlags_AntiAliasedFill;
  ImDrawList dl(&shared);
  dl._ResetForNewFrame();
  dl.PushClipRectFullScreen();
  dl.PushTextureID(nullptr);
  struct Shapes {
    std::vector<ImDrawVert> vertices;
    std::vector<int> indices;  // from the first vertex of the call
  };
  auto draw = [&](glm::vec2 min, Color border) {
    const int v0 = dl.VtxBuffer.Size, i0 = dl.IdxBuffer.Size;
    DrawBody(&dl, min, min + glm::vec2(300, 120), {0.2f, 0.4f, 1, 1}, {0.1f, 0.2f, 0.8f, 1}, border, 24, 0.6f);
    Shapes s;
    s.vertices.assign(dl.VtxBuffer.Data + v0, dl.VtxBuffer.Data + dl.VtxBuffer.Size);
    for (int i = i0; i < dl.IdxBuffer.Size; ++i) s.indices.push_back(static_cast<int>(dl.IdxBuffer[i]) - v0);
    return s;
  };
  auto same = [](const Shapes& a, const Shapes& b) {
    if (a.vertices.size() != b.vertices.size() || a.indices != b.indices) return false;
    for (std::size_t i = 0; i < a.vertices.size(); ++i)
      if (a.vertices[i].pos.x != b.vertices[i].pos.x || a.vertices[i].pos.y != b.vertices[i].pos.y ||
          a.vertices[i].uv.x != b.vertices[i].uv.x || a.vertices[i].col != b.vertices[i].col)
        return false;
    return true;
  };
  const Color white{1, 1, 1, 1};
  Shapes first = draw({100, 100}, white);
  ASSERT_FALSE(first.vertices.empty());
  dl.AddCircleFilled({10, 10}, 5, IM_COL32_WHITE);  // the list moves on between the two
  Shapes again = draw({100, 100}, white);
  EXPECT_TRUE(same(first, again));
  for (int i : again.indices) ASSERT_TRUE(i >= 0 && i < static_cast<int>(again.vertices.size()));
  EXPECT_EQ(static_cast<int>(dl._VtxCurrentIdx), dl.VtxBuffer.Size);
  EXPECT_EQ(dl.CmdBuffer.back().ElemCount, static_cast<unsigned>(dl.IdxBuffer.Size));
  // Moved, or its outline another colour: drawn anew, not the kept one.
  Shapes moved = draw({140, 100}, white);
  ASSERT_EQ(moved.vertices.size(), first.vertices.size());
  EXPECT_FLOAT_EQ(moved.vertices[0].pos.x, first.vertices[0].pos.x + 40);
  Shapes red = draw({100, 100}, {1, 0, 0, 1});
  EXPECT_FALSE(same(first, red));
  EXPECT_TRUE(same(first, draw({100, 100}, white)));
}
