/*
 * Offers a new orbit only while the gallery holds a body; otherwise a message takes the button's
 * place.
 */
#include "editor/SolarAddOrbitMenu.h"

#include "engine/ui/Localization.h"
#include "gallery/GalleryManager.h"
#include "simulation/SolarSystem.h"

void SolarAddOrbitMenu::OnEnable() {
  ButtonAP* button = addButton.get();
  if (GalleryManager::LoadNumberOfPlanetInGallery() > 0) {
    if (auto* l = messageLabel.get()) l->SetText("");
    const SolarSystem* s = solar.get();
    if (button) {
      button->node()->SetActive(true);
      // Three orbits make 10 * 3 + 5 = 35 AP; a missing system counts as having none.
      button->ConfigAmount(Price(s ? static_cast<int>(s->orbits.size()) : 0));
    }
  } else {
    if (auto* l = messageLabel.get()) l->SetText(engine::ui::GetString("No Planet in Gallery"));
    if (button) button->node()->SetActive(false);
  }
}
