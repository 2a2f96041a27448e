/*
 * Implements the parts of a component that deal with its node and world: switching on and off,
 * named messages and sequences. Handlers are kept per component and found by interned id, while
 * sequences are run by the world and only listed here. Most calls do nothing without a node.
 */
#include "engine/Component.h"

#include <algorithm>
#include <string>

#include "engine/World.h"
#include "engine/os/Log.h"

namespace engine {

namespace detail {
void LogArgMismatch(std::string_view messageName) {
  LogWarning("message '" + std::string(messageName) + "': argument type does not fit its handler; ignored");
}
}  // namespace detail

Component::~Component() = default;

World* Component::world() const { return node_ ? node_->world() : nullptr; }

void Component::IgnoreTriggersFrom(std::uint8_t events, std::uint32_t layers) {
  ignoredEvents_ = events;
  ignoredLayers_ = layers;
  // The node may have learned to turn away what this component now hears.
  if (node_) node_->HearAllTriggers();
}

// enableCalled_ pairs the hooks, so OnDisable runs only after an OnEnable, and neither runs while
// the node is inactive.
void Component::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  enabled_ = enabled;
  // Comes before the activity check, so a parked component rejoins the frame loop even on an
  // inactive node.
  if (enabled && parked_ && node_) node_->world()->Rejoin(this);
  if (!node_ || removed_ || !node_->activeInHierarchy()) return;
  if (enabled && !enableCalled_) {
    enableCalled_ = true;
    OnEnable();
  } else if (!enabled && enableCalled_) {
    enableCalled_ = false;
    OnDisable();
  }
}

void Component::OnMessage(std::string_view name, std::function<void(const MessageArg&)> fn) {
  const MessageId id = InternMessage(name);
  auto shared = std::make_shared<const std::function<void(const MessageArg&)>>(std::move(fn));
  for (auto& h : handlers_)
    if (h.id == id) {
      // One handler per name: registering again replaces the earlier one.
      h.fn = std::move(shared);
      return;
    }
  handlers_.push_back({id, std::move(shared)});
}

bool Component::ReceiveMessage(MessageId id, const MessageArg& arg) {
  if (removed_) return false;
  for (auto& h : handlers_)
    if (h.id == id) {
      // The handler may remove its component or register handlers; both stay alive meanwhile.
      auto keep = shared_from_this();
      // Copied out because registering a handler during the call may move or replace this entry.
      auto fn = h.fn;
      (*fn)(arg);
      return true;
    }
  return false;
}

SequenceHandle Component::StartSequence(Sequence seq) {
  if (!node_ || removed_ || !node_->activeInHierarchy()) {
    LogWarning("sequence not started: node '" + (node_ ? node_->name() : std::string("?")) + "' is inactive");
    return {};
  }
  return node_->world()->StartSequence(this, std::move(seq));
}

void Component::StopSequence(SequenceHandle handle) {
  if (!handle || !node_) return;
  // Searches this component's own list, so another component's handle stops nothing.
  auto it = std::find_if(sequences_.begin(), sequences_.end(), [&](SequenceState* s) { return s->id == handle.id; });
  if (it != sequences_.end()) node_->world()->StopSequence(handle.id);
}

void Component::StopAllSequences() {
  if (node_ && !sequences_.empty()) node_->world()->StopSequencesOf(this);
}

bool Component::IsRunning(SequenceHandle handle) const {
  return handle && node_ && node_->world()->IsSequenceRunning(handle.id);
}

}  // namespace engine
