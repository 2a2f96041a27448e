#include "engine/ui/UiSystem.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <mutex>

#include <imgui.h>
#include <imgui_internal.h>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/GL.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Texture.h"
#include "engine/input/Input.h"
#include "engine/os/Log.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Localization.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiRenderer.h"
#include "engine/ui/Widget.h"
#include "engine/os/FileIo.h"

#define STB_TRUETYPE_IMPLEMENTATION
#define STBTT_STATIC
#include <imstb_truetype.h>

namespace engine::ui {

namespace {

UiSystem* g_current = nullptr;
std::vector<UiSystem*> g_systems;

// The context of `ui` is current while it works; systems may coexist (tests).
struct ContextScope {
  ImGuiContext* previous;
  explicit ContextScope(ImGuiContext* ctx) : previous(ImGui::GetCurrentContext()) { ImGui::SetCurrentContext(ctx); }
  ~ContextScope() { ImGui::SetCurrentContext(previous); }
};

// Damaged font files must not reach stb_truetype's asserts inside ImGui.
bool FontFileUsable(const std::vector<unsigned char>& data) {
  if (data.size() < 12) return false;
  int offset = stbtt_GetFontOffsetForIndex(data.data(), 0);
  if (offset < 0 || static_cast<std::size_t>(offset) >= data.size()) return false;
  stbtt_fontinfo info;
  return stbtt_InitFont(&info, data.data(), offset) != 0;
}

}  // namespace

// What one rastering of the fonts is made from, and what it makes beside the atlas's pixels.
struct UiSystem::FontRaster {
  float raster = 1;
  std::set<char32_t> codePoints;
  std::string extraGlyphs;
  std::vector<std::filesystem::path> paths;

  std::vector<ImWchar> ranges;  // the atlas's fonts point into these
  int glyphCount = 0;
  bool cjkLoaded = false;
  ImFont* small = nullptr;
  ImFont* large = nullptr;

