/*
 * Writes a ring record's colours and numbers into the material on the ring's own node, and swaps
 * two of them for a highlight that is undone from the same record.
 */
#include "simulation/RingControl.h"

#include "engine/Node.h"
#include "engine/gfx/MeshRenderer.h"

namespace {
engine::gfx::Material* MaterialOf(engine::Node* n) {
  auto* r = n->GetComponent<engine::gfx::MeshRenderer>();
  return r ? r->material().get() : nullptr;
}
}  // namespace

void RingControl::CreateRing(std::shared_ptr<GameDefine::RingDetail> d) {
  detail = std::move(d);
  if (auto* m = MaterialOf(node())) {
    m->SetColor("_Color", detail->mainColor.color());
    m->SetColor("_GroundColor", detail->groundColor.color());
    m->SetFloat("_MainColorScale", detail->mainColorScale);
    m->SetFloat("_Brightness", detail->brightness);
  }
}

// The ring mesh ends at 2 for scale 1, so a scale of 1.5 gives radius 3.
float RingControl::Radius() const { return 2.0f * node()->LocalScale().x; }

void RingControl::HighLight(bool state) {
  auto* m = MaterialOf(node());
  if (!m || !detail) return;
  if (state) {
    m->SetFloat("_MainColorScale", 0.5f);
    m->SetColor("_GroundColor", engine::Color(0.25f, 0.25f, 0.75f, 1.0f));
  } else {
    // Highlighting changes just these two properties, so restoring them brings back the look set
    // by CreateRing.
    m->SetFloat("_MainColorScale", detail->mainColorScale);
    m->SetColor("_GroundColor", detail->groundColor.color());
  }
}
