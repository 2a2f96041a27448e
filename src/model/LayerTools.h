#pragma once
#include <string_view>

namespace engine {
class Node;
}

// Moves a node and its whole subtree to a named render layer.
class LayerTools {
 public:
  static void ChangeToLayer(std::string_view layername, engine::Node* target);
};
