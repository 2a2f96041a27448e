/*
 * Keeps a tree of nodes, each owned by its parent's child list or by the world, and runs
 * activation, transforms, components and messages over it. Transform setters end in a local value
 * and mark the subtree dirty; a world matrix is rebuilt from the parent's when next read. A node
 * that leaves a child list may leave a null entry behind, so code that walks the raw list has to
 * skip those. Destroying a node or removing a component sets a flag at once and passes the object
 * to the world, so loops here test the flags before they call into anything.
 */
#include "engine/Node.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtx/euler_angles.hpp>

#include "engine/World.h"
#include "engine/os/Log.h"

namespace engine {

Node::Node(MadeByWorld, World* world, std::string name) : world_(world), name_(std::move(name)) {}

Node::~Node() = default;

glm::quat EulerToQuat(const glm::vec3& d) {
  const glm::vec3 r = glm::radians(d);
  const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
  const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
  const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
  return qy * qx * qz;
}

static float Wrap360(float deg) {
  float w = std::fmod(deg, 360.0f);
  if (w < 0) w += 360.0f;
  // Snaps angles just short of a full turn to 0: -90 becomes 270, but -0.00001 becomes 0 instead
  // of nearly 360. Adding 360 to a tiny negative can also round to 360 itself, which is outside
  // the promised range.
  if (w >= 359.9999f) w = 0.0f;
  return w;
}

glm::vec3 QuatToEuler(const glm::quat& q) {
  float y = 0, x = 0, z = 0;
  glm::extractEulerAngleYXZ(glm::mat4_cast(glm::normalize(q)), y, x, z);
  return {Wrap360(glm::degrees(x)), Wrap360(glm::degrees(y)), Wrap360(glm::degrees(z))};
}

// ---------------------------------------------------------------- hierarchy

std::shared_ptr<Node> Node::DetachFromParent() {
  if (parent_) {
    auto& sib = parent_->children_;
    // A slot that does not hold this node means there is no owning pointer to hand over; SetParent
    // then gives up before changing anything.
    if (slot_ >= sib.size() || sib[slot_].get() != this) return nullptr;
    std::shared_ptr<Node> self = std::move(sib[slot_]);
    // With four slots the second departure leaves the list alone (2 * 2 is not above 4) and the
    // third closes it up. This needs parent_, so that is cleared afterwards.
    if (++parent_->childHoles_ * 2 > sib.size()) parent_->CloseChildHoles();
    parent_ = nullptr;
    return self;
  }
  return world_->ReleaseRoot(this);
}

void Node::AppendChild(std::shared_ptr<Node> n) {
  n->parent_ = this;
  // The slot counts holes too, since it is an index into the raw list, and it must be read before
  // the push.
  n->slot_ = children_.size();
  children_.push_back(std::move(n));
}

// Slides the live entries down over the empty ones: [a, null, b] becomes [a, b], and b's slot goes
// from 2 to 1. The slot is written first because the move empties list[i].
void Node::CloseHoles(std::vector<std::shared_ptr<Node>>& list) {
  std::size_t w = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (!list[i]) continue;
    list[i]->slot_ = w;
    if (i != w) list[w] = std::move(list[i]);
    ++w;
  }
  list.resize(w);
}

void Node::CloseChildHoles() const {
  CloseHoles(children_);
  childHoles_ = childHead_ = 0;
}

Node* Node::child(std::size_t i) const {
  if (childHoles_) {
    while (childHead_ < children_.size() && !children_[childHead_]) ++childHead_;
    // If all holes lead the list, an offset is enough: in [null, null, c, d] child(0) is slot 2.
    // Otherwise the offset would land on wrong entries, so the list is closed up, which also sets
    // childHead_ back to 0.
    if (childHead_ != childHoles_) CloseChildHoles();  // holes further in
  }
  return i < childCount() ? children_[childHead_ + i].get() : nullptr;
}

