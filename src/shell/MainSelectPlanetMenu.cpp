/*
 * Turns the gallery's stars into pages of live previews and hands one chosen star to the hub.
 * ConfigGallery collects the stars and must run before Show, which builds the page; entry i of
 * planets belongs to button i. SelectPlanet swaps the page for the confirm panel, then
 * ConfirmSelect takes the star out of the saved gallery and sends it on, or CancelSelect brings
 * the page back.
 */
#include "shell/MainSelectPlanetMenu.h"

#include "engine/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/os/Log.h"
#include "gallery/GalleryManager.h"
#include "gallery/PreviewPlacement.h"
#include "model/LayerTools.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"

void MainSelectPlanetMenu::Awake() {
  OnMessage("SelectPlanet", &MainSelectPlanetMenu::SelectPlanet);
  OnMessage("NextPage", &MainSelectPlanetMenu::NextPage);
  OnMessage("PrevPage", &MainSelectPlanetMenu::PrevPage);
  OnMessage("ConfirmSelect", &MainSelectPlanetMenu::ConfirmSelect);
  OnMessage("CancelSelect", &MainSelectPlanetMenu::CancelSelect);
  OnMessage("BackToParentMenu", &MainSelectPlanetMenu::BackToParentMenu);
}

void MainSelectPlanetMenu::OnDestroy() { ClearPreviews(); }

void MainSelectPlanetMenu::ConfigGallery(std::shared_ptr<GameDefine::PlanetGallery> g) {
  gallery = std::move(g);
  stars.clear();
  if (gallery)
    for (const auto& p : gallery->planets)
      if (p && p->type == GameDefine::PlanetType::sun) stars.push_back(p);
  // One star per button, so the layout's button count is the page size. pageIndex is left as it
  // was, and LoadPage corrects it if the gallery has shrunk.
  pageAmount = static_cast<int>(buttons.size());
  // With the default refPosition the camera lands at (0, -10000, -500).
  if (engine::gfx::Camera* cam = galleryCam.get()) cam->node()->SetPosition(refPosition + glm::vec3(0, 0, -500));
}

void MainSelectPlanetMenu::Show() {
  // Orthographic size is half the visible height: a canvas 1200 units high at 100 units per world
  // unit gives 6. It is set before LoadPage, which places the previews through this camera.
  if (engine::gfx::Camera* cam = galleryCam.get(); cam && uiUnitsPerWorldUnit > 0)
    if (const engine::ui::UiSystem* ui = engine::ui::UiSystem::Current())
      cam->orthographicSize = ui->canvasSize().y * 0.5f / uiUnitsPerWorldUnit;
  LoadPage();
  if (engine::Node* m = menu.get()) m->SetActive(true);
  if (engine::gfx::Camera* cam = galleryCam.get()) cam->node()->SetActive(true);
  CCMenu::Show();
}

void MainSelectPlanetMenu::Hidden() {
  if (engine::gfx::Camera* cam = galleryCam.get()) cam->node()->SetActive(false);
  ClearPreviews();
  if (engine::Node* m = menu.get()) m->SetActive(false);
  if (engine::Node* s = subMenu.get()) s->SetActive(false);
  CCMenu::Hidden();
}

void MainSelectPlanetMenu::ClearPreviews() {
  for (auto& h : planets)
    if (PlanetSystem* p = h.get()) p->node()->Destroy();
  planets.clear();
}

void MainSelectPlanetMenu::SetGalleryCamDepth(float depth) {
  if (engine::gfx::Camera* cam = galleryCam.get()) cam->depth = depth;
}

void MainSelectPlanetMenu::LoadPage() {
  ClearPreviews();
  // With 6 buttons and 12 stars left, page 2 would start at index 12, past the last index 11, so
  // pageIndex becomes (12 - 1) / 6 = 1.
  const int starCount = static_cast<int>(stars.size());
  // A page left behind by a smaller gallery would show nothing: step back to the last page.
  if (pageAmount > 0 && pageIndex > 0 && pageAmount * pageIndex >= starCount)
    pageIndex = starCount == 0 ? 0 : (starCount - 1) / pageAmount;
  Creator* creator = Creator::share;
  engine::gfx::Camera* cam = galleryCam.get();
  for (int i = 0; i < pageAmount; ++i) {
    GalleryButton* button = i < static_cast<int>(buttons.size()) ? buttons[i].get() : nullptr;
    // An index into stars, not into the whole gallery: slot 1 of page 2 with 6 buttons is 6 * 2 +
    // 1 = 13.
    const int k = pageAmount * pageIndex + i;
    auto detail = LoadPlanetDetal(k);
    PlanetSystem* preview = detail && creator ? creator->CreatePlanet(detail) : nullptr;
    if (!preview) {
      if (detail) engine::LogWarning("star picker: star " + std::to_string(k + 1) + " cannot be shown");
      if (button) button->Config(-1);
      planets.emplace_back();  // keeps the slot order of the list
      continue;
    }
    if (button) button->Config(k);
    if (cam) engine::Broadcast(preview->node(), "ConfigSunPosition", cam->node());
    preview->ReConfigRotationAxis();
    preview->ConfigPlanetSelfRotation();
    PlaceInSlot(preview, i);
    LayerTools::ChangeToLayer(kGalleryLayer, preview->node());
    planets.emplace_back(preview);
  }
  if (engine::Node* p = prevButton.get()) p->SetActive(pageIndex != 0);
  if (engine::Node* n = nextButton.get()) n->SetActive(pageAmount * (pageIndex + 1) < starCount);
}

