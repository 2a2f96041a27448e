#pragma once
#include <algorithm>
#include <cstdint>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

#include "engine/Component.h"
#include "engine/Layers.h"
#include "engine/physics/Ray.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Shapes.h"

namespace engine {
class Node;
class World;
}

namespace engine::physics {

class Collider;

// The trigger volumes of one World. Made by the app (or a test) right after its World and
// destroyed before it:
//   engine::World world;
//   engine::physics::PhysicsWorld physics(world);
// It steps at every fixed physics step of the World (0.02 s of scaled time, so nothing happens
// while time is frozen) and finds the overlapping pairs with a uniform grid over the two axes
// the volumes spread along most; volumes too large for the grid are met through the cells they
// cover.
//
// Notifications of a step go to every component of both nodes (switched-off components too, so
// that their bookkeeping of who is inside stays right): first all leaves, then all enters, then
// all stays, each in the order of the pair's registration serials (lower first), and within a
// pair first to the node of the lower serial. A pair that starts overlapping gets enter on that
// step and stay on each later step while it overlaps. Touching counts as overlapping. Two
// volumes on the same node never pair.
//
// Each volume sits on a collision layer; a pair of layers set not to meet is dropped before any
// overlap test, so such volumes never pair (and a pair whose layers stop meeting ends with a
// leave at the next step). Which layers meet is one table for the whole program, like the layer
// names: every pair meets until told otherwise.
//
// A volume switched off, or its node deactivated, gives leave at the next step. A destroyed (or
// removed) volume gives leave at once to every side that had been told of the enter: the other
// node, and its own node unless that node is being destroyed too. If a handler destroys a volume
// in the middle of a step, that volume gets no further notifications in the step.
class PhysicsWorld {
 public:
  explicit PhysicsWorld(World& world);
  ~PhysicsWorld();
  PhysicsWorld(const PhysicsWorld&) = delete;
  PhysicsWorld& operator=(const PhysicsWorld&) = delete;

  // The physics world of a World, if one was made.
  static PhysicsWorld* Of(const World* world);
  World& world() const { return world_; }

  // One physics step: called by the World's fixed-step hook; tests may call it directly.
  void Step();

  // Rays hit the live volumes whose node's layer is in `layerMask`; by default every layer but
  // "Ignore Raycast".
  static constexpr std::uint32_t kDefaultRaycastMask = ~Layers::Bit(Layers::kIgnoreRaycast);
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();
  std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance = kInfinity,
                                    std::uint32_t layerMask = kDefaultRaycastMask) const;
  // Every hit, nearest first (equal distances in registration order).
  std::vector<RaycastHit> RaycastAll(const Ray& ray, float maxDistance = kInfinity,
                                     std::uint32_t layerMask = kDefaultRaycastMask) const;
  // The nearest hit on the volumes of one node, as RaycastAll would list it first among that
  // node's hits; costs that node's volumes only.
  std::optional<RaycastHit> RaycastNode(const Ray& ray, const Node& node, float maxDistance = kInfinity,
                                        std::uint32_t layerMask = kDefaultRaycastMask) const;

  // Whether volumes on layers a and b may pair (both 0..31; the table is symmetric).
  static void SetLayersMeet(int a, int b, bool meet);
  static bool LayersMeet(int a, int b);

  // As of the last step.
  bool AreTouching(const Collider* a, const Collider* b) const;
  std::size_t pairCount() const;
  std::size_t colliderCount() const { return colliders_.size(); }

  // Work that belongs with a step's notifications, run right after them in the order added: a
  // kind of volume that would hear thousands of stays a step can do its part for all of them at
  // once there, and leave its stay handler out. `key` tells callers apart: a second call with a
  // key already added adds nothing.
  void AfterEachStep(const void* key, std::function<void()> fn);
  // Never the same for two physics worlds of one run, even one made where another was freed.
  std::uint64_t id() const { return id_; }

  // Used by Collider.
  void Register(Collider* c);
  void Unregister(Collider* c);