void Node::SetParent(Node* parent, bool worldPositionStays) {
  if (parent == parent_) return;
  if (parent && parent->IsChildOf(this)) {
    LogError("SetParent: '" + name_ + "' cannot move under its own descendant '" + parent->name_ + "'");
    return;
  }
  // The world pose is worked out only to be kept: pooled objects move in and out of their holders
  // by the thousand and keep their local one.
  glm::vec3 pos(0.0f), scale(1.0f);
  glm::quat rot(1, 0, 0, 0);
  if (worldPositionStays) {
    // Read before detaching, while the old parent still contributes to the pose.
    pos = Position();
    rot = Rotation();
    scale = LossyScale();
  }
  std::shared_ptr<Node> self = DetachFromParent();
  if (!self) return;
  if (parent) {
    parent->AppendChild(std::move(self));
  } else {
    world_->AdoptRoot(std::move(self));
  }
  MarkDirty();
  if (worldPositionStays) {
    SetPosition(pos);
    SetRotation(rot);
    // Divides out the new parent's scale axis by axis: a world scale of 2 under a parent of 4 is
    // stored as 0.5. An axis where the parent's scale is 0 cannot be divided and keeps the world
    // value.
    glm::vec3 ps = parent ? parent->LossyScale() : glm::vec3(1.0f);
    SetLocalScale(glm::vec3(ps.x != 0 ? scale.x / ps.x : scale.x, ps.y != 0 ? scale.y / ps.y : scale.y,
                            ps.z != 0 ? scale.z / ps.z : scale.z));
  }
  // Done last, so OnEnable and OnDisable see the node in its new place with its final pose.
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

Node* Node::AddChild(std::string name) { return world_->CreateNode(std::move(name), this); }

// Follows the first live match at each level and never backtracks: with two children named "a",
// "a/b" looks for "b" only under the first. An empty path gives nullptr.
Node* Node::Find(std::string_view path) const {
  const Node* cur = this;
  while (!path.empty() && cur) {
    std::size_t slash = path.find('/');
    std::string_view part = path.substr(0, slash);
    const Node* next = nullptr;
    for (const auto& c : cur->children_)
      if (c && !c->destroyed_ && c->name_ == part) {
        next = c.get();
        break;
      }
    cur = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Node*>(cur == this ? nullptr : cur);
}

Node* Node::FindDeep(std::string_view name) const {
  Node* found = nullptr;
  // The walk has no early exit, so later matches are ignored by testing found. Inactive nodes are
  // searched too.
  const_cast<Node*>(this)->ForEachInSubtree([&](Node* n) {
    if (!found && n != this && !n->destroyed_ && n->name_ == name) found = n;
  });
  return found;
}

// Read in full, the list has no holes, so a node's slot is its index (the UI asks every widget).
int Node::SiblingIndex() const {
  const auto& sib = parent_ ? parent_->children() : world_->roots();
  return slot_ < sib.size() && sib[slot_].get() == this ? static_cast<int>(slot_) : -1;
}

void Node::SetSiblingIndex(int index) {
  if (!parent_) return;
  auto& sib = parent_->children_;
  // SiblingIndex reads the list in full and so closes its holes, which the renumbering loop below
  // relies on when it dereferences every entry.
  int cur = SiblingIndex();
  if (cur < 0) return;
  auto self = sib[cur];
  sib.erase(sib.begin() + cur);
  // Clamped after the erase, so the index is the final position: in [a, b, c], moving a to 2 or to
  // 99 gives [b, c, a].
  index = std::clamp(index, 0, static_cast<int>(sib.size()));
  sib.insert(sib.begin() + index, std::move(self));
  for (std::size_t i = 0; i < sib.size(); ++i) sib[i]->slot_ = i;
}

bool Node::IsChildOf(const Node* ancestor) const {
  for (const Node* n = this; n; n = n->parent_)
    if (n == ancestor) return true;
  return false;
}

Node* Node::root() {
  Node* n = this;
  while (n->parent_) n = n->parent_;
  return n;
}

void Node::ForEachInSubtree(const std::function<void(Node*)>& fn, bool includeInactive) {
  std::vector<Node*> stack;
  stack.reserve(64);
  stack.push_back(this);
  while (!stack.empty()) {
    Node* n = stack.back();
    stack.pop_back();
    // An inactive node is skipped together with everything below it.
    if (!includeInactive && !n->activeInHierarchy()) continue;
    fn(n);
    // Pushed in reverse so the first child is popped first. The children are read after fn has
    // run, so ones it adds here are visited; fn must not free nodes still waiting on the stack.
    for (auto it = n->children_.rbegin(); it != n->children_.rend(); ++it)
      if (*it) stack.push_back(it->get());
  }
}

// ---------------------------------------------------------------- activation and destruction

void Node::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  UpdateActiveInHierarchy(parent_ ? parent_->activeInHierarchy_ : true);
}

void Node::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = parentActive && activeSelf_;
  // Descendants depend on this node only through this value, so an unchanged result ends the walk
  // here.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  for (std::size_t i = 0; i < components_.size(); ++i) {
    // OnEnable and OnDisable may change the component list, hence the index loop and a shared
    // pointer that keeps the component alive through its call.
    std::shared_ptr<Component> c = components_[i];
    if (c->removed_) continue;
    if (now) {
      if (c->parked_) world_->Rejoin(c.get());
      if (c->enabled_ && !c->enableCalled_) {
        // Set before the call, so a nested change of state cannot call OnEnable twice. The flag
        // pairs each OnDisable with an earlier OnEnable.
        c->enableCalled_ = true;
        c->OnEnable();
      }
    } else {
      c->StopAllSequences();
      if (c->enableCalled_) {
        c->enableCalled_ = false;
        c->OnDisable();
      }
    }
  }
  // A copy, since callbacks below may move children about. One that has left this parent is
  // skipped, and the current flag is passed on in case a callback has switched this node again.
  std::vector<std::shared_ptr<Node>> kids = children_;
  for (auto& k : kids)
    if (k && k->parent_ == this) k->UpdateActiveInHierarchy(activeInHierarchy_);
}

