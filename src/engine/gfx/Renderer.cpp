/*
 * Draws a world through its cameras, lowest depth first. Gather sorts the live components into
 * drawables, cameras and lights; for each camera DrawCamera has the drawables fill a sorted item
 * list, picks the lights and clears the target; Submit then walks that list and turns runs of
 * compatible neighbours into single draw calls. The item list and light arrays are members shared
 * by these steps, so they must be filled before Submit reads them. A cache of GL state spares
 * repeated calls and is reset at the start of each Submit.
 */
#include "engine/gfx/Renderer.h"

#include <algorithm>
#include <cmath>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/type_ptr.hpp>

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Drawable.h"
#include "engine/gfx/GL.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/PointLight.h"
#include "engine/gfx/Shader.h"
#include "engine/gfx/ShaderLibrary.h"
#include "engine/gfx/Texture.h"
#include "engine/gfx/TextureLibrary.h"

#include "engine/gfx/DriverAllocations.h"

namespace engine::gfx {

namespace {
struct Ids {
  int viewProj = PropertyToId("u_viewProj");
  int cameraPos = PropertyToId("u_cameraPos");
  int cameraForward = PropertyToId("u_cameraForward");
  int time = PropertyToId("u_time");
  int ambient = PropertyToId("u_ambient");
  int pointCount = PropertyToId("u_pointCount");
  int pointPos = PropertyToId("u_pointPos");
  int pointColor = PropertyToId("u_pointColor");
  int sun = PropertyToId("_Sun");
};
// Built at the first call rather than at program start, so the ids do not depend on the order in
// which other files' statics are constructed.
const Ids& Id() {
  static const Ids ids;
  return ids;
}

// GL state we change, cached so repeated items cost nothing.
struct State {
  // -1 stands for unknown: it equals neither 0 nor 1, so the first setting after a reset reaches
  // GL.
  int blend = -1, cull = -1, depthWrite = -1, depthTest = -1;
  unsigned texture[8] = {};
};
State g_state;

// Whether [lo, hi] holds a pixel centre (k + 0.5), with a margin for the driver's rounding.
int FloorToInt(float v) {
  const int i = static_cast<int>(v);
  // The cast cuts toward zero, which is one too high for negative fractions: -1.5 casts to -1, the
  // comparison holds, and the result is -2. The value must fit an int, which the clamp in
  // HoldsPixelCentre sees to.
  return i - (v < static_cast<float>(i));
}
bool HoldsPixelCentre(float lo, float hi) {
  constexpr float kMargin = 1.0f / 16.0f, kFar = 1e6f;  // far off screen either way: no matter
  lo = std::clamp(lo, -kFar, kFar);
  hi = std::clamp(hi, -kFar, kFar);
  // Left is the last k whose centre lies at or below hi, right the first k whose centre lies at or
  // above lo (a ceiling written as a negated floor). For [0.6, 1.4] that is 0 >= 1, so no centre;
  // for [0.6, 1.5] it is 1 >= 1, so pixel 1 is held.
  return FloorToInt(hi + kMargin - 0.5f) >= -FloorToInt(0.5f + kMargin - lo);
}

// llvmpipe takes vertex scratch from the heap for every big draw and frees it after. Left to
// itself glibc hands that freed top of the heap back to the kernel each time, and the next
// frame faults the same pages in again: a fifth of the submitting thread's time. Keep it.
void KeepHeapBetweenFrames() {
#if defined(__GLIBC__)
  static const bool once = [] {
    // Blocks below 8 MiB come from the heap instead of their own mapping, and the heap's free top
    // goes back to the kernel only once it passes 32 MiB.
    mallopt(M_MMAP_THRESHOLD, 8 << 20);
    mallopt(M_TRIM_THRESHOLD, 32 << 20);
    return true;
  }();
  (void)once;
#endif
}
}  // namespace

// The lists hold bare pointers into the world, so they are good only until its nodes or components
// change; both render calls gather afresh.
void Renderer::Gather(World& world, Scene& s) {
  s.cameras.clear();
  s.drawables.clear();
  s.lights.clear();
  for (const auto& root : world.roots()) {
    if (root->destroyed() || !root->activeInHierarchy()) continue;
    root->ForEachInSubtree(
        [&](Node* n) {
          for (const auto& c : n->components()) {
            Component* comp = c.get();
            if (comp->removed() || !comp->enabled()) continue;
            if (auto* d = dynamic_cast<Drawable*>(comp)) s.drawables.push_back(d);
            else if (auto* cam = dynamic_cast<Camera*>(comp)) s.cameras.push_back(cam);
            else if (auto* l = dynamic_cast<PointLight*>(comp)) s.lights.push_back(l);
          }
        },
        false);
  }
  // Stable, so cameras of equal depth keep the order of the node tree and do not swap places from
  // frame to frame.
  std::stable_sort(s.cameras.begin(), s.cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
}

void Renderer::Render(World& world, int tw, int th, bool submit) {
  stats_ = {};
  Gather(world, scene_);
  if (submit) {
    glViewport(0, 0, tw, th);
    if (scene_.cameras.empty()) {
      // Nothing looks: show black rather than last frame's leftovers.
      glDisable(GL_SCISSOR_TEST);
      glClearColor(0, 0, 0, 1);
      glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
    }
  }
  for (Camera* cam : scene_.cameras) DrawCamera(*cam, scene_, tw, th, submit);
}

// Draws the given camera whether or not Gather found it, so a disabled one works too; the world's
// other cameras are left out.
void Renderer::RenderCamera(World& world, Camera& camera, int tw, int th, bool submit) {
  stats_ = {};
  Gather(world, scene_);
  DrawCamera(camera, scene_, tw, th, submit);
}

void Renderer::DrawCamera(const Camera& cam, const Scene& scene, int tw, int th, bool submit) {
  ++stats_.cameras;
  // The view for this target; the camera's own size override (if any) is put back after.
  Camera& c = const_cast<Camera&>(cam);
  const glm::ivec2 keep = c.targetSizeOverride();
  c.SetTargetSize(tw, th);
  RenderView view = cam.MakeView();
  c.SetTargetSize(keep.x, keep.y);
  list_.Clear();
  for (Drawable* d : scene.drawables) {
    if (!(view.cullingMask & Layers::Bit(d->node()->layer()))) continue;
    d->Collect(view, list_);
  }
  list_.Sort();
  lightPos_.clear();
  lightColor_.clear();
  for (PointLight* l : scene.lights) {
    // The limit counts accepted lights: one on a layer this camera leaves out takes up no place.
    if (lightPos_.size() >= 4) break;
    if (!cam.IncludesLayer(l->node()->layer())) continue;
    // The range travels in w, held at 0.001 or more so that the shader gets no zero or negative
    // range.
    lightPos_.emplace_back(l->node()->Position(), std::max(l->range, 1e-3f));
    lightColor_.emplace_back(glm::vec3(l->color.vec()) * l->intensity, 1.0f);
  }
  int vx = static_cast<int>(std::lround(cam.rect.x * tw)), vy = static_cast<int>(std::lround(cam.rect.y * th));
  // A sliver still gets one pixel: 0.001 of a target 400 wide rounds to 0 and is raised to 1.
  // Submit's pixel projection divides by this size, so it must not be 0.
  int vw = std::max(1, static_cast<int>(std::lround(cam.rect.z * tw)));
  int vh = std::max(1, static_cast<int>(std::lround(cam.rect.w * th)));
  if (!submit) {
    // Counts one draw per item. Runs are joined in Submit, so a submitted frame can report fewer.
    stats_.drawCalls += static_cast<int>(list_.items().size());
    return;
  }
  glViewport(vx, vy, vw, vh);
  if (cam.clearFlags != ClearFlags::Nothing) {
    // Clearing part of the target makes llvmpipe build a shader it keeps; only GL calls here.
    DriverAllocations driverAllocations;
    // glClear ignores the viewport, so the scissor box is what keeps it inside this camera's
    // rectangle.
    glEnable(GL_SCISSOR_TEST);
    glScissor(vx, vy, vw, vh);
    // glClear obeys the depth mask: with writes still off from an earlier draw, the old depth
    // would stay.
    glDepthMask(GL_TRUE);
    g_state.depthWrite = 1;
    // Depth goes in either case, colour only for SolidColor, so a camera can draw over the picture
    // of the one before it without being hidden by its depth.
    GLbitfield bits = GL_DEPTH_BUFFER_BIT;
    if (cam.clearFlags == ClearFlags::SolidColor) {
      glClearColor(cam.backgroundColor.r, cam.backgroundColor.g, cam.backgroundColor.b, cam.backgroundColor.a);
      bits |= GL_COLOR_BUFFER_BIT;
    }
    glClear(bits);
    glDisable(GL_SCISSOR_TEST);
  }
  Submit(view, vx, vy, vw, vh);
}

// glUniform calls act on the program in use, so sh.Use() must come first. A negative location
// means the shader has no such uniform, and the value is skipped.
void Renderer::SetFrameUniforms(Shader& sh, const RenderView& view, const glm::mat4& viewProj) {
  const Ids& id = Id();
  if (int l = sh.Location(id.viewProj); l >= 0) glUniformMatrix4fv(l, 1, GL_FALSE, glm::value_ptr(viewProj));
  if (int l = sh.Location(id.cameraPos); l >= 0) glUniform3fv(l, 1, glm::value_ptr(view.position));
  if (int l = sh.Location(id.cameraForward); l >= 0)
    glUniform4f(l, view.forward.x, view.forward.y, view.forward.z, view.orthographic ? 1.0f : 0.0f);
  // Wrapped before the cast to float to keep the steps fine: just below 1000 neighbouring floats
  // lie about 0.00006 apart, at 100000 about 0.008.
  if (int l = sh.Location(id.time); l >= 0) glUniform1f(l, static_cast<float>(std::fmod(Time::time, 1000.0)));
  if (int l = sh.Location(id.ambient); l >= 0) glUniform3f(l, ambient.r, ambient.g, ambient.b);
  if (int l = sh.Location(id.pointCount); l >= 0) glUniform1i(l, static_cast<int>(lightPos_.size()));
  if (!lightPos_.empty()) {
    if (int l = sh.Location(id.pointPos); l >= 0)
      glUniform4fv(l, static_cast<GLsizei>(lightPos_.size()), glm::value_ptr(lightPos_[0]));
    if (int l = sh.Location(id.pointColor); l >= 0)
      glUniform4fv(l, static_cast<GLsizei>(lightColor_.size()), glm::value_ptr(lightColor_[0]));
  }
}

void Renderer::ApplyMaterial(Shader& sh, const Material& m) {
  for (const auto& p : m.properties()) {
    if (p.kind == Material::Kind::Texture || p.id == Id().sun) continue;  // the sun goes with each draw
    int l = sh.Location(p.id);
    if (l < 0) continue;
    if (p.kind == Material::Kind::Float) glUniform1f(l, p.value.x);
    else glUniform4fv(l, 1, glm::value_ptr(p.value));
  }
  // Goes by the shader's samplers, not the material's textures, so a sampler the material leaves
  // unset gets white instead of whatever the unit held from an earlier draw.
  for (const auto& s : sh.samplers()) {
    const Material::Property* tp = nullptr;
    for (const auto& p : m.properties())
      if (p.id == s.property && p.kind == Material::Kind::Texture) tp = &p;
    Texture* t = tp && tp->texture ? tp->texture.get() : TextureLibrary::White().get();
    const unsigned id = t->boundId();
    // The bind is skipped only when a tracked unit already holds this texture. An id of 0 must not
    // count as a match, since 0 is also what a reset leaves in the cache.
    if (s.unit >= 8 || id == 0 || g_state.texture[s.unit] != id) {
      t->Bind(s.unit);
      if (s.unit < 8) g_state.texture[s.unit] = t->boundId();
    }
    if (s.stLocation >= 0) {
      glm::vec4 st = tp ? tp->st : glm::vec4(1, 1, 0, 0);
      glUniform4fv(s.stLocation, 1, glm::value_ptr(st));
    }
  }
  int blend = static_cast<int>(m.blend);
  if (blend != g_state.blend) {
    g_state.blend = blend;
    if (m.blend == BlendMode::Opaque) {
      glDisable(GL_BLEND);
    } else {
      glEnable(GL_BLEND);
      // Keep destination alpha opaque so read-back pictures are not see-through.
      if (m.blend == BlendMode::Alpha) glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ZERO, GL_ONE);
      else glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
    }
  }
  int dw = m.depthWrite ? 1 : 0;
  if (dw != g_state.depthWrite) {
    g_state.depthWrite = dw;
    glDepthMask(dw ? GL_TRUE : GL_FALSE);
  }
  int dt = m.depthTest ? 1 : 0;
  if (dt != g_state.depthTest) {
    g_state.depthTest = dt;
    if (dt) glEnable(GL_DEPTH_TEST);
    else glDisable(GL_DEPTH_TEST);
  }
}

// Null when the material has no shader; Submit passes over such items. Runs are formed by
// comparing the pointers returned here.
Shader* Renderer::ShaderFor(const DrawItem& it) {
  Shader* sh = it.material->shader();
  return sh && it.mesh->twoSided() ? ShaderLibrary::GetTwoSided(sh->name()) : sh;
}

void Renderer::SetCull(bool on) {
  const int cull = on ? 1 : 0;
  if (cull == g_state.cull) return;
  g_state.cull = cull;
  if (cull) glEnable(GL_CULL_FACE);
  else glDisable(GL_CULL_FACE);
}

void Renderer::SetDrawAttributes(const glm::mat4& model, const glm::vec4& sun) {
  // A matrix attribute takes one location per column, so the model fills 4 to 7 and the sun goes
  // to 8. These are constant values, read where no array is enabled, so a single draw needs no
  // instance buffer.
  for (GLuint k = 0; k < 4; ++k) glVertexAttrib4fv(4 + k, glm::value_ptr(model[k]));
  glVertexAttrib4fv(8, glm::value_ptr(sun));
}

void Renderer::UploadInstances() {
  // All instances of a frame share one buffer; it is refilled from the start every frame.
  if (!instanceBuffer_ || instanceGeneration_ != GlContext::generation) {
    glGenBuffers(1, &instanceBuffer_);
    instanceGeneration_ = GlContext::generation;
    instanceCapacity_ = 0;
  }
  glBindBuffer(GL_ARRAY_BUFFER, instanceBuffer_);
  const std::size_t bytes = instanceData_.size() * sizeof(float);
  // At 80 bytes an instance, 200 instances (16000 bytes) get the 64 KiB minimum; growing to 1000
  // (80000 bytes) passes that and allocates 160000.
  if (bytes > instanceCapacity_) {
    // New storage (draws already issued keep reading the old one): everything so far goes in.
    instanceCapacity_ = std::max(bytes * 2, std::size_t(64 * 1024));
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instanceData_.data());
  } else {
    // Writes just the floats added since the last upload: with 60 up and 100 now, 160 bytes go in
    // at byte 240. The part that earlier draws read is left untouched.
    glBufferSubData(GL_ARRAY_BUFFER, static_cast<GLintptr>(uploadedFloats_ * sizeof(float)),
                    static_cast<GLsizeiptr>(bytes - uploadedFloats_ * sizeof(float)), instanceData_.data() + uploadedFloats_);
  }
  uploadedFloats_ = instanceData_.size();
}

