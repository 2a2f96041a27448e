#pragma once
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Node.h"
#include "engine/Time.h"

namespace engine {

// The scene and its frame loop. One frame:
//   begin-frame hooks (input), fixed steps (physics hooks, FixedUpdate), Start, Update, sequences,
//   LateUpdate, render hooks, end-of-frame sequences, deferred destruction, pending screen load.
// One thread; nothing is locked. The app and each test make their own World; Current() is the
// one most recently made (or set) that is still alive.
class World {
 public:
  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  static World& Current();
  static World* CurrentOrNull();
  void MakeCurrent();

  // --- nodes
  Node* CreateNode(std::string name = "Node", Node* parent = nullptr);
  const std::vector<std::shared_ptr<Node>>& roots() const {
    if (rootHoles_) CompactRoots();
    return roots_;
  }
  // The first root (or descendant, by "a/b" path from a root) with this name.
  Node* Find(std::string_view path) const;
  // Components of a type anywhere in the scene (active ones unless includeInactive).
  template <class T>
  std::vector<T*> FindAll(bool includeInactive = false) const;
  template <class T>
  T* FindFirst(bool includeInactive = false) const;

  // --- the frame
  void Step(float dt);          // advances time by dt (real seconds) and runs one frame
  void RunFrames(int n, float dt);
  void Pause(bool paused);      // delivers OnApplicationPause to every component
  void Quit();                  // delivers OnApplicationQuit, then quitRequested() is true
  bool quitRequested() const { return quitRequested_; }

  using Hook = std::function<void()>;
  int AddBeginFrameHook(Hook h);   // before everything else (input)
  int AddFixedStepHook(Hook h);    // once per fixed physics step, before FixedUpdate
  int AddRenderHook(Hook h);       // after LateUpdate
  void RemoveHook(int id);

  // --- screens, loaded by name at the end of the frame
  using ScreenBuilder = std::function<void(World&)>;
  static void RegisterScreen(const std::string& name, ScreenBuilder builder);
  static bool HasScreen(const std::string& name);
  void LoadScreen(const std::string& name);
  // Loads at once (start-up, tests); same effect as a load at the end of a frame.
  void LoadScreenNow(const std::string& name);
  const std::string& currentScreen() const { return currentScreen_; }

  // --- sequences (used by Component)
  SequenceHandle StartSequence(Component* owner, Sequence seq);
  void StopSequence(std::uint64_t id);
  void StopSequencesOf(Component* owner);
  bool IsSequenceRunning(std::uint64_t id) const;
  std::size_t runningSequenceCount() const;

  // --- used by Node and Component
  void ScheduleDestroy(Node* n);
  void ScheduleRemove(Component* c);
  void RegisterComponent(Component* c);
  // A parked component (see PassList) was switched on: it takes its place in the passes again.
  void Rejoin(Component* c);
  void AdoptRoot(std::shared_ptr<Node> n);
  std::shared_ptr<Node> ReleaseRoot(Node* n);
  // Destroys every node (and component) now; used at the end of the world and on screen load.
  void DestroyAllNow(bool keepPersistent);
  void FlushDestroyed();

 private:
  void RunSequences(bool endOfFrame);
  void ResumeState(SequenceState& st);
  void FinishState(SequenceState& st);
  void DestroyNodeNow(Node* n);
  void DestroySubtreeComponents(Node* n);
  void UnregisterComponent(Component* c);
  void Compact();
  void CompactRoots() const;
  void ApplyPendingScreen();

  // Holes left by roots that went elsewhere, closed up when the list is next read (see Node).
  mutable std::vector<std::shared_ptr<Node>> roots_;
  mutable std::size_t rootHoles_ = 0;
  std::vector<Component*> registry_;
  std::size_t registryHoles_ = 0;  // entries unregistered since the last compaction
  // Registry indices, ascending, of the components a pass may still have to call. One leaves a list
  // for good once started (Start) or once its hook turned out to be the empty default; the passes
  // drop those as they go, so a frame visits the few thousand that do something and not every
  // component in the scene. One found switched off (a pooled effect, a parked asteroid) leaves too,
  // marked parked_, and comes back through `rejoin` when it is switched on again.
  struct PassList {
    std::uint8_t bit;                   // its mark in Component::parked_
    std::vector<std::uint32_t> list;
    std::vector<std::uint32_t> rejoin;  // a min-heap of indices back from parking
  };
  PassList toStart_{1, {}, {}}, toUpdate_{2, {}, {}}, toLateUpdate_{4, {}, {}}, toFixedUpdate_{8, {}, {}};
  std::vector<std::uint32_t> passScratch_, passLate_;
  std::uint32_t passListsEpoch_ = 0;  // counts rebuilds, which a running pass must notice
  void RebuildPassLists();
  template <class Call>
  void RunPass(PassList& pass, std::size_t count, std::uint32_t limit, Call call);
  std::vector<Node*> pendingDestroy_;
  std::vector<Component*> pendingRemove_;
  std::vector<std::unique_ptr<SequenceState>> sequences_;
  std::uint64_t nextSequenceId_ = 1;
  float fixedAccumulator_ = 0;
  struct HookEntry {
    int id;
    Hook fn;
  };
  std::vector<HookEntry> beginHooks_, fixedHooks_, renderHooks_;
  int nextHookId_ = 1;
  std::string pendingScreen_;
  std::string currentScreen_;
  bool quitRequested_ = false;
  bool inDestroy_ = false;
};

template <class T>
std::vector<T*> World::FindAll(bool includeInactive) const {
  std::vector<T*> out;
  for (const auto& r : roots()) {
    if (r->destroyed()) continue;
    for (T* t : r->GetComponentsInChildren<T>(includeInactive)) out.push_back(t);
  }
  return out;
}

template <class T>
T* World::FindFirst(bool includeInactive) const {
  for (const auto& r : roots()) {
    if (r->destroyed()) continue;
    if (T* t = r->GetComponentInChildren<T>(includeInactive)) return t;
  }
  return nullptr;
}

// Named messages: to one node, to every node of a subtree, to a node and its ancestors.
inline void Send(Node* n, std::string_view name, const MessageArg& arg = {}) {
  if (n) n->SendMessage(name, arg);
}
inline void Broadcast(Node* n, std::string_view name, const MessageArg& arg = {}) {
  if (n) n->BroadcastMessage(name, arg);
}
inline void SendUpwards(Node* n, std::string_view name, const MessageArg& arg = {}) {
  if (n) n->SendMessageUpwards(name, arg);
}

}  // namespace engine
