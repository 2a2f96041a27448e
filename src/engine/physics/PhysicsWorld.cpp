#include "engine/physics/PhysicsWorld.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>
#include <string>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/os/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Collider.h"
#include "engine/physics/SphereCollider.h"

namespace engine::physics {

namespace {
std::vector<PhysicsWorld*>& Registry() {
  static std::vector<PhysicsWorld*> worlds;
  return worlds;
}

// Row a: the layers that layer a may not meet (none at first).
std::uint32_t g_apart[32] = {};

}  // namespace

PhysicsWorld::PhysicsWorld(World& world) : world_(world) {
  static std::uint64_t made = 0;
  id_ = ++made;
  if (Of(&world)) LogWarning("a second physics world for the same scene; the newer one takes the volumes");
  Registry().push_back(this);
  // Volumes made before this physics world join it now.
  for (Collider* c : world.FindAll<Collider>(true)) {
    if (c->physics_) c->physics_->Unregister(c);
    Register(c);
  }
  hook_ = world.AddFixedStepHook([this] { Step(); });
}

PhysicsWorld::~PhysicsWorld() {
  world_.RemoveHook(hook_);
  for (Collider* c : colliders_)
    if (c) c->physics_ = nullptr;
  std::erase(Registry(), this);
}

PhysicsWorld* PhysicsWorld::Of(const World* world) {
  if (!world) return nullptr;
  auto& r = Registry();
  for (auto it = r.rbegin(); it != r.rend(); ++it)
    if (&(*it)->world_ == world) return *it;
  return nullptr;
}

void PhysicsWorld::SetLayersMeet(int a, int b, bool meet) {
  if (a < 0 || a > 31 || b < 0 || b > 31) {
    LogWarning("SetLayersMeet: layers " + std::to_string(a) + " and " + std::to_string(b) + " must be 0..31");
    return;
  }
  if (meet) {
    g_apart[a] &= ~Layers::Bit(b);
    g_apart[b] &= ~Layers::Bit(a);
  } else {
    g_apart[a] |= Layers::Bit(b);
    g_apart[b] |= Layers::Bit(a);
  }
}

bool PhysicsWorld::LayersMeet(int a, int b) {
  if (a < 0 || a > 31 || b < 0 || b > 31) return false;
  return (g_apart[a] & Layers::Bit(b)) == 0;
}

std::uint64_t PhysicsWorld::KeyOf(const Collider* a, const Collider* b) {
  const std::uint64_t lo = std::min(a->serial_, b->serial_), hi = std::max(a->serial_, b->serial_);
  return lo << 32 | hi;
}

void PhysicsWorld::Register(Collider* c) {
  if (c->physics_ == this) return;
  c->physics_ = this;
  c->serial_ = nextSerial_++;
  c->slot_ = colliders_.size();
  colliders_.push_back(c);  // serials grow, so the list stays in serial order
}

void PhysicsWorld::Unregister(Collider* c) {
  if (c->physics_ != this) return;
  if (c->slot_ < colliders_.size() && colliders_[c->slot_] == c) colliders_[c->slot_] = nullptr;
  c->physics_ = nullptr;
  if (delivering_) dead_.push_back(c);

  // The volume is going away: every side that was told of a pair with it is told it ended, now,
  // while both volumes still exist. In the middle of a step only the sides already told of the
  // enter are owed the leave, and leaves of this step not yet delivered are delivered here.
  std::vector<Pair> ending;
  std::erase_if(pairs_, [&](const Pair& p) {
    if (p.a != c && p.b != c) return false;
    ending.push_back(p);
    return true;
  });
  // Its pairs in the rows: its own row, or its bit in the rows of the fields before it.
  const std::size_t slot = c->slot_;
  for (std::size_t k = 0; k < rows_.owners.size(); ++k) {
    Collider* const owner = rows_.owners[k];
    std::uint64_t* const row = rows_.row(k);
    if (owner == c) {
      RowPairs(k, ending);
      rows_.owners.erase(rows_.owners.begin() + std::ptrdiff_t(k));
      rows_.bits.erase(rows_.bits.begin() + std::ptrdiff_t(k * rows_.words),
                       rows_.bits.begin() + std::ptrdiff_t((k + 1) * rows_.words));
      --k;
    } else if (slot < rows_.words * 64 && (row[slot >> 6] >> (slot & 63) & 1)) {
      row[slot >> 6] &= ~(std::uint64_t(1) << (slot & 63));
      ending.push_back({KeyOf(owner, c), owner, c});
    }
  }
  std::sort(ending.begin(), ending.end());  // the list's and the rows' interleave
  struct Owed {
    Collider* self;
    Collider* other;
  };
  std::vector<Owed> owed;
  for (const Pair& p : ending) {
    if (HeardEnter(p, 0)) owed.push_back({p.a, p.b});
    if (HeardEnter(p, 1)) owed.push_back({p.b, p.a});
  }
  if (delivering_ && phase_ == Event::Exit)
    for (std::size_t i = cursor_; i < exits_.size(); ++i) {
      const Pair& p = exits_[i];
      if (p.a != c && p.b != c) continue;
      if (i > cursor_) owed.push_back({p.a, p.b});
      if (i > cursor_ || side_ == 0) owed.push_back({p.b, p.a});
    }
  for (const Owed& o : owed) Deliver(Event::Exit, o.self, o.other, false);
}

bool PhysicsWorld::HeardEnter(const Pair& p, int side) const {
  if (!delivering_) return true;
  if (std::binary_search(stays_.begin(), stays_.end(), p)) return true;  // told at an earlier step
  auto it = std::lower_bound(enters_.begin(), enters_.end(), p);
  if (it == enters_.end() || it->key != p.key) return true;
  const std::size_t i = std::size_t(it - enters_.begin());
  switch (phase_) {
    case Event::Exit: return false;
    case Event::Stay: return true;
    case Event::Enter: return i < cursor_ || (i == cursor_ && side <= side_);
  }
  return true;
}

bool PhysicsWorld::AreTouching(const Collider* a, const Collider* b) const {
  if (!a || !b || a->physics_ != this || b->physics_ != this) return false;
  const std::uint64_t key = KeyOf(a, b);
  if (std::binary_search(pairs_.begin(), pairs_.end(), Pair{key, nullptr, nullptr})) return true;
  return a->serial_ < b->serial_ ? RowHas(a, b) : RowHas(b, a);
}

std::size_t PhysicsWorld::pairCount() const {
  std::size_t n = pairs_.size();
  for (const std::uint64_t word : rows_.bits) n += std::size_t(std::popcount(word));
  return n;
}

bool PhysicsWorld::RowHas(const Collider* owner, const Collider* other) const {
  const auto it = std::find(rows_.owners.begin(), rows_.owners.end(), owner);
  if (it == rows_.owners.end() || other->slot_ >= rows_.words * 64) return false;
  const std::uint64_t* row = rows_.row(std::size_t(it - rows_.owners.begin()));
  return row[other->slot_ >> 6] >> (other->slot_ & 63) & 1;
}

// Row k's pairs, in key order (its owner leads them all, bits go by slot), appended to out.
void PhysicsWorld::RowPairs(std::size_t k, std::vector<Pair>& out) const {
  Collider* const owner = rows_.owners[k];
  for (std::size_t w = 0; w < rows_.words; ++w)
    for (std::uint64_t bits = rows_.row(k)[w]; bits; bits &= bits - 1) {
      Collider* const b = colliders_[w * 64 + std::countr_zero(bits)];
      out.push_back({KeyOf(owner, b), owner, b});
    }
}

void PhysicsWorld::ListAll(std::vector<Pair>& out) const {
  std::vector<Pair> fromRows;
  for (std::size_t k = 0; k < rows_.owners.size(); ++k) RowPairs(k, fromRows);
  out.resize(pairs_.size() + fromRows.size());
  std::merge(pairs_.begin(), pairs_.end(), fromRows.begin(), fromRows.end(), out.begin());
}

void PhysicsWorld::FindPairs(std::vector<Pair>& out) {
  // Written in place, over what the lists held at the last step: growing them from empty would
  // first fill every element with its default.
  proxies_.resize(colliders_.size());
  std::size_t live = 0;
  boxes_.clear();
  const std::size_t words = (colliders_.size() + 63) / 64;  // of a row of bits by slot
  slotOf_.resize(colliders_.size());
  proxyOf_.resize(colliders_.size());
  hearsStays_.assign(words, 0);
  newRows_.owners.clear();
  newRows_.words = words;
  for (std::uint32_t slot = 0; slot < colliders_.size(); ++slot) {
    Collider* const c = colliders_[slot];
    if (!c || !c->IsLive()) continue;
    Proxy& p = proxies_[live];
    p.box = kNoBox;
    p.collider = c;
    p.node = c->node();
    p.serial = c->serial_;
    p.layerBit = Layers::Bit(c->collisionLayer_);
    p.meets = ~g_apart[c->collisionLayer_];
    p.staysFrom = HeardLayers(c, Component::kTriggerStay);
    WorldBox box;
    if (c->shape() == Collider::Shape::Sphere) {
      p.sphere = static_cast<SphereCollider*>(c)->WorldShape();
      p.bounds = BoundsOf(p.sphere);
    } else {
      box = static_cast<BoxCollider*>(c)->WorldShape();
      p.bounds = BoundsOf(box);
    }
    // A volume at an infinite or undefined place overlaps nothing.
    const glm::vec3 extent = p.bounds.max - p.bounds.min;
    if (!std::isfinite(extent.x + extent.y + extent.z + p.bounds.min.x + p.bounds.min.y + p.bounds.min.z)) continue;
    if (c->shape() == Collider::Shape::Box) {
      p.box = std::uint32_t(boxes_.size());
      boxes_.push_back(box);
    }
    slotOf_[live] = slot;
    proxyOf_[slot] = std::uint32_t(live);
    if (p.staysFrom) hearsStays_[slot >> 6] |= std::uint64_t(1) << (slot & 63);
    ++live;
  }
  proxies_.resize(live);
  if (live < 2) {
    out.clear();
    newRows_.bits.clear();
    return;
  }

  // A uniform grid over the two axes on which the volumes spread the most (the galaxy is flat in
  // y). Each volume goes into the cells its bounds cover; a pair is tested only in the one cell
  // that holds the corner where their bounds start to overlap, so it is found once.
  glm::vec3 lo(std::numeric_limits<float>::max()), hi(-std::numeric_limits<float>::max());
  glm::vec3 sum(0), sum2(0);
  float sizeSum = 0;
  for (const Proxy& p : proxies_) {
    lo = glm::min(lo, p.bounds.min);
    hi = glm::max(hi, p.bounds.max);
    const glm::vec3 c = (p.bounds.min + p.bounds.max) * 0.5f;
    sum += c;
    sum2 += c * c;
  }
  const float n = float(proxies_.size());
  const glm::vec3 variance = sum2 / n - (sum / n) * (sum / n);
  int u = 0, v = 1, w = 2;  // u and v span the grid, w is the thin axis
  if (variance[w] > variance[v]) std::swap(v, w);
  if (variance[v] > variance[u]) std::swap(u, v);
  if (variance[w] > variance[v]) std::swap(v, w);
  for (const Proxy& p : proxies_)
    sizeSum += std::max(p.bounds.max[u] - p.bounds.min[u], p.bounds.max[v] - p.bounds.min[v]);

  const float spanU = std::max(hi[u] - lo[u], 1e-6f), spanV = std::max(hi[v] - lo[v], 1e-6f);
  // Cells about as large as a typical volume, and never more than two cells per volume.
  float cell = std::max(sizeSum / n, std::sqrt(spanU * spanV / (2.0f * n)));
  cell = std::max(cell, 1e-6f);
  const int nu = int(std::min(spanU / cell, 4096.0f)) + 1;
  const int nv = int(std::min(spanV / cell, 4096.0f)) + 1;
  const float invU = float(nu) / (spanU * 1.0001f), invV = float(nv) / (spanV * 1.0001f);
  const float cellSizeU = 1.0f / invU, cellSizeV = 1.0f / invV;
  auto cellU = [&](float x) { return std::clamp(int((x - lo[u]) * invU), 0, nu - 1); };
  auto cellV = [&](float y) { return std::clamp(int((y - lo[v]) * invV), 0, nv - 1); };
  constexpr int kMaxCellsPerVolume = 16;  // larger volumes are tested against all

  cellStart_.assign(std::size_t(nu) * std::size_t(nv) + 1, 0);
  large_.clear();
  // How far the small spheres reach: a large sphere takes those of the cells well inside it
  // without a test.
  float smallRadius = 0, smallLoW = std::numeric_limits<float>::max(), smallHiW = -smallLoW;
  for (std::uint32_t i = 0; i < proxies_.size(); ++i) {
    Proxy& p = proxies_[i];
    p.u0 = cellU(p.bounds.min[u]);
    p.u1 = cellU(p.bounds.max[u]);
    p.v0 = cellV(p.bounds.min[v]);
    p.v1 = cellV(p.bounds.max[v]);
    p.large = (p.u1 - p.u0 + 1) * (p.v1 - p.v0 + 1) > kMaxCellsPerVolume;
    p.oneCell = p.u0 == p.u1 && p.v0 == p.v1;
    if (p.large) {
      large_.push_back(i);
      continue;
    }
    if (p.isSphere()) {
      smallRadius = std::max(smallRadius, p.sphere.radius);
      smallLoW = std::min(smallLoW, p.sphere.centre[w]);
      smallHiW = std::max(smallHiW, p.sphere.centre[w]);
    }
    for (int a = p.v0; a <= p.v1; ++a)
      for (int b = p.u0; b <= p.u1; ++b) ++cellStart_[std::size_t(a) * nu + b + 1];
  }
  for (std::size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  cellItems_.resize(cellStart_.back());
  cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  // Filled layer by layer, so that each cell lists its volumes in runs of one layer: a run whose
  // layer does not meet itself (the debris of an explosion, bunched in a few cells) is stepped
  // over whole instead of pair by pair.
  std::uint32_t layerStart[33] = {};
  for (const Proxy& p : proxies_) ++layerStart[std::countr_zero(p.layerBit) + 1];
  for (int l = 1; l <= 32; ++l) layerStart[l] += layerStart[l - 1];
  byLayer_.resize(proxies_.size());
  for (std::uint32_t i = 0; i < proxies_.size(); ++i) byLayer_[layerStart[std::countr_zero(proxies_[i].layerBit)]++] = i;
  cellRecs_.resize(cellItems_.size());
  for (const std::uint32_t i : byLayer_) {
    const Proxy& p = proxies_[i];
    if (p.large) continue;
    const CellRec rec{p.node, slotOf_[i], p.layerBit, i, p.oneCell, p.isSphere()};
    for (int a = p.v0; a <= p.v1; ++a)
      for (int b = p.u0; b <= p.u1; ++b) {
        const std::uint32_t at = cellFill_[std::size_t(a) * nu + b]++;
        cellItems_[at] = i;
        cellRecs_[at] = rec;
      }
  }
  // runEnd_[k]: one past the last item of the cell that shares item k's layer.
  runEnd_.resize(cellItems_.size());
  for (std::size_t c = 0; c + 1 < cellStart_.size(); ++c)
    for (std::uint32_t k = cellStart_[c + 1]; k-- > cellStart_[c];)
      runEnd_[k] = k + 1 < cellStart_[c + 1] && cellRecs_[k + 1].layerBit == cellRecs_[k].layerBit ? runEnd_[k + 1] : k + 1;

  // Local pointers: the hits and stamps written below are integers too, so the compiler would
  // otherwise read every list's start and end again after each write.
  const Proxy* const px = proxies_.data();
  const std::uint32_t* const starts = cellStart_.data();
  const std::uint32_t* const items = cellItems_.data();
  const std::uint32_t* const runEnds = runEnd_.data();
  const std::uint32_t* const slots = slotOf_.data();
  const CellRec* const recs = cellRecs_.data();
  bucket_.assign(proxies_.size() + 1, 0);
  std::uint32_t* const higher = bucket_.data();
  // Forced inline: the compiler may leave it a call, which costs more than the sphere test it
  // mostly is.
  auto overlap = [&](std::uint32_t ia, std::uint32_t ib) __attribute__((always_inline)) {
    const Proxy &a = px[ia], &b = px[ib];
    if (!(a.meets & b.layerBit) || a.node == b.node) return false;
    const Aabb &x = a.bounds, &y = b.bounds;
    // Two spheres (debris in a field, the usual pair) cost less tested whole than their bounds.
    if (a.isSphere() && b.isSphere()) return Overlap(a.sphere, b.sphere);
    if (x.min.x > y.max.x || y.min.x > x.max.x || x.min.y > y.max.y || y.min.y > x.max.y || x.min.z > y.max.z ||
        y.min.z > x.max.z)
      return false;
    if (a.isSphere()) return Overlap(a.sphere, boxes_[b.box]);
    if (b.isSphere()) return Overlap(b.sphere, boxes_[a.box]);
    return Overlap(boxes_[a.box], boxes_[b.box]);
  };
  // Lower index first, counted here for the sort's first pass, which then need not walk the hits
  // to count.
  auto keep = [&](std::uint32_t lo, std::uint32_t hi) {
    hits_.push_back({lo, hi});
    ++higher[hi + 1];
  };
  hits_.clear();

  for (int a = 0; a < nv; ++a)
    for (int b = 0; b < nu; ++b) {
      const std::size_t c = std::size_t(a) * nu + b;
      const std::uint32_t begin = starts[c], end = starts[c + 1];
      for (std::uint32_t i = begin; i < end; ++i) {
        const std::uint32_t ia = items[i];
        const Proxy& pa = px[ia];
        const std::uint32_t from = (pa.meets & pa.layerBit) ? i + 1 : runEnds[i];
        for (std::uint32_t j = from; j < end; ++j) {
          const Proxy& pb = px[items[j]];
          if (!(pa.meets & pb.layerBit)) continue;
          // Only in the cell where both ranges begin to overlap.
          if (std::max(pa.u0, pb.u0) != b || std::max(pa.v0, pb.v0) != a) continue;
          if (overlap(ia, items[j])) keep(std::min(ia, items[j]), std::max(ia, items[j]));
        }
      }
    }
  // A large volume meets the small ones through the cells it covers (each small one once, however
  // many of those cells it is in), and the other large ones directly. The pairs it leads (those
  // with a higher index, nearly all of a field's debris) are marked in its row of bits, which
  // lists them in order without a sort.
  stamp_.assign(proxies_.size(), std::uint32_t(-1));
  std::uint32_t* const stamps = stamp_.data();
  const std::uint32_t largeCount = std::uint32_t(large_.size());
  // Rows cost their whole length however few bits they hold: with many large volumes the pairs
  // go through the sort instead. Measured against the slots, not the live volumes, so that a step
  // with many volumes switched off keeps the rows of the one before.
  const bool byRows = std::size_t(largeCount) * words <= 2 * colliders_.size();
  newRows_.bits.assign(byRows ? std::size_t(largeCount) * words : 0, 0);
  if (byRows)
    for (const std::uint32_t i : large_) newRows_.owners.push_back(px[i].collider);
  // Made twice, so the inner loop does not ask which way to go for every volume.
  auto walk = [&]<bool kByRows>() __attribute__((always_inline)) {
    for (std::uint32_t k = 0; k < largeCount; ++k) {
      const std::uint32_t ib = large_[k];
      const Proxy& big = px[ib];
      std::uint64_t* const row = kByRows ? newRows_.row(k) : nullptr;
      // A small sphere listed in a cell has its centre within its radius of the cell. Where that
      // puts every centre well inside a large sphere, whatever its depth, they overlap for sure
      // (the margins, a hundredth of a cell and of the radius, are far above rounding).
      const glm::vec3 centre = big.sphere.centre;
      const float pad = 0.01f * std::min(cellSizeU, cellSizeV) + smallRadius;
      const float depth = std::max(smallHiW - centre[w], centre[w] - smallLoW);
      const float inner = 0.99f * big.sphere.radius;
      const float flat2 = big.isSphere() && inner > depth ? inner * inner - depth * depth : -1.0f;
      // Copied out of the proxy: the stamps written below are integers like its fields.
      const std::uint32_t meets = big.meets;
      const Node* const node = big.node;
      const std::uint32_t bigSlot = slots[ib];
      for (int a = big.v0; a <= big.v1; ++a) {
        int in0 = 1, in1 = 0;  // the cells of the row inside
        const float y0 = lo[v] + float(a) * cellSizeV - pad, y1 = lo[v] + float(a + 1) * cellSizeV + pad;
        const float far = std::max(centre[v] - y0, y1 - centre[v]);
        if (flat2 > far * far) {
          const float across = std::sqrt(flat2 - far * far) - pad;
          in0 = int(std::ceil((centre[u] - across - lo[u]) * invU));
          in1 = int(std::floor((centre[u] + across - lo[u]) * invU)) - 1;
        }
        // The cells inside take their spheres after the layer and node tests alone. The cells of a
        // row list their volumes one after another, so a run of them is walked as one range.
        auto cells = [&]<bool kInside>(int from, int to) __attribute__((always_inline)) {
          if (from > to) return;
          const std::size_t row0 = std::size_t(a) * nu;
          for (std::uint32_t i = starts[row0 + from], end = starts[row0 + to + 1]; i < end; ++i) {
            const CellRec& rec = recs[i];
            // Most debris sits in one cell; only the others need a mark against a second visit.
            if (!rec.oneCell) {
              if (stamps[rec.item] == k) continue;
              stamps[rec.item] = k;
            }
            if (kInside && rec.sphere) {
              if (!(meets & rec.layerBit) || node == rec.node) continue;
            } else if (!overlap(ib, rec.item)) {
              continue;
            }
            if (!kByRows) keep(std::min(rec.item, ib), std::max(rec.item, ib));
            else if (rec.slot > bigSlot) row[rec.slot >> 6] |= std::uint64_t(1) << (rec.slot & 63);
            else keep(rec.item, ib);
          }
        };
        in0 = std::max(in0, big.u0);
        in1 = std::min(in1, big.u1);
        if (in0 > in1) {
          cells.template operator()<false>(big.u0, big.u1);
        } else {
          cells.template operator()<false>(big.u0, in0 - 1);
          cells.template operator()<true>(in0, in1);
          cells.template operator()<false>(in1 + 1, big.u1);
        }
      }
      // large_ is in index order, so these all come after ib.
      for (std::uint32_t m = k + 1; m < largeCount; ++m) {
        const std::uint32_t other = large_[m];
        if (!overlap(ib, other)) continue;
        if (kByRows) row[slots[other] >> 6] |= std::uint64_t(1) << (slots[other] & 63);
        else keep(ib, other);
      }
    }
  };
  if (byRows) walk.template operator()<true>();
  else walk.template operator()<false>();
  SortHits(out);
}

// Proxies are in serial order, so ordering the hits by proxy index orders them by key: a radix
// sort with the proxy count as base, by the higher index and then, stably, by the lower one.
// Thousands of pairs a step cost a few linear passes: the hits were counted by their higher index
// as they were found, and the first scatter counts them by the lower one.
void PhysicsWorld::SortHits(std::vector<Pair>& out) {
  const std::size_t n = proxies_.size();
  std::uint32_t* higher = bucket_.data();
  for (std::size_t i = 1; i <= n; ++i) higher[i] += higher[i - 1];
  lower_.assign(n + 1, 0);
  std::uint32_t* const lower = lower_.data();
  byHigher_.resize(hits_.size());
  for (const auto& h : hits_) {
    byHigher_[higher[h.second]++] = h;
    ++lower[h.first + 1];
  }
  for (std::size_t i = 1; i <= n; ++i) lower[i] += lower[i - 1];
  out.resize(hits_.size());
  const Proxy* const px = proxies_.data();
  Pair* const dst = out.data();
  for (const auto& [ia, ib] : byHigher_) {
    const Proxy &a = px[ia], &b = px[ib];
    dst[lower[ia]++] = {std::uint64_t(a.serial) << 32 | b.serial, a.collider, b.collider, MayHearStay(a, b)};
  }
}

// A volume may own a row at one step and not at the next (it grew or shrank past the grid's
// limit, went out, or rows were not worth it that step): its pairs move between the rows and the
// list first, so that both steps hold each pair in the same place.
void PhysicsWorld::AlignRows() {
  if (rows_.owners == newRows_.owners) return;
  Rows aligned;
  aligned.owners = newRows_.owners;
  aligned.words = newRows_.words;
  aligned.bits.assign(aligned.owners.size() * aligned.words, 0);
  std::vector<Pair> freed;
  auto release = [&](std::size_t i) { RowPairs(i, freed); };
  // The owners new to rows, whose pairs leave the list for their row (the list is in key order,
  // the owners in slot order, so one walk takes them all).
  std::vector<std::pair<std::uint32_t, std::size_t>> taking;  // serial, row
  std::size_t i = 0;
  for (std::size_t k = 0; k < aligned.owners.size(); ++k) {
    Collider* const owner = aligned.owners[k];
    while (i < rows_.owners.size() && rows_.owners[i]->slot_ < owner->slot_) release(i++);
    if (i < rows_.owners.size() && rows_.owners[i] == owner) std::copy_n(rows_.row(i++), aligned.words, aligned.row(k));
    else taking.push_back({owner->serial_, k});
  }
  while (i < rows_.owners.size()) release(i++);
  auto next = taking.begin();
  std::erase_if(pairs_, [&](const Pair& p) {
    const std::uint32_t first = std::uint32_t(p.key >> 32);
    while (next != taking.end() && next->first < first) ++next;
    if (next == taking.end() || next->first != first) return false;
    aligned.row(next->second)[p.b->slot_ >> 6] |= std::uint64_t(1) << (p.b->slot_ & 63);
    return true;
  });
  // Rows in slot order, bits in slot order: the freed pairs are in key order already.
  merged_.resize(pairs_.size() + freed.size());
  std::merge(pairs_.begin(), pairs_.end(), freed.begin(), freed.end(), merged_.begin());
  pairs_.swap(merged_);
  rows_ = std::move(aligned);
}

// This step's rows against the last step's, word by word: the bits that went are leaves, those
// that came are enters, and the lasting ones are stays only where a node may hear them. Each
// list comes out in key order (rows by their owner, bits by slot).
void PhysicsWorld::DiffRows() {
  rowExits_.clear();
  rowEnters_.clear();
  rowStays_.clear();
  const Proxy* const px = proxies_.data();
  for (std::size_t k = 0; k < newRows_.owners.size(); ++k) {
    const Proxy& a = px[large_[k]];
    const std::uint64_t first = std::uint64_t(a.serial) << 32;
    const std::uint64_t *was = rows_.row(k), *now = newRows_.row(k);
    auto pair = [&](std::size_t slot) {
      Collider* const b = colliders_[slot];
      return Pair{first | b->serial_, a.collider, b};
    };
    for (std::size_t w = slotOf_[large_[k]] / 64; w < newRows_.words; ++w) {
      // A field hears no stays, nearly always: then only the volumes that may hear one are asked.
      std::uint64_t lasting = was[w] & now[w];
      if (a.staysFrom == 0) lasting &= hearsStays_[w];
      if (was[w] == now[w] && !lasting) continue;  // the usual word
      for (std::uint64_t bits = was[w] & ~now[w]; bits; bits &= bits - 1)
        rowExits_.push_back(pair(w * 64 + std::countr_zero(bits)));
      for (std::uint64_t bits = now[w] & ~was[w]; bits; bits &= bits - 1)
        rowEnters_.push_back(pair(w * 64 + std::countr_zero(bits)));
      for (; lasting; lasting &= lasting - 1) {
        const std::size_t slot = w * 64 + std::countr_zero(lasting);
        if (MayHearStay(a, px[proxyOf_[slot]])) rowStays_.push_back(pair(slot));
      }
    }
  }
}

void PhysicsWorld::Compact() {
  holes_.clear();
  std::size_t w = 0;
  for (std::size_t s = 0; s < colliders_.size(); ++s)
    if (Collider* const c = colliders_[s]) {
      c->slot_ = w;
      colliders_[w++] = c;
    } else {
      holes_.push_back(std::uint32_t(s));
    }
  colliders_.resize(w);
  RemapRows((w + 63) / 64);
}

// The rows follow their volumes to the slots Compact gave them: each row's bits move down over
// the emptied slots (whose bits Unregister cleared), and the rows take the new width.
void PhysicsWorld::RemapRows(std::size_t words) {
  if (rows_.owners.empty()) {
    rows_.bits.clear();
    rows_.words = words;
    return;
  }
  if (holes_.empty() && words == rows_.words) return;
  std::vector<std::uint64_t>& out = newRows_.bits;  // free until FindPairs
  out.assign(rows_.owners.size() * words, 0);
  for (std::size_t k = 0; k < rows_.owners.size(); ++k) {
    const std::uint64_t* const src = rows_.row(k);
    std::uint64_t* const dst = out.data() + k * words;
    std::size_t at = 0, h = 0;  // the bit written next; the first hole not passed
    for (std::size_t w = 0; w < rows_.words; ++w) {
      std::uint64_t bits = src[w];
      std::size_t end = h;
      while (end < holes_.size() && holes_[end] < (w + 1) * 64) ++end;
      // Highest first, so that the places of the other holes in the word still hold.
      for (std::size_t j = end; j-- > h;) {
        const std::uint64_t below = (std::uint64_t(1) << (holes_[j] & 63)) - 1;
        bits = (bits & below) | ((bits >> 1) & ~below);
      }
      if (bits) {
        dst[at >> 6] |= bits << (at & 63);
        if ((at & 63) && (at >> 6) + 1 < words) dst[(at >> 6) + 1] |= bits >> (64 - (at & 63));
      }
      at += 64 - (end - h);
      h = end;
    }
  }
  rows_.bits.swap(out);
  rows_.words = words;
}

void PhysicsWorld::Step() {
  Compact();
  FindPairs(found_);
  AlignRows();

  exits_.clear();
  enters_.clear();
  stays_.clear();
  std::uint64_t hearing = Node::triggerHearingGained();
  // Tens of thousands of pairs a step, nearly all the same as the last step's: the merge walks
  // both lists by pointer.
  const Pair *was = pairs_.data(), *wasEnd = was + pairs_.size();
  const Pair *now = found_.data(), *nowEnd = now + found_.size();
  while (was != wasEnd && now != nowEnd) {
    if (was->key == now->key) {  // the usual case first
      // Only pairs someone may hear: most stays (debris in fields) go to two deaf nodes. Nothing
      // has run since the pairs were found, so what their nodes heard then holds.
      if (now->mayHearStay) stays_.push_back(*now);
      ++now;
      ++was;
    } else if (was->key < now->key) {
      exits_.push_back(*was++);
    } else {
      enters_.push_back(*now++);
    }
  }
  exits_.insert(exits_.end(), was, wasEnd);
  enters_.insert(enters_.end(), now, nowEnd);
  pairs_.swap(found_);
  // The rows' few changes join the lists in key order.
  DiffRows();
  rows_.owners.swap(newRows_.owners);
  rows_.bits.swap(newRows_.bits);
  auto join = [&](std::vector<Pair>& list, const std::vector<Pair>& more) {
    if (more.empty()) return;
    merged_.resize(list.size() + more.size());
    std::merge(list.begin(), list.end(), more.begin(), more.end(), merged_.begin());
    list.swap(merged_);
  };
  join(exits_, rowExits_);
  join(enters_, rowEnters_);
  join(stays_, rowStays_);

  delivering_ = true;
  dead_.clear();
  phase_ = Event::Exit;
  for (cursor_ = 0; cursor_ < exits_.size(); ++cursor_) DeliverPair(Event::Exit, exits_[cursor_]);
  phase_ = Event::Enter;
  for (cursor_ = 0; cursor_ < enters_.size(); ++cursor_) DeliverPair(Event::Enter, enters_[cursor_]);
  phase_ = Event::Stay;
  // A handler that gave a deaf node a component makes the stays set aside count again: those
  // after the last one looked at are listed anew.
  std::uint64_t seen = 0;
  auto relist = [&] {
    if (Node::triggerHearingGained() == hearing) return;
    hearing = Node::triggerHearingGained();
    stays_.clear();
    std::vector<Pair> all;
    ListAll(all);
    for (const Pair& p : all)
      if (p.key > seen && !std::binary_search(enters_.begin(), enters_.end(), p)) stays_.push_back(p);
    cursor_ = 0;
  };
  cursor_ = 0;
  relist();
  while (cursor_ < stays_.size()) {
    const Pair& p = stays_[cursor_];
    seen = p.key;
    // A volume a handler destroyed in this step is freed: not even asked whether it hears.
    const bool live = !IsDead(p.a) && !IsDead(p.b);
    if (live && (Hears(p.a, p.b, Component::kTriggerStay) || Hears(p.b, p.a, Component::kTriggerStay)))
      DeliverPair(Event::Stay, p);
    ++cursor_;
    relist();
  }
  delivering_ = false;
  dead_.clear();
  // By index: a hook may add another.
  for (std::size_t k = 0; k < afterStep_.size(); ++k) afterStep_[k].second();
}

void PhysicsWorld::AfterEachStep(const void* key, std::function<void()> fn) {
  for (const auto& [k, f] : afterStep_)
    if (k == key) return;
  afterStep_.emplace_back(key, std::move(fn));
}

std::uint32_t PhysicsWorld::HeardLayers(const Collider* c, Component::TriggerBit bit) {
  const Node* n = c->node();
  return n && !n->destroyed() ? n->triggerLayers(bit) : 0;
}

bool PhysicsWorld::Hears(const Collider* c, const Collider* other, Component::TriggerBit bit) {
  return HeardLayers(c, bit) & Layers::Bit(other->collisionLayer_);
}

void PhysicsWorld::DeliverPair(Event e, const Pair& p) {
  // A volume destroyed by a handler during this step is not reported again.
  if (IsDead(p.a) || IsDead(p.b)) return;
  // A side whose node would turn the event away at once is not called at all.
  const Component::TriggerBit bit = BitOf(e);
  side_ = 0;
  if (Hears(p.a, p.b, bit)) Deliver(e, p.a, p.b, true);
  if (IsDead(p.a) || IsDead(p.b)) return;
  side_ = 1;
  if (Hears(p.b, p.a, bit)) Deliver(e, p.b, p.a, true);
}

void PhysicsWorld::Deliver(Event e, Collider* self, Collider* other, bool stopIfDead) {
  Node* n = self->node();
  if (!n || n->destroyed()) return;
  const Component::TriggerBit bit = BitOf(e);
  const std::uint32_t from = Layers::Bit(other->collisionLayer_);
  // Most nodes in a pair (gravity fields, debris) have no handler for it: no visit, no keep-alive.
  if (!(n->triggerLayers(bit) & from)) return;
  // A handler may destroy this node at once: keep it until the loop is done.
  std::shared_ptr<Node> keep = n->shared_from_this();
  // By index: a handler may add components to the node (and those are visited too).
  std::uint32_t heard = 0;  // the layers some component still hears this event from
  const std::uint64_t gained = Node::triggerHearingGained();
  for (std::size_t k = 0; k < n->components().size(); ++k) {
    if (stopIfDead && IsDead(other)) return;
    Component* c = n->components()[k].get();
    if (c->removed() || c->IgnoresTrigger(bit)) continue;
    const std::uint32_t layers = c->TriggerLayers(bit);
    if (layers & from) {
      switch (e) {
        case Event::Enter: c->OnTriggerEnter(other); break;
        case Event::Stay: c->OnTriggerStay(other); break;
        case Event::Exit: c->OnTriggerExit(other); break;
      }
      if (c->IgnoresTrigger(bit)) continue;
    }
    heard |= layers;
  }
  // Removed components never come back and a new one, or one that hears more, brings back all
  // layers, so the node need only be asked for these from now on (unless a handler just brought
  // them back).
  if (Node::triggerHearingGained() == gained) n->SetTriggerLayers(bit, heard);
}

std::vector<RaycastHit> PhysicsWorld::RaycastAll(const Ray& ray, float maxDistance, std::uint32_t layerMask) const {
  std::vector<RaycastHit> hits;
  const float length = glm::length(ray.direction);
  if (!(length > 0)) return hits;
  const Ray unit{ray.origin, ray.direction / length};
  for (Collider* c : colliders_) {
    if (!c || !c->IsLive() || !(layerMask & Layers::Bit(c->node()->layer()))) continue;
    glm::vec3 normal;
    if (auto t = c->Raycast(unit, maxDistance, &normal)) hits.push_back({c, c->node(), unit.GetPoint(*t), normal, *t});
  }
  std::stable_sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

std::optional<RaycastHit> PhysicsWorld::RaycastNode(const Ray& ray, const Node& node, float maxDistance,
                                                    std::uint32_t layerMask) const {
  const float length = glm::length(ray.direction);
  if (!(length > 0) || !(layerMask & Layers::Bit(node.layer()))) return std::nullopt;
  const Ray unit{ray.origin, ray.direction / length};
  std::optional<RaycastHit> best;
  std::uint32_t bestSerial = 0;
  for (const auto& comp : node.components()) {
    auto* c = dynamic_cast<Collider*>(comp.get());
    if (!c || c->physics_ != this || !c->IsLive()) continue;
    glm::vec3 normal;
    const auto t = c->Raycast(unit, maxDistance, &normal);
    if (!t) continue;
    // Equal distances go in registration order, as in RaycastAll.
    if (best && !(*t < best->distance || (*t == best->distance && c->serial_ < bestSerial))) continue;
    best = RaycastHit{c, c->node(), unit.GetPoint(*t), normal, *t};
    bestSerial = c->serial_;
  }
  return best;
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance, std::uint32_t layerMask) const {
  auto hits = RaycastAll(ray, maxDistance, layerMask);
  if (hits.empty()) return std::nullopt;
  return hits.front();
}

}  // namespace engine::physics
