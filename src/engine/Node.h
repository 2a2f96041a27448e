#pragma once
#include <bit>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeinfo>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/Layers.h"
#include "engine/Message.h"

namespace engine {

class Component;
class World;

enum class Space { Self, World };

// A node of the scene graph. Parents own their children; the World owns the roots.
// Euler angles are degrees applied about z, then x, then y (R = Ry * Rx * Rz).
class Node : public std::enable_shared_from_this<Node> {
 public:
  // Only a World makes nodes (World::CreateNode); the key keeps the constructor out of others' reach
  // while letting the node and its count share one allocation.
  class MadeByWorld {
    friend class World;
    MadeByWorld() = default;
  };
  Node(MadeByWorld, World* world, std::string name);
  ~Node();
  Node(const Node&) = delete;
  Node& operator=(const Node&) = delete;

  // --- identity
  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  World* world() const { return world_; }

  // --- hierarchy
  Node* parent() const { return parent_; }
  // Moves this node under `parent` (nullptr: a root). With worldPositionStays the world transform is kept.
  void SetParent(Node* parent, bool worldPositionStays = false);
  Node* AddChild(std::string name = "Node");
  std::size_t childCount() const { return children_.size() - childHoles_; }
  Node* child(std::size_t i) const;
  const std::vector<std::shared_ptr<Node>>& children() const {
    if (childHoles_) CloseChildHoles();
    return children_;
  }
  // A descendant by "a/b/c" path of child names; nullptr when absent.
  Node* Find(std::string_view path) const;
  // The first descendant with this name, depth first.
  Node* FindDeep(std::string_view name) const;
  int SiblingIndex() const;
  void SetSiblingIndex(int index);
  bool IsChildOf(const Node* ancestor) const;  // true also for itself
  Node* root();

  // --- activation
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_ && !destroyed_; }
  void SetActive(bool active);

  // --- destruction (deferred to the end of the frame; takes the subtree)
  void Destroy();
  bool destroyed() const { return destroyed_; }

  // A root marked persistent survives a screen load.
  void SetPersistent(bool persistent) { persistent_ = persistent; }
  bool persistent() const { return persistent_; }