void Renderer::FacesOnPixels(const Mesh& mesh, const glm::mat4& mvp, int vw, int vh) {
  // A face colours a pixel only where it covers the pixel's centre, so one whose screen box
  // holds no centre draws nothing. Faces reaching behind the camera (or unprojectable) are kept.
  const auto& verts = mesh.vertices();
  // One entry per vertex: x and y in pixels, and z as a flag, 1 for a usable position and 0 for
  // one that could not be projected.
  screen_.resize(verts.size());
  const float hw = 0.5f * static_cast<float>(vw), hh = 0.5f * static_cast<float>(vh);
  for (std::size_t k = 0; k < verts.size(); ++k) {
    const glm::vec4 c = mvp * glm::vec4(verts[k].position, 1.0f);
    // Maps -1..1 to 0..vw: 0.5 on a view 800 wide lands at 600. The viewport's own offset is whole
    // pixels and moves no face on or off a centre, so it is left out. Dividing before the test of
    // w is fine, as a bad result is thrown out below.
    const float inv = 1.0f / c.w, x = (c.x * inv + 1.0f) * hw, y = (c.y * inv + 1.0f) * hh;
    if (c.w > 1e-6f && std::isfinite(x) && std::isfinite(y)) {
      screen_[k] = {x, y, 1.0f};
    } else {
      screen_[k] = glm::vec3(0.0f);
    }
  }
  subset_.clear();
  const auto& idx = mesh.indices();
  for (std::size_t t = 0; t + 2 < idx.size(); t += 3) {
    const glm::vec3 &a = screen_[idx[t]], &b = screen_[idx[t + 1]], &c = screen_[idx[t + 2]];
    // The box must hold a centre on both axes. This errs toward keeping: a thin diagonal face may
    // have a centre in its box without covering it.
    const bool keep = a.z == 0.0f || b.z == 0.0f || c.z == 0.0f ||
                      (HoldsPixelCentre(std::min({a.x, b.x, c.x}), std::max({a.x, b.x, c.x})) &&
                       HoldsPixelCentre(std::min({a.y, b.y, c.y}), std::max({a.y, b.y, c.y})));
    if (keep) subset_.insert(subset_.end(), {idx[t], idx[t + 1], idx[t + 2]});
  }
}

