#include "menu/LayoutKit.h"

#include <algorithm>

#include <glm/vec3.hpp>

#include "engine/Layers.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "camera/CamManager.h"
#include "menu/MenuAreaViewport.h"
#include "menu/MessageLabel.h"

using namespace engine;
using namespace engine::ui;

namespace LayoutKit {

namespace {

std::shared_ptr<gfx::Material> StarMaterial(glm::vec2 tiling, Color tint) {
  auto mat = gfx::Material::Create("Unlit");
  mat->SetTexture("_MainTex", gfx::TextureLibrary::Get().starField());
  mat->SetTextureScale("_MainTex", tiling);
  mat->SetColor("_Color", tint);
  mat->renderQueue = gfx::RenderQueue::kBackground;
  mat->depthWrite = false;
  return mat;
}

}  // namespace

Node* At(Node* parent, const std::string& name, glm::vec2 p) {
  Node* n = parent->AddChild(name);
  n->SetLocalPosition({p.x, p.y, 0});
  return n;
}

Label* AddLabel(Node* parent, const std::string& name, glm::vec2 p, glm::vec2 size, float font, HAlign align) {
  auto* l = At(parent, name, p)->AddComponent<Label>();
  l->size = size;
  l->fontSize = font;
  l->align = align;
  return l;
}

Button* AddButton(Node* parent, const std::string& name, glm::vec2 p, glm::vec2 size, Button::Style style,
                  const char* icon) {
  auto* b = At(parent, name, p)->AddComponent<Button>();
  b->size = size;
  b->style = style;
  b->icon = icon;
  return b;
}

Node* AddStarQuad(Node* camNode, float distance, float size, glm::vec2 tiling) {
  Node* stars = camNode->AddChild("StarField");
  stars->AddComponent<gfx::MeshRenderer>(gfx::MeshFactory::Shared("Quad"),
                                         StarMaterial(tiling, Color(0.6f, 0.62f, 0.75f, 1)));
  stars->SetLocalPosition({0, 0, distance});
  stars->SetLocalScale(glm::vec3(size, size, 1));
  return stars;
}

CostButton AddCostButton(Node* parent, const std::string& name, glm::vec2 p, glm::vec2 size, Button::Style style,
                         const char* captionKey, const char* icon) {
  CostButton out;
  out.button = AddButton(parent, name, p, size, style);
  Node* n = out.button->node();
  const bool hasCaption = captionKey && *captionKey;
  const float priceFont = std::min(30.0f, size.y * 0.3f);
  if (hasCaption) {
    out.caption = AddLabel(n, "Caption", {0, size.y * 0.17f}, {size.x - 24, size.y * 0.4f}, std::min(32.0f, size.y * 0.28f));
    out.caption->SetKey(captionKey);
    out.price = AddLabel(n, "Price", {0, -size.y * 0.22f}, {size.x - 40, priceFont * 1.4f}, priceFont);
  } else {
    float left = -size.x * 0.5f + 16;
    if (icon && *icon) {
      const float iconSize = size.y * 0.52f;
      auto* image = At(n, "Icon", {left + 8 + iconSize * 0.5f, 0})->AddComponent<engine::ui::Image>(icon);
      image->size = {iconSize, iconSize};
      image->raycastTarget = false;
      left += 8 + iconSize;
    }
    const float right = size.x * 0.5f - 16;
    out.price = AddLabel(n, "Price", {(left + right) * 0.5f, 0}, {right - left, size.y * 0.6f}, priceFont * 1.2f);
  }
  out.price->color = engine::ui::theme::kText;
  out.price->plate = {0.02f, 0.04f, 0.12f, 0.55f};
  return out;
}

Node* AddSkyBox(Node* parent, float size, int layer) {
  // Six faces of a cube rather than a sphere: a sphere's texture squeezes to a point at its
  // poles, and the stars there smear into radial streaks. On a cube every face tiles the same
  // star texture evenly, so the sky looks alike in every direction.
  Node* sky = parent->AddChild("StarField");
  sky->SetLocalScale(size);
  sky->SetLayer(layer);
  auto material = StarMaterial({2, 2}, Color(0.55f, 0.55f, 0.68f, 1));
  material->cull = gfx::CullMode::None;  // seen from inside
  const struct {
    glm::vec3 at, euler;
  } faces[] = {{{0, 0, 0.5f}, {0, 0, 0}},  {{0, 0, -0.5f}, {0, 180, 0}}, {{0.5f, 0, 0}, {0, 90, 0}},
               {{-0.5f, 0, 0}, {0, -90, 0}}, {{0, 0.5f, 0}, {-90, 0, 0}}, {{0, -0.5f, 0}, {90, 0, 0}}};
  for (const auto& f : faces) {
    Node* face = sky->AddChild("Face");
    face->SetLayer(layer);
    face->SetLocalPosition(f.at);
    face->SetLocalEulerAngles(f.euler);
    face->AddComponent<gfx::MeshRenderer>(gfx::MeshFactory::Shared("Quad"), material);
  }
  return sky;
}

gfx::Camera* AddSkyCamera(Node* camNode, int skyLayer) {
  auto* skyCam = camNode->AddChild("SkyCamera")->AddComponent<gfx::Camera>();
  skyCam->depth = -3;
  skyCam->fieldOfView = 60;
  skyCam->cullingMask = Layers::Bit(skyLayer);
  skyCam->backgroundColor = {0.008f, 0.01f, 0.03f, 1};
  skyCam->farClipPlane = 3000;
  return skyCam;
}

Node* AddPreviewCamera(Node* root, int layer, float depth) {
  Node* n = root->AddChild("GalleryCamera");
  auto* cam = n->AddComponent<gfx::Camera>();
  cam->orthographic = true;
  cam->orthographicSize = 16;
  cam->depth = depth;
  // Its own backdrop: whatever the screen shows behind does not show through the page of stars.
  cam->clearFlags = gfx::ClearFlags::SolidColor;
  cam->backgroundColor = {0.012f, 0.016f, 0.045f, 1};
  cam->cullingMask = Layers::Bit(layer);
  cam->nearClipPlane = 1;
  cam->farClipPlane = 1000;
  AddStarQuad(n, 800, 80, {3, 3})->SetLayer(layer);
  n->SetActive(false);
  return n;
}

MessageLabel* AddMessageLine(Node* parent, float fromBottom, const char* name) {
  Node* n = parent->AddChild(name);
  n->AddComponent<engine::ui::Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, fromBottom));
  auto* l = n->AddComponent<engine::ui::Label>();
  l->size = {680, 60};
  l->fontSize = 38;
  l->color = {1, 1, 1, 0};
  auto* m = n->AddComponent<MessageLabel>();
  m->LabelMessage = l;
  return m;
}

CamManager* AddSystemCameraRig(engine::Node* root, int skyLayer, int previewLayer, float bottomUnits) {
  using engine::Layers;
  CamManager::RigSettings rig;
  rig.cullingMask = Layers::kEverything & ~Layers::Bit(previewLayer) & ~Layers::Bit(skyLayer);
  CamManager* cam = CamManager::CreateRig(root, rig);
  // Below the preview camera in both of its depths, so previews always draw over the system.
  cam->cam->depth = -2;
  cam->cam->clearFlags = engine::gfx::ClearFlags::Depth;
  // The sky has its own camera riding on the main one with a fixed field of view, so zooming in
  // on a system does not blow the stars up.
  AddSkyCamera(cam->cam->node(), skyLayer);
  AddSkyBox(root, 2000, skyLayer);  // its corners stay inside the sky camera's far plane
  auto* viewport = cam->cam->node()->AddComponent<MenuAreaViewport>();
  viewport->cams.emplace_back(cam->cam);
  viewport->bottomUnits = bottomUnits;
  return cam;
}

}  // namespace LayoutKit
