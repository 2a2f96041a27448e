/*
 * Turns the argument list into a CommandLine in a single pass from left to right, stopping at the
 * first bad option with a message in error. Numbers are checked for syntax and range as they are
 * read, while defaults that depend on several options are filled in after the loop, so the order
 * of options does not matter to them. An option given twice keeps its last value.
 */
#include "app/CommandLine.h"

#include <charconv>
#include <cmath>
#include <filesystem>
#include <cstdlib>

namespace {
// The whole string must be a number: "12x" fails because p stops at the x. Empty and overflowing
// input fail through ec.
bool ToInt(const std::string& s, int& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
// An empty string needs its own test, since strtof then leaves end at the start, which is also the
// end of the string. "nan" and "inf" do parse, so the range is the caller's business.
bool ToFloat(const std::string& s, float& out) {
  char* end = nullptr;
  out = std::strtof(s.c_str(), &end);
  return !s.empty() && end == s.c_str() + s.size();
}
}  // namespace

const char* CommandLine::Usage() {
  return "usage: korvale [OPTIONS]\n"
         "       korvale view FILE.bytes [OPTIONS]   show a slot file's solar system in motion\n"
         "options:\n"
         "  --help                 list the options\n"
         "  --data-dir DIR         data folder (else $KORVALE_DATA_DIR, else $XDG_DATA_HOME/korvale)\n"
         "  --headless             no window (real GL offscreen with --screenshot, else a null renderer)\n"
         "  --frames N             run N frames, then exit 0 (headless: 1, or as long as the script)\n"
         "  --dt S                 fixed frame time in seconds\n"
         "  --screen NAME          first screen to load\n"
         "  --screenshot FILE.png  write the last frame as PNG\n"
         "  --script FILE          play input events from FILE; a failed press or expect exits 3\n"
         "  --ui-dump FILE.json    write the visible widgets at the end of the run\n"
         "  --frame-times FILE     write each frame's time (ms, drawing finished) to FILE; the\n"
         "                         first frame's counts from the program's start\n"
         "  --language 0|1|2       English, Traditional Chinese, Simplified Chinese for this run\n"
         "  --width W --height H   window size (default 540 x 960)\n";
}

std::optional<CommandLine> CommandLine::Parse(const std::vector<std::string>& args, std::string& error) {
  CommandLine cl;
  std::size_t i = 0;
  // Only the first argument can be the view command; later on the word is an unknown option.
  // Options start at index 2, after the file.
  if (!args.empty() && args[0] == "view") {
    if (args.size() < 2 || args[1].rfind("--", 0) == 0) {
      error = "view needs a FILE.bytes";
      return std::nullopt;
    }
    cl.viewFile = args[1];
    i = 2;
  }
  // Moves i onto the value, so the loop's own ++i lands on the next option. For "--frames 5
  // --headless", i goes from 0 to 1 here and to 2 in the loop.
  auto value = [&](const std::string& opt, std::string& out) {
    if (i + 1 >= args.size()) {
      error = opt + " needs a value";
      return false;
    }
    out = args[++i];
    return true;
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::string v;
    if (a == "--help" || a == "-h") {
      cl.help = true;
    } else if (a == "--headless") {
      cl.headless = true;
    } else if (a == "--frames") {
      if (!value(a, v)) return std::nullopt;
      // Negative counts are refused because -1 is the mark for "not given".
      if (!ToInt(v, cl.frames) || cl.frames < 0) {
        error = "--frames wants a count, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--dt") {
      if (!value(a, v)) return std::nullopt;
      // NaN and infinities pass every comparison the frame loop makes: refused here.
      if (!ToFloat(v, cl.dt) || !std::isfinite(cl.dt) || cl.dt <= 0 || cl.dt > 10) {
        error = "--dt wants seconds above 0 and at most 10, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--language") {
      if (!value(a, v)) return std::nullopt;
      if (!ToInt(v, cl.language) || cl.language < 0 || cl.language > 2) {
        error = "--language wants 0, 1 or 2, not '" + v + "'";
        return std::nullopt;
      }
    } else if (a == "--width" || a == "--height") {
      if (!value(a, v)) return std::nullopt;
      int n = 0;
      if (!ToInt(v, n) || n < 64 || n > 8192) {
        error = a + " wants pixels, not '" + v + "'";
        return std::nullopt;
      }
      (a == "--width" ? cl.width : cl.height) = n;
    } else if (a == "--screen") {
      if (!value(a, cl.screen)) return std::nullopt;
    } else if (a == "--screenshot") {
      if (!value(a, cl.screenshot)) return std::nullopt;
    } else if (a == "--data-dir") {
      if (!value(a, cl.dataDir)) return std::nullopt;
      // An empty value would silently mean the player's own folder; a file would save nothing.
      if (cl.dataDir.empty()) {
        error = "--data-dir wants a folder, not an empty name";
        return std::nullopt;
      }
      // The error_code overload reports failure without throwing. A folder that does not exist yet
      // is accepted; only an existing path of another kind is refused.
      std::error_code ec;
      const auto st = std::filesystem::status(cl.dataDir, ec);
      if (std::filesystem::exists(st) && !std::filesystem::is_directory(st)) {
        error = "--data-dir '" + cl.dataDir + "' is not a folder";
        return std::nullopt;
      }
    } else if (a == "--script") {
      if (!value(a, cl.script)) return std::nullopt;
    } else if (a == "--ui-dump") {
      if (!value(a, cl.uiDump)) return std::nullopt;
    } else if (a == "--frame-times") {
      if (!value(a, cl.frameTimes)) return std::nullopt;
    } else {
      error = "unknown option '" + a + "'";
      return std::nullopt;
    }
  }
  // A headless run with a script lasts as long as the script (the app knows its length).
  if (cl.headless && cl.frames < 0 && cl.script.empty()) cl.frames = 1;
  // A negative dt can only be the unset default here, as the parser accepts nothing at or below 0,
  // so an explicit --dt is kept.
  if (cl.headless && cl.dt < 0) cl.dt = 0.0166f;
  return cl;
}
