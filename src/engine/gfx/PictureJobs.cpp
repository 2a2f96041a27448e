/*
 * Makes pictures on helper threads, while a thread that needs one sooner can make it in place. A
 * job is claimed under its mutex, so its maker runs on one thread while others asking for the
 * picture sleep until it is there. Helpers wait on a shared queue, take from its front and run the
 * task with the queue unlocked, so posting goes on meanwhile.
 */
#include "engine/gfx/PictureJobs.h"

#include <algorithm>

#ifdef __linux__
#include <sched.h>
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace engine::gfx {

namespace {
thread_local bool t_helper = false;
}  // namespace

bool PictureJob::Claim() {
  std::lock_guard lock(mutex_);
  if (state_ != State::Queued) return false;
  state_ = State::Running;
  return true;
}

void PictureJob::Run() {
  // Runs unlocked, so done() and Claim() on other threads do not block for as long as the picture
  // takes.
  Image made = make_();
  std::lock_guard lock(mutex_);
  result_ = std::move(made);
  make_ = nullptr;  // what it captured goes now, not with the texture
  state_ = State::Done;
  doneSignal_.notify_all();
}

Image PictureJob::Take() {
  if (Claim()) Run();
  std::unique_lock lock(mutex_);
  // Taken ends the wait too: with two threads waiting here, one moves the picture out and the
  // other must still wake.
  doneSignal_.wait(lock, [&] { return state_ == State::Done || state_ == State::Taken; });
  if (state_ == State::Taken) return {};
  state_ = State::Taken;
  return std::move(result_);
}

void PictureJob::RunIfQueued() {
  if (Claim()) Run();
}

bool PictureJob::done() const {
  std::lock_guard lock(mutex_);
  return state_ == State::Done || state_ == State::Taken;
}

HelperThreads::HelperThreads(unsigned count) {
  for (unsigned i = 0; i < count; ++i) threads_.emplace_back([this] { Work(); });
}

HelperThreads::~HelperThreads() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& t : threads_) t.join();
}

void HelperThreads::Post(std::function<void()> task) {
  if (threads_.empty()) return;
  {
    std::lock_guard lock(mutex_);
    tasks_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void HelperThreads::Drain() {
  std::unique_lock lock(mutex_);
  idle_.wait(lock, [&] { return tasks_.empty() && busy_ == 0; });
}

bool HelperThreads::OnHelperThread() { return t_helper; }

void HelperThreads::Work() {
  t_helper = true;
#ifdef __linux__
  // Threads have their own nice value on Linux, and threads started from here inherit it.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [&] { return stopping_ || !tasks_.empty(); });
    if (tasks_.empty()) return;  // stopping, and nothing left to run
    auto task = std::move(tasks_.front());
    tasks_.pop_front();
    ++busy_;
    lock.unlock();
    task();
    lock.lock();
    // busy_ counts tasks that have left the queue but still run; without it Drain could return in
    // the middle of one.
    --busy_;
    if (tasks_.empty() && busy_ == 0) idle_.notify_all();
  }
}

unsigned HelperThreads::DefaultCount() {
#ifdef __EMSCRIPTEN__
  return 0;
#else
  unsigned cores = std::thread::hardware_concurrency();
#ifdef __linux__
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof set, &set) == 0) cores = static_cast<unsigned>(CPU_COUNT(&set));
#endif
  // 8 cores clamp to 5 and give 4 helpers; 1 core, or 0 for unknown, clamps to 2 and gives 1.
  return std::clamp(cores, 2u, 5u) - 1;
#endif
}

}  // namespace engine::gfx
