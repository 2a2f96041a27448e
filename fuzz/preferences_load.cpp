// The preferences file and the stored date-time texts are player-editable input: loading any
// bytes must give either the values or an empty store, never a crash.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/os/DateTime.h"
#include "engine/os/FileIo.h"
#include "engine/os/Log.h"
#include "engine/os/Preferences.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = "/tmp/korvale-fuzz-preferences-" + std::to_string(::getpid()) + ".json";
  static const bool quiet = [] {
    engine::SetLogSink([](engine::LogLevel, std::string_view) {});
    std::atexit([] { ::unlink(path.c_str()); });
    return true;
  }();
  (void)quiet;
  const std::string bytes(reinterpret_cast<const char*>(data), size);
  if (std::FILE* f = std::fopen(path.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
  }
  engine::Preferences prefs(path);
  prefs.GetInt("AP_Value");
  prefs.GetString("CoinManagerExitTime");
  if (const auto t = engine::DateTime::Parse(bytes)) {
    // What parses must print back to the same text.
    if (t->ToText() != bytes) __builtin_trap();
  }
  return 0;
}
