/*
 * Runs the game frame by frame: it owns the root nodes and the sequences, and calls the components
 * in a fixed order. Step advances the clock, then runs the fixed steps, Start, Update, sequences,
 * LateUpdate, render hooks and end-of-frame sequences. Destruction, closing of holes and a screen
 * change asked for meanwhile wait until its end. A component is known by its index in registry_,
 * and the four pass lists store these indices. Removal leaves a null in the registry, so indices
 * hold until Compact moves them and rebuilds the lists.
 */
#include "engine/World.h"

#include <algorithm>
#include <cstdlib>
#include <functional>
#include <unordered_map>

#include "engine/os/Log.h"

namespace engine {
namespace {
// All living worlds; the last entry is the current one, so making a world current means moving it
// to the back.
std::vector<World*>& Worlds() {
  static std::vector<World*> worlds;
  return worlds;
}
// Shared by all worlds and built on first use, so screens can be registered from static
// initialisers before any World exists.
std::map<std::string, World::ScreenBuilder>& ScreenTable() {
  static std::map<std::string, World::ScreenBuilder> table;
  return table;
}
// Beyond this many fixed steps in one frame, Step drops the time still owed.
constexpr int kMaxFixedStepsPerFrame = 8;
}  // namespace

World::World() {
  Worlds().push_back(this);
  // Time is static, so a new world restarts the clock for every world.
  Time::Reset();
}

World::~World() {
  DestroyAllNow(false);
  for (auto& st : sequences_)
    if (!st->finished) FinishState(*st);
  sequences_.clear();
  auto& w = Worlds();
  // Done last: the callbacks run by DestroyAllNow still find this world in the list.
  w.erase(std::remove(w.begin(), w.end(), this), w.end());
}

World& World::Current() {
  World* w = CurrentOrNull();
  if (!w) {
    LogError("no World exists; create one before making nodes");
    std::abort();
  }
  return *w;
}

World* World::CurrentOrNull() { return Worlds().empty() ? nullptr : Worlds().back(); }

void World::MakeCurrent() {
  auto& w = Worlds();
  w.erase(std::remove(w.begin(), w.end(), this), w.end());
  w.push_back(this);
}

// ---------------------------------------------------------------- nodes

Node* World::CreateNode(std::string name, Node* parent) {
  auto n = std::make_shared<Node>(Node::MadeByWorld(), this, std::move(name));
  Node* raw = n.get();
  if (parent) {
    raw->activeInHierarchy_ = parent->activeInHierarchy_;
    // A node made under a destroyed parent counts as destroyed from the start, so Find passes over
    // it.
    raw->destroyed_ = parent->destroyed_;
    parent->AppendChild(std::move(n));
  } else {
    // The slot is the node's own index in roots_, which lets ReleaseRoot find it without a search.
    raw->slot_ = roots_.size();
    roots_.push_back(std::move(n));
  }
  return raw;
}

// Takes a path such as "A/B/C": "A" must name a root, and "B/C" is then searched below it. When
// several roots share the name, the next is tried if the rest of the path is not found.
Node* World::Find(std::string_view path) const {
  std::size_t slash = path.find('/');
  std::string_view first = path.substr(0, slash);
  for (const auto& r : roots()) {
    if (r->destroyed() || r->name() != first) continue;
    if (slash == std::string_view::npos) return r.get();
    if (Node* n = r->Find(path.substr(slash + 1))) return n;
  }
  return nullptr;
}

void World::AdoptRoot(std::shared_ptr<Node> n) {
  n->parent_ = nullptr;
  n->slot_ = roots_.size();
  roots_.push_back(std::move(n));
}

// Hands the owning pointer to the caller and leaves a null in its place, so the slots of the other
// roots stay right until CompactRoots. Returns null if n is not at its slot, as when it is no
// root.
std::shared_ptr<Node> World::ReleaseRoot(Node* n) {
  if (n->slot_ >= roots_.size() || roots_[n->slot_].get() != n) return nullptr;
  ++rootHoles_;
  return std::move(roots_[n->slot_]);
}

void World::CompactRoots() const {
  Node::CloseHoles(roots_);
  rootHoles_ = 0;
}

// ---------------------------------------------------------------- components

void World::RegisterComponent(Component* c) {
  const auto index = static_cast<std::uint32_t>(registry_.size());
  c->registryIndex_ = index;
  registry_.push_back(c);
  // Not into a pass it would leave at once (see Node::AddComponent).
  if (!c->started_) toStart_.list.push_back(index);
  if (!c->SkipsUpdate(Component::kNoUpdate)) toUpdate_.list.push_back(index);
  if (!c->SkipsUpdate(Component::kNoLateUpdate)) toLateUpdate_.list.push_back(index);
  if (!c->SkipsUpdate(Component::kNoFixedUpdate)) toFixedUpdate_.list.push_back(index);
}

void World::UnregisterComponent(Component* c) {
  if (c->registryIndex_ < registry_.size() && registry_[c->registryIndex_] == c) {
    // A null instead of an erase: the pass lists hold indices, and erasing would shift every later
    // component under them.
    registry_[c->registryIndex_] = nullptr;
    ++registryHoles_;
  }
  // This value means unregistered; the destroy code tests for it so that OnDestroy is not called
  // twice.
  c->registryIndex_ = static_cast<std::size_t>(-1);
}

// Brings a parked component back into the passes it dropped out of, one bit of parked_ for each.
// It goes on the pass's rejoin heap, not into the list, because that list may be in the middle of
// a run.
void World::Rejoin(Component* c) {
  const std::uint8_t parked = c->parked_;
  c->parked_ = 0;
  if (c->registryIndex_ >= registry_.size() || registry_[c->registryIndex_] != c) return;
  const auto index = static_cast<std::uint32_t>(c->registryIndex_);
  // Not back into a pass it would leave at once: started, or the hook found to be the default.
  const std::uint8_t back = parked & ~((c->started_ ? toStart_.bit : 0) | (c->SkipsUpdate(Component::kNoUpdate) ? toUpdate_.bit : 0) |
                                       (c->SkipsUpdate(Component::kNoLateUpdate) ? toLateUpdate_.bit : 0) |
                                       (c->SkipsUpdate(Component::kNoFixedUpdate) ? toFixedUpdate_.bit : 0));
  for (PassList* pass : {&toStart_, &toUpdate_, &toLateUpdate_, &toFixedUpdate_}) {
    if (!(back & pass->bit)) continue;
    pass->rejoin.push_back(index);
    // With std::greater this is a min-heap: the front is the lowest index, which RunPass compares
    // with its next list entry.
    std::push_heap(pass->rejoin.begin(), pass->rejoin.end(), std::greater<>());
  }
}

void World::RebuildPassLists() {
  // Tells a RunPass still on the call stack that the list it was walking has been replaced.
  ++passListsEpoch_;
  for (PassList* pass : {&toStart_, &toUpdate_, &toLateUpdate_, &toFixedUpdate_}) {
    pass->list.clear();
    pass->rejoin.clear();
  }
  // The parked stay parked (they come back by their new index); those waiting to rejoin are in.
  for (std::size_t i = 0; i < registry_.size(); ++i) {
    const Component* c = registry_[i];
    const auto index = static_cast<std::uint32_t>(i);
    const auto in = [c](const PassList& pass) { return !(c->parked_ & pass.bit); };
    if (!c->started_ && in(toStart_)) toStart_.list.push_back(index);
    if (!c->SkipsUpdate(Component::kNoUpdate) && in(toUpdate_)) toUpdate_.list.push_back(index);
    if (!c->SkipsUpdate(Component::kNoLateUpdate) && in(toLateUpdate_)) toLateUpdate_.list.push_back(index);
    if (!c->SkipsUpdate(Component::kNoFixedUpdate) && in(toFixedUpdate_)) toFixedUpdate_.list.push_back(index);
  }
}

// Runs call(c) for the first `count` entries of the list (those made before the pass began), and
// for the parked ones switched back on that rank among them (registry index under `limit`, the
// registry's size when the pass began) and that the pass has not gone by yet, all in registry
// order: as if they had never left. The list is closed up over the entries it no longer needs;
// entries added meanwhile stay at the end. call returns false for a component that has left the
// list for good; one found switched off is parked and not called.
template <class Call>
void World::RunPass(PassList& pass, std::size_t count, std::uint32_t limit, Call call) {
  const std::uint32_t epoch = passListsEpoch_;
  // Buffers are borrowed from members and given back at the end, so a usual pass allocates
  // nothing.
  std::vector<std::uint32_t> out = std::move(passScratch_), late = std::move(passLate_);
  out.clear();
  late.clear();
  auto& heap = pass.rejoin;
  const auto popHeap = [&heap] {
    std::pop_heap(heap.begin(), heap.end(), std::greater<>());
    const std::uint32_t index = heap.back();
    heap.pop_back();
    return index;
  };
  std::size_t k = 0;
  std::int64_t last = -1;  // the index visited last
  for (;;) {
    // Switched on behind the pass: their turn is the next pass.
    while (!heap.empty() && static_cast<std::int64_t>(heap.front()) <= last) late.push_back(popHeap());
    std::uint32_t index;
    // An index at or above limit was registered after the pass began; it stays on the heap for a
    // later pass.
    if (!heap.empty() && heap.front() < limit && (k >= count || heap.front() < pass.list[k]))
      index = popHeap();
    else if (k < count)
      index = pass.list[k++];
    else
      break;
    last = index;
    Component* c = registry_[index];
    // Stays false for a null registry entry, so the index of a removed component drops out of the
    // list here.
    bool keep = false;
    if (c) {
      if (c->isActiveAndEnabled())
        keep = call(c);
      else
        c->parked_ |= pass.bit;
    }
    // Must come straight after the call: k and count belong to the old list, and writing out back
    // would overwrite the rebuilt one with stale indices.
    if (passListsEpoch_ != epoch) {  // everything was destroyed meanwhile: the list is new
      passScratch_ = std::move(out);
      return;
    }
    if (keep) out.push_back(index);
  }
  if (!late.empty()) {
    const auto mid = static_cast<std::ptrdiff_t>(out.size());
    out.insert(out.end(), late.begin(), late.end());
    std::inplace_merge(out.begin(), out.begin() + mid, out.end());
  }
  out.insert(out.end(), pass.list.begin() + static_cast<std::ptrdiff_t>(count), pass.list.end());
  // The old list becomes the next scratch buffer, keeping its capacity.
  passScratch_ = std::move(pass.list);
  pass.list = std::move(out);
  passLate_ = std::move(late);
}

void World::ScheduleRemove(Component* c) { pendingRemove_.push_back(c); }

void World::ScheduleDestroy(Node* n) { pendingDestroy_.push_back(n); }

// Shuts down every component in the subtree in the order sequences, OnDisable, OnDestroy, but
// leaves the nodes linked; DestroyNodeNow detaches the top one afterwards.
void World::DestroySubtreeComponents(Node* root) {
  std::vector<Node*> nodes;
  // Collected first, because the callbacks below may change the tree while it is being walked.
  root->ForEachInSubtree([&](Node* n) { nodes.push_back(n); });
  for (Node* n : nodes) {
    n->destroyed_ = true;
    for (std::size_t i = 0; i < n->components_.size(); ++i) {
      // The copy keeps the component alive through its own callbacks, even if they take it off the
      // node.
      std::shared_ptr<Component> c = n->components_[i];
      StopSequencesOf(c.get());
      if (c->enableCalled_) {
        // Cleared before the call, so that OnDisable cannot run a second time from within itself.
        c->enableCalled_ = false;
        c->OnDisable();
      }
      if (c->registryIndex_ != static_cast<std::size_t>(-1)) {
        c->removed_ = true;
        c->OnDestroy();
        UnregisterComponent(c.get());
      }
    }
  }
}

void World::DestroyNodeNow(Node* n) {
  // Detaching may drop the last owning pointer; without this one the node could be freed inside
  // its own method.
  std::shared_ptr<Node> keep = n->shared_from_this();
  DestroySubtreeComponents(n);
  n->DetachFromParent();
}

void World::FlushDestroyed() {
  // A nested call returns at once; what it wanted flushed is picked up by the loop already
  // running.
  if (inDestroy_) return;
  inDestroy_ = true;
  // OnDestroy may destroy or remove more; keep going until nothing is pending.
  while (!pendingDestroy_.empty() || !pendingRemove_.empty()) {
    // The batch is moved out, since OnDestroy may schedule more removals while it is being walked.
    std::vector<Component*> removals = std::move(pendingRemove_);
    pendingRemove_.clear();
    for (Component* c : removals) {
      if (c->registryIndex_ == static_cast<std::size_t>(-1)) continue;  // went with its node
      Node* n = c->node_;
      std::shared_ptr<Component> keep = c->shared_from_this();
      c->OnDestroy();
      UnregisterComponent(c);
      auto& list = n->components_;
      list.erase(std::remove_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; }), list.end());
    }
    // Weak pointers, because destroying one node of the batch may free others that are below it.
    std::vector<std::weak_ptr<Node>> nodes;
    for (Node* n : pendingDestroy_) nodes.push_back(n->weak_from_this());
    pendingDestroy_.clear();
    for (auto& w : nodes)
      if (auto n = w.lock()) {
        // Gone already when an ancestor went first.
        bool attached = n->parent_ || (n->slot_ < roots_.size() && roots_[n->slot_] == n);
        if (attached) DestroyNodeNow(n.get());
      }
  }
  inDestroy_ = false;
}