void Node::Destroy() {
  if (destroyed_) return;
  // The whole subtree is flagged now, so activeInHierarchy() is false and Find passes these nodes
  // by before the world gets to them.
  ForEachInSubtree([](Node* n) {
    n->destroyed_ = true;
    for (auto& c : n->components_) c->StopAllSequences();
  });
  world_->ScheduleDestroy(this);
}

// ---------------------------------------------------------------- transform

// A clean node always has clean ancestors, so the walk can stop at any node already dirty: a
// node moved twice before anyone reads its matrix walks its subtree once. Scene trees are shallow,
// so the walk recurses; most moving nodes have a few leaves below them.
void Node::MarkDirty() {
  if (worldDirty_) return;
  worldDirty_ = true;
  for (const auto& c : children_)
    if (c && !c->worldDirty_) c->MarkDirty();
}

void Node::SetLocalPosition(const glm::vec3& p) {
  localPosition_ = p;
  MarkDirty();
}

const glm::vec3& Node::LocalEulerAngles() const {
  if (eulerStale_) {
    localEuler_ = QuatToEuler(localRotation_);
    eulerStale_ = false;
  }
  return localEuler_;
}

void Node::SetLocalEulerAngles(const glm::vec3& degrees) {
  // Kept as given, so 450 degrees reads back as 450, where working it out from the rotation would
  // give 90.
  localEuler_ = degrees;
  eulerStale_ = false;
  localRotation_ = EulerToQuat(degrees);
  basisKept_ = false;
  MarkDirty();
}

void Node::SetLocalRotation(const glm::quat& q) {
  // mat3_cast expects a unit quaternion, and repeated products would slowly drift from that
  // length.
  localRotation_ = glm::normalize(q);
  eulerStale_ = true;
  basisKept_ = false;
  MarkDirty();
}

void Node::SetLocalScale(const glm::vec3& s) {
  localScale_ = s;
  basisKept_ = false;
  MarkDirty();
}

// Translation * rotation * scale, written out: the rotation's columns scaled, the position last.
// Every moving node asks for it each frame, and the full products cost four times as much.
glm::mat4 Node::LocalMatrix() const {
  const glm::mat3 r = glm::mat3_cast(localRotation_);
  glm::mat4 m;
  m[0] = glm::vec4(r[0] * localScale_.x, 0.0f);
  m[1] = glm::vec4(r[1] * localScale_.y, 0.0f);
  m[2] = glm::vec4(r[2] * localScale_.z, 0.0f);
  m[3] = glm::vec4(localPosition_, 1.0f);
  return m;
}

bool Node::WorldIsIdentity() const {
  static const glm::mat4 kIdentity(1.0f);
  // Must come before the test, because a rebuild sets worldIdentity_ back to -1.
  const glm::mat4& m = LocalToWorld();
  if (worldIdentity_ < 0) worldIdentity_ = std::memcmp(&m, &kIdentity, sizeof m) == 0 ? 1 : 0;
  return worldIdentity_ != 0;
}

