#!/usr/bin/env bash
# Builds the libFuzzer targets with clang into build/fuzz/ and runs each for SECONDS (default 30).
set -euo pipefail
cd "$(dirname "$0")/.."
secs=${1:-30}
CC=clang CXX=clang++ cmake -S . -B build/fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKORVALE_SANITIZE=ON -DKORVALE_FUZZ=ON -DKORVALE_TESTS=OFF >/dev/null
targets=()
for src in fuzz/*.cpp; do n=$(basename "$src" .cpp); targets+=("fuzz_$n"); done
cmake --build build/fuzz --parallel --target "${targets[@]}"
for bin in build/fuzz/bin/fuzz_*; do
  name=$(basename "$bin"); name=${name#fuzz_}
  corpus=build/fuzz/corpus/$name; mkdir -p "$corpus"
  seeds=fuzz/seeds/$name
  [ -d "$seeds" ] || seeds=""
  echo "fuzzing $name for ${secs}s"
  "$bin" -max_total_time="$secs" -max_len=1048576 -timeout=1 -rss_limit_mb=2048 -malloc_limit_mb=64 \
    "$corpus" $seeds 2>build/fuzz/$name.log || { tail -40 build/fuzz/$name.log; exit 1; }
done
