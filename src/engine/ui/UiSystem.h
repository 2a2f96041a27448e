#pragma once
#include <cstdint>
#include <functional>
#include <future>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"

struct ImGuiContext;
struct ImFont;
struct ImFontAtlas;
struct ImDrawList;

namespace engine {
class Node;
class World;
namespace input {
class Input;
}
namespace gfx {
class Texture;
class Graphics;
}
}  // namespace engine

namespace engine::ui {

class UiRenderer;
class UiTracked;
class UiAtlas;
class Widget;

// The pointer as the widgets see it for one frame, in drawable pixels with the origin at the
// top-left corner. A tap that began and ended inside one frame is held down for that frame and
// released in the next, so that a button sees both edges.
struct PointerFrame {
  glm::vec2 position{-1e6f, -1e6f};
  bool down = false;
  bool tapped = false;
};

// The 2D overlay: a Dear ImGui context laid out on a portrait reference of 720 x 1280 units that
// is scaled to fit the window (the canvas keeps the reference on its shorter side and grows on
// the other), fonts built from the localisation tables, and the UI pass that asks every widget on
// an active node, in tree order, to draw itself. Later widgets draw over earlier ones and take
// touches first.
//
// Frame protocol: BeginFrame right after input (so that "is the pointer over a widget" answers
// for this frame's touches before the game's updates ask), DrawPass after the 3D frame.
class UiSystem {
 public:
  static constexpr float kReferenceWidth = 720.0f;
  static constexpr float kReferenceHeight = 1280.0f;
  // Raster sizes of the two fonts, in canvas units; text is scaled from the nearer one.
  static constexpr float kSmallFontSize = 36.0f;
  static constexpr float kLargeFontSize = 76.0f;

  UiSystem();
  ~UiSystem();
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  // The system that is drawing, or the last one made; nullptr when none exists.
  static UiSystem* Current();

  // Installs the world hooks: BeginFrame from `input` at the start of each frame (after hooks
  // registered before this call) and DrawPass over the world's roots after the 3D frame (as an
  // overlay of `graphics` when it has GL, else as a render hook without pixels), and tells
  // `input` to ask this system whether the pointer is over a widget.
  void Attach(World& world, input::Input* input, gfx::Graphics* graphics = nullptr);
  void Detach();
  // The input the system was attached to (key buttons read it); nullptr when none.
  input::Input* input() const { return input_; }

  // The window's drawable size in pixels; sets the canvas size and scale.
  void SetScreenSize(glm::ivec2 pixels);
  glm::ivec2 screenSize() const { return screen_; }
  glm::vec2 canvasSize() const { return canvas_; }
  // Whether r, grown by margin on every side, lies wholly off the canvas: a widget that draws
  // only there has nothing to show (the HP bars of bodies far out of view) and opens no window.
  // It still takes its window's number, so the widgets after it keep theirs: a button's press and
  // release must meet the same window, whatever crosses the edge in between.
  bool SkipOffCanvas(const UiRect& r, float margin) {
    if (!(r.max.x < -margin || r.max.y < -margin || r.min.x > canvas_.x + margin || r.min.y > canvas_.y + margin))
      return false;
    ++widgetSlot_;
    return true;
  }
  float pixelsPerUnit() const { return scale_; }
  glm::vec2 ScreenToCanvas(glm::vec2 pixelsTopLeft) const { return pixelsTopLeft / scale_; }

  // GL part: the renderer and the font texture. Without it the system still lays out, hit-tests
  // and runs widget logic (tests without a window).
  bool InitGraphics();
  bool graphicsReady() const;

  // Fonts: the CJK font file (first existing path wins); texts registered here add their
  // characters to the glyph ranges beside those of the localisation tables.
  void SetFontPaths(std::vector<std::filesystem::path> paths);
  void AddGlyphText(std::string_view utf8);
  void RequestFontRebuild() { fontsDirty_ = true; }
  // Starts rastering the fonts on a helper thread, from the screen size and glyphs set so far,
  // so that it runs while the window opens. PrepareFonts or the next frame takes the result
  // (rastering again if the size or the glyphs changed meanwhile).
  void StartFonts();
  // Rasters the fonts now if they are due, instead of in the next frame.
  void PrepareFonts();
  bool fontsDue() const { return fontsDirty_; }
  bool cjkFontLoaded() const { return cjkLoaded_; }
  int glyphCount() const { return glyphCount_; }
  glm::ivec2 fontAtlasSize() const { return atlasSize_; }

  // --- the frame
  void BeginFrame(float dt, const PointerFrame& pointer);
  void BeginFrame(float dt, const input::Input& input);
  // The widgets under the roots (active nodes only), then ImGui's render and our GL renderer.
  void DrawPass(const std::vector<Node*>& roots);
  void DrawPass(World& world);
  bool inFrame() const { return inFrame_; }

