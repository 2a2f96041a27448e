#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeinfo>
#include <vector>

#include "engine/Message.h"
#include "engine/Sequence.h"

namespace engine {

class Node;
class World;
namespace physics {
class Collider;
}
namespace ui {
class Anchor;
class Widget;
}  // namespace ui

// Behaviour attached to a node. Lifecycle: Awake (when added), OnEnable, Start (before the first
// Update), Update, LateUpdate, OnDisable, OnDestroy. Only components on nodes active in the
// hierarchy, and enabled themselves, get updates.
class Component : public std::enable_shared_from_this<Component> {
 public:
  Component() = default;
  virtual ~Component();
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;

  Node* node() const { return node_; }
  World* world() const;
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;  // inline below, once Node is complete
  bool removed() const { return removed_; }
  const std::type_info* exactType() const { return type_; }

  // What the UI pass asks of every component of every node, each frame: answered without a cast.
  virtual ui::Widget* AsWidget() { return nullptr; }
  virtual ui::Anchor* AsAnchor() { return nullptr; }

  // --- lifecycle hooks
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  // The empty defaults note that they were reached, so that the frame loop stops calling them:
  // of the many registered components only a few update every frame.
  enum UpdateBit : std::uint8_t { kNoUpdate = 1, kNoLateUpdate = 2, kNoFixedUpdate = 4 };
  virtual void Update() { noUpdate_ |= kNoUpdate; }
  virtual void LateUpdate() { noUpdate_ |= kNoLateUpdate; }
  virtual void FixedUpdate() { noUpdate_ |= kNoFixedUpdate; }
  bool SkipsUpdate(UpdateBit bit) const { return noUpdate_ & bit; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}
  // Trigger volumes of this node and another node's volume. The empty defaults note that they
  // were reached, so that the physics step stops calling them (most components have none).
  enum TriggerBit : std::uint8_t { kTriggerEnter = 1, kTriggerStay = 2, kTriggerExit = 4 };
  virtual void OnTriggerEnter(physics::Collider* /*other*/) { noTrigger_ |= kTriggerEnter; }
  virtual void OnTriggerStay(physics::Collider* /*other*/) { noTrigger_ |= kTriggerStay; }
  virtual void OnTriggerExit(physics::Collider* /*other*/) { noTrigger_ |= kTriggerExit; }
  bool IgnoresTrigger(TriggerBit bit) const { return noTrigger_ & bit; }
  // For a handler that does nothing with the volumes of some collision layers: `events`
  // (TriggerBits) from volumes on `layers` are not reported to this component, so the physics step
  // may pass such pairs over. A later call replaces the earlier one.
  void IgnoreTriggersFrom(std::uint8_t events, std::uint32_t layers);
  // The collision layers whose volumes this component hears of for one event.
  std::uint32_t TriggerLayers(TriggerBit bit) const { return (ignoredEvents_ & bit) ? ~ignoredLayers_ : ~0u; }

  // --- named messages: handlers registered by name; one without a parameter is called too.
  template <class C>
  void OnMessage(std::string_view name, void (C::*fn)());
  template <class C, class A>
  void OnMessage(std::string_view name, void (C::*fn)(A));
  void OnMessage(std::string_view name, std::function<void(const MessageArg&)> fn);
  // Calls the handler of this name, if any; true when one ran.
  bool ReceiveMessage(MessageId id, const MessageArg& arg);

  // --- sequences: run on the frame loop, stopped when the node is deactivated or destroyed.
  SequenceHandle StartSequence(Sequence seq);
  void StopSequence(SequenceHandle handle);
  void StopAllSequences();
  bool IsRunning(SequenceHandle handle) const;

 private:
  friend class Node;
  friend class World;
  struct Handler {
    MessageId id;
    std::shared_ptr<const std::function<void(const MessageArg&)>> fn;
  };
  Node* node_ = nullptr;
  bool enabled_ = true;
  bool removed_ = false;
  bool awoken_ = false;
  bool started_ = false;
  bool enableCalled_ = false;  // OnEnable delivered and not yet matched by OnDisable
  std::uint8_t noTrigger_ = 0;  // trigger handlers found to be the empty defaults
  std::uint8_t ignoredEvents_ = 0;  // see IgnoreTriggersFrom
  std::uint32_t ignoredLayers_ = 0;
  std::uint8_t noUpdate_ = 0;   // update hooks found to be the empty defaults
  std::uint8_t parked_ = 0;     // frame-loop passes it left while switched off (see World)
  // Its exact class, as made by Node::AddComponent: one program holds one type_info per class,
  // so telling a final class by address spares the name comparison a mismatch costs.
  const std::type_info* type_ = nullptr;
  std::size_t registryIndex_ = static_cast<std::size_t>(-1);
  std::vector<Handler> handlers_;
  std::vector<SequenceState*> sequences_;
};

template <class C>
void Component::OnMessage(std::string_view name, void (C::*fn)()) {
  C* self = static_cast<C*>(this);
  OnMessage(name, [self, fn](const MessageArg&) { (self->*fn)(); });
}

template <class C, class A>
void Component::OnMessage(std::string_view name, void (C::*fn)(A)) {
  C* self = static_cast<C*>(this);
  std::string label(name);
  OnMessage(name, [self, fn, label](const MessageArg& arg) {
    std::decay_t<A> value{};
    if (std::holds_alternative<std::monostate>(arg) || detail::ArgAs(arg, value)) {
      (self->*fn)(value);
    } else {
      detail::LogArgMismatch(label);
    }
  });
}

}  // namespace engine