const glm::mat4& Node::LocalToWorld() const {
  if (worldDirty_) {
    // Most moving nodes hang under an untransformed holder (see SetPosition): no product. Of those,
    // most were only moved, so the rotation and scale columns from last time still hold.
    worldIdentity_ = -1;
    if (!parent_ || parent_->WorldIsIdentity()) {
      if (basisKept_) {
        world_matrix_[3] = glm::vec4(localPosition_, 1.0f);
      } else {
        world_matrix_ = LocalMatrix();
        basisKept_ = true;
      }
    } else {
      // The columns now include the parent's rotation and scale, so the position-only shortcut
      // must not be taken until they have been rebuilt from the local values.
      world_matrix_ = parent_->LocalToWorld() * LocalMatrix();
      basisKept_ = false;
    }
    // Both branches have brought the parent, if there is one, up to date by now, which keeps the
    // rule MarkDirty depends on.
    worldDirty_ = false;
  }
  return world_matrix_;
}

glm::vec3 Node::Position() const { return glm::vec3(LocalToWorld()[3]); }

void Node::SetPosition(const glm::vec3& p) {
  if (!parent_) return SetLocalPosition(p);
  // Most moving nodes hang under an untransformed holder: its inverse is known (to the sign of
  // its zeros), so only the product is worked out.
  static const glm::mat4 kInverseOfIdentity = glm::inverse(glm::mat4(1.0f));
  const glm::mat4& inverse = parent_->WorldIsIdentity() ? kInverseOfIdentity : glm::inverse(parent_->LocalToWorld());
  // Under an unrotated, unscaled parent at (10, 0, 0), a world position of (12, 0, 0) is stored as
  // (2, 0, 0).
  SetLocalPosition(glm::vec3(inverse * glm::vec4(p, 1.0f)));
}

// Multiplies quaternions up the chain instead of reading the matrix, whose columns also carry
// scale.
glm::quat Node::Rotation() const { return parent_ ? parent_->Rotation() * localRotation_ : localRotation_; }

void Node::SetRotation(const glm::quat& q) {
  // Solves parent * local = q for the local rotation.
  SetLocalRotation(parent_ ? glm::inverse(parent_->Rotation()) * q : q);
}

glm::vec3 Node::EulerAngles() const { return QuatToEuler(Rotation()); }

void Node::SetEulerAngles(const glm::vec3& degrees) { SetRotation(EulerToQuat(degrees)); }

// A plain product per axis that ignores rotation, so 2 over 3 gives 6; under a rotated parent with
// uneven scale it only approximates the matrix.
glm::vec3 Node::LossyScale() const { return parent_ ? parent_->LossyScale() * localScale_ : localScale_; }

glm::vec3 Node::TransformPoint(const glm::vec3& p) const { return glm::vec3(LocalToWorld() * glm::vec4(p, 1.0f)); }

glm::vec3 Node::InverseTransformPoint(const glm::vec3& p) const {
  return glm::vec3(glm::inverse(LocalToWorld()) * glm::vec4(p, 1.0f));
}

glm::vec3 Node::TransformDirection(const glm::vec3& d) const { return Rotation() * d; }

glm::vec3 Node::InverseTransformDirection(const glm::vec3& d) const { return glm::inverse(Rotation()) * d; }

glm::vec3 Node::TransformVector(const glm::vec3& v) const { return glm::mat3(LocalToWorld()) * v; }

