#pragma once
#include <cstddef>
#include <vector>

namespace engine {
class Component;
}

namespace engine::ui {

// Membership of a widget or anchor in the list of all of them, so that the UI pass visits their
// nodes and not the whole scene. A member of the component: it joins on construction and leaves
// on destruction.
class UiTracked {
 public:
  explicit UiTracked(Component* owner);
  ~UiTracked();
  UiTracked(const UiTracked&) = delete;
  UiTracked& operator=(const UiTracked&) = delete;
  // Every widget and anchor alive, in no order.
  static const std::vector<UiTracked*>& all();
  Component* owner() const { return owner_; }

 private:
  Component* owner_;
  std::size_t slot_;
};

}  // namespace engine::ui
