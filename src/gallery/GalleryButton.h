#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "menu/LayoutKit.h"

// One preview slot of a gallery page (the gallery screen, the hub's star picker, the editor's
// planet picker). Sits on the node of a toolkit button, whose click calls OnClickButton.
class GalleryButton : public engine::Component {
 public:
  engine::Handle<engine::Node> target;
  std::string func;
  engine::Handle<engine::ui::Label> indexLabel;
  // Gallery index of the body in the slot; -1 for an empty slot.
  int index = -1;

  // Stores the index; the label shows "-" for a negative one, else the number counted from 1.
  void Config(int index);
  // Sends `func` with the index to `target`; an empty slot or a missing target does nothing.
  void OnClickButton();

  // A tappable preview slot at `p` on a picker page: a framed ghost button whose GalleryButton
  // sends "SelectPlanet" to `target`; it starts empty (Config(-1)).
  static GalleryButton* AddPreviewSlot(engine::Node* page, glm::vec2 p, const LayoutKit::SlotLook& look,
                                       engine::Node* target);

  void Awake() override;
  void Start() override;

 private:
  void Wire();
  bool wired_ = false;
};
