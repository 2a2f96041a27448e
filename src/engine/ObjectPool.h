#pragma once
#include <functional>
#include <utility>
#include <vector>

namespace engine {

// Keeps released objects for reuse. `create` makes a new one when none is free; `onGet` and
// `onRelease` prepare an object for use and park it (for nodes: activate / deactivate).
template <class T>
class ObjectPool {
 public:
  using Create = std::function<T()>;
  using Hook = std::function<void(T&)>;

  ObjectPool() = default;
  ObjectPool(Create create, Hook onGet = {}, Hook onRelease = {})
      : create_(std::move(create)), onGet_(std::move(onGet)), onRelease_(std::move(onRelease)) {}

  T Get() {
    T obj;
    if (!free_.empty()) {
      obj = std::move(free_.back());
      free_.pop_back();
      ++reused_;
    } else {
      obj = create_();
      ++created_;
    }
    if (onGet_) onGet_(obj);
    return obj;
  }

  void Release(T obj) {
    if (onRelease_) onRelease_(obj);
    free_.push_back(std::move(obj));
  }

  // Drops the parked objects for which `keep` is false (e.g. destroyed nodes).
  template <class Pred>
  void Prune(Pred keep) {
    std::vector<T> kept;
    for (auto& o : free_)
      if (keep(o)) kept.push_back(std::move(o));
    free_ = std::move(kept);
  }

  void Clear() { free_.clear(); }
  std::size_t freeCount() const { return free_.size(); }
  std::size_t createdCount() const { return created_; }
  std::size_t reusedCount() const { return reused_; }

 private:
  Create create_;
  Hook onGet_, onRelease_;
  std::vector<T> free_;
  std::size_t created_ = 0, reused_ = 0;
};

}  // namespace engine
