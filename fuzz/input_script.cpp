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
    // Lines that ask the game fail here (there is no game); a failed player stops where it is.
    while (!player.finished()) {
      input.BeginFrame();
      const bool played = player.PlayFrame(input);
      input.EndFrame();
      if (!played) break;
    }
  }
  return 0;
}
