#include "engine/os/Preferences.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/os/FileIo.h"
#include "engine/os/Log.h"

namespace engine {

Preferences::Preferences(std::string filePath) : path_(std::move(filePath)) { Load(); }

void Preferences::Load() {
  const auto text = ReadWholeFile(path_);
  if (!text) return;  // no file yet: a first run
  auto fail = [&](const std::string& why) {
    values_.clear();
    loadFailed_ = true;
    LogError("Preferences file " + path_ + " " + why + "; starting with empty preferences");
  };
  const nlohmann::json doc = nlohmann::json::parse(*text, nullptr, /*allow_exceptions=*/false);
  if (doc.is_discarded()) return fail("is not valid JSON");
  if (!doc.is_object()) return fail("is not a JSON object");
  for (const auto& [key, v] : doc.items()) {
    if (v.is_number_integer()) {
      // Whole numbers only, in the 32-bit range the store offers.
      const bool fits = v.is_number_unsigned()
                            ? v.get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int32_t>::max())
                            : (v.get<std::int64_t>() >= std::numeric_limits<std::int32_t>::min() &&
                               v.get<std::int64_t>() <= std::numeric_limits<std::int32_t>::max());
      if (!fits) return fail("holds an out-of-range number under \"" + key + "\"");
      values_.emplace(key, static_cast<std::int32_t>(v.get<std::int64_t>()));
    } else if (v.is_string()) {
      values_.emplace(key, v.get<std::string>());
    } else {
      return fail("holds a value of the wrong type under \"" + key + "\"");
    }
  }
}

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
  if (!dirty_ && !loadFailed_) return true;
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
