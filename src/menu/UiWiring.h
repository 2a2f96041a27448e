#pragma once
#include <initializer_list>
#include <string_view>
#include <vector>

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

// The back key on a menu does what the menu's own way back on screen does: clicks the first
// showing, pressable button under `menu` named one of `names` (tried in that order). False when
// none is showing.
inline bool PressShownButton(engine::Node* menu, std::initializer_list<std::string_view> names) {
  if (!menu || !menu->activeInHierarchy()) return false;
  for (std::string_view name : names) {
    std::vector<engine::Node*> open{menu};
    while (!open.empty()) {
      engine::Node* n = open.back();
      open.pop_back();
      if (!n->activeSelf()) continue;
      if (n->name() == name)
        if (auto* b = n->GetComponent<engine::ui::Button>(); b && b->enabled() && b->interactable()) {
          b->Click();
          return true;
        }
      for (auto it = n->children().rbegin(); it != n->children().rend(); ++it) open.push_back(it->get());
    }
  }
  return false;
}