  bool MadeFrom(const FontRaster& o) const {
    return raster == o.raster && codePoints == o.codePoints && extraGlyphs == o.extraGlyphs && paths == o.paths;
  }
};

UiSystem::UiSystem() {
  ctx_ = ImGui::CreateContext();
  ContextScope scope(ctx_);
  ImGuiIO& io = ImGui::GetIO();
  io.IniFilename = nullptr;
  io.LogFilename = nullptr;
  io.ConfigInputTextCursorBlink = false;
  io.MouseDragThreshold = 12.0f;
  ApplyStyle();
  fontPaths_ = {"/usr/share/fonts/truetype/wqy/wqy-microhei.ttc",
                "/system/fonts/NotoSansCJK-Regular.ttc"};
  g_systems.push_back(this);
  g_current = this;
}

UiSystem::~UiSystem() {
  Detach();
  // GL objects go only through the context that made them, and never through a dead one.
  if (renderer_ && gfx::GlContext::alive && gfx::GlContext::generation == glGeneration_) {
    UiRenderer::DeleteTexture(fontTexture_);
    UiRenderer::DeleteTexture(atlasTexture_);
    renderer_->Shutdown();
  } else if (renderer_) {
    renderer_->Forget();
  }
  JoinFonts();
  {
    ContextScope scope(ctx_);
    ImGui::GetIO().Fonts->Clear();
  }
  ImGui::DestroyContext(ctx_);
  g_systems.erase(std::remove(g_systems.begin(), g_systems.end(), this), g_systems.end());
  if (g_current == this) g_current = g_systems.empty() ? nullptr : g_systems.back();
}

UiSystem* UiSystem::Current() { return g_current; }

void UiSystem::ApplyStyle() {
  ImGuiStyle& s = ImGui::GetStyle();
  s.WindowPadding = {0, 0};
  s.WindowBorderSize = 0;
  s.WindowRounding = 0;
  s.WindowMinSize = {1, 1};
  s.FramePadding = {0, 0};
  s.ItemSpacing = {0, 0};
  s.AntiAliasedFill = true;
  s.AntiAliasedLines = true;
  s.CircleTessellationMaxError = 0.2f;
}

void UiSystem::Attach(World& world, input::Input* input, gfx::Graphics* graphics) {
  Detach();
  Localization::Instance().EnsureLoaded();
  world_ = &world;
  input_ = input;
  beginHook_ = world.AddBeginFrameHook([this] {
    if (input_) BeginFrame(Time::unscaledDeltaTime, *input_);
    else BeginFrame(Time::unscaledDeltaTime, PointerFrame{});
  });
  if (graphics && graphics->hasGL() && InitGraphics()) {
    graphics_ = graphics;
    SetScreenSize({graphics->Width(), graphics->Height()});
    overlay_ = graphics->AddOverlay([this](int w, int h) {
      SetScreenSize({w, h});
      DrawPass(*world_);
    }, 100);
  } else {
    if (graphics) SetScreenSize({graphics->Width(), graphics->Height()});
    renderHook_ = world.AddRenderHook([this] { DrawPass(*world_); });
  }
  if (input_) input_->pointerOverUi = [this] { return WantCaptureMouse(); };
}

void UiSystem::Detach() {
  if (world_) {
    world_->RemoveHook(beginHook_);
    if (renderHook_) world_->RemoveHook(renderHook_);
  }
  if (graphics_) graphics_->RemoveOverlay(overlay_);
  graphics_ = nullptr;
  beginHook_ = renderHook_ = overlay_ = 0;
  if (input_) input_->pointerOverUi = nullptr;
  world_ = nullptr;
  input_ = nullptr;
  if (inFrame_) {
    ContextScope scope(ctx_);
    ImGui::EndFrame();
    inFrame_ = false;
  }
}

void UiSystem::SetScreenSize(glm::ivec2 pixels) {
  screen_ = glm::max(pixels, glm::ivec2(1));
  scale_ = std::min(screen_.x / kReferenceWidth, screen_.y / kReferenceHeight);
  canvas_ = glm::vec2(screen_) / scale_;
  // Text stays sharp: fonts are rastered at the window's density (within limits).
  float raster = std::clamp(scale_, 0.5f, 2.0f);
  if (std::abs(raster - fontScale_) > 0.05f) fontsDirty_ = true;
}

bool UiSystem::InitGraphics() {
  if (renderer_ && renderer_->ready() && gfx::GlContext::generation != glGeneration_) {
    // A new context: the old objects died with the old one.
    renderer_->Forget();
    fontTexture_ = atlasTexture_ = 0;
  }
  glGeneration_ = gfx::GlContext::generation;
  if (!renderer_) renderer_ = std::make_unique<UiRenderer>();
  if (!renderer_->Init()) return false;
  renderer_->bindTexture = [this](void* id) {
    if (!gfxTextures_.count(id)) return false;
    static_cast<gfx::Texture*>(id)->Bind(0);
    return true;
  };
  if (!atlasTexture_) atlasTexture_ = UiRenderer::UploadRgba(atlas().pixels().data(), atlas().width(), atlas().height());
  fontsDirty_ = true;
  return true;
}

bool UiSystem::graphicsReady() const { return renderer_ && renderer_->ready(); }

void UiSystem::SetFontPaths(std::vector<std::filesystem::path> paths) {
  fontPaths_ = std::move(paths);
  fontsDirty_ = true;
}

void UiSystem::AddGlyphText(std::string_view utf8) {
  JoinFonts();  // the ranges rastered ahead
  // Every start of a screen registers its texts again; they cost a new atlas only when one of
  // their characters is not in the built one.
  auto built = [&](char32_t c) {
    if (c == 0 || c > 0xFFFF || c == 0xFFFD) return true;  // never rastered anyway
    for (std::size_t i = 0; i + 1 < ranges_.size(); i += 2)
      if (c >= ranges_[i] && c <= ranges_[i + 1]) return true;
    return false;
  };
  for (char32_t c : DecodeUtf8(utf8))
    if (!built(c)) {
      extraGlyphs_.append(utf8);
      fontsDirty_ = true;
      return;
    }
}

const UiAtlas& UiSystem::atlas() {
  if (!atlas_) atlas_ = UiAtlas::Shared();
  return *atlas_;
}

UiSystem::FontRaster UiSystem::FontInputs() const {
  FontRaster f;
  f.raster = std::clamp(scale_, 0.5f, 2.0f);
  f.codePoints = Localization::Instance().CodePoints();
  f.extraGlyphs = extraGlyphs_;
  f.paths = fontPaths_;
  return f;
}

void UiSystem::RasterFonts(ImFontAtlas& atlas, FontRaster& f) {
  // The font file is read once for every system; one raster at a time uses it.
  static std::mutex fileLock;
  static std::vector<unsigned char> fontData;
  static std::filesystem::path fontDataPath;
  std::lock_guard lock(fileLock);
  atlas.Clear();

  // Latin, Latin-1, the characters of every table and of the registered texts; not all of CJK.
  ImFontGlyphRangesBuilder builder;
  builder.AddRanges(atlas.GetGlyphRangesDefault());
  for (char32_t c : f.codePoints)
    if (c > 0 && c <= 0xFFFF && c != 0xFFFD) builder.AddChar(static_cast<ImWchar>(c));
  for (char32_t c : DecodeUtf8(f.extraGlyphs))
    if (c > 0 && c <= 0xFFFF && c != 0xFFFD) builder.AddChar(static_cast<ImWchar>(c));
  for (ImWchar c : {0x2026, 0x00D7, 0x2192, 0x2190, 0x00BA, 0x3000, 0xFF1A, 0xFF0C, 0x3002, 0xFF01, 0xFF1F})
    builder.AddChar(c);
  ImVector<ImWchar> ranges;
  builder.BuildRanges(&ranges);
  f.ranges.assign(ranges.begin(), ranges.end());
  f.glyphCount = 0;
  for (std::size_t i = 0; i + 1 < f.ranges.size(); i += 2) f.glyphCount += f.ranges[i + 1] - f.ranges[i] + 1;

  f.cjkLoaded = false;
  for (const auto& path : f.paths) {
    if (fontDataPath == path && !fontData.empty()) {
      f.cjkLoaded = true;
      break;
    }
    const FileRead read = ReadFile(path.string(), kMaxSaveFileBytes);
    if (!read.ok()) continue;
    std::vector<unsigned char> data(read.data.begin(), read.data.end());
    if (!FontFileUsable(data)) {
      LogWarning("Font file is not a usable TrueType font: " + path.string());
      continue;
    }
    fontData = std::move(data);
    fontDataPath = path;
    f.cjkLoaded = true;
    break;
  }
  if (!f.paths.empty() && !f.cjkLoaded) LogWarning("No CJK font found; Chinese texts will not show");

  auto addFont = [&](float size) -> ImFont* {
    if (!f.cjkLoaded) {
      ImFontConfig cfg;
      cfg.SizePixels = std::round(13.0f * std::max(1.0f, size * f.raster / 13.0f));
      return atlas.AddFontDefault(&cfg);
    }
    ImFontConfig cfg;
    cfg.FontDataOwnedByAtlas = false;
    cfg.OversampleH = 1;
    cfg.OversampleV = 1;
    cfg.PixelSnapH = false;
    return atlas.AddFontFromMemoryTTF(fontData.data(), static_cast<int>(fontData.size()), size * f.raster, &cfg,
                                      f.ranges.data());
  };
  f.small = addFont(kSmallFontSize);
  f.large = addFont(kLargeFontSize);
  if (!atlas.Build()) {
    LogError("Font atlas build failed; using the built-in font");
    atlas.Clear();
    f.cjkLoaded = false;
    f.small = atlas.AddFontDefault();
    f.large = f.small;
    atlas.Build();
  }
  // The pixels, made now; the upload takes them later.
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
}

void UiSystem::StartFonts() {
#ifndef __EMSCRIPTEN__  // no threads there: the fonts are rastered when first due
  JoinFonts();
  Localization::Instance().EnsureLoaded();  // the tables' characters are in the fonts
  auto f = std::make_unique<FontRaster>(FontInputs());
  fontsAhead_ = std::async(std::launch::async, [atlas = ctx_->IO.Fonts, f = std::move(f)]() mutable {
    UiAtlas::Shared();  // the sprite sheet too, while the game's thread waits for the driver
    RasterFonts(*atlas, *f);
    return std::move(f);
  });
#endif
}

void UiSystem::JoinFonts() {
  if (fontsAhead_.valid()) UseFonts(fontsAhead_.get());
}

void UiSystem::UseFonts(std::unique_ptr<FontRaster> f) {
  ranges_.assign(f->ranges.begin(), f->ranges.end());
  glyphCount_ = f->glyphCount;
  cjkLoaded_ = f->cjkLoaded;
  small_ = f->small;
  large_ = f->large;
  fontScale_ = f->raster;
  fontCodePoints_ = f->codePoints;
  fonts_ = std::move(f);
  fontPixelsWaiting_ = true;
}

void UiSystem::PrepareFonts() {
  ContextScope scope(ctx_);
  if (fontsDirty_) BuildFonts();
}

void UiSystem::BuildFonts() {
  JoinFonts();
  ImFontAtlas& atlas = *ctx_->IO.Fonts;
  if (fontTexture_) {
    UiRenderer::DeleteTexture(fontTexture_);
    fontTexture_ = 0;
  }
  fontRevision_ = Localization::Instance().revision();
  FontRaster wanted = FontInputs();
  // Rastered ahead from what is still wanted: only the upload is left.
  if (!fontPixelsWaiting_ || !fonts_ || !fonts_->MadeFrom(wanted)) {
    auto f = std::make_unique<FontRaster>(std::move(wanted));
    RasterFonts(atlas, *f);
    UseFonts(std::move(f));
  }
  unsigned char* pixels = nullptr;
  int w = 0, h = 0;
  atlas.GetTexDataAsAlpha8(&pixels, &w, &h);
  atlasSize_ = {w, h};
  if (graphicsReady()) fontTexture_ = UiRenderer::UploadAlpha8(pixels, w, h);
  atlas.SetTexID(reinterpret_cast<ImTextureID>(static_cast<std::intptr_t>(fontTexture_)));
  atlas.ClearTexData();
  fontPixelsWaiting_ = false;
  fontsDirty_ = false;
}

void UiSystem::BeginFrame(float dt, const PointerFrame& pointer) {
  ContextScope scope(ctx_);
  if (inFrame_) ImGui::EndFrame();  // the previous frame was not drawn (no render hook ran)
  if (!fontsDirty_ && fontRevision_ != Localization::Instance().revision()) {
    // A language change needs no new font (every table is in it); a table with new characters does.
    fontRevision_ = Localization::Instance().revision();
    for (char32_t c : Localization::Instance().CodePoints())
      if (!fontCodePoints_.count(c)) {
        fontsDirty_ = true;
        break;
      }
  }
  if (fontsDirty_) BuildFonts();
  g_current = this;
  dt_ = dt;
  ImGuiIO& io = ImGui::GetIO();
  io.DisplaySize = {canvas_.x, canvas_.y};
  io.DisplayFramebufferScale = {scale_, scale_};
  io.DeltaTime = std::max(dt, 1e-4f);
  glm::vec2 p = pointer.position / scale_;
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) p = {-1e5f, -1e5f};  // no pointer
  io.MousePos = {p.x, p.y};
  if (tapRelease_) {
    io.MouseDown[0] = false;
    tapRelease_ = false;
    // A second quick tap while the first one is being released: pressed next frame.
    pendingTap_ = pointer.tapped && !pointer.down;
  } else if ((pointer.tapped || pendingTap_) && !pointer.down) {
    pendingTap_ = false;
    io.MouseDown[0] = true;
    tapRelease_ = true;
  } else {
    io.MouseDown[0] = pointer.down;
  }
  ImGui::NewFrame();
  inFrame_ = true;
  widgetSlot_ = 0;
  layerCount_ = 0;
  layerOpen_ = false;
  gfxTextures_.clear();
}

