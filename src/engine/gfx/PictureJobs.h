#pragma once
#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "engine/gfx/Image.h"

namespace engine::gfx {

// A picture made once: by a helper thread when its turn comes, or by the first thread that
// needs it before then, so that nobody waits behind pictures it does not need.
class PictureJob {
 public:
  explicit PictureJob(std::function<Image()> make) : make_(std::move(make)) {}
  PictureJob(const PictureJob&) = delete;
  PictureJob& operator=(const PictureJob&) = delete;

  // The picture, moved out: made here if nobody has started it, else waited for. Once only;
  // later calls give an empty picture.
  Image Take();
  // For a helper thread: makes the picture unless another thread already has or is at it.
  void RunIfQueued();
  bool done() const;

 private:
  enum class State { Queued, Running, Done, Taken };
  bool Claim();
  void Run();

  mutable std::mutex mutex_;
  std::condition_variable doneSignal_;
  State state_ = State::Queued;
  std::function<Image()> make_;
  Image result_;
};

// Helper threads that run tasks in the order posted, at a lower priority than the game's own
// thread, so that the frames drawn meanwhile lose little to them. With no threads (the browser)
// a posted task never runs: whoever needs its work does it then.
class HelperThreads {
 public:
  explicit HelperThreads(unsigned count);
  // Runs the tasks still waiting, then ends the threads.
  ~HelperThreads();
  HelperThreads(const HelperThreads&) = delete;
  HelperThreads& operator=(const HelperThreads&) = delete;

  void Post(std::function<void()> task);
  // Returns once every task posted so far has run.
  void Drain();
  unsigned count() const { return static_cast<unsigned>(threads_.size()); }

  // The cores this process may run on (its affinity, as taskset sets it), less one for the
  // game's thread; at least one, at most four. None in the browser.
  static unsigned DefaultCount();
  // True on a thread of any HelperThreads.
  static bool OnHelperThread();

 private:
  void Work();

  std::mutex mutex_;
  std::condition_variable wake_, idle_;
  std::deque<std::function<void()>> tasks_;
  unsigned busy_ = 0;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace engine::gfx
