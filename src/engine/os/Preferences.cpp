#include "engine/os/Preferences.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <limits>

#include <nlohmann/json.hpp>

#include "engine/os/FileIo.h"
#include "engine/os/Log.h"

namespace engine {

Preferences::Preferences(std::string filePath) : path_(std::move(filePath)) { Load(); }

void Preferences::Load() {
  const FileRead read = ReadFile(path_, kMaxTextFileBytes);
  if (!read.present()) return;  // no file yet: a first run
  if (!read.ok()) {
    // There but unreadable: it may hold the player's points, so it is never written over in
    // this run; the game goes on with the defaults in memory.
    unreadable_ = true;
    LogError("Preferences file " + DescribeFailure(path_, read) +
             "; going on with empty preferences, and the file is not written this run");
    return;
  }
  const nlohmann::json doc = nlohmann::json::parse(read.data, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded() || !doc.is_object()) {
    loadFailed_ = true;
    LogError("Preferences file " + path_ + (doc.is_discarded() ? " is not valid JSON" : " is not a JSON object") +
             "; starting with empty preferences (it is kept as " + DamagedPath() + " when they are next saved)");
    return;
  }
  std::string dropped;
  for (const auto& [key, v] : doc.items()) {
    if (v.is_number_integer()) {
      // Whole numbers only, in the 32-bit range the store offers.
      const bool fits = v.is_number_unsigned()
                            ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                            : (v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                               v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
      if (fits) {
        values_.emplace(key, static_cast<std::int32_t>(v.get<std::int64_t>()));
        continue;
      }
    } else if (v.is_string()) {
      values_.emplace(key, v.get<std::string>());
      continue;
    }
    dropped += (dropped.empty() ? "\"" : ", \"") + key + "\"";
  }
  if (!dropped.empty()) {
    // One bad entry must not cost the others (the points, the current slot, the photo counter).
    LogError("Preferences file " + path_ + ": dropped the entries that are not 32-bit whole numbers or texts: " +
             dropped);
    dirty_ = true;  // the next flush writes the file without them
  }
}

std::string Preferences::DamagedPath() const { return path_ + ".damaged"; }

bool Preferences::HasKey(std::string_view key) const { return values_.find(key) != values_.end(); }

std::int32_t Preferences::GetInt(std::string_view key, std::int32_t defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return defaultValue;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  return v ? *v : defaultValue;
}

std::optional<std::int32_t> Preferences::TryGetInt(std::string_view key) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::nullopt;
  const auto* v = std::get_if<std::int32_t>(&it->second);
  if (!v) return std::nullopt;
  return *v;
}

std::string Preferences::GetString(std::string_view key, std::string_view defaultValue) const {
  const auto it = values_.find(key);
  if (it == values_.end()) return std::string(defaultValue);
  const auto* v = std::get_if<std::string>(&it->second);
  return v ? *v : std::string(defaultValue);
}

void Preferences::SetInt(std::string_view key, std::int32_t value) {
  values_.insert_or_assign(std::string(key), Value(value));
  dirty_ = true;
}

void Preferences::SetString(std::string_view key, std::string_view value) {
  values_.insert_or_assign(std::string(key), Value(std::string(value)));
  dirty_ = true;
}

void Preferences::DeleteKey(std::string_view key) {
  const auto it = values_.find(key);
  if (it == values_.end()) return;
  values_.erase(it);
  dirty_ = true;
}

void Preferences::DeleteAll() {
  values_.clear();
  dirty_ = true;
}

bool Preferences::Flush() {
  if (unreadable_) return false;  // logged at load
  if (!dirty_ && !loadFailed_) return true;
  if (loadFailed_) {
    // The damaged file is kept aside before a new one takes its name.
    if (std::rename(path_.c_str(), DamagedPath().c_str()) != 0 && errno != ENOENT) {
      LogError("Cannot keep the damaged preferences as " + DamagedPath() + ": " + std::strerror(errno) +
               "; not writing over it");
      return false;
    }
    LogWarning("The damaged preferences file is kept as " + DamagedPath());
  }
  nlohmann::json doc = nlohmann::json::object();
  for (const auto& [key, v] : values_) {
    if (const auto* i = std::get_if<std::int32_t>(&v)) doc[key] = *i;
    else doc[key] = std::get<std::string>(v);
  }
  // Texts that are not valid UTF-8 are written with replacement characters, not refused.
  const std::string text = doc.dump(2, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  if (!WriteFileAtomic(path_, text)) return false;
  dirty_ = false;
  loadFailed_ = false;
  return true;
}

}  // namespace engine