void UiSystem::BeginFrame(float dt, const input::Input& in) {
  PointerFrame f;
  const float h = in.ScreenSize().y;
  glm::vec2 pos = in.PointerPosition();
  f.down = !in.Fingers().empty();
  // A right-button drag turns the camera; it never presses a widget.
  if (f.down && in.IsRightButtonHeld() && !in.IsLeftButtonHeld() && in.Fingers().size() == 1) f.down = false;
  if (f.down) pos = in.Fingers().front().position;
  else if (!in.FingerDowns().empty()) {
    pos = in.FingerDowns().front().position;
    f.tapped = true;
  }
  f.position = {pos.x, h - pos.y};
  BeginFrame(dt, f);
}

void UiSystem::DrawPass(const std::vector<Node*>& roots) {
  ContextScope scope(ctx_);
  if (!inFrame_) BeginFrame(dt_, PointerFrame{{ImGui::GetIO().MousePos.x * scale_, ImGui::GetIO().MousePos.y * scale_}, ImGui::GetIO().MouseDown[0], false});
  g_current = this;
  CollectDrawNodes(roots);
  for (std::size_t k = 0; k < drawCount_; ++k) {
    const DrawEntry& e = drawEntries_[k];
    Node* n = e.node;
    if (!n->activeInHierarchy()) continue;  // switched off by a widget drawn before it
    // Components are visited by index: a widget may add or remove components while drawing.
    const auto& comps = n->components();
    for (std::size_t i = 0; i < comps.size(); ++i)
      if (auto* a = comps[i]->AsAnchor(); a && a->isActiveAndEnabled()) a->Apply(canvas_);
    for (std::size_t i = 0; i < comps.size(); ++i) {
      auto* w = comps[i]->AsWidget();
      if (w && w->isActiveAndEnabled()) w->OnGui(*this);
    }
  }
  CloseLayer();
  ImGui::Render();
  inFrame_ = false;
  if (graphicsReady()) renderer_->Render(ImGui::GetDrawData(), screen_.x, screen_.y);
  auto deferred = std::move(deferred_);
  deferred_.clear();
  for (auto& fn : deferred) fn();
}