  // --- render layer (this node only; LayerTools moves subtrees)
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }

  // --- local transform
  const glm::vec3& LocalPosition() const { return localPosition_; }
  void SetLocalPosition(const glm::vec3& p);
  // As set, or (after a rotation was set) worked out from the rotation when first asked for.
  const glm::vec3& LocalEulerAngles() const;
  void SetLocalEulerAngles(const glm::vec3& degrees);
  const glm::quat& LocalRotation() const { return localRotation_; }
  void SetLocalRotation(const glm::quat& q);
  const glm::vec3& LocalScale() const { return localScale_; }
  void SetLocalScale(const glm::vec3& s);
  void SetLocalScale(float s) { SetLocalScale(glm::vec3(s)); }

  // --- world transform
  glm::vec3 Position() const;
  void SetPosition(const glm::vec3& p);
  glm::quat Rotation() const;
  void SetRotation(const glm::quat& q);
  glm::vec3 EulerAngles() const;
  void SetEulerAngles(const glm::vec3& degrees);
  glm::vec3 LossyScale() const;
  const glm::mat4& LocalToWorld() const;
  glm::mat4 WorldToLocal() const { return glm::inverse(LocalToWorld()); }
  glm::mat4 LocalMatrix() const;
  glm::vec3 TransformPoint(const glm::vec3& p) const;
  glm::vec3 InverseTransformPoint(const glm::vec3& p) const;
  glm::vec3 TransformDirection(const glm::vec3& d) const;  // rotation only
  glm::vec3 InverseTransformDirection(const glm::vec3& d) const;
  glm::vec3 TransformVector(const glm::vec3& v) const;  // rotation and scale
  glm::vec3 Forward() const { return TransformDirection({0, 0, 1}); }
  glm::vec3 Up() const { return TransformDirection({0, 1, 0}); }
  glm::vec3 Right() const { return TransformDirection({1, 0, 0}); }
  void Translate(const glm::vec3& delta, Space space = Space::Self);
  void Rotate(const glm::vec3& eulerDegrees, Space space = Space::Self);
  void Rotate(const glm::vec3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees);
  void LookAt(const glm::vec3& target, const glm::vec3& up = {0, 1, 0});

  // --- components
  template <class T, class... Args>
  T* AddComponent(Args&&... args);
  template <class T>
  T* GetComponent() const;
  template <class T>
  std::vector<T*> GetComponents() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;
  // Removal is deferred like destruction; the component gets no messages or updates after this call.
  void RemoveComponent(Component* c);
  const std::vector<std::shared_ptr<Component>>& components() const { return components_; }
  // For one trigger event (a Component::TriggerBit), the collision layers whose volumes some
  // component of the node may handle, as learned by the physics step: an event from another layer
  // passes the node by without a visit to each component, and none at all means deaf. All at
  // first; a new component, or one that hears more, brings back all.
  std::uint32_t triggerLayers(std::uint8_t bit) const { return triggerLayers_[std::countr_zero(bit)]; }
  void SetTriggerLayers(std::uint8_t bit, std::uint32_t layers) { triggerLayers_[std::countr_zero(bit)] = layers; }
  void HearAllTriggers();
  // How many times a node that heard less was brought back to all: a physics step that set aside
  // the pairs no one hears looks at them again when this moves.
  static std::uint64_t triggerHearingGained() { return hearingGained_; }

  // --- named messages (see Messages.h for the free functions)
  void SendMessage(std::string_view name, const MessageArg& arg = {});
  void BroadcastMessage(std::string_view name, const MessageArg& arg = {}, bool includeInactive = false);
  void SendMessageUpwards(std::string_view name, const MessageArg& arg = {});

  // Visits this node and its descendants depth first, without recursion.
  void ForEachInSubtree(const std::function<void(Node*)>& fn, bool includeInactive = true);

 private:
  friend class World;
  friend class Component;

  void MarkDirty();
  void UpdateActiveInHierarchy(bool parentActive);
  void AttachComponent(std::shared_ptr<Component> c);
  void DeliverMessage(MessageId id, const MessageArg& arg);
  std::shared_ptr<Node> DetachFromParent();

  World* world_;
  std::string name_;
  Node* parent_ = nullptr;
  // Pooled objects leave and rejoin lists of thousands of siblings many times a frame: a leaving
  // node leaves an empty slot (found through slot_), closed up when the list is next read in
  // full or when half of it is empty. Handing out the first child in turn only moves childHead_.
  std::size_t slot_ = 0;  // index in the parent's children_, or in the world's roots
  mutable std::vector<std::shared_ptr<Node>> children_;
  mutable std::size_t childHoles_ = 0;  // empty slots in children_
  mutable std::size_t childHead_ = 0;   // empty slots known to lead children_
  void CloseChildHoles() const;
  static void CloseHoles(std::vector<std::shared_ptr<Node>>& list);  // keeps the order, renumbers slots
  void AppendChild(std::shared_ptr<Node> n);
  std::vector<std::shared_ptr<Component>> components_;
  std::uint32_t triggerLayers_[3] = {~0u, ~0u, ~0u};  // enter, stay, exit
  static inline std::uint64_t hearingGained_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroyed_ = false;
  bool persistent_ = false;
  int layer_ = 0;
  glm::vec3 localPosition_{0.0f};
  // Turning a rotation into angles is costly and most rotations are never asked for as angles.
  mutable glm::vec3 localEuler_{0.0f};
  mutable bool eulerStale_ = false;
  glm::quat localRotation_{1, 0, 0, 0};
  glm::vec3 localScale_{1.0f};
  mutable glm::mat4 world_matrix_{1.0f};
  mutable bool worldDirty_ = true;
  // The world matrix's first three columns are this node's rotation and scale, unchanged since.
  mutable bool basisKept_ = false;
  // Whether the world matrix is bit for bit the identity, once asked (-1: not yet): the holders
  // that thousands of moving nodes hang under are asked at every move of each.
  mutable std::int8_t worldIdentity_ = -1;
  bool WorldIsIdentity() const;
};

// A weak reference to a node or component: empty once the target is destroyed.
template <class T>
class Handle {
 public:
  Handle() = default;
  Handle(T* target);  // NOLINT: implicit on purpose, like storing a pointer
  T* get() const;
  T* operator->() const { return get(); }
  explicit operator bool() const { return get() != nullptr; }
  bool operator==(const Handle& o) const { return get() == o.get(); }
  // Whether it holds this live target; a different address is turned away without touching it.
  bool Holds(const T* target) const { return target && raw_ == target && get() == target; }
  void reset() { weak_.reset(); raw_ = nullptr; }

 private:
  std::weak_ptr<void> weak_;
  T* raw_ = nullptr;
};

// Euler angles (degrees, z then x then y) <-> rotation.
glm::quat EulerToQuat(const glm::vec3& degrees);
glm::vec3 QuatToEuler(const glm::quat& q);  // each angle in [0, 360)

