#pragma once
#include <glm/vec2.hpp>

#include "engine/Component.h"
#include "engine/ui/UiTracked.h"
#include "engine/Message.h"
#include "engine/ui/UiRect.h"

namespace engine::ui {

class UiSystem;

// Base of the toolkit's retained widgets. A widget sits on a node of the overlay: the node's
// world x and y are its centre in UI space (units of the 720 x 1280 reference, origin at the
// canvas centre, y up) and the node's scale scales it (the scale tween uses that). Each frame
// the UI pass calls OnGui on the widgets of active nodes in tree order.
class Widget : public Component {
 public:
  glm::vec2 size{200, 80};
  // Takes touches: the pointer over it counts as "over a menu widget".
  bool raycastTarget = false;
  // Multiplied into everything the widget draws; its alpha fades the widget.
  Color color{1, 1, 1, 1};

  virtual void OnGui(UiSystem& ui) = 0;
  Widget* AsWidget() override { return this; }

  glm::vec2 UiPosition() const;
  glm::vec2 UiScale() const;
  // The widget's rectangle on the canvas (top-left origin, y down), node scale applied.
  UiRect Rect(const UiSystem& ui) const;
  // Is a canvas point inside the widget (active node and enabled component only).
  bool HitTest(glm::vec2 canvasPoint, const UiSystem& ui) const;

 private:
  UiTracked tracked_{this};
};

}  // namespace engine::ui
