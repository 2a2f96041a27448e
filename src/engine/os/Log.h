#pragma once
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

// One line per call, to stderr; tests install a sink to see what was logged.
void Log(LogLevel level, std::string_view line);
inline void LogInfo(std::string_view line) { Log(LogLevel::Info, line); }
inline void LogWarning(std::string_view line) { Log(LogLevel::Warning, line); }
inline void LogError(std::string_view line) { Log(LogLevel::Error, line); }

using LogSink = std::function<void(LogLevel, std::string_view)>;
// Replaces the sink (empty restores stderr); returns the previous one.
LogSink SetLogSink(LogSink sink);
// Lines below this level are dropped (default Info).
void SetLogLevel(LogLevel minimum);

// Captures every line logged while it lives; restores the previous sink after.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;
  const std::vector<std::string>& lines() const { return lines_; }
  bool Contains(std::string_view part) const;

 private:
  std::vector<std::string> lines_;
  LogSink previous_;
};

}  // namespace engine
