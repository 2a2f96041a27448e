#pragma once
#include <string>

#include <glm/vec2.hpp>

#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiDraw.h"
#include "menu/MessageLabel.h"

// The pieces the solar editor's menu layouts share: pages pinned to the bottom edge, the message
// line above them and dim captions.
namespace EditorLayoutKit {

// A page pinned to the bottom edge, its centre `fromBottom` units up.
engine::Node* Page(engine::Node* parent, const std::string& name, float fromBottom, glm::vec2 size);
// The one-line notice of a menu, `fromBottom` units up.
MessageLabel* AddMessage(engine::Node* root, float fromBottom);
// A caption in the dim text colour showing the localised `key`.
engine::ui::Label* Caption(engine::Node* parent, const std::string& key, glm::vec2 p, glm::vec2 size, float font,
                           engine::ui::HAlign align = engine::ui::HAlign::Center);

}  // namespace EditorLayoutKit
