#pragma once
// Plays an input script on a world frame by frame through the game's script host, as the
// program does.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "app/GameScriptHost.h"
#include "engine/World.h"
#include "engine/input/Input.h"
#include "engine/input/InputScript.h"
#include "engine/input/InputScriptPlayer.h"
#include "engine/ui/UiSystem.h"

// "" when the script ran through, else the player's error line.
inline std::string PlayScript(engine::World& world, engine::ui::UiSystem& ui, engine::input::Input& input,
                              std::string_view text, float dt) {
  auto parsed = engine::input::InputScript::Parse(text);
  EXPECT_TRUE(parsed.ok) << parsed.error;
  GameScriptHost host(world, ui, nullptr);
  engine::input::InputScriptPlayer player(parsed.script, &host);
  while (!player.ended()) {
    input.BeginFrame();
    const bool ok = player.PlayFrame(input);
    input.EndFrame();
    if (!ok) return player.error();
    world.Step(dt);
  }
  return "";
}
