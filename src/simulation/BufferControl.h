#pragma once
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/Component.h"
#include "engine/Node.h"
#include "simulation/Prefab.h"

// The screen's pool of effects, markers, lines and asteroids. Parked objects wait, inactive, as
// children of a holder node named after their template; taking one detaches it (no parent).
class BufferControl : public engine::Component {
 public:
  static BufferControl* share;

  void Awake() override;
  void OnDestroy() override;

  // The holder for `key`, made on first use as a child of the pool's node.
  engine::Node* GetBufferPlace(const std::string& key);
  // A parked instance of `prefab` (still inactive) or a new one named after the holder, moved
  // under `parent` (none: detached). A parked one goes there straight from its holder.
  engine::Node* GetBufferObject(const Prefab& prefab, engine::Node* parent = nullptr);
  engine::Node* GetBufferObject(engine::Node* holder, const Prefab& prefab, engine::Node* parent = nullptr);
  // Makes instances of `prefab` until `count` wait parked in its holder (a screen warms its pool
  // while loading, so that a burst of effects later takes them instead of building them).
  void Warm(const Prefab& prefab, int count);
  // Parks the object: inactive, under the holder of its name, at the holder's origin.
  void ReturnToBuffer(engine::Node* activeObject);

  // Returns `obj` to the current pool, or destroys it when there is no pool (a test, a screen
  // being torn down), so nothing leaks either way.
  static void Release(engine::Node* obj);

  // Hashed: every take and every return looks its holder up by name, tens of thousands of times
  // in the frames where systems burst, and several holder names share a long prefix.
  std::unordered_map<std::string, engine::Handle<engine::Node>> buffer;
};
