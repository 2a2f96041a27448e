/*
 * Holds the loaded gallery in memory and switches the screen between the page of previews and the
 * close-up. Each view has its own camera: the list's SelectPlanet turns the close-up camera on and
 * the page camera off, then calls LoadZoomInMenu, and ReturnFromZoomInMenu reverses both the
 * cameras and the views. The list and the close-up read and change the same gallery object through
 * this class.
 */
#include "gallery/GalleryPlanetMenu.h"

#include "camera/CamManager.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"
#include "engine/ui/Localization.h"
#include "gallery/GalleryManager.h"
#include "gallery/GalleryPlanetList.h"
#include "gallery/GalleryZoomIn.h"
#include "gallery/PreviewPlacement.h"
#include "simulation/PlanetSystem.h"

void GalleryPlanetMenu::Awake() {
  // Loaded in Awake because the list's Start already reads these records when it builds its first
  // page.
  gallery = GalleryManager::LoadGallery();
  numberOfPlanetInGallery = gallery->NumberOfPlanet();
}

float GalleryPlanetMenu::PageCameraSize(float base, float width, float height) {
  if (width <= 0 || height <= 0) return base;
  const float aspect = height / width;
  // The visible half-width is size / aspect, so a size of aspect * 5.625 holds it at 5.625. A 1080
  // x 2400 screen has aspect 2.222 and gets size 12.5.
  return aspect > kTallAspect ? aspect * kSizePerAspect : base;
}

void GalleryPlanetMenu::Start() {
  if (engine::gfx::Camera* c = cam.get())
    c->orthographicSize = PageCameraSize(c->orthographicSize, static_cast<float>(c->pixelWidth()),
                                         static_cast<float>(c->pixelHeight()));
  if (GalleryZoomIn* zoom = zoomInMenu.get()) zoom->node()->SetActive(false);
  if (GalleryPlanetList* list = galleryListMenu.get()) list->node()->SetActive(true);
}

void GalleryPlanetMenu::Update() {
  const engine::input::Input* in = engine::input::CurrentInput();
  if (!in || !in->WasBackPressed()) return;
  // The close-up is tested first and the page only otherwise, so one press never takes both steps.
  if (GalleryZoomIn* zoom = zoomInMenu.get(); zoom && zoom->node()->activeInHierarchy())
    zoom->OnBackKey();
  else if (GalleryPlanetList* list = galleryListMenu.get(); list && list->node()->activeInHierarchy())
    list->ExitPage();
}

glm::vec3 GalleryPlanetMenu::WorldPosition(glm::vec2 uiPosition) const { return PreviewWorldPosition(cam.get(), uiPosition); }

void GalleryPlanetMenu::SaveChange(int index, std::shared_ptr<GameDefine::PlanetDetail> detail) {
  if (!gallery || index < 0 || index >= gallery->NumberOfPlanet() || !detail) {
    if (MessageLabel* m = message.get()) m->ShowMessage(GetString("Something Error!"), 1.0f);
    return;
  }
  gallery->planets[index] = std::move(detail);
  if (!GalleryManager::SaveChange(gallery))
    if (MessageLabel* m = message.get()) m->ShowMessage(GetString("Something Error!"), 1.0f);
}

void GalleryPlanetMenu::LoadZoomInMenu(PlanetSystem* planet, int index) {
  // The close-up is filled before its node is switched on, so it does not appear with the previous
  // body's texts.
  if (GalleryZoomIn* zoom = zoomInMenu.get()) zoom->ShowPlanet(planet, index);
  if (GalleryPlanetList* list = galleryListMenu.get()) list->node()->SetActive(false);
  if (GalleryZoomIn* zoom = zoomInMenu.get()) zoom->node()->SetActive(true);
}

void GalleryPlanetMenu::ReturnFromZoomInMenu() {
  if (GalleryZoomIn* zoom = zoomInMenu.get()) zoom->node()->SetActive(false);
  if (engine::gfx::Camera* c = cam.get()) c->node()->SetActive(true);
  if (camManager && camManager->cam) camManager->cam->node()->SetActive(false);
  if (GalleryPlanetList* list = galleryListMenu.get()) {
    // Reactivates and refits the previews that SelectPlanet had hidden or set to full size.
    list->ReturnFromZoomInMenu();
    list->node()->SetActive(true);
  }
}

std::string GalleryPlanetMenu::GetString(std::string_view text) { return engine::ui::Localization::Instance().Get(text); }
