#include "engine/ui/WidgetFinder.h"

#include <algorithm>
#include <cmath>
#include <map>

#include <nlohmann/json.hpp>

#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/Widget.h"

namespace engine::ui {

namespace {

const char* KindOf(const Widget* w) {
  if (dynamic_cast<const Button*>(w)) return "Button";
  if (dynamic_cast<const Slider*>(w)) return "Slider";
  if (dynamic_cast<const Label*>(w)) return "Label";
  if (dynamic_cast<const Panel*>(w)) return "Panel";
  if (dynamic_cast<const ProgressBar*>(w)) return "ProgressBar";
  if (dynamic_cast<const Image*>(w)) return "Image";
  return "Widget";
}

bool HasWidget(const Node* n) {
  for (const auto& c : n->components())
    if (dynamic_cast<const Widget*>(c.get())) return true;
  return false;
}

std::string PathOf(const Node* n) {
  std::string path = n->name();
  for (const Node* p = n->parent(); p; p = p->parent()) path = p->name() + "/" + path;
  return path;
}

void AddOnce(std::vector<std::string>& list, const std::string& s) {
  if (!s.empty() && std::find(list.begin(), list.end(), s) == list.end()) list.push_back(s);
}

// The keys of the active labels in a subtree (the caption of a button drawn by its labels);
// with `near`, only the labels written on or just beneath or above that rectangle.
// Texts of the current language back to their keys: menus often write a translated text into a
// label rather than give it the key, and a script names it by its English text all the same.
using KeyByText = std::map<std::string, std::string, std::less<>>;

// English is keyed by itself: every key of every table reads as its own English text.
KeyByText ReverseTable() {
  KeyByText out;
  const Localization& loc = Localization::Instance();
  const bool english = loc.CurrentLanguage() == "English";
  for (std::string_view language : kLanguageNames)
    if (const auto* table = loc.Table(language))
      for (const auto& [key, text] : *table) {
        if (english) out.emplace(key, key);
        else if (language == loc.CurrentLanguage()) out.emplace(text, key);
      }
  return out;
}

bool KnownKey(std::string_view key) {
  const Localization& loc = Localization::Instance();
  return std::any_of(std::begin(kLanguageNames), std::end(kLanguageNames),
                     [&](std::string_view language) { return loc.Has(language, key); });
}

// A caption key with no text in the current language (in English, one that no table knows).
bool Missing(std::string_view key) {
  const Localization& loc = Localization::Instance();
  return loc.CurrentLanguage() == "English" ? !KnownKey(key) : !loc.Has(loc.CurrentLanguage(), key);
}

std::string KeyOf(const Label& l, const KeyByText& byText) {
  if (!l.key().empty()) return l.key();
  auto it = byText.find(l.text());
  return it == byText.end() ? std::string() : it->second;
}

void LabelKeys(Node* n, std::vector<std::string>& keys, std::string& text, const UiSystem& ui,
               const KeyByText& byText, const UiRect* near = nullptr) {
  n->ForEachInSubtree(
      [&](Node* m) {
        for (const auto& c : m->components()) {
          auto* l = dynamic_cast<const Label*>(c.get());
          if (!l || !l->isActiveAndEnabled()) continue;
          if (near) {
            const UiRect r = l->Rect(ui);
            const float reach = near->size().y * 0.5f;
            const glm::vec2 mid = r.center();
            if (mid.x < near->min.x || mid.x > near->max.x || r.min.y > near->max.y + reach ||
                r.max.y < near->min.y - reach)
              continue;
          }
          AddOnce(keys, KeyOf(*l, byText));
          if (text.empty()) text = l->DisplayText();
        }
      },
      false);
}

int PressableCount(Node* n) {
  int count = 0;
  n->ForEachInSubtree(
      [&](Node* m) {
        for (const auto& c : m->components())
          if (dynamic_cast<const Button*>(c.get()) || dynamic_cast<const Slider*>(c.get())) ++count;
      },
      true);
  return count;
}

bool Opaque(const Widget* w) { return w->color.a > 0.01f; }

bool DrawsOn(const Node* n, const Widget* except) {
  for (const auto& c : n->components())
    if (auto* o = dynamic_cast<const Widget*>(c.get()); o && o != except && o->isActiveAndEnabled() && Opaque(o))
      return true;
  return false;
}

// A clear button over a drawn frame (the frame shows, the button takes the tap) is seen too:
// the frame lies under it, or on the node that holds it.
bool DrawnBelow(const Widget* w) {
  bool drawn = false;
  w->node()->ForEachInSubtree([&](Node* m) { drawn = drawn || DrawsOn(m, w); }, false);
  const Node* holder = w->node()->parent();
  return drawn || (holder && holder->activeInHierarchy() && DrawsOn(holder, w));
}

bool Visible(const Widget* w, const UiSystem& ui, const UiRect& r) {
  if (!w->isActiveAndEnabled()) return false;
  if (!Opaque(w) && !(dynamic_cast<const Button*>(w) && DrawnBelow(w))) return false;
  const glm::vec2 size = r.size();
  if (!(size.x > 0.5f && size.y > 0.5f)) return false;
  const glm::vec2 canvas = ui.canvasSize();
  return r.max.x > 0 && r.max.y > 0 && r.min.x < canvas.x && r.min.y < canvas.y;
}

}  // namespace

bool UiWidgetInfo::AnswersTo(std::string_view t) const {
  return std::find(names.begin(), names.end(), t) != names.end() ||
         std::find(keys.begin(), keys.end(), t) != keys.end();
}

std::vector<UiWidgetInfo> WidgetFinder::Visible(const std::vector<Node*>& roots) const {
  std::vector<UiWidgetInfo> out;
  const Localization& loc = Localization::Instance();
  const KeyByText byText = ReverseTable();
  for (Node* root : roots) {
    if (!root || root->destroyed()) continue;
    root->ForEachInSubtree(
        [&](Node* n) {
          for (const auto& c : n->components()) {
            const auto* w = dynamic_cast<const Widget*>(c.get());
            if (!w) continue;
            const UiRect r = w->Rect(ui_);
            if (!engine::ui::Visible(w, ui_, r)) continue;
            UiWidgetInfo info;
            info.widget = w;
            info.path = PathOf(n);
            info.kind = KindOf(w);
            info.rect = r;
            info.names.push_back(n->name());
            if (const auto* l = dynamic_cast<const Label*>(w)) {
              info.text = l->DisplayText();
              if (info.text.empty()) continue;  // draws nothing
              AddOnce(info.keys, KeyOf(*l, byText));
            } else if (const auto* b = dynamic_cast<const Button*>(w)) {
              info.pressable = true;
              info.enabled = b->interactable();
              AddOnce(info.keys, b->captionKey);
              if (b->captionKey.empty()) AddOnce(info.keys, b->caption);
              info.text = b->CaptionText();
              LabelKeys(n, info.keys, info.text, ui_, byText);
              // A plain node holding one button and the name written under it: one control.
              Node* cell = n->parent();
              if (cell && cell->parent() && !HasWidget(cell) && PressableCount(cell) == 1) {
                const std::size_t before = info.keys.size();
                std::string text;
                for (const auto& child : cell->children())
                  if (child.get() != n) LabelKeys(child.get(), info.keys, text, ui_, byText, &r);
                if (info.keys.size() > before || !text.empty()) {
                  AddOnce(info.names, cell->name());
                  if (info.text.empty()) info.text = text;
                }
              }
              // A node that holds this one control answers for it ("Slot0" for its tap area).
              if (cell && cell->parent() && PressableCount(cell) == 1) AddOnce(info.names, cell->name());
            } else if (const auto* s = dynamic_cast<const Slider*>(w)) {
              info.pressable = true;
              info.enabled = s->interactable;
              // A slider's bar (the slider with its read-out) goes by the bar's name.
              Node* bar = n->parent();
              if (bar && bar->parent() && PressableCount(bar) == 1) AddOnce(info.names, bar->name());
            }
            // Fixed captions are not keys; every other caption should have a translation. An
            // English text showing as it is in another language is a key that fell back.
            const auto* fixed = dynamic_cast<const Button*>(w);
            for (const auto& k : info.keys)
              if (!(fixed && fixed->captionKey.empty() && k == fixed->caption) && Missing(k)) info.missingKeys.push_back(k);
            if (info.keys.empty() && !info.text.empty() && KnownKey(info.text) &&
                (Missing(info.text) || loc.Get(info.text) != info.text))
              info.missingKeys.push_back(info.text);
            out.push_back(std::move(info));
          }
        },
        false);
  }
  // A control under a later widget that takes touches (a dialog's panel over a menu) cannot be
  // reached by a finger: the tap would land on what lies on top.
  for (std::size_t i = 0; i < out.size(); ++i) {
    if (!out[i].pressable) continue;
    const glm::vec2 c = out[i].rect.center();
    const Node* own = out[i].widget->node();
    for (std::size_t j = i + 1; j < out.size() && !out[i].covered; ++j) {
      const Widget* top = out[j].widget;
      out[i].covered = top->raycastTarget && out[j].rect.Contains(c) && !top->node()->IsChildOf(own);
    }
  }
  return out;
}

const UiWidgetInfo* WidgetFinder::FindPressable(const std::vector<UiWidgetInfo>& visible, std::string_view text,
                                               int n) {
  for (const auto& w : visible)
    if (w.Pressable() && w.AnswersTo(text) && --n == 0) return &w;
  return nullptr;
}

namespace {

// A text of several lines shows each of them ("Growing\n\nStar\n\n12.0 s" shows "Growing").
bool ShowsLine(std::string_view shown, std::string_view text) {
  if (shown == text) return true;
  std::size_t start = 0;
  while (start <= shown.size()) {
    std::size_t end = shown.find('\n', start);
    if (end == std::string_view::npos) end = shown.size();
    if (shown.substr(start, end - start) == text) return true;
    start = end + 1;
  }
  return false;
}

}  // namespace

bool WidgetFinder::Shows(const std::vector<UiWidgetInfo>& visible, std::string_view text) {
  return std::any_of(visible.begin(), visible.end(), [&](const UiWidgetInfo& w) {
    return w.AnswersTo(text) || (!w.text.empty() && ShowsLine(w.text, text));
  });
}

std::vector<std::string> WidgetFinder::Labels(const std::vector<UiWidgetInfo>& visible, bool pressableOnly) {
  std::vector<std::string> out;
  for (const auto& w : visible) {
    if (pressableOnly) {
      if (w.Pressable()) AddOnce(out, w.Label());
    } else if (w.keys.empty() && !w.text.empty()) {
      AddOnce(out, w.text.substr(0, w.text.find('\n')));  // what a reader sees first
    } else if (w.kind != "Panel" && w.kind != "Image") {
      AddOnce(out, w.Label());
    }
  }
  return out;
}

glm::vec2 WidgetFinder::ToScreen(glm::vec2 p) const {
  const float s = ui_.pixelsPerUnit();
  return {p.x * s, float(ui_.screenSize().y) - p.y * s};
}

std::string WidgetFinder::DumpJson(const std::vector<UiWidgetInfo>& visible) const {
  nlohmann::json list = nlohmann::json::array();
  for (const auto& w : visible) {
    const glm::vec2 lo = ToScreen({w.rect.min.x, w.rect.max.y});
    const glm::vec2 hi = ToScreen({w.rect.max.x, w.rect.min.y});
    nlohmann::json item = {
        {"path", w.path},
        {"kind", w.kind},
        {"key", w.keys.empty() ? std::string() : w.keys.front()},
        {"text", w.text},
        {"rect", {std::round(lo.x), std::round(lo.y), std::round(hi.x - lo.x), std::round(hi.y - lo.y)}},
        {"enabled", w.enabled},
    };
    if (w.covered) item["covered"] = true;
    if (w.keys.size() > 1) item["keys"] = w.keys;
    if (!w.missingKeys.empty()) item["missing"] = w.missingKeys;
    list.push_back(std::move(item));
  }
  // Texts come from files too; a broken UTF-8 sequence is replaced rather than refused.
  return nlohmann::json{{"screenSize", {ui_.screenSize().x, ui_.screenSize().y}}, {"widgets", list}}.dump(
      1, ' ', false, nlohmann::json::error_handler_t::replace);
}

}  // namespace engine::ui
