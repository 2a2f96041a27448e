#pragma once
// Runs the real program (offscreen) on the solar editor with a flow script from tests/flows and
// reads what it saved, also as the save tool prints it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "../ShellRun.h"

#include "engine/os/TestOs.h"

namespace editor_run {

namespace fs = std::filesystem;


// Runs `command`; its output (stdout and stderr) in `output`; true when it exited with 0.
inline bool RunCommand(const std::string& command, std::string& output) {
  const ShellRun run = ShellRun::Of(command);
  output = run.out;
  return run.code == 0;
}

// Plays the flow `name` (tests/flows) on the solar editor over the data folder of `os`, which
// holds the twin stars with three orbits and one belt at distance 2.5 as the current slot.
inline void PlayFlow(engine::TestOs& os, const std::string& name, int frames, bool fresh = true) {
  const fs::path dir = os.dir();
  if (fresh) fs::copy_file(fs::path(KORVALE_TEST_DATA_DIR) / "nrbf" / "solar-system.bytes", dir / "SolorSystem-001.bytes");
  os.preferences().SetInt("CurrentSolarIndex", 1);
  os.preferences().Flush();
  const fs::path flow = fs::path(KORVALE_TEST_DATA_DIR) / ".." / "flows" / name;
  std::string output;
  ASSERT_TRUE(RunCommand(std::string("SDL_AUDIODRIVER=dummy \"") + KORVALE_BIN_DIR +
                             "/korvale\" --headless --screen SolarEditor --frames " + std::to_string(frames) +
                             " --dt 0.0166 --data-dir \"" + dir.string() + "\" --script \"" + flow.string() + "\"",
                         output))
      << output;
}

// The slot file as the save tool prints it.
inline std::string Dump(engine::TestOs& os) {
  std::string dump;
  EXPECT_TRUE(RunCommand(std::string("\"") + KORVALE_BIN_DIR + "/korvale-save\" dump \"" +
                             (fs::path(os.dir()) / "SolorSystem-001.bytes").string() + "\"",
                         dump));
  return dump;
}


}  // namespace editor_run
