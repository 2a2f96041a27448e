# Sourced by the browser build's scripts: the environment emcc needs on this machine.
# The machine's node does not look in Debian's module folder, which emcc's tools need.
export NODE_PATH=/usr/share/nodejs
# Debian's emscripten comes with its system libraries built, in a frozen cache of its own: no
# other cache folder may be given (EM_CACHE), nothing is built into it.