// The nodes under these roots that carry a widget or an anchor, once each, in tree order
// (roots in the order given, then depth first): the same order as a walk of the whole scene,
// found from the few UI components instead of the thousands of nodes.
void UiSystem::CollectDrawNodes(const std::vector<Node*>& roots) {
  drawRoots_.clear();
  const std::vector<UiTracked*>& tracked = UiTracked::all();
  // The same widgets as in the last pass are taken in its order: their entries then most likely
  // come sorted already, and seeing that costs far less than sorting.
  const bool sameTracked = tracked == lastTracked_ && lastOrder_.size() == tracked.size();
  std::size_t count = 0;
  for (std::size_t k = 0; k < tracked.size(); ++k) {
    const auto place = sameTracked ? lastOrder_[k] : static_cast<std::uint32_t>(k);
    // Switched-off nodes come too: a widget drawn before them may switch them on.
    Node* n = tracked[place]->owner()->node();
    if (!n) continue;
    if (drawEntries_.size() <= count) drawEntries_.emplace_back();
    DrawEntry& e = drawEntries_[count];
    e.node = n;
    e.tracked = place;
    e.path.clear();
    Node* top = n;
    for (; top->parent(); top = top->parent()) e.path.push_back(top->SiblingIndex());
    if (top->destroyed()) continue;
    int rootIndex = -1;
    for (const auto& [r, index] : drawRoots_)
      if (r == top) rootIndex = index;
    if (rootIndex < 0) {
      auto it = std::find(roots.begin(), roots.end(), top);
      rootIndex = it == roots.end() ? static_cast<int>(roots.size()) : static_cast<int>(it - roots.begin());
      drawRoots_.emplace_back(top, rootIndex);
    }
    if (rootIndex == static_cast<int>(roots.size())) continue;  // not in this pass
    e.path.push_back(rootIndex);
    std::reverse(e.path.begin(), e.path.end());
    ++count;
  }
  // Keep the spare entries (and their paths' storage) for the next frame.
  const auto byPath = [](const DrawEntry& a, const DrawEntry& b) { return a.path < b.path; };
  const auto end = drawEntries_.begin() + static_cast<std::ptrdiff_t>(count);
  if (!std::is_sorted(drawEntries_.begin(), end, byPath)) std::sort(drawEntries_.begin(), end, byPath);
  lastTracked_ = tracked;
  lastOrder_.clear();
  orderSeen_.assign(tracked.size(), 0);
  for (std::size_t i = 0; i < count; ++i) {
    lastOrder_.push_back(drawEntries_[i].tracked);
    orderSeen_[drawEntries_[i].tracked] = 1;
  }
  for (std::size_t i = 0; i < tracked.size(); ++i)
    if (!orderSeen_[i]) lastOrder_.push_back(static_cast<std::uint32_t>(i));
  // A node with several UI components came once for each: keep the first.
  std::size_t w = 0;
  for (std::size_t i = 0; i < count; ++i) {
    if (w > 0 && drawEntries_[w - 1].node == drawEntries_[i].node) continue;
    if (w != i) std::swap(drawEntries_[w], drawEntries_[i]);
    ++w;
  }
  drawCount_ = w;
}