// Destroys every root tree at once, or spares the persistent roots when keepPersistent is set, as
// on a screen change.
void World::DestroyAllNow(bool keepPersistent) {
  std::vector<std::shared_ptr<Node>> doomed;
  for (auto& r : roots())
    if (!(keepPersistent && r->persistent_)) doomed.push_back(r);
  for (auto& r : doomed) {
    // The whole tree is marked before the first callback, so none of them sees a half-living tree.
    r->ForEachInSubtree([](Node* n) { n->destroyed_ = true; });
    DestroyNodeNow(r.get());
  }
  FlushDestroyed();
  Compact();
}

void World::Compact() {
  // Most frames remove no component: tens of thousands of pooled ones stay put.
  if (registryHoles_) {
    std::size_t w = 0;
    // Closes the holes in place and keeps the order: a, null, b becomes a, b, and b's index goes
    // from 2 to 1.
    for (std::size_t i = 0; i < registry_.size(); ++i) {
      if (Component* c = registry_[i]) {
        c->registryIndex_ = w;
        registry_[w++] = c;
      }
    }
    registry_.resize(w);
    registryHoles_ = 0;
    RebuildPassLists();  // the indices moved
  }
  if (rootHoles_) CompactRoots();
  sequences_.erase(std::remove_if(sequences_.begin(), sequences_.end(), [](const auto& s) { return s->finished; }),
                   sequences_.end());
}

