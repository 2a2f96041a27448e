#pragma once
// OpenGL ES 3.0 entry points through libepoxy (one shader dialect: "#version 300 es"); in the
// browser WebGL2 gives them directly.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace engine::gfx {

// Bumped whenever a GL context is made or destroyed; GPU objects made under an older
// generation are stale (never deleted through a dead context, re-uploaded on next use).
struct GlContext {
  static inline int generation = 0;
  static inline bool alive = false;
};

}  // namespace engine::gfx
