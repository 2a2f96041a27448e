#pragma once
#include "engine/Message.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "shell/ButtonSimple.h"
#include "shell/CCMenu.h"

class GasPlanetControl;
namespace GameDefine {
struct GasPlanetDetail;
}

// Recolours a gas planet: one swatch for its main and one for its sub (ground) colour; each opens
// the shared picker, whose every move recolours the record in place and the live body at once.
// After each change "OnColorEdited" goes to targetControl, so that an edit made after an undo is
// saved as well.
class EditorGasColor : public CCMenu {
 public:
  engine::Handle<GasPlanetControl> gasControl;
  engine::Handle<engine::Node> mainMenu;
  engine::Handle<engine::ui::Image> mainColor, groundColor;
  engine::Handle<ButtonSimple> mainColorButton, groundColorButton;

  void Awake() override;
  void Update() override;  // follows a record swapped under it (the gallery's undo)

  void Show() override;
  void Hidden() override;
  void Config(GasPlanetControl* control);
  // "ConfigColorTarget": the body's node, which carries its GasPlanetControl.
  void ConfigColorTarget(engine::Node* body);
  void UpdateColor();
  void OnClickChangeMainColor();
  void OnClickChangeGroundColor();
  void OnMainColorChange(engine::Color c);
  void OnGroundColorChange(engine::Color c);
  void BackFromColorEdit();
  void BackToParentMenu();

  static EditorGasColor* Build(engine::Node* overlay, engine::Node* target);

 private:
  GameDefine::GasPlanetDetail* Detail() const;
  const void* shownDetail_ = nullptr;
};
