/*
 * Fills a row of slot buttons with live bodies, one page at a time, and hands a chosen one to the
 * close-up. Start takes the page size from the wired buttons, then LoadPage destroys the old
 * previews and builds new ones from the records the menu holds. The planets vector runs parallel
 * to the slots, which lets SelectPlanet turn a gallery index back into a preview. During a
 * close-up the other previews are switched off, not destroyed, so ReturnFromZoomInMenu can show
 * the same page without rebuilding it.
 */
#include "gallery/GalleryPlanetList.h"

#include <algorithm>

#include "camera/CamManager.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/os/Log.h"
#include "engine/ui/Localization.h"
#include "gallery/GalleryManager.h"
#include "gallery/GalleryPlanetMenu.h"
#include "gallery/PreviewPlacement.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"

void GalleryPlanetList::Awake() {
  OnMessage("SelectPlanet", &GalleryPlanetList::SelectPlanet);
  OnMessage("NextPage", &GalleryPlanetList::NextPage);
  OnMessage("PrevPage", &GalleryPlanetList::PrevPage);
  OnMessage("ExitPage", &GalleryPlanetList::ExitPage);
}

void GalleryPlanetList::OnDestroy() { ClearPreviews(); }

void GalleryPlanetList::Start() {
  // Has to be set before LoadPage, which loops over this many slots.
  pageAmount = static_cast<int>(buttons.size());
  planetCount = GalleryManager::LoadNumberOfPlanetInGallery();
  if (auto* l = countLabel.get()) l->SetText(GetString("Planets in Gallery") + " : " + std::to_string(planetCount));
  LoadPage();
}

void GalleryPlanetList::ClearPreviews() {
  for (auto& h : planets)
    if (PlanetSystem* p = h.get()) p->node()->Destroy();
  planets.clear();
}

std::shared_ptr<GameDefine::PlanetDetail> GalleryPlanetList::LoadPlanetDetal(int index) const {
  GalleryPlanetMenu* m = menu.get();
  if (!m || !m->gallery || index < 0 || index >= m->numberOfPlanetInGallery || index >= m->gallery->NumberOfPlanet())
    return nullptr;
  return m->gallery->planets[index];
}

void GalleryPlanetList::LoadPage() {
  ClearPreviews();
  GalleryPlanetMenu* m = menu.get();
  Creator* creator = Creator::share;
  for (int k = 0; k < pageAmount; ++k) {
    GalleryButton* button = k < static_cast<int>(buttons.size()) ? buttons[k].get() : nullptr;
    // Gallery index of slot k: with 6 slots, page 2 covers indexes 12 to 17. An index past the end
    // yields no record, and its slot is configured with -1.
    const int i = pageIndex * pageAmount + k;
    auto detail = LoadPlanetDetal(i);
    PlanetSystem* preview = detail && creator ? creator->CreatePlanet(detail) : nullptr;
    if (!preview) {
      if (detail) engine::LogWarning("gallery: body " + std::to_string(i + 1) + " cannot be shown");
      if (button) button->Config(-1);
      // An empty handle holds the place, so planets[k] still belongs to slot k after a gap.
      planets.emplace_back();
      continue;
    }
    if (button) button->Config(i);
    if (engine::Node* light = topLight.get()) engine::Broadcast(preview->node(), "ConfigSunPosition", light);
    preview->ReConfigRotationAxis();
    preview->ConfigPlanetSelfRotation();
    if (button && m) preview->node()->SetPosition(m->WorldPosition(glm::vec2(button->node()->Position())));
    FitPreview(preview, slotRadius);
    planets.emplace_back(preview);
  }
  const int count = m ? m->numberOfPlanetInGallery : 0;
  if (engine::Node* p = prevButton.get()) p->SetActive(pageIndex > 0);
  // Shown while bodies remain after this page: with 6 slots and 12 bodies, page 0 gives 6 < 12,
  // but page 1 gives 12 < 12 and hides the button.
  if (engine::Node* n = nextButton.get()) n->SetActive(pageAmount * (pageIndex + 1) < count);
}

void GalleryPlanetList::NextPage() {
  ++pageIndex;
  LoadPage();
}

void GalleryPlanetList::PrevPage() {
  if (pageIndex > 0) --pageIndex;
  LoadPage();
}

void GalleryPlanetList::ExitPage() {
  if (engine::World* w = world()) w->LoadScreen("MainScene");
}

void GalleryPlanetList::SelectPlanet(int index) {
  GalleryPlanetMenu* m = menu.get();
  if (!m || pageAmount <= 0 || index < 0) return;
  // Undoes the index sum of LoadPage: with 6 slots, index 14 is slot 2 of page 2.
  const int slot = index % pageAmount;
  PlanetSystem* p = slot < static_cast<int>(planets.size()) ? planets[slot].get() : nullptr;
  if (!p) return;
  // The close-up shows the body at its own size; the page fits it into its slot again on return.
  UnfitPreview(p);
  if (CamManager* rig = m->camManager) {
    rig->node()->SetPosition(p->node()->Position());
    if (rig->cam) {
      rig->cam->node()->SetActive(true);
      // Frame the body with what it carries.
      p->CalculateAllocateRadius();
      const float r = std::max(p->PlanetAllocatedRadius, p->PlanetRadius()) * p->node()->LocalScale().x;
      // The floor keeps the view from collapsing around a tiny body: r = 0.1 gives a size of 0.3,
      // r = 2 gives 3.
      rig->DirectConfigCamSize(std::max(r, 0.2f) * 1.5f);
    }
  }
  if (engine::gfx::Camera* c = m->cam.get()) c->node()->SetActive(false);
  for (auto& h : planets)
    if (PlanetSystem* other = h.get()) other->node()->SetActive(other == p);
  m->LoadZoomInMenu(p, index);
}

void GalleryPlanetList::ReturnFromZoomInMenu() {
  for (auto& h : planets)
    if (PlanetSystem* p = h.get()) {
      p->node()->SetActive(true);
      FitPreview(p, slotRadius);
    }
}

std::string GalleryPlanetList::GetString(std::string_view text) { return engine::ui::Localization::Instance().Get(text); }