  // Dear ImGui's WantCaptureMouse: the pointer is over a widget that takes touches, or a widget
  // holds the pointer (a drag that left it).
  bool WantCaptureMouse() const;
  // The pointer of this frame in canvas units.
  glm::vec2 pointer() const;
  bool pointerDown() const;

  // --- used by the widgets while they draw
  // The draw list of one widget over `rect`. A widget that takes touches (`inputs`) gets an ImGui
  // window of its own, named by its slot; the others in a row share one window that takes none.
  ImDrawList* BeginWidget(const UiRect& rect, bool inputs);
  void EndWidget();
  ImFont* FontFor(float size) const;
  // The canvas point of a UI-space position (origin at the canvas centre, y up).
  glm::vec2 ToCanvas(glm::vec2 uiPosition) const;
  glm::vec2 FromCanvas(glm::vec2 canvasPoint) const;
  // A texture for draw calls: GL names pass as they are; gfx textures are bound by the renderer.
  void* TextureId(std::uint32_t glTexture) const;
  void* TextureId(gfx::Texture* texture);
  const UiAtlas& atlas();
  std::uint32_t atlasTexture() const { return atlasTexture_; }
  float unscaledDeltaTime() const { return dt_; }
  // Runs `fn` after the pass, outside ImGui's frame (clicks that open or close menus).
  void Defer(std::function<void()> fn) { deferred_.push_back(std::move(fn)); }

 private:
  struct FontRaster;
  FontRaster FontInputs() const;
  // Off the game's thread too: touches the atlas and the raster alone.
  static void RasterFonts(ImFontAtlas& atlas, FontRaster& raster);
  void JoinFonts();
  void UseFonts(std::unique_ptr<FontRaster> raster);
  void BuildFonts();
  void ApplyStyle();

  ImGuiContext* ctx_ = nullptr;
  std::unique_ptr<UiRenderer> renderer_;
  std::shared_ptr<const UiAtlas> atlas_;  // taken when first needed: the fonts' helper draws it
  int glGeneration_ = -1;
  std::uint32_t fontTexture_ = 0;
  std::uint32_t atlasTexture_ = 0;
  ImFont* small_ = nullptr;
  ImFont* large_ = nullptr;
  std::vector<std::filesystem::path> fontPaths_;
  std::string extraGlyphs_;
  std::vector<unsigned short> ranges_;
  std::future<std::unique_ptr<FontRaster>> fontsAhead_;
  std::unique_ptr<FontRaster> fonts_;  // what the atlas was rastered from
  bool fontPixelsWaiting_ = false;     // the atlas's pixels are made and not yet uploaded
  bool fontsDirty_ = true;
  bool cjkLoaded_ = false;
  int glyphCount_ = 0;
  glm::ivec2 atlasSize_{0};
  float fontScale_ = 0;  // pixels per unit the fonts were rastered for
  unsigned fontRevision_ = ~0u;
  std::set<char32_t> fontCodePoints_;

  glm::ivec2 screen_{720, 1280};
  glm::vec2 canvas_{kReferenceWidth, kReferenceHeight};
  float scale_ = 1.0f;
  float dt_ = 0.0f;
  bool inFrame_ = false;
  bool tapRelease_ = false;  // release of a one-frame tap, due next frame
  bool pendingTap_ = false;  // a tap that came while the previous one was released
  int widgetSlot_ = 0;
  int layerCount_ = 0;          // shared windows opened this frame
  bool layerOpen_ = false;      // a shared window is open for widgets without touches
  bool widgetInLayer_ = false;  // the widget being drawn draws into it
  void OpenWindow(const char* name, glm::vec2 min, glm::vec2 size, bool inputs);
  void CloseLayer();
  std::unordered_set<void*> gfxTextures_;
  std::vector<std::function<void()>> deferred_;
  // Scratch of the UI pass: the nodes with a widget or an anchor, keyed by their place in the tree.
  struct DrawEntry {
    Node* node;
    std::vector<int> path;  // index of the root in the pass's list, then the sibling index at each level
    std::uint32_t tracked;  // its place in UiTracked::all()
  };
  std::vector<DrawEntry> drawEntries_;
  std::size_t drawCount_ = 0;  // entries in use
  std::vector<std::pair<Node*, int>> drawRoots_;
  // Last pass's widgets and their order (places in it: the drawn in draw order, then the rest).
  std::vector<UiTracked*> lastTracked_;
  std::vector<std::uint32_t> lastOrder_;
  std::vector<std::uint8_t> orderSeen_;
  void CollectDrawNodes(const std::vector<Node*>& roots);

  World* world_ = nullptr;
  input::Input* input_ = nullptr;
  gfx::Graphics* graphics_ = nullptr;
  int beginHook_ = 0, renderHook_ = 0, overlay_ = 0;
};

// Is the pointer on a menu widget (WantCaptureMouse of the current UI system); false with none.
bool IsPointerOverUi();

}  // namespace engine::ui
