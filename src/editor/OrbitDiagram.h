#pragma once
#include <vector>

#include <glm/vec2.hpp>

#include "engine/Node.h"
#include "engine/ui/Widget.h"

// The orbit editor's 2D diagram: the orbit's ellipse with its marker points, the inclination
// indicator and the angle indicator, in UI units about the widget's node. The ellipse, its
// markers and the angle indicator are turned by `orbitTurn` degrees, the inclination indicator by
// `inclinationTurn`, both counter-clockwise on screen.
class OrbitDiagram : public engine::ui::Widget {
 public:
  std::vector<glm::vec2> orbitLine;        // a closed loop
  std::vector<glm::vec2> inclinationLine;  // end, centre, end
  std::vector<glm::vec2> angleLine;        // two ends
  std::vector<engine::Node*> markers;      // dots at their nodes' local positions
  float orbitTurn = 0;
  float inclinationTurn = 0;
  engine::Color orbitColor{0.45f, 0.8f, 1.0f, 1.0f};
  engine::Color inclinationColor{1.0f, 0.55f, 0.3f, 1.0f};
  engine::Color angleColor{0.5f, 1.0f, 0.5f, 1.0f};
  engine::Color markerColor{1.0f, 1.0f, 1.0f, 1.0f};
  float thickness = 3.0f;

  static glm::vec2 Turn(glm::vec2 p, float degrees);
  void OnGui(engine::ui::UiSystem& ui) override;
};
