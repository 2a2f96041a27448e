/*
 * Passes control between nested sequence coroutines and notes in SequenceState what the innermost
 * one waits for. Awaiting a child pushes it on the stack and starts it at once; its end pops it
 * and resumes the parent.
 */
#include "engine/Sequence.h"

#include "engine/Time.h"
#include "engine/os/Log.h"

namespace engine {

coro::coroutine_handle<> Sequence::promise_type::FinalAwaiter::await_suspend(
    coro::coroutine_handle<promise_type> h) noexcept {
  promise_type& p = h.promise();
  SequenceState* st = p.state;
  if (st && !st->stack.empty() && st->stack.back() == h) st->stack.pop_back();
  // The parent goes on within the same resume, so a finished child costs it no extra frame.
  if (p.continuation) return p.continuation;
  if (st) st->finished = true;
  return coro::noop_coroutine();
}

void Sequence::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    LogError(std::string("sequence stopped by an exception: ") + e.what());
  } catch (...) {
    LogError("sequence stopped by an exception");
  }
  if (state) state->stopped = true;
}

coro::coroutine_handle<> Sequence::ChildAwaiter::await_suspend(coro::coroutine_handle<promise_type> parent) noexcept {
  child.promise().state = state;
  child.promise().continuation = parent;
  state->stack.push_back(child);
  return child;
}

void Sequence::ChildAwaiter::await_resume() noexcept {}

void SequenceAwaiter::await_suspend(coro::coroutine_handle<>) noexcept {
  state->wait = kind;
  // Waits other than EndOfFrame are looked at only in a later frame, so even WaitSeconds(0) lasts
  // one.
  state->queuedFrame = Time::frameCount;
  if (kind == WaitKind::ScaledSeconds) state->until = Time::time + seconds;
  if (kind == WaitKind::UnscaledSeconds) state->until = Time::unscaledTime + seconds;
  state->condition = std::move(condition);
}

}  // namespace engine