// Slots stay in place between calls, so a run that comes up at the same position again finds its
// earlier mesh and MergeInto can skip the rebuild.
Renderer::Merged& Renderer::MergedSlot(std::size_t index) {
  while (merged_.size() <= index) {
    merged_.push_back({std::make_unique<Mesh>("Merged"), {}});
    merged_.back().mesh->SetStreaming(true);
  }
  return merged_[index];
}

void Renderer::MergeInto(Merged& out, const DrawItem* items, std::size_t count) {
  // Unchanged means the same meshes, versions and matrices in the same order. One moved item
  // rebuilds the whole slot, and so does an extra run earlier in the list, which shifts the later
  // runs to other slots.
  bool same = out.pieces.size() == count;
  for (std::size_t k = 0; same && k < count; ++k)
    same = out.pieces[k] == Piece{items[k].mesh, items[k].mesh->version(), items[k].model};
  if (same) return;
  out.pieces.clear();
  auto& verts = out.mesh->vertices();
  auto& idx = out.mesh->indices();
  verts.clear();
  idx.clear();
  // The first item speaks for the rest, because Submit merges only meshes that agree on this.
  out.mesh->SetTwoSided(count > 0 && items[0].mesh->twoSided());
  for (std::size_t k = 0; k < count; ++k) {
    const Mesh& m = *items[k].mesh;
    const glm::mat4& model = items[k].model;
    out.pieces.push_back({&m, m.version(), model});
    // The 3x3 part leaves out the translation, which must not affect normals.
    const glm::mat3 m3(model);
    const bool identity = model == glm::mat4(1.0f);
    // Indices are shifted past the vertices already there: after a first mesh of 4 vertices, index
    // 0 of the second becomes 4.
    const auto base = static_cast<std::uint32_t>(verts.size());
    for (Vertex v : m.vertices()) {
      // What the vertex shader does with a model matrix, done here once.
      if (!identity) {
        v.position = glm::vec3(model * glm::vec4(v.position, 1.0f));
        v.normal = m3 * v.normal;
      }
      verts.push_back(v);
    }
    for (std::uint32_t i : m.indices()) idx.push_back(base + i);
  }
  out.mesh->MarkChanged();
}

