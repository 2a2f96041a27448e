#pragma once
#include <optional>
#include <string>
#include <vector>

// The options of the korvale program.
struct CommandLine {
  bool help = false;
  bool headless = false;
  int frames = -1;      // -1: run until quit (headless: 1, or to the script's end)
  float dt = -1.0f;     // -1: measured (headless: 0.0166)
  std::string screen;
  std::string screenshot;
  std::string dataDir;
  std::string script;
  std::string uiDump;   // --ui-dump FILE.json: the visible widgets at the end of the run
  std::string frameTimes;  // one line per frame: number, screen, milliseconds, draw calls, triangles
  int language = -1;    // -1: the stored choice
  int width = 540, height = 960;
  std::string viewFile;  // `korvale view FILE`

  // Parses argv; on a bad option returns nullopt and sets `error`.
  static std::optional<CommandLine> Parse(const std::vector<std::string>& args, std::string& error);
  static const char* Usage();
};
