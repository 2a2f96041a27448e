#include "engine/ui/UiTracked.h"

namespace engine::ui {

namespace {
// Never destroyed: widgets of the app's own world go at exit, after function statics would.
std::vector<UiTracked*>& Members() {
  static auto* members = new std::vector<UiTracked*>();
  return *members;
}
}  // namespace

UiTracked::UiTracked(Component* owner) : owner_(owner), slot_(Members().size()) { Members().push_back(this); }

UiTracked::~UiTracked() {
  auto& m = Members();
  m[slot_] = m.back();
  m[slot_]->slot_ = slot_;
  m.pop_back();
}

const std::vector<UiTracked*>& UiTracked::all() { return Members(); }

}  // namespace engine::ui