// ---------------------------------------------------------------- the frame

void World::Step(float dt) {
  MakeCurrent();
  if (dt < 0) dt = 0;
  ++Time::frameCount;
  Time::unscaledDeltaTime = dt;
  Time::unscaledTime += dt;
  // Only scaled time is capped: at scale 1 and the default maximum, a dt of 1 adds 1 to
  // unscaledTime but about 0.33 to time. A negative scale counts as 0.
  const float scaled = std::min(dt, Time::maximumDeltaTime) * std::max(0.0f, Time::timeScale);
  Time::deltaTime = scaled;
  Time::time += scaled;

  for (std::size_t i = 0; i < beginHooks_.size(); ++i) beginHooks_[i].fn();

  fixedAccumulator_ += scaled;
  int steps = 0;
  // Time left over carries to the next frame: from 0, a scaled 0.05 gives two steps of 0.02 and
  // keeps 0.01. The small tolerance stops float rounding from putting off a step that is due.
  while (fixedAccumulator_ >= Time::fixedDeltaTime - 1e-6f) {
    fixedAccumulator_ -= Time::fixedDeltaTime;
    if (++steps > kMaxFixedStepsPerFrame) {
      fixedAccumulator_ = 0;  // a long stall is not replayed step by step
      break;
    }
    // FixedUpdate reads the same deltaTime as Update does, so it holds the step length here and is
    // set back after the pass.
    Time::deltaTime = Time::fixedDeltaTime;
    for (std::size_t i = 0; i < fixedHooks_.size(); ++i) fixedHooks_[i].fn();
    RunPass(toFixedUpdate_, toFixedUpdate_.list.size(), static_cast<std::uint32_t>(registry_.size()), [](Component* c) {
      if (c->SkipsUpdate(Component::kNoFixedUpdate)) return false;
      // Fixed steps come before Start in the frame, so a component not yet started stays listed
      // but is not called.
      if (c->started_) c->FixedUpdate();
      return true;
    });
    Time::deltaTime = scaled;
  }

  // Start, Update and LateUpdate reach the components that were there when Start began.
  const std::size_t starting = toStart_.list.size(), updating = toUpdate_.list.size(),
                    lateUpdating = toLateUpdate_.list.size();
  const auto limit = static_cast<std::uint32_t>(registry_.size());
  RunPass(toStart_, starting, limit, [](Component* c) {
    if (c->started_) return false;
    // Set before Start runs, so the Update and LateUpdate passes of this same frame already reach
    // it.
    c->started_ = true;
    c->Start();
    return true;  // a started one leaves on the next pass
  });
  RunPass(toUpdate_, updating, limit, [](Component* c) {
    if (c->SkipsUpdate(Component::kNoUpdate)) return false;
    if (c->started_) c->Update();
    return true;
  });
  RunSequences(false);
  RunPass(toLateUpdate_, lateUpdating, limit, [](Component* c) {
    if (c->SkipsUpdate(Component::kNoLateUpdate)) return false;
    if (c->started_) c->LateUpdate();
    return true;
  });
  for (std::size_t i = 0; i < renderHooks_.size(); ++i) renderHooks_[i].fn();
  RunSequences(true);
  // Destruction waits until here, when the frame's passes are over, and must precede Compact,
  // which closes the holes it leaves.
  FlushDestroyed();
  Compact();
  ApplyPendingScreen();
}

