#!/usr/bin/env bash
# Builds the browser version into build/web/ (korvale.js, korvale.wasm, korvale.data and the page).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/web-deps.sh
source scripts/web-env.sh
launcher=()
if command -v ccache >/dev/null 2>&1; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi
emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release "${launcher[@]}" >/dev/null
cmake --build build/web --parallel "${KORVALE_JOBS:-$(nproc)}"
