#pragma once
#include "engine/Message.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"

namespace GameDefine {
struct PlanetColor;
}

// Recolours a planet: one swatch for its main and one for its sub (ground) colour; each opens
// the shared picker, whose every move recolours the record in place and the live body at once.
// After each change "OnColorEdited" goes to targetControl, so that an edit made after an undo is
// saved as well. The kinds of planet differ only in which control and record they recolour.
class EditorPlanetColor : public CCMenu {
 public:
  engine::Handle<engine::Node> mainMenu;
  engine::Handle<engine::ui::Image> mainColor, groundColor;
  engine::Handle<ButtonSimple> mainColorButton, groundColorButton;

  void Awake() override;
  void Update() override;  // follows a record swapped under it (the gallery's undo)

  void Show() override;
  void Hidden() override;
  // "ConfigColorTarget": the body's node, which carries the planet's control.
  virtual void ConfigColorTarget(engine::Node* body) = 0;
  void UpdateColor();
  void OnClickChangeMainColor();
  void OnClickChangeGroundColor();
  void OnMainColorChange(engine::Color c);
  void OnGroundColorChange(engine::Color c);
  void BackFromColorEdit();
  void BackToParentMenu();

 protected:
  // The two colours of the record the body shows now; all null when there is none.
  struct Colors {
    const void* record = nullptr;
    GameDefine::PlanetColor* main = nullptr;
    GameDefine::PlanetColor* ground = nullptr;
  };
  virtual Colors Target() const = 0;
  // Redraws the live body after its record's colours changed.
  virtual void RecolorBody() = 0;

  // Makes the menu's node tree under `overlay`, with a `Editor` component on its root.
  template <class Editor>
  static Editor* BuildMenu(engine::Node* overlay, engine::Node* target, const char* name) {
    auto* editor = AddRoot(overlay, name)->AddComponent<Editor>();
    editor->FillMenu(target);
    return editor;
  }

 private:
  static engine::Node* AddRoot(engine::Node* overlay, const char* name);
  void FillMenu(engine::Node* target);
  void OnColorChange(engine::Color c, bool main);
  const void* shownDetail_ = nullptr;
};