// A template is a builder function that makes a node tree under `parent` and returns its root.
using Template = std::function<Node*(Node* parent)>;
Node* Instantiate(const Template& tpl, Node* parent = nullptr);
Node* Instantiate(const Template& tpl, const glm::vec3& position, const glm::quat& rotation, Node* parent = nullptr);

}  // namespace engine

#include "engine/Component.h"

namespace engine {

namespace detail {
// Whether a class leaves a lifecycle hook as Component has it: its own would make &T::hook a
// member of T (or of a base in between), and one out of reach counts as its own.
template <class Hook>
constexpr bool IsBaseHook = std::is_same_v<Hook, void (Component::*)()>;
template <class T>
constexpr bool InheritsStart = requires { requires IsBaseHook<decltype(&T::Start)>; };
template <class T>
constexpr bool InheritsUpdate = requires { requires IsBaseHook<decltype(&T::Update)>; };
template <class T>
constexpr bool InheritsLateUpdate = requires { requires IsBaseHook<decltype(&T::LateUpdate)>; };
template <class T>
constexpr bool InheritsFixedUpdate = requires { requires IsBaseHook<decltype(&T::FixedUpdate)>; };
}  // namespace detail

template <class T, class... Args>
T* Node::AddComponent(Args&&... args) {
  static_assert(std::is_base_of_v<Component, T>, "components derive from engine::Component");
  auto c = std::make_shared<T>(std::forward<Args>(args)...);
  T* raw = c.get();
  raw->type_ = &typeid(T);
  // The hooks it keeps as the empty defaults are known now, so the frame loop never visits it for
  // them; one with none of its own (colliders, renderers, lights) counts as started from the first.
  Component* base = raw;  // a class may have members of these names of its own
  base->noUpdate_ = (detail::InheritsUpdate<T> ? Component::kNoUpdate : 0) |
                    (detail::InheritsLateUpdate<T> ? Component::kNoLateUpdate : 0) |
                    (detail::InheritsFixedUpdate<T> ? Component::kNoFixedUpdate : 0);
  base->started_ = detail::InheritsStart<T> && detail::InheritsUpdate<T> && detail::InheritsLateUpdate<T> &&
                   detail::InheritsFixedUpdate<T>;
  AttachComponent(std::move(c));
  return raw;
}

namespace detail {
// The component as a T, or null. A final class is told by its exact type (by address, see
// Component::type_): trigger handlers ask thousands of nodes a step for one, and most hold none.
template <class T>
T* ComponentAs(Component* c) {
  if constexpr (std::is_final_v<T>) {
    return c->exactType() == &typeid(T) ? static_cast<T*>(c) : nullptr;
  } else {
    return dynamic_cast<T*>(c);
  }
}
}  // namespace detail

template <class T>
T* Node::GetComponent() const {
  for (const auto& c : components_)
    if (!c->removed())
      if (auto t = detail::ComponentAs<T>(c.get())) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponents() const {
  std::vector<T*> out;
  for (const auto& c : components_)
    if (!c->removed())
      if (auto t = detail::ComponentAs<T>(c.get())) out.push_back(t);
  return out;
}

// Depth first, each node before its children, and done at the first find: bodies ask this of
// every new copy as it wakes, so no walk of the rest and no scratch stack.
template <class T>
T* Node::GetComponentInChildren(bool includeInactive) const {
  if (!includeInactive && !activeInHierarchy()) return nullptr;
  if (T* t = GetComponent<T>()) return t;
  for (const auto& c : children_)
    if (c)
      if (T* t = c->template GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <class T>
std::vector<T*> Node::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  const_cast<Node*>(this)->ForEachInSubtree(
      [&](Node* n) {
        for (T* t : n->GetComponents<T>()) out.push_back(t);
      },
      includeInactive);
  return out;
}

template <class T>
T* Node::GetComponentInParent() const {
  for (const Node* n = this; n; n = n->parent_)
    if (T* t = n->GetComponent<T>()) return t;
  return nullptr;
}

template <class T>
Handle<T>::Handle(T* target) : raw_(target) {
  if (target) weak_ = std::static_pointer_cast<void>(target->shared_from_this());
}

template <class T>
T* Handle<T>::get() const {
  if (!raw_ || weak_.expired()) return nullptr;
  if constexpr (std::is_base_of_v<Node, T>) {
    return raw_->destroyed() ? nullptr : raw_;
  } else {
    return raw_->removed() ? nullptr : raw_;
  }
}

// Asked of every component several times a frame by the update loop.
inline bool Component::isActiveAndEnabled() const {
  return enabled_ && !removed_ && node_ && node_->activeInHierarchy();
}

}  // namespace engine
