#pragma once
#include <string>
#include <string_view>

#include "economy/ButtonGP.h"
#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menu/CCMenu.h"

class GalleryPlanetMenu;
class PlanetSystem;

// The close-up of one gallery body: its name, and for GP a colour editor of its kind, with an
// undo back to the colours last saved. The edited colours are saved when the close-up is left.
//
// A colour editor is a menu that, right after it is shown, receives the named message
// "ConfigColorTarget" with the body's node (it takes the kind's control from there and changes
// the record in place) and sends "BackFromColorMenu" to its targetControl when it is done.
class GalleryZoomIn : public engine::Component {
 public:
  static constexpr int kStarPrice = 30;
  static constexpr int kGasPrice = 25;
  static constexpr int kRockPrice = 20;

  engine::Handle<GalleryPlanetMenu> menu;
  engine::Handle<CCMenu> sunColorMenu, gasColorMenu, rockColorMenu;
  engine::Handle<engine::ui::Label> planetLabel;
  engine::Handle<engine::Node> mainUI;
  engine::Handle<ButtonGP> editButton;
  engine::Handle<engine::Node> undoButton;
  engine::Handle<PlanetSystem> planet;
  engine::Handle<CCMenu> currentMenu;
  bool needSave = false;
  int currentIndex = -1;

  // The colour picker the editors open: a node of this name beside the close-up.
  static constexpr const char* kColorPickerNode = "ColorSubMenu";

  void Awake() override;
  // The back key while the close-up shows: one step back.
  void OnBackKey();

  void ShowPlanet(PlanetSystem* p, int index);
  void OnClickEditButton();
  void OnClickUndoButton();
  void SaveChange();
  void BackFromColorMenu();
  void BackToMainListMenu();
  static std::string GetString(std::string_view text);
  // The colour editor for the body's kind; nullptr for kinds without one or when none is wired.
  CCMenu* ColorMenuFor(const PlanetSystem* p) const;

 private:
  void ShowMessage(std::string_view key);
};
