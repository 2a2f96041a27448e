#pragma once
#include "engine/Message.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "model/PlanetColor.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"

class SunControl;
namespace GameDefine {
struct SunDetail;
}

// Recolours a star: its main surface colour, the dark colour of the surface and the colour of
// its glow and flares. Each swatch opens the shared picker; every move recolours the record in
// place and the live star at once; after each change "OnColorEdited" goes to targetControl, so
// that an edit made after an undo is saved as well.
class EditorSunColor : public CCMenu {
 public:
  engine::Handle<SunControl> sunControl;
  engine::Handle<engine::Node> mainMenu;
  engine::Handle<engine::ui::Image> mainColor, darkColor, flareColor;
  engine::Handle<ButtonSimple> mainColorButton, darkColorButton, flareColorButton;

  void Awake() override;
  void Update() override;  // follows a record swapped under it (the gallery's undo)

  void Show() override;
  void Hidden() override;
  void Config(SunControl* control);
  // "ConfigColorTarget": the body's node, which carries its SunControl.
  void ConfigColorTarget(engine::Node* body);
  void UpdateColor();
  void OnClickChangeMainColor();
  void OnClickChangeDarkColor();
  void OnClickChangeFlareColor();
  void OnMainColorChange(engine::Color c);
  void OnDarkColorChange(engine::Color c);
  void OnFlareColorChange(engine::Color c);
  void BackFromColorEdit();
  void BackToParentMenu();

  static EditorSunColor* Build(engine::Node* overlay, engine::Node* target);

 private:
  GameDefine::SunDetail* Detail() const;
  void Recolour(GameDefine::PlanetColor GameDefine::SunDetail::*field, engine::ui::Image* swatch, engine::Color c);
  const void* shownDetail_ = nullptr;
};
