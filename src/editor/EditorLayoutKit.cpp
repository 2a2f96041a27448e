/*
 * Builds recurring menu parts: a page with a rounded panel centred on the bottom edge, a message
 * line and a dim caption.
 */
#include "editor/EditorLayoutKit.h"

#include "engine/ui/Anchor.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScaleTween.h"
#include "menu/LayoutKit.h"

using namespace engine;
using namespace engine::ui;

namespace EditorLayoutKit {

Node* Page(Node* parent, const std::string& name, float fromBottom, glm::vec2 size) {
  Node* n = parent->AddChild(name);
  n->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, fromBottom));
  n->AddComponent<ScaleTween>()->Finish();
  auto* p = n->AddComponent<Panel>();
  p->size = size;
  p->rounding = 34;
  return n;
}

MessageLabel* AddMessage(Node* root, float fromBottom) { return LayoutKit::AddMessageLine(root, fromBottom, "message"); }

Label* Caption(Node* parent, const std::string& key, glm::vec2 p, glm::vec2 size, float font, HAlign align) {
  // The key serves twice, in the node's name and as the text to look up: the key "Mass" gives a
  // node called "Caption Mass".
  Label* l = LayoutKit::AddLabel(parent, "Caption " + key, p, size, font, align);
  l->SetKey(key);
  l->color = theme::kTextDim;
  return l;
}

}  // namespace EditorLayoutKit
