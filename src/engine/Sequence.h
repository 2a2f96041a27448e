#pragma once
#include "engine/Coroutine.h"
#include <cstdint>
#include <exception>
#include <functional>
#include <utility>
#include <vector>

namespace engine {

struct SequenceState;

// A sequence is a coroutine run by the frame loop beside the updates:
//   Sequence Fade() { co_await WaitSeconds(1); ... co_await NextFrame(); }
// Started with Component::StartSequence; stopped with its owner's node.
// A sequence may co_await another Sequence, which then runs to its end first.
class Sequence {
 public:
  struct promise_type {
    SequenceState* state = nullptr;
    Sequence get_return_object() { return Sequence(coro::coroutine_handle<promise_type>::from_promise(*this)); }
    coro::suspend_always initial_suspend() noexcept { return {}; }
    struct FinalAwaiter {
      bool await_ready() noexcept { return false; }
      coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> h) noexcept;
      void await_resume() noexcept {}
    };
    FinalAwaiter final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
    coro::coroutine_handle<> continuation;  // the awaiting parent sequence, if any

    template <class W>
    decltype(auto) await_transform(W&& w) {
      return std::forward<W>(w).MakeAwaiter(state);
    }
  };
  using handle_type = coro::coroutine_handle<promise_type>;

  Sequence() = default;
  explicit Sequence(handle_type h) : h_(h) {}
  Sequence(Sequence&& o) noexcept : h_(std::exchange(o.h_, {})) {}
  Sequence& operator=(Sequence&& o) noexcept {
    if (this != &o) {
      Reset();
      h_ = std::exchange(o.h_, {});
    }
    return *this;
  }
  ~Sequence() { Reset(); }
  bool valid() const { return static_cast<bool>(h_); }
  handle_type Release() { return std::exchange(h_, {}); }

  // Awaiting a child sequence runs it inside the parent's state.
  struct ChildAwaiter {
    handle_type child;
    SequenceState* state;
    bool await_ready() const noexcept { return !child || child.done(); }
    coro::coroutine_handle<> await_suspend(coro::coroutine_handle<promise_type> parent) noexcept;
    void await_resume() noexcept;
    ~ChildAwaiter() {
      if (child) child.destroy();
    }
  };
  ChildAwaiter MakeAwaiter(SequenceState* state) && { return ChildAwaiter{Release(), state}; }

 private:
  void Reset() {
    if (h_) h_.destroy();
    h_ = {};
  }
  handle_type h_;
};

// What a suspended sequence waits for.
enum class WaitKind { None, Frame, EndOfFrame, ScaledSeconds, UnscaledSeconds, Condition };

struct SequenceAwaiter {
  SequenceState* state;
  WaitKind kind;
  double seconds = 0;
  std::function<bool()> condition;
  bool await_ready() const noexcept { return false; }
  void await_suspend(coro::coroutine_handle<>) noexcept;
  void await_resume() noexcept {}
};

// Waits: one frame; the end of this frame (after drawing); N seconds of scaled or real time; a condition.
struct NextFrame {
  SequenceAwaiter MakeAwaiter(SequenceState* s) const { return {s, WaitKind::Frame, 0, {}}; }
};
struct EndOfFrame {
  SequenceAwaiter MakeAwaiter(SequenceState* s) const { return {s, WaitKind::EndOfFrame, 0, {}}; }
};
struct WaitSeconds {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  SequenceAwaiter MakeAwaiter(SequenceState* s) const { return {s, WaitKind::ScaledSeconds, seconds, {}}; }
};
struct WaitUnscaledSeconds {
  double seconds;
  explicit WaitUnscaledSeconds(double s) : seconds(s) {}
  SequenceAwaiter MakeAwaiter(SequenceState* s) const { return {s, WaitKind::UnscaledSeconds, seconds, {}}; }
};
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  SequenceAwaiter MakeAwaiter(SequenceState* s) const& { return {s, WaitKind::Condition, 0, condition}; }
  SequenceAwaiter MakeAwaiter(SequenceState* s) && { return {s, WaitKind::Condition, 0, std::move(condition)}; }
};
struct WaitWhile {
  std::function<bool()> condition;
  explicit WaitWhile(std::function<bool()> c) : condition(std::move(c)) {}
  SequenceAwaiter MakeAwaiter(SequenceState* s) const {
    auto c = condition;
    return {s, WaitKind::Condition, 0, [c] { return !c(); }};
  }
};

// Identifies a started sequence; stays valid (and reports not running) after it ends.
struct SequenceHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const SequenceHandle&) const = default;
};

class Component;

// The scheduler's record of one running sequence: a stack of coroutines (parent awaiting child).
struct SequenceState {
  std::uint64_t id = 0;
  Component* owner = nullptr;
  coro::coroutine_handle<Sequence::promise_type> root;  // owned; destroyed when the state ends
  std::vector<coro::coroutine_handle<Sequence::promise_type>> stack;
  WaitKind wait = WaitKind::None;
  double until = 0;
  std::uint64_t queuedFrame = 0;
  std::function<bool()> condition;
  bool running = false;
  bool stopped = false;
  bool finished = false;
};

}  // namespace engine