void UiSystem::DrawPass(World& world) {
  std::vector<Node*> roots;
  roots.reserve(world.roots().size());
  for (const auto& r : world.roots()) roots.push_back(r.get());
  DrawPass(roots);
}

bool UiSystem::WantCaptureMouse() const {
  ContextScope scope(ctx_);
  return ImGui::GetIO().WantCaptureMouse;
}

glm::vec2 UiSystem::pointer() const {
  ContextScope scope(ctx_);
  ImVec2 p = ImGui::GetIO().MousePos;
  return {p.x, p.y};
}

bool UiSystem::pointerDown() const {
  ContextScope scope(ctx_);
  return ImGui::GetIO().MouseDown[0];
}

namespace {

constexpr ImGuiWindowFlags kWidgetWindow = ImGuiWindowFlags_NoDecoration | ImGuiWindowFlags_NoBackground |
                                           ImGuiWindowFlags_NoMove | ImGuiWindowFlags_NoSavedSettings |
                                           ImGuiWindowFlags_NoFocusOnAppearing |
                                           ImGuiWindowFlags_NoBringToFrontOnFocus | ImGuiWindowFlags_NoNav |
                                           ImGuiWindowFlags_NoScrollWithMouse;

// "<prefix><n>" without snprintf, which was a good part of a small widget's cost.
void WindowName(char (&name)[24], const char* prefix, int n) {
  std::size_t len = std::strlen(prefix);
  std::memcpy(name, prefix, len);
  *std::to_chars(name + len, name + sizeof name - 1, n).ptr = '\0';
}

}  // namespace

