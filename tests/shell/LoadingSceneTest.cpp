// The start-up screen: the title fades in and out on game time, then the bridge is made and the
// hub is loaded.
#include "shell/LoadingScene.h"

#include <gtest/gtest.h>

#include "HubFixture.h"
#include "platform/StateManager.h"
#include "economy/CoinManager.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/DrawList.h"
#include "engine/gfx/Drawable.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Texture.h"
#include "engine/ui/Label.h"
#include "simulation/Creator.h"

#include <algorithm>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

namespace {

class Startup : public HubTest {
 protected:
  Startup() {
    // Screen registration is static and outlasts one test's world, so the name is registered only
    // when it is not there yet.
    if (!engine::World::HasScreen("StartupTestHub"))
      engine::World::RegisterScreen("StartupTestHub", [](engine::World& w) { w.CreateNode("Hub stand-in"); });
  }
  // The real start-up layout, leading to a stand-in hub.
  LoadingScene* Open() {
    ShellLayout::BuildStartup(*world);
    auto* scene = world->FindFirst<LoadingScene>(true);
    scene->nextScreen = "StartupTestHub";
    return scene;
  }
};

TEST_F(Startup, TheTitleFadesInAndOutThenTheHubLoads) {
  LoadingScene* scene = Open();
  engine::ui::Label* title = scene->currentTitle.get();
  ASSERT_NE(title, nullptr);
  EXPECT_FALSE(title->node()->activeSelf()) << "hidden until the sequence starts";
  Frames(3);
  EXPECT_TRUE(title->node()->activeSelf());
  EXPECT_EQ(title->text(), "Korvale");
  // Three frames are only 0.05 s, well inside the 0.75 s wait, so the title is active but still
  // fully transparent.
  EXPECT_EQ(title->color.a, 0.0f);

  // Frames at 60 per second: 0.75 s waiting, about 2 s in, about 2 s out, 0.5 s, the bridge.
  float peak = 0;
  // Counting starts at 3 because three frames have already run; -1 below means "not seen yet".
  int peakFrame = 0, frame = 3;
  int bridgeFrame = -1, pointsFrame = -1;
  EXPECT_EQ(CoinManager::shareIfExists(), nullptr);
  // 600 frames are 10 s, nearly twice the expected 5.25 s, so a sequence that stalls ends in a
  // failed check and not in an endless loop.
  while (world->currentScreen() != "StartupTestHub" && frame < 600) {
    Frames(1);
    ++frame;
    // Both first sightings are noted before the break below, because the bridge appears in the
    // very frame that changes the screen.
    if (bridgeFrame < 0 && DeviceCallManager::shareIfExists()) bridgeFrame = frame;
    if (pointsFrame < 0 && CoinManager::shareIfExists()) pointsFrame = frame;
    // The title belongs to the start-up screen, so it is not read once the hub has replaced that
    // screen.
    if (world->currentScreen() == "StartupTestHub") break;
    if (title->color.a > peak) {
      peak = title->color.a;
      peakFrame = frame;
    }
  }
  EXPECT_GT(peak, 0.98f);
  // The peak is due at 2.75 s, which is frame 165, give or take 6 frames.
  EXPECT_NEAR(peakFrame / 60.0f, 0.75f + 2.0f, 0.1f);
  // The whole sequence takes 0.75 + 4 + 0.5 = 5.25 s, about frame 315, with 9 frames of tolerance.
  EXPECT_NEAR(frame / 60.0f, 0.75f + 4.0f + 0.5f, 0.15f) << "frame " << frame;
  EXPECT_EQ(bridgeFrame, frame) << "the bridge is made after the fade, just before the hub loads";
  // The first start's grant of points is stored then, not in the hub's first frame.
  EXPECT_NEAR((frame - pointsFrame) / 60.0f, 0.5f, 0.05f) << "the points are read once the title is gone";
  ASSERT_NE(CoinManager::shareIfExists(), nullptr);
  EXPECT_EQ(CoinManager::shareIfExists()->GP, CoinManager::kStartGP);
  EXPECT_EQ(os.preferences().GetInt("InitializeGameCoin"), CoinManager::kInitializedMarker);
  EXPECT_EQ(world->currentScreen(), "StartupTestHub");
  ASSERT_NE(DeviceCallManager::shareIfExists(), nullptr) << "the bridge survives the screen change";
}

TEST_F(Startup, FrozenGameTimeHoldsTheTitle) {
  LoadingScene* scene = Open();
  // One second in, the title is about a quarter second into its fade-in, so its alpha is changing
  // and a hold can be told from a finished fade.
  Frames(60);
  const float a = scene->currentTitle->color.a;
  engine::Time::timeScale = 0;
  // These 120 frames would cover two seconds of fading if game time ran; the world is still
  // stepped, but the alpha must stay exactly equal.
  Frames(120);
  EXPECT_EQ(scene->currentTitle->color.a, a);
  EXPECT_NE(world->currentScreen(), "StartupTestHub");
}

TEST_F(Startup, TheTitleFollowsTheLanguage) {
  const struct {
    int language;
    const char* text;
    bool chineseSize;
  } cases[] = {{0, "Korvale", false}, {1, LoadingScene::kChineseTitle, true}, {2, LoadingScene::kChineseTitle, true},
               {5, "Korvale", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.language);
    // The previous case's scene has to go first, or FindFirst could return it in place of the new
    // one.
    world->DestroyAllNow(false);
    LoadingScene* scene = Open();
    // The language is set between building and the first frame, because the title's text and size
    // are chosen when the scene starts.
    StateManager::share()->language = c.language;
    // Read before the first frame, while the label still has the size from the layout; languages 0
    // and 5 must keep it.
    const float layoutSize = scene->currentTitle->fontSize;
    Frames(3);
    EXPECT_EQ(scene->currentTitle->text(), c.text);
    EXPECT_EQ(scene->currentTitle->fontSize, c.chineseSize ? 70.0f : layoutSize);
  }
}

// What the driver compiles a draw for: its shader, states and the kind of each texture, and
// whether copies of one mesh come together (drawn instanced).
std::set<std::string> LooksSeenBy(engine::World& world, const std::vector<engine::gfx::Camera*>& cameras) {
  using namespace engine::gfx;
  std::vector<Drawable*> drawables;
  for (Drawable* d : world.FindAll<Drawable>())
    if (d->enabled()) drawables.push_back(d);
  std::set<std::string> looks;
  for (Camera* cam : cameras) {
    cam->SetTargetSize(720, 1280);
    const RenderView view = cam->MakeView();
    DrawList list;
    for (Drawable* d : drawables)
      if (cam->IncludesLayer(d->node()->layer())) d->Collect(view, list);
    // The copies check below compares neighbours only, so the list has to be in its sorted drawing
    // order first.
    list.Sort();
    const auto& items = list.items();
    for (std::size_t i = 0; i < items.size(); ++i) {
      const Material& m = *items[i].material;
      // An item counts as a copy when the item before or after it uses the same mesh. In the order
      // A, A, B both A items are copies and B is not.
      const bool copies = (i > 0 && items[i - 1].mesh == items[i].mesh) || (i + 1 < items.size() && items[i + 1].mesh == items[i].mesh);
      std::string look = m.shaderName() + " blend " + std::to_string(static_cast<int>(m.blend)) + " depth " +
                         std::to_string(m.depthWrite) + std::to_string(m.depthTest) + (items[i].screenSpace ? " screen" : "") +
                         (copies ? " copies" : "");
      for (const auto& p : m.properties()) {
        if (p.kind != Material::Kind::Texture || !p.texture) continue;
        const Texture& t = *p.texture;
        // A power of two shares no bit with the number below it: 256 & 255 is 0, while 720 & 719
        // is 704, so a 720 wide texture is marked "n".
        const bool pot = (t.width() & (t.width() - 1)) == 0 && (t.height() & (t.height() - 1)) == 0;
        look += " tex " + std::to_string(static_cast<int>(t.wrap())) + std::to_string(static_cast<int>(t.filter())) +
                (pot ? "p" : "n");
      }
      looks.insert(look);
    }
  }
  return looks;
}

TEST_F(Startup, TheWarmUpDrawsEveryLookOfTheHubsFirstFrame) {
  const ShellLayout::HubWarmUp warm = ShellLayout::AddHubWarmUp(*world);
  ASSERT_NE(warm.root, nullptr);
  ASSERT_FALSE(warm.pieces.empty());
  for (engine::Node* piece : warm.pieces) {
    EXPECT_FALSE(piece->activeSelf()) << piece->name() << ": pieces are shown one a frame";
    // All pieces are switched on together here, since this test compares looks and not the pace at
    // which they are shown.
    piece->SetActive(true);
  }
  Frames(1);
  auto* warmCam = warm.root->GetComponentInChildren<engine::gfx::Camera>();
  ASSERT_NE(warmCam, nullptr);
  const std::set<std::string> warmed = LooksSeenBy(*world, {warmCam});
  warm.root->Destroy();
  // Destruction is completed by stepping a frame; the warm-up's Creator must be gone before the
  // hub builds its own.
  Frames(1);
  EXPECT_EQ(Creator::share, nullptr) << "the warm-up's factories go with it";

  OpenHub();
  const std::set<std::string> hubLooks = LooksSeenBy(*world, world->FindAll<engine::gfx::Camera>());
  ASSERT_FALSE(hubLooks.empty());
  // The comparison goes one way: the warm-up may draw looks the hub lacks, but not the reverse.
  for (const std::string& look : hubLooks) EXPECT_TRUE(warmed.count(look)) << "not drawn before the hub: " << look;
}

}  // namespace

