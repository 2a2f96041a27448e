#pragma once
#include "engine/input/ScriptHost.h"

namespace engine {
class World;
class ScriptClock;
namespace ui {
class UiSystem;
}
}  // namespace engine

// Answers a script's questions from the running game: its widgets as the UI pass lays them out,
// its current screen, and the script's own wall clock.
class GameScriptHost : public engine::input::ScriptHost {
 public:
  GameScriptHost(engine::World& world, engine::ui::UiSystem& ui, engine::ScriptClock* clock)
      : world_(world), ui_(ui), clock_(clock) {}

  std::optional<glm::vec2> FindPressable(std::string_view text, int n) override;
  std::vector<std::string> PressableNames() override;
  std::optional<glm::vec2> FindShown(std::string_view text) override;
  glm::vec2 ScreenSize() override;
  bool IsShown(std::string_view text) override;
  std::vector<std::string> ShownNames() override;
  std::string CurrentScreen() override;
  void AdvanceClock(double seconds) override;

  // The visible widgets as JSON (--ui-dump).
  std::string DumpJson();

 private:
  engine::World& world_;
  engine::ui::UiSystem& ui_;
  engine::ScriptClock* clock_;
};
