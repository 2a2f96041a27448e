/*
 * Paints a rectangle from the first source that is set: a shared texture, then a raw GL id, then
 * an atlas sprite. Each setter clears the sources that rank above its own, so a leftover one
 * cannot hide the new picture.
 */
#include "engine/ui/Image.h"

#include <imgui.h>

#include "engine/gfx/Texture.h"
#include "engine/ui/UiAtlas.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiSystem.h"

namespace engine::ui {

void Image::SetTexture(std::shared_ptr<gfx::Texture> t, glm::vec2 uvMin, glm::vec2 uvMax) {
  texture = std::move(t);
  glTexture = 0;
  uv0 = uvMin;
  uv1 = uvMax;
}

void Image::SetGlTexture(std::uint32_t id, glm::vec2 uvMin, glm::vec2 uvMax) {
  texture.reset();
  glTexture = id;
  uv0 = uvMin;
  uv1 = uvMax;
}

void Image::SetSprite(std::string name) {
  texture.reset();
  glTexture = 0;
  sprite = std::move(name);
}

void Image::OnGui(UiSystem& ui) {
  if (color.a <= 0) return;
  UiRect r = Rect(ui);
  if (ui.SkipOffCanvas(r, 2.0f)) return;  // drawn inside its rectangle, the fringe 1 px out
  void* tex;
  glm::vec2 a = uv0, b = uv1;
  if (texture) {
    tex = ui.TextureId(texture.get());
    // Graphics textures keep t = 0 at the picture's bottom row; uv here count from the top.
    a.y = 1.0f - a.y;
    b.y = 1.0f - b.y;
  } else if (glTexture) {
    // The uv of a raw id are used as given, without the vertical flip above.
    tex = ui.TextureId(glTexture);
  } else {
    auto s = ui.atlas().Find(sprite);
    // An unknown sprite draws nothing; leaving before BeginWidget keeps it paired with EndWidget.
    if (!s) return;
    tex = ui.TextureId(ui.atlasTexture());
    a = s->uv0;
    b = s->uv1;
  }
  // Done after the source is chosen, so it mirrors all three kinds.
  if (flipX) std::swap(a.x, b.x);
  ImDrawList* dl = ui.BeginWidget(r, raycastTarget);
  if (rounding > 0)
    dl->AddImageRounded(tex, {r.min.x, r.min.y}, {r.max.x, r.max.y}, {a.x, a.y}, {b.x, b.y}, ToU32(color), rounding);
  else
    dl->AddImage(tex, {r.min.x, r.min.y}, {r.max.x, r.max.y}, {a.x, a.y}, {b.x, b.y}, ToU32(color));
  ui.EndWidget();
}

}  // namespace engine::ui
