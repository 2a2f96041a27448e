#!/usr/bin/env bash
# Installs what the browser build needs and builds its libraries once into build/web-deps/:
# Emscripten and chromium from Debian, SDL2, Dear ImGui and libjpeg-turbo from Debian's source
# packages (Emscripten's own ports download from elsewhere), puppeteer-core from npm.
# Quiet and quick when everything is there already.
set -euo pipefail
cd "$(dirname "$0")/.."
ROOT=$PWD
DEPS=$ROOT/build/web-deps
SUDO=""
[ "$(id -u)" -ne 0 ] && SUDO="sudo"
export DEBIAN_FRONTEND=noninteractive

PKGS=(emscripten chromium dpkg-dev)
# A node and npm that did not come from Debian count as present.
command -v npm >/dev/null 2>&1 || PKGS+=(nodejs npm)
missing=()
for p in "${PKGS[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "installing: ${missing[*]}" >&2
  $SUDO apt-get update -qq >/dev/null || true
  $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Source packages need deb-src entries: the same archives and suites the machine already uses.
have_src() { grep -rqsE '^(deb-src|Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/; }
if ! have_src; then
  tmp=$(mktemp)
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk 'BEGIN{RS="";ORS="\n\n"} /Types:/ {sub(/Types:[^\n]*/,"Types: deb-src"); print}' "$f" >>"$tmp"
  done
  if [ -f /etc/apt/sources.list ]; then
    list=$(grep -E '^deb ' /etc/apt/sources.list | sed 's/^deb /deb-src /' || true)
  else
    list=""
  fi
  [ -s "$tmp" ] && $SUDO cp "$tmp" /etc/apt/sources.list.d/korvale-src.sources
  [ -n "$list" ] && echo "$list" | $SUDO tee /etc/apt/sources.list.d/korvale-src.list >/dev/null
  rm -f "$tmp"
  $SUDO apt-get update -qq >/dev/null || true
fi

source scripts/web-env.sh
mkdir -p "$DEPS/src" "$DEPS/prefix/lib" "$DEPS/prefix/include" "$DEPS/include"
src_dir() { find "$DEPS/src" -mindepth 1 -maxdepth 1 -type d -name "$1" | sort | head -n1; }
fetch_source() {  # package, pattern of the unpacked folder
  local pkg=$1 glob=$2
  if [ -z "$(src_dir "$glob")" ]; then
    echo "fetching the source package $pkg" >&2
    (cd "$DEPS/src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
      echo "web-deps: apt-get source $pkg failed" >&2
      exit 1
    }
  fi
  src_dir "$glob"
}
SDL_SRC=$(fetch_source libsdl2 'libsdl2-2*')
IMGUI_SRC=$(fetch_source imgui 'imgui-1*')
JPEG_SRC=$(fetch_source libjpeg-turbo 'libjpeg-turbo-2*')
ln -sfn "$IMGUI_SRC" "$DEPS/imgui"

# Only these headers from /usr/include, never the whole folder: emcc's sysroot is its own.
ln -sfn /usr/include/glm "$DEPS/include/glm"
ln -sfn /usr/include/nlohmann "$DEPS/include/nlohmann"
ln -sfn /usr/include/stb "$DEPS/include/stb"

JOBS=${KORVALE_JOBS:-$(nproc)}
if [ ! -f "$DEPS/prefix/lib/libSDL2.a" ]; then
  echo "building SDL2 for the browser" >&2
  emcmake cmake -S "$SDL_SRC" -B "$DEPS/build-sdl" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_INSTALL_PREFIX="$DEPS/prefix" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF \
    -DSDL_TESTS=OFF >"$DEPS/sdl.log" 2>&1
  cmake --build "$DEPS/build-sdl" --parallel "$JOBS" >>"$DEPS/sdl.log" 2>&1
  cmake --install "$DEPS/build-sdl" >>"$DEPS/sdl.log" 2>&1
fi
if [ ! -f "$DEPS/prefix/lib/libturbojpeg.a" ]; then
  echo "building libjpeg-turbo for the browser" >&2
  # Its type-size probes cannot read a wasm object: wasm32 sizes given here.
  rm -rf "$DEPS/build-jpeg"
  emcmake cmake -S "$JPEG_SRC" -B "$DEPS/build-jpeg" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DWITH_SIMD=OFF -DENABLE_SHARED=OFF -DWITH_JAVA=OFF -DWITH_TURBOJPEG=ON \
    -DSIZE_T=4 -DUNSIGNED_LONG=4 >"$DEPS/jpeg.log" 2>&1
  cmake --build "$DEPS/build-jpeg" --parallel "$JOBS" --target turbojpeg-static >>"$DEPS/jpeg.log" 2>&1
  cp "$DEPS/build-jpeg/libturbojpeg.a" "$DEPS/prefix/lib/"
  cp "$JPEG_SRC/turbojpeg.h" "$DEPS/prefix/include/"
fi

# The browser tests' driver, pinned by package-lock.json; it uses the system chromium.
if [ ! -d web/test/node_modules/puppeteer-core ]; then
  echo "installing puppeteer-core" >&2
  (cd web/test && PUPPETEER_SKIP_DOWNLOAD=1 npm ci --no-audit --no-fund --silent >/dev/null)
fi
