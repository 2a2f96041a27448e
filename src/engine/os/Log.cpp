/*
 * Sends each line at or above a minimum level to one process-wide sink, or to stderr while that
 * sink is empty. Logging and replacing the sink share a mutex, so no thread swaps the sink while
 * another is inside it. LogCapture builds on the swap, installing itself and later putting back
 * what it displaced.
 */
#include "engine/os/Log.h"

#include <cstdio>
#include <mutex>

namespace engine {
namespace {
// Helper threads log too, up to the program's very end: the sink is never destroyed, and one
// line is written at a time.
LogSink& Sink() {
  static auto* sink = new LogSink;
  return *sink;
}
// Recursive, so that a sink may itself call Log on the same thread without deadlocking.
std::recursive_mutex& Lock() {
  static auto* lock = new std::recursive_mutex;
  return *lock;
}
LogLevel& Minimum() {
  static LogLevel level = LogLevel::Info;
  return level;
}
const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warn] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}
}  // namespace

void Log(LogLevel level, std::string_view line) {
  if (static_cast<int>(level) < static_cast<int>(Minimum())) return;
  std::lock_guard lock(Lock());
  if (Sink()) {
    Sink()(level, line);
    return;
  }
  std::fprintf(stderr, "%s%.*s\n", Prefix(level), static_cast<int>(line.size()), line.data());
}

LogSink SetLogSink(LogSink sink) {
  std::lock_guard lock(Lock());
  LogSink old = std::move(Sink());
  Sink() = std::move(sink);
  return old;
}

void SetLogLevel(LogLevel minimum) { Minimum() = minimum; }

LogCapture::LogCapture() {
  previous_ = SetLogSink([this](LogLevel, std::string_view line) { lines_.emplace_back(line); });
}

// Nested captures must end in reverse order of creation, since each puts back the sink it found.
LogCapture::~LogCapture() { SetLogSink(std::move(previous_)); }

bool LogCapture::Contains(std::string_view part) const {
  for (const auto& l : lines_)
    if (l.find(part) != std::string::npos) return true;
  return false;
}

}  // namespace engine
