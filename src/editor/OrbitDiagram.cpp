/*
 * Draws the diagram's lines and dots through ImGui on each GUI pass. Each point takes the same
 * path: turned about the origin, scaled, moved to the widget's position and mapped to the canvas.
 * All colours are multiplied by the widget's own color, so fading that fades the whole diagram.
 */
#include "editor/OrbitDiagram.h"

#include <cmath>

#include <imgui.h>

#include "engine/ui/UiDraw.h"
#include "engine/ui/UiSystem.h"

// Plain rotation after converting degrees to radians: {1, 0} turned by 90 gives about {0, 1}.
glm::vec2 OrbitDiagram::Turn(glm::vec2 p, float degrees) {
  const float a = degrees * 0.017453292f;
  const float c = std::cos(a), s = std::sin(a);
  return {p.x * c - p.y * s, p.x * s + p.y * c};
}

void OrbitDiagram::OnGui(engine::ui::UiSystem& ui) {
  // Leaves before BeginWidget, so the skipped EndWidget is not missed.
  if (color.a <= 0) return;
  ImDrawList* dl = ui.BeginWidget(Rect(ui), raycastTarget);
  const glm::vec2 origin = UiPosition();
  const glm::vec2 scale = UiScale();
  auto at = [&](glm::vec2 p, float turn) {
    const glm::vec2 c = ui.ToCanvas(origin + Turn(p, turn) * scale);
    return ImVec2(c.x, c.y);
  };
  auto polyline = [&](const std::vector<glm::vec2>& pts, float turn, engine::Color col, bool closed) {
    if (pts.size() < 2) return;
    std::vector<ImVec2> out;
    out.reserve(pts.size());
    for (glm::vec2 p : pts) out.push_back(at(p, turn));
    dl->AddPolyline(out.data(), static_cast<int>(out.size()), engine::ui::ToU32(engine::ui::Mul(col, color)),
                    closed ? ImDrawFlags_Closed : ImDrawFlags_None, thickness);
  };
  polyline(orbitLine, orbitTurn, orbitColor, true);
  polyline(inclinationLine, inclinationTurn, inclinationColor, false);
  polyline(angleLine, orbitTurn, angleColor, false);
  for (std::size_t i = 0; i < markers.size(); ++i) {
    // An empty entry is skipped but keeps its index, so the centre stays at 0.
    if (!markers[i]) continue;
    const glm::vec3 p = markers[i]->LocalPosition();
    // The system's centre is the larger dot.
    dl->AddCircleFilled(at({p.x, p.y}, orbitTurn), i == 0 ? thickness * 2.6f : thickness * 1.6f,
                        engine::ui::ToU32(engine::ui::Mul(markerColor, color)));
  }
  ui.EndWidget();
}