void Renderer::Submit(const RenderView& view, int /*vx*/, int /*vy*/, int vw, int vh) {
  // llvmpipe compiles shader variants while drawing and keeps some of that memory for the life
  // of the process; only GL calls run in this scope, our own allocations happen in Collect.
  DriverAllocations driverAllocations;
  KeepHeapBetweenFrames();
  // Other code may have changed GL since the last call, so nothing cached is relied on.
  g_state = {};
  // Goes back to zero together with instanceData_ below; a count left over from the last call
  // would make UploadInstances work out a wrong offset and size.
  uploadedFloats_ = 0;
  mergedUsed_ = 0;
  // Equal depth passes, so of two surfaces at the same depth the one drawn later shows.
  glDepthFunc(GL_LEQUAL);
  // The view matrix mirrors z (cameras look along +z), which mirrors the screen-space winding.
  glFrontFace(GL_CW);
  glCullFace(GL_BACK);
  // One unit is one pixel, with the origin at the bottom left of the camera's rectangle.
  const glm::mat4 pixelProj = glm::ortho(0.0f, static_cast<float>(vw), 0.0f, static_cast<float>(vh), -1000.0f, 1000.0f);
  const glm::vec4 defaultSun(defaultSunPosition, 0.0f);
  Shader* curShader = nullptr;
  const Material* curMat = nullptr;
  unsigned curVersion = 0;
  bool curScreen = false;
  const auto& items = list_.items();
  instanceData_.clear();
  for (std::size_t i = 0; i < items.size();) {
    const DrawItem& it = items[i];
    Shader* sh = ShaderFor(it);
    if (!sh) {
      ++i;
      continue;
    }
    // The run of neighbours drawn with this item: copies of its mesh, or small meshes merged.
    std::size_t end = i + 1;
    // The first neighbour decides the kind of run. Meshes A, A, B give an instanced pair and leave
    // B for the next run; A, B, B, if all are mergeable, become one merged draw.
    const bool sameMesh = end < items.size() && items[end].mesh == it.mesh;
    // Only neighbours join, so the sorted order holds. Instances carry their own sun and may
    // differ in it; a merged mesh is drawn with one sun, so there it must be equal.
    while (batchDraws && end < items.size() && !it.screenSpace && !items[end].screenSpace && ShaderFor(items[end]) == sh &&
           (sameMesh ? items[end].mesh == it.mesh
                     : (it.mergeable && items[end].mergeable && items[end].mesh->twoSided() == it.mesh->twoSided())) &&
           items[end].material->SameLook(*it.material) &&
           (sameMesh || items[end].material->Sun(defaultSun) == it.material->Sun(defaultSun)))
      ++end;
    if (sh != curShader || it.screenSpace != curScreen) {
      // The whole run shares this shader, so if it cannot be used the run is skipped, not just its
      // first item.
      if (!sh->Use()) {
        i = end;
        continue;
      }
      curShader = sh;
      curScreen = it.screenSpace;
      SetFrameUniforms(*sh, view, it.screenSpace ? pixelProj : view.viewProj);
      // Uniform values belong to a program, so the material must be applied again after a switch,
      // even if it is the same one.
      curMat = nullptr;
    }
    // The version catches a material edited since it was last applied, which the pointer alone
    // would not show.
    if (it.material != curMat || it.material->version() != curVersion) {
      ApplyMaterial(*sh, *it.material);
      // Must follow ApplyMaterial, which may have just turned the depth test on. Recording it in
      // g_state lets the next world-space material turn it on again.
      if (it.screenSpace) {
        glDisable(GL_DEPTH_TEST);
        g_state.depthTest = 0;
      }
      curMat = it.material;
      curVersion = it.material->version();
    }
    const std::size_t count = end - i;
    // Culling goes with the mesh too: a two-sided face shows from behind.
    SetCull(it.material->cull == CullMode::Back && !it.mesh->twoSided());
    // Which faces reach a pixel depends on the item's own matrix, so this is done for lone items
    // and not for joined runs.
    if (count == 1 && it.mesh->skipTinyFaces()) {
      SetDrawAttributes(it.model, it.material->Sun(defaultSun));
      FacesOnPixels(*it.mesh, (it.screenSpace ? pixelProj : view.viewProj) * it.model, vw, vh);
      it.mesh->DrawSubset(subset_);
      stats_.triangles += static_cast<long>(subset_.size() / 3);
    } else if (count == 1) {
      SetDrawAttributes(it.model, it.material->Sun(defaultSun));
      it.mesh->Draw();
      stats_.triangles += static_cast<long>(it.mesh->triangleCount());
    } else if (sameMesh) {
      // Taken before the run is appended, so it marks where its instances begin: 16 matrix and 4
      // sun floats each, so a run that follows 3 instances starts at byte 240.
      const std::size_t offset = instanceData_.size() * sizeof(float);
      for (std::size_t k = i; k < end; ++k) {
        const float* m = glm::value_ptr(items[k].model);
        instanceData_.insert(instanceData_.end(), m, m + 16);
        const glm::vec4 sun = items[k].material->Sun(defaultSun);
        instanceData_.insert(instanceData_.end(), {sun.x, sun.y, sun.z, sun.w});
      }
      UploadInstances();
      it.mesh->DrawInstanced(static_cast<int>(count), instanceBuffer_, offset);
      stats_.triangles += static_cast<long>(it.mesh->triangleCount() * count);
    } else {
      Merged& slot = MergedSlot(mergedUsed_++);
      MergeInto(slot, items.data() + i, count);
      Mesh& merged = *slot.mesh;
      // MergeInto has already moved the vertices into the world; any other matrix would transform
      // them twice.
      SetDrawAttributes(glm::mat4(1.0f), it.material->Sun(defaultSun));
      merged.Draw();
      stats_.triangles += static_cast<long>(merged.triangleCount());
    }
    ++stats_.drawCalls;
    i = end;
  }
  // Puts depth writes, blending and winding back to GL's defaults for whatever draws next.
  // Culling, the depth test and the depth function stay as last set.
  glDepthMask(GL_TRUE);
  glDisable(GL_BLEND);
  glFrontFace(GL_CCW);
}

}  // namespace engine::gfx
