// Feeds arbitrary text to the input-script parser: it must refuse bad lines, never crash or hang.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/input/Input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  auto result = engine::input::InputScript::Parse(
      std::string_view(reinterpret_cast<const char*>(data), size));
  if (result.ok && result.script.length() < 2000) {
    // A script that parses must also play to its end.
    engine::input::Input input;
    input.SetScreenSize({540, 960});
    engine::input::InputScriptPlayer player(std::move(result.script));
    // A line that asks the game (press, expect, ...) fails here, with no game to ask; the
    // player then plays no further, so the loop stops with it.
    while (!player.finished() && !player.failed()) {
      input.BeginFrame();
      player.PlayFrame(input);
      input.EndFrame();
    }
  }
  return 0;
}
