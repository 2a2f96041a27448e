/*
 * Resolves a layer name once and sets the result on each node of a subtree. A null target is
 * ignored, and a name without a layer in 0 to 31 leaves the nodes unchanged.
 */
#include "model/LayerTools.h"

#include <string>

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/os/Log.h"

void LayerTools::ChangeToLayer(std::string_view layername, engine::Node* target) {
  if (!target) return;
  const int layer = engine::Layers::NameToLayer(layername);
  if (layer < 0 || layer > 31) {
    engine::LogWarning("LayerTools: no render layer named \"" + std::string(layername) + "\"");
    return;
  }
  target->ForEachInSubtree([layer](engine::Node* n) { n->SetLayer(layer); });
}