#include "../gfx/GfxTestUtil.h"
#include "engine/gfx/Shader.h"
#include "engine/gfx/ShaderLibrary.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureLibrary.h"

namespace {

// With real GL the title's seconds are used to upload every library picture and build every
// shader, so the frame that loads the hub makes none of them.
class StartupWithGL : public Startup {
 protected:
  static void SetUpTestSuite() {
    // The last argument 0 keeps a video driver that is already set in the environment.
    setenv("SDL_VIDEODRIVER", "offscreen", 0);
    engine::gfx::GraphicsOptions o;
    o.hidden = true;
    // The context is made once for the suite; each test asserts this result before it draws.
    ok_ = engine::gfx::Graphics::Get().Init(o);
  }
  static void TearDownTestSuite() { engine::gfx::Graphics::Get().Shutdown(); }
  static inline bool ok_ = false;
};

TEST_F(StartupWithGL, PicturesAndShadersAreReadyBeforeTheHub) {
  ASSERT_TRUE(ok_) << "no GL ES context under the offscreen video driver";
  Open();
  int frame = 0;
  while (world->currentScreen() != "StartupTestHub" && frame < 600) {
    Frames(1);
    ++frame;
  }
  ASSERT_EQ(world->currentScreen(), "StartupTestHub");
  // GL never gives a real texture the name 0, so 0 here means the picture was not uploaded.
  for (const auto& t : engine::gfx::TextureLibrary::Get().All()) EXPECT_NE(t->boundId(), 0u) << t->name();
  for (const std::string& name : engine::gfx::ShaderLibrary::Names())
    EXPECT_TRUE(engine::gfx::ShaderLibrary::Get(name)->valid()) << name;
}

}  // namespace

