# Sourced by the browser build's scripts: the environment emcc needs on this machine.
# The machine's node does not look in Debian's module folder, which emcc's tools need.
export NODE_PATH=/usr/share/nodejs
# Emscripten builds its system libraries on first use into its cache; use our own when its
# shared one is not ours to write.
if command -v em-config >/dev/null 2>&1 && [ -z "${EM_CACHE:-}" ] && [ ! -w "$(em-config CACHE 2>/dev/null || echo /nonexistent)" ]; then
  export EM_CACHE="$PWD/build/web-deps/emcache"
fi
