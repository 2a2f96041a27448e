/*
 * Shows one body, sells access to the colour editor of its kind, and writes the result when the
 * player leaves. ShowPlanet sets the body and its index, which the other steps rely on;
 * OnClickEditButton charges and opens the editor, and BackToMainListMenu saves and returns to the
 * page. The editor changes the record in memory, so the file still holds the earlier colours and
 * serves as the source for undo. The needSave flag links these steps: opening an editor or a
 * colour edit sets it, while an undo or a successful save clears it.
 */
#include "gallery/GalleryZoomIn.h"

#include <algorithm>
#include <iterator>

#include "engine/World.h"
#include "engine/os/Log.h"
#include "engine/ui/Localization.h"
#include "gallery/GalleryManager.h"
#include "gallery/GalleryPlanetMenu.h"
#include "menu/UiWiring.h"
#include "simulation/Creator.h"
#include "simulation/GasPlanetControl.h"
#include "simulation/PlanetSystem.h"
#include "simulation/RockPlanetControl.h"
#include "simulation/SunControl.h"

using GameDefine::PlanetType;

void GalleryZoomIn::Awake() {
  OnMessage("OnClickEditButton", &GalleryZoomIn::OnClickEditButton);
  OnMessage("OnClickUndoButton", &GalleryZoomIn::OnClickUndoButton);
  OnMessage("BackFromColorMenu", &GalleryZoomIn::BackFromColorMenu);
  OnMessage("BackToMainListMenu", &GalleryZoomIn::BackToMainListMenu);
  OnMessage("OnColorEdited", [this](const engine::MessageArg&) { needSave = true; });  // an edit after an undo is saved too
}

std::string GalleryZoomIn::GetString(std::string_view text) { return engine::ui::Localization::Instance().Get(text); }

void GalleryZoomIn::ShowMessage(std::string_view key) {
  if (GalleryPlanetMenu* m = menu.get())
    if (MessageLabel* label = m->message.get()) label->ShowMessage(GetString(key), 1.0f);
}

CCMenu* GalleryZoomIn::ColorMenuFor(const PlanetSystem* p) const {
  if (!p || !p->hasDetail()) return nullptr;
  switch (p->type()) {
    case PlanetType::sun: return sunColorMenu.get();
    case PlanetType::gas: return gasColorMenu.get();
    case PlanetType::rock: return rockColorMenu.get();
    default: return nullptr;
  }
}

void GalleryZoomIn::ShowPlanet(PlanetSystem* p, int index) {
  planet = p;
  currentIndex = index;
  // Edits belong to one visit, so the flag and the undo button start afresh with each body shown.
  needSave = false;
  if (engine::Node* u = undoButton.get()) u->SetActive(false);
  if (engine::Node* ui = mainUI.get()) ui->SetActive(true);
  if (!p || !p->hasDetail()) return;
  const struct {
    PlanetType type;
    const char* label;
    int price;
  } kinds[] = {{PlanetType::sun, "Edit Star Color", kStarPrice},
               {PlanetType::gas, "Edit Gas Planet Color", kGasPrice},
               {PlanetType::rock, "Edit Rock Planet Color", kRockPrice}};
  const auto* kind = std::find_if(std::begin(kinds), std::end(kinds), [&](const auto& k) { return k.type == p->type(); });
  // Only a kind with a colour editor can be edited; nothing is charged for what cannot be done,
  // and the heading then names the body's kind instead of offering an edit.
  const bool editable = kind != std::end(kinds) && ColorMenuFor(p);
  if (auto* l = planetLabel.get())
    l->SetText(editable ? GetString(kind->label) : Creator::GetPlanetName(static_cast<int>(p->type())));
  if (ButtonGP* b = editButton.get()) {
    if (kind != std::end(kinds)) b->ConfigAmount(kind->price);
    b->node()->SetActive(editable);
  }
}