namespace {

// The hub's pieces are drawn while the title shows, into a corner the start-up camera clears
// again: the driver sees them, the player does not, and they are gone before the hub loads.
TEST_F(StartupWithGL, TheHubsPiecesAreDrawnOutOfSightAndGoneBeforeTheHub) {
  ASSERT_TRUE(ok_) << "no GL ES context under the offscreen video driver";
  auto& gfx = engine::gfx::Graphics::Get();
  LoadingScene* scene = Open();
  // The hook draws the world as part of each step, so the pixels read afterwards belong to that
  // frame. It captures locals by reference and is removed before they go out of scope.
  const int hook = world->AddRenderHook([&] { gfx.Render(*world); });
  // The bottom-left corner, where the warm-up camera draws (rows come top first).
  auto corner = [&] {
    std::vector<uint8_t> rgba;
    int w = 0, h = 0;
    EXPECT_TRUE(gfx.ReadPixels(rgba, w, h));
    std::vector<uint8_t> out;
    // Copies the last 24 rows, 24 pixels from each at 4 bytes a pixel, so the result has 24 * 24 *
    // 4 = 2304 bytes.
    for (int y = h - 24; y < h; ++y)
      out.insert(out.end(), rgba.begin() + (static_cast<std::ptrdiff_t>(y) * w) * 4,
                 rgba.begin() + (static_cast<std::ptrdiff_t>(y) * w + 24) * 4);
    return out;
  };
  std::vector<uint8_t> before;
  int frame = 0, warmFrames = 0, maxDraws = 0;
  bool warmGone = false;
  while (world->currentScreen() != "StartupTestHub" && frame < 600) {
    const bool warming = scene->warmUp.get() != nullptr;
    // The reference is taken anew until the warm-up first appears, so it holds the last frame
    // drawn without it.
    if (!warming && warmFrames == 0) before = corner();
    Frames(1);
    ++frame;
    if (world->currentScreen() == "StartupTestHub") break;
    // The handle reads as null once the warm-up is destroyed, which is how the loop tells warming
    // frames from those after it.
    if (scene->warmUp.get()) {
      ++warmFrames;
      maxDraws = std::max(maxDraws, gfx.renderer().stats().drawCalls);
      EXPECT_EQ(corner(), before) << "frame " << frame << ": the warm-up shows";
    } else if (warmFrames > 0) {
      warmGone = true;
    }
  }
  world->RemoveHook(hook);
  ASSERT_EQ(world->currentScreen(), "StartupTestHub");
  // With one piece shown a frame, a warm-up that lasted a frame or two would mean the pieces were
  // drawn in a lump.
  EXPECT_GT(warmFrames, 2) << "one piece a frame";
  EXPECT_GE(maxDraws, 3) << "the placeholder's world, its glows and the sky";
  EXPECT_TRUE(warmGone) << "the warm-up is taken down while the title still shows";
  EXPECT_EQ(Creator::share, nullptr);
}

}  // namespace