void MainSelectPlanetMenu::PlaceInSlot(PlanetSystem* preview, int slot) {
  if (!preview) return;
  if (slot < static_cast<int>(buttons.size()))
    if (GalleryButton* button = buttons[slot].get())
      preview->node()->SetPosition(WorldPosition(glm::vec2(button->node()->Position())));
  // CancelSelect comes here with a preview that a pick may have enlarged, so the scale goes back
  // to 1 before the fit.
  preview->node()->SetLocalScale(1.0f);
  FitPreview(preview, slotRadius);
}

void MainSelectPlanetMenu::NextPage() {
  // A step past the end is corrected in LoadPage, which goes back to the last page.
  ++pageIndex;
  LoadPage();
}

void MainSelectPlanetMenu::PrevPage() {
  if (pageIndex > 0) --pageIndex;
  LoadPage();
}

std::shared_ptr<GameDefine::PlanetDetail> MainSelectPlanetMenu::LoadPlanetDetal(int index) const {
  if (index < 0 || index >= static_cast<int>(stars.size())) return nullptr;
  return stars[index];
}

glm::vec3 MainSelectPlanetMenu::WorldPosition(glm::vec2 uiPosition) const {
  return PreviewWorldPosition(galleryCam.get(), uiPosition);
}

void MainSelectPlanetMenu::SelectPlanet(int index) {
  if (!LoadPlanetDetal(index) || pageAmount <= 0) return;
  currentIndex = index;
  SetGalleryCamDepth(kPickedDepth);
  if (engine::Node* m = menu.get()) m->SetActive(false);
  if (engine::Node* s = subMenu.get()) s->SetActive(true);
  // The star's slot on its page: index 14 with 6 buttons is slot 2. This matches planets because
  // LoadPage stores an empty entry for a slot without a preview.
  const int keep = index % pageAmount;
  for (int i = 0; i < static_cast<int>(planets.size()); ++i)
    if (PlanetSystem* p = planets[i].get()) p->node()->SetActive(i == keep);
  if (pickedScale > 0 && keep < static_cast<int>(planets.size()))
    if (PlanetSystem* p = planets[keep].get()) {
      p->node()->SetPosition(WorldPosition(pickedUiPosition));
      // Multiplies the fitted scale instead of replacing it: a preview fitted to 0.5 with a
      // pickedScale of 2 ends at 1.0.
      p->node()->SetLocalScale(p->node()->LocalScale() * pickedScale);
    }
}

void MainSelectPlanetMenu::ConfirmSelect() {
  SetGalleryCamDepth(kPageDepth);
  // The star leaves the gallery and the change is saved before the hub is told, so a founded
  // system does not share its star with the gallery. If the founding fails, CreateSolar tries to
  // send the star back.
  auto star = LoadPlanetDetal(currentIndex);
  if (!star || !gallery) return;
  // By identity: other bodies of the gallery may lie between the stars.
  const int position = GalleryManager::RemoveByIdentity(*gallery, star.get());
  if (position < 0) {
    engine::LogError("star picker: the picked star is no longer in the gallery");
    CancelSelect();
    return;
  }
  if (!GalleryManager::SaveChange(gallery)) {
    // Not written: the star stays in the gallery and no system is founded on it.
    gallery->planets.insert(gallery->planets.begin() + position, star);
    CancelSelect();
    return;
  }
  if (engine::Node* s = subMenu.get()) s->SetActive(false);
  CallFunction("CreateSolar", engine::ObjectArg(star));
}

void MainSelectPlanetMenu::CancelSelect() {
  SetGalleryCamDepth(kPageDepth);
  if (engine::Node* m = menu.get()) m->SetActive(true);
  if (engine::Node* s = subMenu.get()) s->SetActive(false);
  for (int i = 0; i < static_cast<int>(planets.size()); ++i)
    if (PlanetSystem* p = planets[i].get()) {
      p->node()->SetActive(true);
      PlaceInSlot(p, i);
    }
}

void MainSelectPlanetMenu::BackToParentMenu() {
  if (!targetControl.get()) return;
  CallFunction("LoadMainMenu");
  // When this is the open menu, ChangeMenu hides it too; whichever pass comes second finds planets
  // empty and has no preview to destroy.
  Hidden();
}