 private:
  struct Pair {
    std::uint64_t key;  // lower serial << 32 | higher serial
    Collider* a;        // the lower serial
    Collider* b;
    bool mayHearStay = true;  // a node of the pair had a stay handler when the pair was found
    bool operator<(const Pair& o) const { return key < o.key; }
  };
  // A live volume as this step sees it; kept small, the grid tests touch it often.
  struct Proxy {
    Aabb bounds;
    Collider* collider;
    const Node* node;
    std::uint32_t serial;
    std::uint32_t box;   // index in boxes_, or none for a sphere
    std::uint32_t layerBit, meets;  // its collision layer's bit, and the layers it may meet
    WorldSphere sphere;
    int u0, u1, v0, v1;  // grid cells it covers
    bool large;          // covers too many grid cells: meets the others through its cells
    bool oneCell;        // listed in a single cell, so a large volume cannot meet it twice
    std::uint32_t staysFrom;  // the layers its node may handle stays from
    bool isSphere() const { return box == kNoBox; }
  };
  // What the walk of a large volume over its cells needs of each volume listed there, side by
  // side with the cell's list: the proxies themselves are large and scattered.
  struct CellRec {
    const Node* node;
    std::uint32_t slot;
    std::uint32_t layerBit;
    std::uint32_t item;  // the proxy
    bool oneCell, sphere;
  };
  static bool MayHearStay(const Proxy& a, const Proxy& b) {
    return ((a.staysFrom & b.layerBit) | (b.staysFrom & a.layerBit)) != 0;
  }
  static constexpr std::uint32_t kNoBox = 0xffffffffu;
  enum class Event { Enter, Stay, Exit };

  // Per large volume (a field), the volumes after it that it overlaps, as bits by slot in
  // colliders_. Kept from step to step: the enters and leaves of a field's pairs are the bits
  // that changed, so the tens of thousands of its pairs that last are never listed one by one.
  // pairs_ holds every other pair, and none whose first volume owns a row.
  struct Rows {
    std::vector<Collider*> owners;    // in slot order
    std::vector<std::uint64_t> bits;  // owners.size() rows of `words` words
    std::size_t words = 0;
    std::uint64_t* row(std::size_t k) { return bits.data() + k * words; }
    const std::uint64_t* row(std::size_t k) const { return bits.data() + k * words; }
  };

  static std::uint64_t KeyOf(const Collider* a, const Collider* b);
  void Compact();
  void RemapRows(std::size_t words);
  void FindPairs(std::vector<Pair>& out);
  void SortHits(std::vector<Pair>& out);
  void AlignRows();
  void DiffRows();
  bool RowHas(const Collider* owner, const Collider* other) const;
  void ListAll(std::vector<Pair>& out) const;
  void RowPairs(std::size_t k, std::vector<Pair>& out) const;
  void Deliver(Event e, Collider* self, Collider* other, bool stopIfDead);
  bool HeardEnter(const Pair& p, int side) const;
  // Asked for every component of every notification: the usual empty list costs one test.
  bool IsDead(const Collider* c) const {
    return !dead_.empty() && std::find(dead_.begin(), dead_.end(), c) != dead_.end();
  }
  void DeliverPair(Event e, const Pair& p);
  // Whether c's node may handle the event from other's layer; a pair whose two nodes are known
  // not to costs no delivery at all.
  static bool Hears(const Collider* c, const Collider* other, Component::TriggerBit bit);
  static std::uint32_t HeardLayers(const Collider* c, Component::TriggerBit bit);
  static Component::TriggerBit BitOf(Event e) {
    return e == Event::Enter ? Component::kTriggerEnter
           : e == Event::Stay ? Component::kTriggerStay
                              : Component::kTriggerExit;
  }

  World& world_;
  int hook_ = 0;
  std::uint64_t id_;
  std::vector<std::pair<const void*, std::function<void()>>> afterStep_;
  std::uint32_t nextSerial_ = 1;
  std::vector<Collider*> colliders_;  // in serial order
  std::vector<Pair> pairs_;           // overlapping at the last step and in no row, sorted by key
  // Scratch space kept between steps so a step allocates nothing in the steady state.
  std::vector<Proxy> proxies_;
  std::vector<CellRec> cellRecs_;  // beside cellItems_
  std::vector<WorldBox> boxes_;
  std::vector<std::uint32_t> cellStart_, cellFill_, cellItems_, runEnd_, byLayer_, large_, stamp_;
  std::vector<Pair> found_, exits_, enters_, stays_;
  std::vector<std::pair<std::uint32_t, std::uint32_t>> hits_, byHigher_;  // proxy indices, lower first
  std::vector<std::uint32_t> bucket_, lower_;
  Rows rows_;     // as of the last step
  Rows newRows_;  // this step's, found with the pairs
  std::vector<std::uint32_t> slotOf_, proxyOf_, holes_;  // proxy -> slot, slot -> proxy, slots Compact emptied
  std::vector<std::uint64_t> hearsStays_;  // by slot: live volumes whose node may hear a stay
  std::vector<Pair> rowExits_, rowEnters_, rowStays_, merged_;
  bool delivering_ = false;
  Event phase_ = Event::Exit;  // where delivery stands, for a volume destroyed meanwhile
  std::size_t cursor_ = 0;
  int side_ = 0;
  std::vector<Collider*> dead_;  // unregistered while a step delivers
};

}  // namespace engine::physics
