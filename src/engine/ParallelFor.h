#pragma once
#include <cstddef>
#include <functional>

namespace engine {

// Runs fn(0) .. fn(count - 1), spread over the calling thread and a few helper threads, and
// returns when all are done. Only for work that touches nothing shared: the game itself runs on
// one thread and locks nothing. Small counts run on the calling thread alone.
void ParallelFor(std::size_t count, const std::function<void(std::size_t)>& fn);

}  // namespace engine
