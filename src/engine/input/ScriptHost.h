#pragma once
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::input {

// What a script player asks of the running game when a line that speaks of the screen comes
// due: where a widget is, whether a text is shown, which screen is loaded; and the wall clock
// that only scripts may move.
class ScriptHost {
 public:
  virtual ~ScriptHost() = default;
  // The centre, in screen coordinates (bottom-left origin), of the n-th (1-based, drawing order)
  // visible and enabled pressable widget named or captioned `text`; nullopt when there is none.
  virtual std::optional<glm::vec2> FindPressable(std::string_view text, int n) = 0;
  // The names of the visible enabled pressable widgets, for the error line of a failed press.
  virtual std::vector<std::string> PressableNames() = 0;
  // The centre, in screen coordinates, of the first visible widget named or captioned `text`, or
  // lying under a node of that name (a marker's dot under the marker); nullopt when there is none.
  virtual std::optional<glm::vec2> FindShown(std::string_view text) = 0;
  // The window's size in pixels, in the same space.
  virtual glm::vec2 ScreenSize() = 0;
  // Does any visible widget show, or carry as node name or caption key, `text`?
  virtual bool IsShown(std::string_view text) = 0;
  // The names of the visible widgets, for the error line of a failed expect.
  virtual std::vector<std::string> ShownNames() = 0;
  virtual std::string CurrentScreen() = 0;
  virtual void AdvanceClock(double seconds) = 0;
};

}  // namespace engine::input
