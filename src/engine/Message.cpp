/*
 * Gives each distinct message name a small number, counted from 0 in order of first use, through a
 * process-wide map and a list that turns numbers back into names.
 */
#include "engine/Message.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace engine {
namespace {
struct Names {
  std::unordered_map<std::string, MessageId> ids;
  std::vector<std::string> names;
};
Names& Table() {
  static Names t;
  return t;
}
}  // namespace

MessageId InternMessage(std::string_view name) {
  Names& t = Table();
  auto it = t.ids.find(std::string(name));
  if (it != t.ids.end()) return it->second;
  // The next id is the list's length, so names must never be removed or reordered.
  MessageId id = static_cast<MessageId>(t.names.size());
  t.names.emplace_back(name);
  t.ids.emplace(t.names.back(), id);
  return id;
}

std::string_view MessageName(MessageId id) {
  const Names& t = Table();
  return id < t.names.size() ? std::string_view(t.names[id]) : std::string_view();
}

}  // namespace engine
