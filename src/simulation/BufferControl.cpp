/*
 * Keeps finished objects for reuse instead of destroying them. An object's name is the key that
 * ties it to its holder: new instances take the holder's name, and ReturnToBuffer uses that name
 * to find the way back. Release is the entry that also works without a live pool.
 */
#include "simulation/BufferControl.h"

BufferControl* BufferControl::share = nullptr;

void BufferControl::Awake() { share = this; }

void BufferControl::OnDestroy() {
  // A newer pool may have taken over in its own Awake, and it must stay registered.
  if (share == this) share = nullptr;
}

engine::Node* BufferControl::GetBufferPlace(const std::string& key) {
  auto it = buffer.find(key);
  if (it != buffer.end()) {
    if (engine::Node* holder = it->second.get()) return holder;
    buffer.erase(it);  // destroyed with someone else's subtree: make it again
  }
  engine::Node* holder = node()->AddChild(key);
  holder->SetLocalPosition({0, 0, 0});
  holder->SetLocalScale(glm::vec3(1));
  buffer.emplace(key, holder);
  return holder;
}

engine::Node* BufferControl::GetBufferObject(const Prefab& prefab, engine::Node* parent) {
  return GetBufferObject(GetBufferPlace(prefab.name), prefab, parent);
}

engine::Node* BufferControl::GetBufferObject(engine::Node* holder, const Prefab& prefab, engine::Node* parent) {
  if (!holder) return nullptr;
  // Skip parked nodes that were destroyed while waiting (they vanish at the end of the frame).
  while (holder->childCount() > 0) {
    engine::Node* parked = holder->child(0);
    if (parked->destroyed()) {
      // Detaching lowers the child count, which lets the loop move on to the next parked node.
      parked->SetParent(nullptr);
      continue;
    }
    parked->SetParent(parent);
    return parked;
  }
  engine::Node* made = engine::Instantiate(prefab.build, nullptr);
  if (!made) return nullptr;
  // Renaming a taken object would later park it under a different holder.
  made->SetName(holder->name());
  made->SetParent(parent);
  return made;
}

void BufferControl::Warm(const Prefab& prefab, int count) {
  if (!prefab) return;
  engine::Node* holder = GetBufferPlace(prefab.name);
  // The count is a target: with 3 parked and a count of 5, two are built.
  for (auto parked = static_cast<int>(holder->childCount()); parked < count; ++parked) {
    engine::Node* made = engine::Instantiate(prefab.build, nullptr);
    if (!made) return;
    made->SetName(holder->name());
    ReturnToBuffer(made);
  }
}

void BufferControl::ReturnToBuffer(engine::Node* activeObject) {
  if (!activeObject || activeObject->destroyed()) return;
  activeObject->SetActive(false);
  activeObject->SetParent(GetBufferPlace(activeObject->name()));
  activeObject->SetLocalPosition({0, 0, 0});
}

void BufferControl::Release(engine::Node* obj) {
  if (!obj) return;
  if (share && !share->node()->destroyed())
    share->ReturnToBuffer(obj);
  else
    obj->Destroy();
}