void GalleryZoomIn::OnClickEditButton() {
  PlanetSystem* p = planet.get();
  ButtonGP* b = editButton.get();
  CCMenu* editor = ColorMenuFor(p);
  // Everything the edit needs is checked before the GP is taken, so a missing body, button or
  // editor costs nothing.
  if (!p || !b || !editor) return;
  if (!b->IsEnoughGP()) return;
  b->ConsumeGP();
  if (engine::Node* ui = mainUI.get()) ui->SetActive(false);
  if (engine::Node* u = undoButton.get()) u->SetActive(true);
  // Set before Show, since the editor reports back to this node when it is done.
  editor->targetControl = node();
  editor->Show();
  // After Show: messages reach only active nodes.
  engine::Send(editor->node(), "ConfigColorTarget", p->node());
  currentMenu = editor;
  // Set on opening, without waiting for a change, so leaving writes the gallery even if the player
  // altered no colour.
  needSave = true;
}

void GalleryZoomIn::BackFromColorMenu() {
  if (engine::Node* ui = mainUI.get()) ui->SetActive(true);
  if (CCMenu* m = currentMenu.get()) m->Hidden();
}

void GalleryZoomIn::OnClickUndoButton() {
  GalleryPlanetMenu* m = menu.get();
  PlanetSystem* p = planet.get();
  if (!m || !m->gallery || !p || !p->hasDetail()) return;
  // Read from the file again because the gallery in memory shares the record that the editor
  // changed in place.
  auto saved = GalleryManager::LoadGallery();
  std::shared_ptr<GameDefine::PlanetDetail> last =
      currentIndex >= 0 && currentIndex < saved->NumberOfPlanet() ? saved->planets[currentIndex] : nullptr;
  bool applied = false;
  // The stored record must be of the same kind as the body on show, and the index must also fit
  // the gallery in memory, which is written to below.
  if (last && last->type == p->type() && currentIndex < m->gallery->NumberOfPlanet()) {
    // The control on the node decides which kind of record is expected. If the cast to that kind
    // fails, applied stays false and neither the gallery nor the body's record is replaced.
    if (auto* sun = p->node()->GetComponent<SunControl>()) {
      if (auto d = std::dynamic_pointer_cast<GameDefine::SunDetail>(last)) {
        sun->ShowColors(d);
        applied = true;
      }
    } else if (auto* gas = p->node()->GetComponent<GasPlanetControl>()) {
      if (auto d = std::dynamic_pointer_cast<GameDefine::GasPlanetDetail>(last)) {
        gas->detail = d;
        gas->UpdateColor();
        applied = true;
      }
    } else if (auto* rock = p->node()->GetComponent<RockPlanetControl>()) {
      if (auto d = std::dynamic_pointer_cast<GameDefine::RockPlanetDetail>(last)) {
        rock->detail = d;
        rock->UpdateColor();
        applied = true;
      }
    }
  }
  if (!applied) {
    ShowMessage("Cannot undo");
    return;
  }
  // The gallery and the body must both point to the reloaded record. If either kept the old one,
  // later edits in place would no longer reach the gallery that SaveChange writes.
  m->gallery->planets[currentIndex] = last;
  p->planetDetail.front() = last;
  // Memory matches the file again, so there is nothing to write until OnColorEdited sets the flag
  // once more.
  needSave = false;
}

void GalleryZoomIn::SaveChange() {
  if (!needSave) return;
  GalleryPlanetMenu* m = menu.get();
  // A failed write leaves needSave set, so the change still counts as unsaved.
  if (!m || !GalleryManager::SaveChange(m->gallery)) {
    ShowMessage("Something Error!");
    return;
  }
  needSave = false;
}

void GalleryZoomIn::OnBackKey() {
  // One step back: the colour picker to its editor, the editor to the close-up (as their
  // "Return" buttons do), the close-up to the page.
  engine::Node* overlay = node()->parent();
  if (PressShownButton(overlay ? overlay->Find(kColorPickerNode) : nullptr, {"Back"})) return;
  if (CCMenu* editor = currentMenu.get(); editor && PressShownButton(editor->node(), {"Back"})) return;
  BackToMainListMenu();
}

void GalleryZoomIn::BackToMainListMenu() {
  // An editor that is still open is closed first, so it does not stay on screen over the page.
  if (CCMenu* editor = currentMenu.get())
    if (editor->node()->activeSelf()) editor->Hidden();
  // Saving comes before the return, while this view still holds the state of the edit.
  SaveChange();
  if (GalleryPlanetMenu* m = menu.get()) m->ReturnFromZoomInMenu();
}