void World::RunFrames(int n, float dt) {
  for (int i = 0; i < n && !quitRequested_; ++i) Step(dt);
}

// Reaches disabled components too, as long as their node is active. Those registered during the
// call are not told.
void World::Pause(bool paused) {
  const std::size_t n = registry_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = registry_[i]; c && !c->removed_ && c->node_->activeInHierarchy()) c->OnApplicationPause(paused);
}

void World::Quit() {
  if (quitRequested_) return;
  const std::size_t n = registry_.size();
  for (std::size_t i = 0; i < n; ++i)
    if (Component* c = registry_[i]; c && !c->removed_ && c->node_->activeInHierarchy()) c->OnApplicationQuit();
  // RunFrames checks this before each frame, so the current Step still runs to its end.
  quitRequested_ = true;
}

int World::AddBeginFrameHook(Hook h) {
  beginHooks_.push_back({nextHookId_, std::move(h)});
  return nextHookId_++;
}
int World::AddFixedStepHook(Hook h) {
  fixedHooks_.push_back({nextHookId_, std::move(h)});
  return nextHookId_++;
}
int World::AddRenderHook(Hook h) {
  renderHooks_.push_back({nextHookId_, std::move(h)});
  return nextHookId_++;
}
// Ids come from one counter for all three lists, so the id alone is enough. An unknown id changes
// nothing.
void World::RemoveHook(int id) {
  for (auto* list : {&beginHooks_, &fixedHooks_, &renderHooks_})
    list->erase(std::remove_if(list->begin(), list->end(), [id](const HookEntry& e) { return e.id == id; }),
                list->end());
}

