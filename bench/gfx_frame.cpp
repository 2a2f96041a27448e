// Frame cost of a busy galaxy view: 20 solar systems (about 300 bodies with rings and
// satellites, 280 orbit lines), 20 merged 400-rock belts and about 2,000 particles.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "ProcessCpu.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/GL.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/LineRenderer.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/ParticleSystem.h"
#include "engine/gfx/Renderer.h"
#include "engine/gfx/TextureLibrary.h"

using namespace engine;
using namespace engine::gfx;

namespace {

struct Scene {
  World world;
  int bodies = 0, particles = 0, belts = 0, lines = 0;
  std::vector<ParticleSystem*> systems;
};

// Drops a mesh's stand-ins below the first `keep` levels.
void KeepLods(Mesh& m, int keep) {
  Mesh* tail = &m;
  for (int k = 0; k < keep && tail->lod(); ++k) tail = tail->lod().get();
  tail->SetLod(nullptr, 0);
}

// With `oldSettings` the scene is drawn as before the far-view savings: spheres stop at their
// 12 x 6 stand-in, rings and belt rocks have none, lines keep every point (and the benchmarks
// below draw it one item per draw call).
std::unique_ptr<Scene> BuildScene(bool oldSettings = false) {
  auto s = std::make_unique<Scene>();
  World& w = s->world;
  auto sphere = MeshFactory::Sphere(1.0f, 48, 24);
  auto ringMesh = MeshFactory::Ring(0.55f, 1.0f, 96);
  if (oldSettings) {
    KeepLods(*sphere, 2);
    KeepLods(*ringMesh, 0);
  }
  auto& lib = TextureLibrary::Get();
  // Belt rocks as the game makes them: a jittered octahedron, flat shaded (24 vertices).
  std::vector<std::shared_ptr<Mesh>> rocks;
  for (uint32_t i = 0; i < 4; ++i) {
    auto m = std::make_shared<Mesh>("BeltRock");
    const glm::vec3 p[6] = {{0.55f, 0.05f * i, 0.08f}, {-0.48f, -0.04f, 0.1f}, {0.06f, 0.42f, -0.05f},
                            {-0.05f, -0.38f, 0.04f}, {0.1f, 0.06f, 0.5f},      {-0.08f, -0.03f, -0.46f}};
    const int faces[8][3] = {{0, 2, 4}, {2, 1, 4}, {1, 3, 4}, {3, 0, 4}, {2, 0, 5}, {1, 2, 5}, {3, 1, 5}, {0, 3, 5}};
    for (const auto& f : faces) {
      glm::vec3 n = glm::normalize(glm::cross(p[f[1]] - p[f[0]], p[f[2]] - p[f[0]]));
      auto base = static_cast<uint32_t>(m->vertices().size());
      for (int k = 0; k < 3; ++k) m->vertices().push_back({p[f[k]], n, {0, 0}, glm::vec4(1)});
      m->indices().insert(m->indices().end(), {base, base + 1, base + 2});
    }
    m->MarkChanged();
    if (!oldSettings) m->SetLod(MeshFactory::CoarseRock(*m), MeshFactory::kSmallRockPixels);
    rocks.push_back(m);
  }
  Node* camNode = w.CreateNode("Camera");
  // High enough that every system is in view: nothing is culled.
  camNode->SetLocalPosition({0, 520, 0});
  camNode->SetLocalEulerAngles({90, 0, 0});
  auto* cam = camNode->AddComponent<Camera>();
  cam->farClipPlane = 2000;
  for (int sys = 0; sys < 20; ++sys) {
    Node* root = w.CreateNode("System");
    root->SetLocalPosition({(sys % 5 - 2) * 60.0f, 0, (sys / 5 - 1.5f) * 60.0f});
    glm::vec4 sun(root->LocalPosition(), 0);
    // The star, with glow and two flare systems.
    Node* star = root->AddChild("Star");
    auto sm = Material::Create("Star");
    star->AddComponent<MeshRenderer>(sphere, sm)->node()->SetLocalScale(2.0f);
    ++s->bodies;
    for (int k = 0; k < 3; ++k) {
      auto* ps = star->AddChild("fx")->AddComponent<ParticleSystem>();
      ps->main.startLifetime = MinMaxCurve(2.0f);
      ps->main.maxParticles = 34;
      ps->emission.rateOverTime = 17;
      ps->shape.radius = 2.0f;
      if (k > 0) ps->material()->SetTexture("_MainTex", lib.flare());
      ps->Play();
      s->systems.push_back(ps);
    }
    // Fourteen planets; every third has a ring, every other a satellite.
    for (int p = 0; p < 14; ++p) {
      float a = p * 0.9f + sys, r = 6.0f + p * 3.2f;
      // Its orbit line, as the editor and the galaxy show them.
      auto* line = root->AddChild("OrbitLine")->AddComponent<LineRenderer>();
      std::vector<glm::vec3> pts;
      for (int k = 0; k < 120; ++k) {
        float b = k * 6.2831853f / 120;
        pts.push_back(root->LocalPosition() + glm::vec3(std::sin(b) * r, 0, std::cos(b) * r));
      }
      line->SetPositions(pts);
      line->loop = true;
      line->startWidth = 0.15f;
      line->thinWhenFar = !oldSettings;
      ++s->lines;
      Node* body = root->AddChild("Planet");
      body->SetLocalPosition({std::sin(a) * r, 0, std::cos(a) * r});
      bool gas = p % 2 == 0;
      auto m = Material::Create(gas ? "Gas" : "Rock");
      if (gas) m->SetTexture("_MainTex", lib.gas(p % 4));
      else {
        m->SetTexture("_MainTex", lib.rock(p % 4));
        m->SetTexture("_TopMask", lib.rockMask(p % 3));
      }
      m->SetVector("_Sun", sun);
      Node* image = body->AddChild("Image");
      image->SetLocalScale(0.6f + 0.05f * p);
      image->AddComponent<MeshRenderer>(sphere, m);
      ++s->bodies;
      if (p % 3 == 0) {
        Node* ring = body->AddChild("Ring");
        ring->SetLocalScale(1.8f);
        ring->SetLocalEulerAngles({30, 0, 10});
        auto rm = Material::Create("Ring");
        rm->SetVector("_Sun", sun);
        ring->AddComponent<MeshRenderer>(ringMesh, rm);
      }
      if (p % 2 == 1) {
        Node* sat = body->AddChild("Satellite");
        sat->SetLocalPosition({1.2f, 0, 0});
        sat->SetLocalScale(0.2f);
        auto satm = Material::Create("Satellite");
        satm->SetVector("_Sun", sun);
        sat->AddComponent<MeshRenderer>(sphere, satm);
      }
    }
    // The belt: 400 rocks merged into one mesh.
    std::vector<CombineInstance> pieces;
    for (int k = 0; k < 400; ++k) {
      float a = k * 0.0157f * 4, r = 52.0f * (0.91f + 0.18f * ((k * 37) % 100) / 100.0f);
      glm::mat4 t = glm::translate(glm::mat4(1.0f), {std::sin(a) * r, ((k * 13) % 40) / 100.0f - 0.2f, std::cos(a) * r});
      t = glm::rotate(t, glm::radians(float(k * 71 % 360)), glm::vec3(1, 0, 0));
      t = glm::scale(t, glm::vec3(0.35f));
      pieces.push_back({rocks[k % 4].get(), t});
    }
    Node* belt = root->AddChild("Belt");
    belt->SetLocalScale(0.5f);
    belt->AddComponent<MeshRenderer>(CombineMeshes(pieces), Material::Create("Standard"));
    ++s->belts;
  }
  // Fill the particle systems.
  for (int i = 0; i < 180; ++i)
    for (auto* ps : s->systems) ps->Simulate(1.0f / 60.0f);
  for (auto* ps : s->systems) s->particles += ps->particleCount();
  return s;
}

void Counters(benchmark::State& state, const Scene& s) {
  state.counters["bodies"] = s.bodies;
  state.counters["belts"] = s.belts;
  state.counters["particles"] = s.particles;
  state.counters["lines"] = s.lines;
}

// CPU side only: find cameras and drawables, build lines and particle quads, cull, sort.
void BM_PrepareFrame(benchmark::State& state) {
  auto s = BuildScene();
  Renderer r;
  for (auto _ : state) {
    r.Render(s->world, 540, 960, false);
    benchmark::DoNotOptimize(r.lastDrawList().items().data());
  }
  Counters(state, *s);
  state.counters["draws"] = static_cast<double>(r.lastDrawList().items().size());
  // Where the triangles are, by mesh kind.
  std::map<std::string, double> byKind;
  for (const DrawItem& it : r.lastDrawList().items()) byKind["tri_" + it.mesh->name()] += it.mesh->triangleCount();
  for (const auto& [k, v] : byKind) state.counters[k] = v;
}
BENCHMARK(BM_PrepareFrame)->Unit(benchmark::kMillisecond);

// Particle simulation of the scene's 2,000 particles for one 60 fps frame.
void BM_SimulateParticles(benchmark::State& state) {
  auto s = BuildScene();
  for (auto _ : state)
    for (auto* ps : s->systems) ps->Simulate(1.0f / 60.0f);
  Counters(state, *s);
}
BENCHMARK(BM_SimulateParticles)->Unit(benchmark::kMillisecond);

bool InitGL() {
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  GraphicsOptions o;
  o.hidden = true;
  return Graphics::Get().initialized() || Graphics::Get().Init(o);
}

// Prepare and submit: every GL call issued, without waiting for the GPU (llvmpipe) to finish.
void BM_PrepareAndSubmit(benchmark::State& state) {
  if (!InitGL()) {
    state.SkipWithError("no GL context");
    return;
  }
  auto s = BuildScene();
  Graphics::Get().Render(s->world);  // uploads meshes and textures, compiles shaders
  glFinish();
  double total = 0;
  for (auto _ : state) {
    Graphics::Get().Render(s->world);
    total += Graphics::Get().lastRenderMs();
    state.PauseTiming();
    glFinish();  // the rasteriser's work is not part of the submission time
    state.ResumeTiming();
  }
  Counters(state, *s);
  state.counters["draws"] = Graphics::Get().renderer().stats().drawCalls;
  state.counters["triangles"] = static_cast<double>(Graphics::Get().renderer().stats().triangles);
}
BENCHMARK(BM_PrepareAndSubmit)->Unit(benchmark::kMillisecond);

// Whole frame under llvmpipe at 540x960: submit, rasterise, finish.
void BM_WholeFrameLlvmpipe(benchmark::State& state) {
  if (!InitGL()) {
    state.SkipWithError("no GL context");
    return;
  }
  auto s = BuildScene();
  Graphics::Get().Render(s->world);
  glFinish();
  for (auto _ : state) {
    Graphics::Get().Render(s->world);
    glFinish();
  }
  Counters(state, *s);
}
BENCHMARK(BM_WholeFrameLlvmpipe)->Unit(benchmark::kMillisecond);

// The whole frame of the scene with the old settings and with the current ones, frame about,
// in one run: "ratio" is old time over new time.
void BM_WholeFrameOldVsNew(benchmark::State& state) {
  if (!InitGL()) {
    state.SkipWithError("no GL context");
    return;
  }
  auto olds = BuildScene(true);
  auto news = BuildScene(false);
  // CPU of every thread too: the wall clock of a loaded machine wanders.
  double cpu = 0;
  auto frame = [&](Scene& s) {
    Graphics::Get().renderer().batchDraws = &s != olds.get();
    const double c0 = bench_cpu::ProcessCpuMs();
    const auto t0 = std::chrono::steady_clock::now();
    Graphics::Get().Render(s.world);
    glFinish();
    cpu = bench_cpu::ProcessCpuMs() - c0;
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
  };
  frame(*olds);
  frame(*news);
  std::vector<double> oldMs, newMs;
  double oldCpu = 0, newCpu = 0;
  Renderer::Stats oldStats, newStats;
  for (auto _ : state) {
    oldMs.push_back(frame(*olds));
    oldCpu += cpu;
    oldStats = Graphics::Get().renderer().stats();
    newMs.push_back(frame(*news));
    newCpu += cpu;
    newStats = Graphics::Get().renderer().stats();
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0.0 : v[v.size() / 2];
  };
  const double o = median(oldMs), n = median(newMs);
  state.counters["oldMs"] = o;
  state.counters["newMs"] = n;
  state.counters["ratio"] = n > 0 ? o / n : 0;
  const auto frames = static_cast<double>(std::max<std::size_t>(oldMs.size(), 1));
  state.counters["oldCpuMs"] = oldCpu / frames;
  state.counters["newCpuMs"] = newCpu / frames;
  state.counters["oldTriangles"] = static_cast<double>(oldStats.triangles);
  state.counters["newTriangles"] = static_cast<double>(newStats.triangles);
  state.counters["oldDraws"] = oldStats.drawCalls;
  state.counters["newDraws"] = newStats.drawCalls;
  Graphics::Get().renderer().batchDraws = true;
}
BENCHMARK(BM_WholeFrameOldVsNew)->Unit(benchmark::kMillisecond)->MinTime(3.0);

// Writes one frame of the scene to the PNG named by KORVALE_BENCH_SHOT (old settings too, with
// "-old" before the extension), to compare the pictures.
void BM_SceneScreenshot(benchmark::State& state) {
  const char* path = std::getenv("KORVALE_BENCH_SHOT");
  if (!path || !InitGL()) {
    state.SkipWithError("set KORVALE_BENCH_SHOT to a .png path (and have GL)");
    return;
  }
  for (auto _ : state) {
    for (bool old : {true, false}) {
      auto s = BuildScene(old);
      Graphics::Get().renderer().batchDraws = !old;
      Graphics::Get().Render(s->world);
      glFinish();
      std::string out = path;
      if (old) out.insert(out.size() > 4 ? out.size() - 4 : out.size(), "-old");
      if (!Graphics::Get().SaveScreenshotPng(out)) state.SkipWithError("could not write the screenshot");
    }
    Graphics::Get().renderer().batchDraws = true;
  }
}
BENCHMARK(BM_SceneScreenshot)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// What one draw call costs under llvmpipe on its own: 900 tiny quads, one material each.
void BM_SubmitTinyDraws(benchmark::State& state) {
  if (!InitGL()) {
    state.SkipWithError("no GL context");
    return;
  }
  World w;
  Node* camNode = w.CreateNode("Camera");
  camNode->SetLocalPosition({0, 0, -40});
  camNode->AddComponent<Camera>();
  auto quad = MeshFactory::Quad(0.2f);
  for (int i = 0; i < 900; ++i) {
    Node* n = w.CreateNode("q");
    n->SetLocalPosition({(i % 30 - 15) * 0.7f, (i / 30 - 15) * 0.7f, 0});
    n->AddComponent<MeshRenderer>(quad, Material::Create("Satellite"));
  }
  Graphics::Get().Render(w);
  glFinish();
  for (auto _ : state) {
    Graphics::Get().Render(w);
    state.PauseTiming();
    glFinish();
    state.ResumeTiming();
  }
  state.counters["draws"] = Graphics::Get().renderer().stats().drawCalls;
}
BENCHMARK(BM_SubmitTinyDraws)->Unit(benchmark::kMillisecond);

}  // namespace
