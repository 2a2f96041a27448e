/*
 * Turns ImGui's draw data into GL calls with one shader program and one vertex array whose two
 * buffers are refilled for each draw list. Init has to succeed first: it sets program_, which
 * doubles as the ready flag, and Render returns at once while that is zero. Render sets the
 * overlay's state, maps display units to the framebuffer, then walks lists and commands in order,
 * so later shapes cover earlier ones. The static upload functions use no renderer state and hand
 * the texture name to the caller, who has to delete it.
 */
#include "engine/ui/UiRenderer.h"

#include <string>
#include <vector>

#include "engine/gfx/GL.h"
#include <imgui.h>

#include "engine/os/Log.h"

#include "engine/gfx/DriverAllocations.h"

namespace engine::ui {

namespace {

// The attribute locations here must match the glVertexAttribPointer calls in Init. GLSL ES wants
// #version on the very first line, so nothing may come before it in the string.
const char* kVertex = R"(#version 300 es
precision highp float;
uniform mat4 uProj;
layout(location = 0) in vec2 aPos;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
  vUv = aUv;
  vColor = aColor;
  gl_Position = uProj * vec4(aPos, 0.0, 1.0);
}
)";

// The vertex colour tints the texel. Font texels read as white with coverage in alpha, so glyphs
// take the text colour through the same shader as sprites.
const char* kFragment = R"(#version 300 es
precision mediump float;
uniform sampler2D uTex;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
  outColor = vColor * texture(uTex, vUv);
}
)";

// Returns 0 on failure, with the shader object already deleted, so the caller has only nonzero
// names to release.
GLuint Compile(GLenum type, const char* src) {
  GLuint s = glCreateShader(type);
  glShaderSource(s, 1, &src, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetShaderInfoLog(s, sizeof log, nullptr, log);
    LogError(std::string("UI shader failed: ") + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}

}  // namespace

UiRenderer::~UiRenderer() {
  if (program_ && engine::gfx::GlContext::alive) Shutdown();
}

bool UiRenderer::Init() {
  if (program_) return true;
  GLuint vs = Compile(GL_VERTEX_SHADER, kVertex);
  GLuint fs = Compile(GL_FRAGMENT_SHADER, kFragment);
  // Both stages are compiled before this test, so one run logs the errors of both.
  if (!vs || !fs) {
    if (vs) glDeleteShader(vs);
    if (fs) glDeleteShader(fs);
    return false;
  }
  GLuint p = glCreateProgram();
  glAttachShader(p, vs);
  glAttachShader(p, fs);
  glLinkProgram(p);
  // GL keeps an attached shader until its program goes, so the names can be given up here whether
  // or not the link worked.
  glDeleteShader(vs);
  glDeleteShader(fs);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[1024] = {};
    glGetProgramInfoLog(p, sizeof log, nullptr, log);
    LogError(std::string("UI shader link failed: ") + log);
    glDeleteProgram(p);
    return false;
  }
  // Set only after a good link: a failed Init leaves the renderer not ready and can be tried
  // again.
  program_ = p;
  locProj_ = glGetUniformLocation(p, "uProj");
  locTex_ = glGetUniformLocation(p, "uTex");

  glGenVertexArrays(1, &vao_);
  glGenBuffers(1, &vbo_);
  glGenBuffers(1, &ebo_);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
  glEnableVertexAttribArray(0);
  glEnableVertexAttribArray(1);
  glEnableVertexAttribArray(2);
  // Each pointer call records the buffer bound to GL_ARRAY_BUFFER at that moment, so vbo_ must be
  // bound before these.
  glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, pos)));
  glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(ImDrawVert), reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, uv)));
  // The colour is four packed bytes; GL_TRUE scales them, so 255 reaches the shader as 1.0.
  glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(ImDrawVert), reinterpret_cast<void*>(IM_OFFSETOF(ImDrawVert, col)));
  glBindVertexArray(0);
  return true;
}

void UiRenderer::Shutdown() {
  if (!program_) return;
  glDeleteProgram(program_);
  glDeleteBuffers(1, &vbo_);
  glDeleteBuffers(1, &ebo_);
  glDeleteVertexArrays(1, &vao_);
  program_ = vao_ = vbo_ = ebo_ = 0;
}