// ---------------------------------------------------------------- screens

void World::RegisterScreen(const std::string& name, ScreenBuilder builder) { ScreenTable()[name] = std::move(builder); }

bool World::HasScreen(const std::string& name) { return ScreenTable().count(name) != 0; }

// Only notes the request; the change comes at the end of Step. Of several requests in one frame,
// the last known name wins.
void World::LoadScreen(const std::string& name) {
  if (!HasScreen(name)) {
    LogError("no screen named '" + name + "'");
    return;
  }
  pendingScreen_ = name;
}

void World::LoadScreenNow(const std::string& name) {
  auto it = ScreenTable().find(name);
  if (it == ScreenTable().end()) {
    LogError("no screen named '" + name + "'");
    return;
  }
  // An earlier request still waiting would otherwise replace this screen at the end of the frame.
  pendingScreen_.clear();
  DestroyAllNow(true);
  currentScreen_ = name;
  LogInfo("screen: " + name);  // scripted runs and their readers follow the screens by this line
  // A copy, so the running builder survives if it registers its own name again.
  ScreenBuilder builder = it->second;
  builder(*this);
}

void World::ApplyPendingScreen() {
  if (pendingScreen_.empty()) return;
  // Moved to a local because LoadScreenNow takes the name by reference and clears pendingScreen_
  // before it is done with it.
  std::string name = std::move(pendingScreen_);
  pendingScreen_.clear();
  LoadScreenNow(name);
}

