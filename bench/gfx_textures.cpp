// Start-up cost of making every texture of the game with our own code.
#include <benchmark/benchmark.h>

#include "engine/gfx/TextureLibrary.h"

namespace {

void BM_MakeAllTextures(benchmark::State& state) {
  uint32_t seed = 1;
  for (auto _ : state) {
    engine::gfx::TextureLibrary lib(seed++);
    lib.FinishMaking();
    benchmark::DoNotOptimize(lib.starSheet()->image().pixels().data());
  }
}
BENCHMARK(BM_MakeAllTextures)->Unit(benchmark::kMillisecond);

void BM_MakeStarSheet(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(engine::gfx::TextureLibrary::MakeStarSheet(3).pixels().data());
}
BENCHMARK(BM_MakeStarSheet)->Unit(benchmark::kMillisecond);

}  // namespace
