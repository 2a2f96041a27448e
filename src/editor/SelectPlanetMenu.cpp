/*
 * Shows the gallery page by page as live bodies and reports the index of the confirmed one.
 * ConfigMenuCallback and ConfigGallery come before Show, which builds the page. LoadPage fills one
 * planets entry per button, so a slot number serves both lists and, with pageIndex, gives the
 * gallery index. SelectPlanet narrows the view to one preview until ConfirmSelect or CancelSelect.
 * This menu destroys its previews on a page change, on hiding and when it is destroyed itself.
 */
#include "editor/SelectPlanetMenu.h"

#include "engine/World.h"
#include "engine/os/Log.h"
#include "engine/ui/UiSystem.h"
#include "gallery/PreviewPlacement.h"
#include "model/LayerTools.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"

void SelectPlanetMenu::Awake() {
  share = this;
  pageAmount = static_cast<int>(buttons.size());
  OnMessage("SelectPlanet", &SelectPlanetMenu::SelectPlanet);
  OnMessage("NextPage", &SelectPlanetMenu::NextPage);
  OnMessage("PrevPage", &SelectPlanetMenu::PrevPage);
  OnMessage("ConfirmSelect", &SelectPlanetMenu::ConfirmSelect);
  OnMessage("CancelSelect", &SelectPlanetMenu::CancelSelect);
  OnMessage("BackToParentMenu", &SelectPlanetMenu::BackToParentMenu);
}

void SelectPlanetMenu::OnDestroy() {
  ClearPreviews();
  // A newer menu may have taken over share by now; its pointer must survive the end of this one.
  if (share == this) share = nullptr;
}

void SelectPlanetMenu::ConfigMenuCallback(engine::Node* target, std::string resultFunc, std::string backFunction) {
  targetControl = target;
  func = std::move(resultFunc);
  backFunc = std::move(backFunction);
}

void SelectPlanetMenu::ConfigGallery(std::shared_ptr<GameDefine::PlanetGallery> g) {
  gallery = std::move(g);
  // Counted again, since buttons added after Awake would otherwise be left out of the page size.
  pageAmount = static_cast<int>(buttons.size());
  // With the default refPosition the camera goes to (0, -10000, -500), far from anything near the
  // world's origin. Slot positions are worked out through this camera, so the previews follow it.
  if (engine::gfx::Camera* cam = galleryCam.get()) cam->node()->SetPosition(refPosition + glm::vec3(0, 0, -500));
}

int SelectPlanetMenu::NumberOfPlanet() const { return gallery ? static_cast<int>(gallery->planets.size()) : 0; }

void SelectPlanetMenu::Show() {
  // The size is half the view's height in world units: a canvas 1000 high at 50 units per world
  // unit gives 1000 * 0.5 / 50 = 10. It has to be set before LoadPage, which places the previews
  // through this camera.
  if (engine::gfx::Camera* cam = galleryCam.get(); cam && uiUnitsPerWorldUnit > 0)
    if (const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current())
      cam->orthographicSize = ui->canvasSize().y * 0.5f / uiUnitsPerWorldUnit;
  SetGalleryCamDepth(kPageDepth);
  LoadPage();
  if (engine::Node* m = menu.get()) m->SetActive(true);
  if (engine::Node* s = subMenu.get()) s->SetActive(false);
  if (engine::gfx::Camera* cam = galleryCam.get()) cam->node()->SetActive(true);
  CCMenu::Show();
}

void SelectPlanetMenu::Hidden() {
  if (engine::gfx::Camera* cam = galleryCam.get()) cam->node()->SetActive(false);
  ClearPreviews();
  if (engine::Node* m = menu.get()) m->SetActive(false);
  if (engine::Node* s = subMenu.get()) s->SetActive(false);
  CCMenu::Hidden();
}

void SelectPlanetMenu::ClearPreviews() {
  for (auto& h : planets)
    if (PlanetSystem* p = h.get()) p->node()->Destroy();
  planets.clear();
}

void SelectPlanetMenu::SetGalleryCamDepth(float depth) {
  if (engine::gfx::Camera* cam = galleryCam.get()) cam->depth = depth;
}

