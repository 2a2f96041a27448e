#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/ui/UiRect.h"

namespace engine {
class Node;
}

namespace engine::ui {

class UiSystem;
class Widget;

// What a player sees of the widgets, for scripts and dumps. Visible: an active node, an enabled
// component, some size and a part inside the canvas, and some opacity (a clear button counts
// when something is drawn under or beside it, as a tap area over a picture); a label must show
// some text. Pressable: a button or a slider. A button's caption is its own caption key (or
// fixed caption) and the keys of the labels under it; when a plain node (one with no widget of
// its own) groups just one button with the name written under it, as an icon button with its
// name beneath, that name and that node's name belong to the button too. A node whose subtree
// holds just one button or slider answers for it by name. Labels whose text a menu wrote in the
// current language are known by that text's key as well.
struct UiWidgetInfo {
  const Widget* widget = nullptr;
  std::string path;                  // node names from the root, "/"-separated
  std::string kind;                  // "Button", "Label", "Panel", ...
  std::vector<std::string> names;    // node names it answers to (its own first)
  std::vector<std::string> keys;     // caption keys (English texts)
  std::string text;                  // what it shows in the current language
  UiRect rect;                       // canvas units, top-left origin
  bool pressable = false;
  bool enabled = true;               // pressable only: takes touches
  bool covered = false;              // pressable only: a later widget that takes touches is on it
  // Caption keys the current language's table lacks, and English texts shown untranslated.
  std::vector<std::string> missingKeys;

  // How to call it in a message: its first caption key, else its node name.
  const std::string& Label() const { return keys.empty() ? names.front() : keys.front(); }
  bool AnswersTo(std::string_view text) const;  // a node name or caption key
  bool Pressable() const { return pressable && enabled && !covered; }
};

class WidgetFinder {
 public:
  explicit WidgetFinder(const UiSystem& ui) : ui_(ui) {}

  // The visible widgets under the roots in drawing order (tree order: later ones on top).
  std::vector<UiWidgetInfo> Visible(const std::vector<Node*>& roots) const;

  // The n-th (1-based) visible, enabled, uncovered pressable widget that answers to `text`.
  static const UiWidgetInfo* FindPressable(const std::vector<UiWidgetInfo>& visible, std::string_view text, int n);
  // Does a visible widget answer to `text` or show it?
  static bool Shows(const std::vector<UiWidgetInfo>& visible, std::string_view text);
  // The distinct labels of the widgets, pressable and enabled ones only when `pressableOnly`.
  static std::vector<std::string> Labels(const std::vector<UiWidgetInfo>& visible, bool pressableOnly);

  // A canvas point in window pixels with the origin at the bottom-left corner (scripts' space).
  glm::vec2 ToScreen(glm::vec2 canvasPoint) const;
  // The widgets as JSON: path, caption key, text, rectangle in window pixels (x, y of the
  // bottom-left corner, w, h; bottom-left origin), enabled, and the keys without a translation.
  std::string DumpJson(const std::vector<UiWidgetInfo>& visible) const;

 private:
  const UiSystem& ui_;
};

}  // namespace engine::ui
