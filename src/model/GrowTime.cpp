/*
 * Keeps a timer as two texts, start and stop, and works out durations by parsing them against the
 * clock on each call. ConfigRequiredTime writes both texts from one clock reading, and
 * ReduceStopTime moves only the stop. The queries don't look at isGrowing, so they still answer
 * after Stop.
 */
#include "model/GrowTime.h"

#include "engine/os/Os.h"

namespace GameDefine {

namespace {

engine::DateTime Now() { return engine::Os::Get().clock().LocalNow(); }

// t + s seconds, kept inside the representable years even for huge offsets.
engine::DateTime AddSeconds(const engine::DateTime& t, std::int64_t s) {
  const std::int64_t lo = engine::DateTime::Min().UnixMillis() / 1000;
  const std::int64_t hi = engine::DateTime::Max().UnixMillis() / 1000;
  const std::int64_t base = t.UnixMillis() / 1000;
  // Comparing s with the room left avoids overflow in base + s.
  if (s > hi - base) return engine::DateTime::FromUnixMillis(hi * 1000);
  if (s < lo - base) return engine::DateTime::Min();
  return t.AddMillis(s * 1000);
}

// Ceiling of (a - b) in whole seconds.
std::int64_t CeilSeconds(const engine::DateTime& a, const engine::DateTime& b) {
  const std::int64_t ms = a.UnixMillis() - b.UnixMillis();
  std::int64_t s = ms / 1000;
  // Division truncates toward zero, which is already the ceiling for negatives: 1500 ms gives 2,
  // -1500 ms gives -1.
  if (ms % 1000 > 0) ++s;
  return s;
}

// The clock's time without its milliseconds, so that both texts of a timer are exact.
engine::DateTime WholeSeconds(const engine::DateTime& t) {
  const std::int64_t ms = t.UnixMillis();
  std::int64_t floored = ms / 1000;
  // Rounds down before 1970 too: -1500 ms becomes -2000.
  if (ms % 1000 < 0) --floored;
  return engine::DateTime::FromUnixMillis(floored * 1000);
}

}  // namespace

engine::DateTime GrowTime::GetTime(const std::optional<std::string>& time) {
  if (!time) return engine::DateTime::Min();
  return engine::DateTime::Parse(*time).value_or(engine::DateTime::Min());
}

void GrowTime::ConfigRequiredTime(std::int64_t second) {
  isGrowing = true;
  const engine::DateTime now = WholeSeconds(Now());
  startTime = now.ToText();
  stopTime = AddSeconds(now, second).ToText();
}

void GrowTime::ReduceStopTime(std::int64_t second) {
  // INT64_MIN has no positive counterpart, so it is clamped before negating.
  const std::int64_t back = second == INT64_MIN ? INT64_MAX : -second;
  stopTime = AddSeconds(GetTime(stopTime), back).ToText();
}

std::int64_t GrowTime::totalRequiredTime() const {
  const std::int64_t s = CeilSeconds(GetTime(stopTime), GetTime(startTime));
  // A stop before the start, as when only the stop text is unreadable, counts as maxTime.
  return s < 0 ? maxTime : s;
}

std::int64_t GrowTime::timePassed() const {
  const std::int64_t s = CeilSeconds(Now(), GetTime(startTime));
  return s < 0 ? 0 : s;
}

std::int64_t GrowTime::timeLeft() const {
  const std::int64_t s = CeilSeconds(GetTime(stopTime), Now());
  return s < 0 ? 0 : s;
}

}  // namespace GameDefine