void SelectPlanetMenu::LoadPage() {
  ClearPreviews();
  // With 6 slots and 12 bodies, page 2 is past the end (6 * 2 >= 12) and becomes (12 - 1) / 6 =
  // page 1.
  const int count = NumberOfPlanet();
  // A page left behind by a smaller gallery would show nothing: step back to its last page.
  if (pageAmount > 0 && pageIndex > 0 && pageAmount * pageIndex >= count)
    pageIndex = count == 0 ? 0 : (count - 1) / pageAmount;
  if (pageIndex < 0) pageIndex = 0;
  Creator* creator = Creator::share;
  engine::gfx::Camera* cam = galleryCam.get();
  for (int k = 0; k < pageAmount; ++k) {
    GalleryButton* button = buttons[k].get();
    const int i = pageAmount * pageIndex + k;
    auto detail = LoadPlanetDetal(i);
    PlanetSystem* preview = detail && creator ? creator->CreatePlanet(detail) : nullptr;
    if (!preview) {
      if (detail) engine::LogWarning("planet picker: body " + std::to_string(i + 1) + " cannot be shown");
      // SelectPlanet turns an index of -1 down, because LoadPlanetDetal finds no record for it.
      if (button) button->Config(-1);
      planets.emplace_back();  // keeps the slot order of the list
      continue;
    }
    if (button) button->Config(i);
    if (cam) engine::Broadcast(preview->node(), "ConfigSunPosition", cam->node());
    preview->ReConfigRotationAxis();
    preview->ConfigPlanetSelfRotation();
    PlaceInSlot(preview, k);
    LayerTools::ChangeToLayer(kGalleryLayer, preview->node());
    planets.emplace_back(preview);
  }
  if (engine::Node* p = prevButton.get()) p->SetActive(pageIndex > 0);
  // A next page needs at least one body: 12 bodies in 6 slots end at page 1, as 6 * 2 is not below
  // 12.
  if (engine::Node* n = nextButton.get()) n->SetActive(pageAmount * (pageIndex + 1) < count);
}

void SelectPlanetMenu::PlaceInSlot(PlanetSystem* preview, int slot) {
  if (!preview) return;
  if (slot < static_cast<int>(buttons.size()))
    if (GalleryButton* button = buttons[slot].get())
      preview->node()->SetPosition(WorldPosition(glm::vec2(button->node()->Position())));
  // Back to scale 1 before fitting, so that a preview enlarged by SelectPlanet does not carry its
  // enlargement into the slot.
  preview->node()->SetLocalScale(1.0f);
  if (slotRadius > 0) FitPreview(preview, slotRadius);
}

void SelectPlanetMenu::NextPage() {
  if (pageAmount * (pageIndex + 1) >= NumberOfPlanet()) return;
  ++pageIndex;
  LoadPage();
}

void SelectPlanetMenu::PrevPage() {
  if (pageIndex <= 0) return;
  --pageIndex;
  LoadPage();
}

std::shared_ptr<GameDefine::PlanetDetail> SelectPlanetMenu::LoadPlanetDetal(int index) const {
  if (!gallery || index < 0 || index >= static_cast<int>(gallery->planets.size())) return nullptr;
  return gallery->planets[index];
}

glm::vec3 SelectPlanetMenu::WorldPosition(glm::vec2 uiPosition) const {
  return PreviewWorldPosition(galleryCam.get(), uiPosition);
}

void SelectPlanetMenu::SelectPlanet(int index) {
  if (!LoadPlanetDetal(index) || pageAmount <= 0) return;
  currentIndex = index;
  SetGalleryCamDepth(kPickedDepth);
  if (engine::Node* m = menu.get()) m->SetActive(false);
  if (engine::Node* s = subMenu.get()) s->SetActive(true);
  // The index counts through the whole gallery, the remainder gives the slot: 8 with 6 slots is
  // slot 2 of page 1.
  const int keep = index % pageAmount;
  for (int i = 0; i < static_cast<int>(planets.size()); ++i)
    if (PlanetSystem* p = planets[i].get()) p->node()->SetActive(i == keep);
  if (pickedScale > 0 && keep < static_cast<int>(planets.size()))
    if (PlanetSystem* p = planets[keep].get()) {
      p->node()->SetPosition(WorldPosition(pickedUiPosition));
      // Multiplies the fitted scale instead of replacing it: a preview fitted at 0.5 with a
      // pickedScale of 3 is shown at 1.5.
      p->node()->SetLocalScale(p->node()->LocalScale() * pickedScale);
    }
}

void SelectPlanetMenu::ConfirmSelect() {
  SetGalleryCamDepth(kPageDepth);
  if (!LoadPlanetDetal(currentIndex)) return;  // nothing picked: stays on the confirm panel's page
  // The picker is not hidden here; that is left to the receiver.
  CallFunction(func, currentIndex);
}

void SelectPlanetMenu::CancelSelect() {
  SetGalleryCamDepth(kPageDepth);
  if (engine::Node* m = menu.get()) m->SetActive(true);
  if (engine::Node* s = subMenu.get()) s->SetActive(false);
  for (int i = 0; i < static_cast<int>(planets.size()); ++i)
    if (PlanetSystem* p = planets[i].get()) {
      p->node()->SetActive(true);
      // The list position is used as the slot, which is why LoadPage keeps empty entries.
      PlaceInSlot(p, i);
    }
}

void SelectPlanetMenu::BackToParentMenu() {
  // With no opener left to take over, the picker stays open.
  if (!targetControl.get()) return;
  CallFunction(backFunc);
  Hidden();
}
