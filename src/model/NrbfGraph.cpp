#include "model/NrbfGraph.h"

#include <algorithm>

#include "model/NrbfError.h"

std::int64_t NrbfGraph::FindSlow(std::int32_t id) const {
  if (id > 0) {
    const auto i = static_cast<std::size_t>(id);
    if (i < positive_.size()) return positive_[i] == kNone ? std::int64_t{-1} : std::int64_t{positive_[i]};
  } else if (id < 0) {
    const auto i = static_cast<std::size_t>(-static_cast<std::int64_t>(id));
    if (i < negative_.size()) return negative_[i] == kNone ? std::int64_t{-1} : std::int64_t{negative_[i]};
  }
  auto it = sparse_.find(id);
  return it == sparse_.end() ? std::int64_t{-1} : std::int64_t{it->second};
}

void NrbfGraph::RegisterSlow(std::int32_t id, std::uint32_t index, std::size_t offset) {
  if (id == 0) throw NrbfError(offset, "object id 0");
  if (Find(id) >= 0) throw NrbfError(offset, "object id " + std::to_string(id) + " defined twice");
  // Ids up to the stream's size index a table; a table that large costs no more than the stream.
  const std::size_t limit = bytes.size() + 16;
  const std::size_t mag = id > 0 ? static_cast<std::size_t>(id)
                                 : static_cast<std::size_t>(-static_cast<std::int64_t>(id));
  if (mag < limit) {
    auto& table = id > 0 ? positive_ : negative_;
    // Start the table at a size that fits the usual dense ids, then double.
    if (mag >= table.size())
      table.resize(std::min(limit, std::max({mag + 1, table.size() * 2, bytes.size() / 24 + 64})), kNone);
    table[mag] = index;
  } else {
    sparse_.emplace(id, index);
  }
}

const NrbfGraph::Object* NrbfGraph::Root() const {
  const std::int64_t i = Find(rootId);
  return i < 0 ? nullptr : &objects[static_cast<std::size_t>(i)];
}
