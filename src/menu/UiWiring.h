#pragma once
#include "engine/Node.h"
#include "engine/ui/Button.h"

// Connects the toolkit button on the owner's node to a method of the owner, through a handle so
// that a removed owner is never called. False when the node has no toolkit button.
template <class C>
bool WireButton(C* owner, void (C::*method)()) {
  if (!owner || !owner->node()) return false;
  auto* b = owner->node()->template GetComponent<engine::ui::Button>();
  if (!b) return false;
  engine::Handle<engine::Component> self(owner);
  b->AddListener([self, method] {
    if (auto* c = static_cast<C*>(self.get())) (c->*method)();
  });
  return true;
}
