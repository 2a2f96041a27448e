#pragma once
// Runs the real program (offscreen) on the solar editor with a flow script from tests/flows and
// reads what it saved, also as the save tool prints it.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "engine/os/TestOs.h"

namespace editor_run {

namespace fs = std::filesystem;


inline std::string Slurp(const fs::path& p) {
  std::ifstream in(p, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Runs `command`, its output to a file; returns the output, and whether it exited with 0.
inline bool RunCommand(const std::string& command, const fs::path& out, std::string& output) {
  const int status = std::system((command + " >\"" + out.string() + "\" 2>&1").c_str());
  output = Slurp(out);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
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
                         dir / "out.txt", output))
      << output;
}

// The slot file as the save tool prints it.
inline std::string Dump(engine::TestOs& os) {
  std::string dump;
  EXPECT_TRUE(RunCommand(std::string("\"") + KORVALE_BIN_DIR + "/korvale-save\" dump \"" +
                             (fs::path(os.dir()) / "SolorSystem-001.bytes").string() + "\"",
                         fs::path(os.dir()) / "dump.txt", dump));
  return dump;
}


}  // namespace editor_run
