#include "menu/LayoutKit.h"

#include <glm/vec3.hpp>

#include "engine/Layers.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "camera/CamManager.h"
#include "menu/MenuAreaViewport.h"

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

Node* AddSkySphere(Node* parent, float diameter) {
  Node* sky = parent->AddChild("StarField");
  sky->AddComponent<gfx::MeshRenderer>(gfx::MeshFactory::Shared("Sphere"),
                                       StarMaterial({6, 3}, Color(0.55f, 0.55f, 0.68f, 1)));
  sky->SetLocalScale(diameter);  // the shared sphere has radius 0.5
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
  AddSkySphere(root, 3000)->SetLayer(skyLayer);
  auto* viewport = cam->cam->node()->AddComponent<MenuAreaViewport>();
  viewport->cams.emplace_back(cam->cam);
  viewport->bottomUnits = bottomUnits;
  return cam;
}

}  // namespace LayoutKit