void UiSystem::OpenWindow(const char* name, glm::vec2 min, glm::vec2 size, bool inputs) {
  ImGui::SetNextWindowPos({min.x, min.y});
  ImGui::SetNextWindowSize({size.x, size.y});
  ImGui::Begin(name, nullptr, inputs ? kWidgetWindow : kWidgetWindow | ImGuiWindowFlags_NoInputs);
  // Display order is tree order: each window goes in front of those drawn before it (ImGui files
  // windows that never come to the front by focus at the back when it makes them).
  ImGuiWindow* w = ImGui::GetCurrentWindow();
  if (!ImGui::GetCurrentContext()->Windows.empty() && ImGui::GetCurrentContext()->Windows.back() != w)
    ImGui::BringWindowToDisplayFront(w);
  // Shadows, outlines and scaled-up widgets may reach outside their own rectangle.
  ImGui::PushClipRect({0, 0}, {canvas_.x, canvas_.y}, false);
}

void UiSystem::CloseLayer() {
  if (!layerOpen_) return;
  ImGui::PopClipRect();
  ImGui::End();
  layerOpen_ = false;
}

ImDrawList* UiSystem::BeginWidget(const UiRect& r, bool inputs) {
  const int slot = widgetSlot_++;
  char name[24];
  if (!inputs) {
    // Widgets that take no touches need no window of their own: a run of them in tree order
    // draws into one, which keeps the order of their shapes and costs one window instead of many.
    widgetInLayer_ = true;
    if (!layerOpen_) {
      WindowName(name, "##uil", layerCount_++);
      OpenWindow(name, {0, 0}, canvas_, false);
      layerOpen_ = true;
    }
    return ImGui::GetWindowDrawList();
  }
  CloseLayer();
  widgetInLayer_ = false;
  WindowName(name, "##ui", slot);
  OpenWindow(name, r.min, glm::max(r.size(), glm::vec2(1.0f)), true);
  return ImGui::GetWindowDrawList();
}

void UiSystem::EndWidget() {
  if (widgetInLayer_) return;  // the layer stays open for the next widget
  ImGui::PopClipRect();
  ImGui::End();
}

ImFont* UiSystem::FontFor(float size) const {
  return size < (kSmallFontSize + kLargeFontSize) * 0.5f ? small_ : large_;
}

glm::vec2 UiSystem::ToCanvas(glm::vec2 ui) const { return {ui.x + canvas_.x * 0.5f, canvas_.y * 0.5f - ui.y}; }
glm::vec2 UiSystem::FromCanvas(glm::vec2 c) const { return {c.x - canvas_.x * 0.5f, canvas_.y * 0.5f - c.y}; }

void* UiSystem::TextureId(std::uint32_t glTexture) const {
  return reinterpret_cast<void*>(static_cast<std::intptr_t>(glTexture));
}

void* UiSystem::TextureId(gfx::Texture* texture) {
  if (!texture) return TextureId(atlasTexture_);
  gfxTextures_.insert(texture);
  return texture;
}

bool IsPointerOverUi() {
  UiSystem* ui = UiSystem::Current();
  return ui && ui->WantCaptureMouse();
}

}  // namespace engine::ui