void Node::Translate(const glm::vec3& delta, Space space) {
  // For Self the step is turned by the world rotation but not scaled: after 90 degrees about y,
  // (0, 0, 1) moves the node along world +x.
  SetPosition(Position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Node::Rotate(const glm::vec3& eulerDegrees, Space space) {
  const glm::quat q = EulerToQuat(eulerDegrees);
  // Multiplying on the right turns about the node's own axes, on the left about the world's.
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * Rotation());
}

void Node::Rotate(const glm::vec3& axis, float degrees, Space space) {
  // A zero axis has no direction, and normalizing it would put NaN into the rotation.
  if (glm::length(axis) == 0.0f) return;
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  if (space == Space::Self)
    SetLocalRotation(localRotation_ * q);
  else
    SetRotation(q * Rotation());
}

void Node::RotateAround(const glm::vec3& point, const glm::vec3& axis, float degrees) {
  if (glm::length(axis) == 0.0f) return;
  const glm::quat q = glm::angleAxis(glm::radians(degrees), glm::normalize(axis));
  // Turns the offset from the point: a node at (1, 0, 0) swung 90 degrees about y around the
  // origin ends at (0, 0, -1).
  SetPosition(point + q * (Position() - point));
  SetRotation(q * Rotation());
}

void Node::LookAt(const glm::vec3& target, const glm::vec3& up) {
  glm::vec3 dir = target - Position();
  if (glm::length(dir) < 1e-9f) return;
  dir = glm::normalize(dir);
  glm::vec3 u = up;
  // With up nearly parallel to the view direction the cross product would be close to zero, so
  // looking straight up with the default up takes z instead.
  if (std::abs(glm::dot(dir, glm::normalize(u))) > 0.9999f) u = glm::vec3(0, 0, 1);
  // +z looks at the target, +y stays as close to `up` as it can.
  const glm::vec3 x = glm::normalize(glm::cross(u, dir));
  const glm::vec3 y = glm::cross(dir, x);
  SetRotation(glm::quat_cast(glm::mat3(x, y, dir)));
}

// ---------------------------------------------------------------- components and messages

void Node::HearAllTriggers() {
  if ((triggerLayers_[0] & triggerLayers_[1] & triggerLayers_[2]) == ~0u) return;
  triggerLayers_[0] = triggerLayers_[1] = triggerLayers_[2] = ~0u;
  ++hearingGained_;
}

void Node::AttachComponent(std::shared_ptr<Component> c) {
  Component* raw = c.get();
  raw->node_ = this;
  components_.push_back(std::move(c));
  HearAllTriggers();
  world_->RegisterComponent(raw);
  raw->awoken_ = true;
  raw->Awake();
  // Awake runs even on an inactive node, and may itself disable or remove the component or cause
  // OnEnable, so all of this is checked afterwards.
  if (activeInHierarchy() && raw->enabled_ && !raw->removed_ && !raw->enableCalled_) {
    raw->enableCalled_ = true;
    raw->OnEnable();
  }
}

void Node::RemoveComponent(Component* c) {
  if (!c || c->node_ != this || c->removed_) return;
  // Set before the callbacks, so a second removal from inside OnDisable returns at once. The entry
  // stays in components_ here, which keeps index loops over it valid.
  c->removed_ = true;
  c->StopAllSequences();
  if (c->enableCalled_) {
    c->enableCalled_ = false;
    c->OnDisable();
  }
  world_->ScheduleRemove(c);
}

void Node::DeliverMessage(MessageId id, const MessageArg& arg) {
  // Components added by a handler do not hear the current message, and the second bound covers a
  // list that has shrunk.
  const std::size_t n = components_.size();
  for (std::size_t i = 0; i < n && i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (!c->removed_) c->ReceiveMessage(id, arg);
  }
}

void Node::SendMessage(std::string_view name, const MessageArg& arg) {
  if (!activeInHierarchy()) return;
  DeliverMessage(InternMessage(name), arg);
}

void Node::BroadcastMessage(std::string_view name, const MessageArg& arg, bool includeInactive) {
  if (!includeInactive && !activeInHierarchy()) return;
  const MessageId id = InternMessage(name);
  // Collected first, so handlers that move nodes around cannot make one node hear it twice.
  std::vector<Node*> targets;
  targets.reserve(64);
  ForEachInSubtree([&](Node* n) { targets.push_back(n); }, includeInactive);
  // Checked again here, because an earlier handler may have destroyed or deactivated a node
  // already collected.
  for (Node* n : targets)
    if (!n->destroyed_ && (includeInactive || n->activeInHierarchy())) n->DeliverMessage(id, arg);
}

void Node::SendMessageUpwards(std::string_view name, const MessageArg& arg) {
  if (!activeInHierarchy()) return;
  const MessageId id = InternMessage(name);
  // Collected first, so a handler that moves a node does not change the route.
  std::vector<Node*> chain;
  for (Node* n = this; n; n = n->parent_) chain.push_back(n);
  for (Node* n : chain)
    if (!n->destroyed_) n->DeliverMessage(id, arg);
}

Node* Instantiate(const Template& tpl, Node* parent) { return tpl ? tpl(parent) : nullptr; }

Node* Instantiate(const Template& tpl, const glm::vec3& position, const glm::quat& rotation, Node* parent) {
  Node* n = Instantiate(tpl, parent);
  if (n) {
    // The pose is a world pose, set once the template has returned; an Awake run during building
    // sees the earlier one.
    n->SetPosition(position);
    n->SetRotation(rotation);
  }
  return n;
}

}  // namespace engine