void UiRenderer::Render(const ImDrawData* data, int fbWidth, int fbHeight) {
  if (!program_ || !data || fbWidth <= 0 || fbHeight <= 0 || data->DisplaySize.x <= 0 || data->DisplaySize.y <= 0) return;
  // llvmpipe compiles shader variants at a process's first draws and keeps some of that memory
  // for good; on a screen of widgets alone those first draws are these. Only GL calls run here.
  gfx::DriverAllocations driverAllocations;
  // The overlay leaves the 3D frame's state as it found the parts that matter to it.
  GLboolean blend = glIsEnabled(GL_BLEND), depth = glIsEnabled(GL_DEPTH_TEST), cull = glIsEnabled(GL_CULL_FACE),
            scissor = glIsEnabled(GL_SCISSOR_TEST);
  glEnable(GL_BLEND);
  glBlendEquation(GL_FUNC_ADD);
  // Alpha has its own factors so that coverage adds up: 0.5 over 0.5 gives 0.5 + 0.5 * 0.5 = 0.75,
  // where GL_SRC_ALPHA would give 0.5.
  glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
  glDisable(GL_DEPTH_TEST);
  glDisable(GL_CULL_FACE);
  glEnable(GL_SCISSOR_TEST);
  glViewport(0, 0, fbWidth, fbHeight);

  // Column-major orthographic matrix with y down. For a 1280x720 display at the origin, x = 640
  // maps to 1 - 1 = 0 and y = 180 to -0.5 + 1 = 0.5, in the upper half.
  const float L = data->DisplayPos.x, R = L + data->DisplaySize.x;
  const float T = data->DisplayPos.y, B = T + data->DisplaySize.y;
  const float proj[16] = {2.0f / (R - L), 0, 0, 0, 0, 2.0f / (T - B), 0, 0, 0, 0, -1, 0,
                          (R + L) / (L - R), (T + B) / (B - T), 0, 1};
  glUseProgram(program_);
  glUniformMatrix4fv(locProj_, 1, GL_FALSE, proj);
  glUniform1i(locTex_, 0);
  glActiveTexture(GL_TEXTURE0);
  glBindVertexArray(vao_);
  glBindBuffer(GL_ARRAY_BUFFER, vbo_);
  glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);

  const float sx = fbWidth / data->DisplaySize.x, sy = fbHeight / data->DisplaySize.y;
  for (int n = 0; n < data->CmdListsCount; ++n) {
    const ImDrawList* list = data->CmdLists[n];
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->VtxBuffer.Size) * sizeof(ImDrawVert), list->VtxBuffer.Data, GL_STREAM_DRAW);
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(list->IdxBuffer.Size) * sizeof(ImDrawIdx), list->IdxBuffer.Data, GL_STREAM_DRAW);
    for (const ImDrawCmd& cmd : list->CmdBuffer) {
      if (cmd.UserCallback) {
        // ImDrawCallback_ResetRenderState is a marker value, not a function, and must not be
        // called.
        if (cmd.UserCallback != ImDrawCallback_ResetRenderState) cmd.UserCallback(list, &cmd);
        continue;
      }
      float x0 = (cmd.ClipRect.x - L) * sx, y0 = (cmd.ClipRect.y - T) * sy;
      float x1 = (cmd.ClipRect.z - L) * sx, y1 = (cmd.ClipRect.w - T) * sy;
      // An empty clip shows nothing, and glScissor rejects negative sizes.
      if (x1 <= x0 || y1 <= y0) continue;
      // GL counts scissor rows from the bottom. With fbHeight 1080 and sy 1.5, a clip from y 100
      // to 200 becomes 150 to 300, so the box starts at 1080 - 300 = 780 and is 150 high.
      glScissor(static_cast<GLint>(x0), static_cast<GLint>(fbHeight - y1), static_cast<GLsizei>(x1 - x0), static_cast<GLsizei>(y1 - y0));
      void* id = cmd.GetTexID();
      // The hook goes first because an id may be a pointer to a texture object; if it declines,
      // the id is taken as a GL name.
      if (!bindTexture || !bindTexture(id)) glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(reinterpret_cast<std::intptr_t>(id)));
      // GL ES 3.0 has no base vertex: the backend does not announce RendererHasVtxOffset, so it is 0.
      glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(cmd.ElemCount), sizeof(ImDrawIdx) == 2 ? GL_UNSIGNED_SHORT : GL_UNSIGNED_INT,
                     reinterpret_cast<void*>(static_cast<std::intptr_t>(cmd.IdxOffset * sizeof(ImDrawIdx))));
    }
  }
  glBindVertexArray(0);
  // Each flag was forced one way above, so it needs undoing only if it was the other way before.
  if (!blend) glDisable(GL_BLEND);
  if (depth) glEnable(GL_DEPTH_TEST);
  if (cull) glEnable(GL_CULL_FACE);
  if (!scissor) glDisable(GL_SCISSOR_TEST);
}

std::uint32_t UiRenderer::UploadAlpha8(const unsigned char* pixels, int width, int height) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  // Rows are tightly packed. With the default alignment of 4, a 5-pixel row would be read as 8
  // bytes and the image would shear.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
#ifdef __EMSCRIPTEN__
  // WebGL2 has no texture swizzle: white with the coverage as alpha, two bytes a pixel.
  std::vector<unsigned char> la(static_cast<std::size_t>(width) * height * 2, 255);
  // Only the second byte of each pair is written; the first keeps its 255 as white.
  for (std::size_t i = 0, n = static_cast<std::size_t>(width) * height; i < n; ++i) la[i * 2 + 1] = pixels[i];
  glTexImage2D(GL_TEXTURE_2D, 0, GL_LUMINANCE_ALPHA, width, height, 0, GL_LUMINANCE_ALPHA, GL_UNSIGNED_BYTE, la.data());
#else
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
  // The single stored channel is read back as alpha, so sampling gives (1, 1, 1, coverage).
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
#endif
  // Unpack alignment is context-wide state, so GL's default goes back for other uploads.
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return tex;
}

std::uint32_t UiRenderer::UploadRgba(const unsigned char* pixels, int width, int height, bool linear) {
  GLuint tex = 0;
  glGenTextures(1, &tex);
  glBindTexture(GL_TEXTURE_2D, tex);
  GLint f = linear ? GL_LINEAR : GL_NEAREST;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
  return tex;
}

void UiRenderer::DeleteTexture(std::uint32_t texture) {
  GLuint t = texture;
  if (t) glDeleteTextures(1, &t);
}

}  // namespace engine::ui