// ---------------------------------------------------------------- sequences

SequenceHandle World::StartSequence(Component* owner, Sequence seq) {
  if (!seq.valid()) return {};
  auto st = std::make_unique<SequenceState>();
  st->id = nextSequenceId_++;
  st->owner = owner;
  st->root = seq.Release();
  // Must be set before the first resume: each co_await hands this pointer to its awaiter, which
  // writes the wait into it.
  st->root.promise().state = st.get();
  st->stack.push_back(st->root);
  SequenceState* raw = st.get();
  owner->sequences_.push_back(raw);
  sequences_.push_back(std::move(st));
  // Copied before the run, so the caller gets an id even if the sequence ends without ever
  // waiting.
  const SequenceHandle h{raw->id};
  ResumeState(*raw);  // runs to its first wait, like a call
  return h;
}

// Runs the innermost coroutine until its next wait. Stop requests made meanwhile are only flagged,
// and are carried out here once it has yielded.
void World::ResumeState(SequenceState& st) {
  st.running = true;
  st.wait = WaitKind::None;
  st.condition = nullptr;
  if (!st.stack.empty()) st.stack.back().resume();
  st.running = false;
  if (st.stopped || st.finished || st.stack.empty()) FinishState(st);
}

void World::FinishState(SequenceState& st) {
  if (st.running) {
    // A coroutine must not be destroyed while it executes, so a sequence that stops itself is left
    // to ResumeState.
    st.stopped = true;  // ends when it next yields
    return;
  }
  if (st.root) {
    st.stack.clear();
    st.root.destroy();  // takes awaited child sequences with it
    st.root = {};
  }
  st.finished = true;
  if (st.owner) {
    auto& mine = st.owner->sequences_;
    mine.erase(std::remove(mine.begin(), mine.end(), &st), mine.end());
    st.owner = nullptr;
  }
}

void World::StopSequence(std::uint64_t id) {
  for (auto& st : sequences_)
    if (st->id == id && !st->finished) {
      FinishState(*st);
      return;
    }
}

void World::StopSequencesOf(Component* owner) {
  // A copy, since FinishState erases from the owner's list.
  std::vector<SequenceState*> mine = owner->sequences_;
  for (SequenceState* st : mine) FinishState(*st);
}

// Compact deletes finished records, so an id no longer found means the sequence has ended.
bool World::IsSequenceRunning(std::uint64_t id) const {
  for (const auto& st : sequences_)
    if (st->id == id) return !st->finished && !st->stopped;
  return false;
}

std::size_t World::runningSequenceCount() const {
  std::size_t n = 0;
  for (const auto& st : sequences_)
    if (!st->finished && !st->stopped) ++n;
  return n;
}

void World::RunSequences(bool endOfFrame) {
  // Taken once: a sequence started during this loop has already run to its first wait and is not
  // visited again.
  const std::size_t n = sequences_.size();
  for (std::size_t i = 0; i < n; ++i) {
    SequenceState& st = *sequences_[i];
    if (st.finished || st.stopped || st.running) continue;
    bool ready = false;
    if (endOfFrame) {
      // No frame check here: a wait begun during Update ends in the same frame. One begun in this
      // loop waits for the next, as each record is visited once.
      ready = st.wait == WaitKind::EndOfFrame;
    } else if (Time::frameCount > st.queuedFrame) {
      switch (st.wait) {
        case WaitKind::Frame: ready = true; break;
        // A wait of 0.5 begun at time 2.0 ends in the first frame whose time is at least 2.5. With
        // timeScale 0 it never gets there, while the unscaled wait goes on.
        case WaitKind::ScaledSeconds: ready = Time::time >= st.until; break;
        case WaitKind::UnscaledSeconds: ready = Time::unscaledTime >= st.until; break;
        case WaitKind::Condition: ready = !st.condition || st.condition(); break;
        // EndOfFrame lands here and stays suspended until the later call after the render hooks.
        default: break;
      }
    }
    if (ready) ResumeState(st);
  }
}

}  // namespace engine
