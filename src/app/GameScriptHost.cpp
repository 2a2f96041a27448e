/*
 * Answers a script's questions by collecting the visible widgets anew for each query from the
 * world's current roots, so the answers follow screen changes and nothing is cached between calls.
 * WidgetFinder then does the matching, labelling or JSON output on that list.
 */
#include "app/GameScriptHost.h"

#include <cstdio>

#include "engine/World.h"
#include "engine/os/Log.h"
#include "engine/os/ScriptClock.h"
#include "engine/ui/WidgetFinder.h"
#include "engine/ui/UiSystem.h"

using engine::ui::WidgetFinder;
using engine::ui::UiWidgetInfo;

namespace {

std::vector<UiWidgetInfo> VisibleWidgets(engine::World& world, const engine::ui::UiSystem& ui) {
  std::vector<engine::Node*> roots;
  for (const auto& r : world.roots()) roots.push_back(r.get());
  return WidgetFinder(ui).Visible(roots);
}

}  // namespace

std::optional<glm::vec2> GameScriptHost::FindPressable(std::string_view text, int n) {
  const auto visible = VisibleWidgets(world_, ui_);
  // The list has a name so that it is still alive when w is read below.
  const UiWidgetInfo* w = WidgetFinder::FindPressable(visible, text, n);
  if (!w) return std::nullopt;
  return WidgetFinder(ui_).ToScreen(w->rect.center());
}

std::vector<std::string> GameScriptHost::PressableNames() {
  return WidgetFinder::Labels(VisibleWidgets(world_, ui_), true);
}

bool GameScriptHost::IsShown(std::string_view text) { return WidgetFinder::Shows(VisibleWidgets(world_, ui_), text); }

std::vector<std::string> GameScriptHost::ShownNames() { return WidgetFinder::Labels(VisibleWidgets(world_, ui_), false); }

std::string GameScriptHost::CurrentScreen() { return world_.currentScreen(); }

// Without a script clock the request is dropped and not logged. Moving on by 90 logs "clock: +90
// s".
void GameScriptHost::AdvanceClock(double seconds) {
  if (!clock_) return;
  clock_->MoveOn(seconds);
  char text[64];
  std::snprintf(text, sizeof text, "clock: +%g s", seconds);
  engine::LogInfo(text);
}

std::string GameScriptHost::DumpJson() { return WidgetFinder(ui_).DumpJson(VisibleWidgets(world_, ui_)); }
