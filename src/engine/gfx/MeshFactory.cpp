#include "engine/gfx/MeshFactory.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <map>
#include <span>
#include <string>

#include <glm/gtc/constants.hpp>

#include "engine/gfx/Noise.h"

namespace engine::gfx {

std::shared_ptr<Mesh> MeshFactory::Sphere(float radius, int lon, int lat) {
  lon = std::max(lon, 3);
  lat = std::max(lat, 2);
  auto m = MakeSphere(radius, lon, lat);
  // Coarser stand-ins for small on-screen sizes. The two next to smallest keep the outline within
  // a quarter pixel of the true circle (r (1 - cos(180 / lon)) <= 0.25): 8 x 4 below 3.3
  // pixels of radius, 6 x 3 below 1.9. The octahedron, for bodies well under a pixel, strays
  // most where the outline crosses a face's middle (r (1 - 1 / sqrt 3)): below 0.59.
  if (lon < 24 || lat < 12) return m;
  struct Level { int lon, lat; float belowPixels; };  // 0: by the quarter-pixel rule
  const Level levels[] = {{lon / 2, lat / 2, 48.0f}, {lon / 4, lat / 4, 14.0f}, {8, 4, 0}, {6, 3, 0},
                          {4, 2, 0.25f / (1.0f - 0.57735027f)}};
  Mesh* tail = m.get();
  for (const Level& l : levels) {
    if (l.lon >= lon || l.lat >= lat) continue;  // never finer than the one before
    lon = l.lon;
    lat = l.lat;
    auto coarse = MakeSphere(radius, lon, lat);
    tail->SetLod(coarse, l.belowPixels > 0 ? l.belowPixels : 0.25f / (1.0f - std::cos(glm::pi<float>() / static_cast<float>(lon))));
    tail = coarse.get();
  }
  return m;
}

std::shared_ptr<Mesh> MeshFactory::MakeSphere(float radius, int lon, int lat) {
  auto m = std::make_shared<Mesh>("Sphere");
  auto& v = m->vertices();
  auto& idx = m->indices();
  for (int j = 0; j <= lat; ++j) {
    float t = static_cast<float>(j) / lat;
    float phi = (t - 0.5f) * glm::pi<float>();  // -pi/2 .. pi/2
    for (int i = 0; i <= lon; ++i) {
      float s = static_cast<float>(i) / lon;
      float theta = s * glm::two_pi<float>();
      glm::vec3 n(std::cos(phi) * std::sin(theta), std::sin(phi), std::cos(phi) * std::cos(theta));
      if (j == 0 || j == lat) n = glm::vec3(0, j == 0 ? -1.0f : 1.0f, 0);  // exact poles
      v.push_back({n * radius, n, {s, t}, glm::vec4(1)});
    }
  }
  const int row = lon + 1;
  for (int j = 0; j < lat; ++j) {
    for (int i = 0; i < lon; ++i) {
      uint32_t a = j * row + i, b = a + 1, c = a + row, d = c + 1;
      // theta grows towards +x from +z; seen from outside that is counter-clockwise with (a, b, d).
      // At the poles one triangle of each quad has no area: it is left out.
      if (j > 0) idx.insert(idx.end(), {a, b, d});
      if (j + 1 < lat) idx.insert(idx.end(), {a, d, c});
    }
  }
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> MeshFactory::Ring(float inner, float outer, int segments) {
  segments = std::max(segments, 3);
  auto m = MakeRing(inner, outer, segments);
  // Fewer segments when small, each level's corners pushed just outside the circles so that the
  // chords' middles come just inside: the rims stray at most a quarter pixel either way.
  Mesh* tail = m.get();
  while (segments >= 12) {
    segments /= 2;
    const float c = std::cos(glm::pi<float>() / static_cast<float>(segments));
    auto coarse = MakeRing(inner, outer, segments, 2.0f / (1.0f + c));
    tail->SetLod(coarse, 0.25f * (1.0f + c) / (1.0f - c));
    tail = coarse.get();
  }
  return m;
}

std::shared_ptr<Mesh> MeshFactory::CoarseRock(const Mesh& rock) {
  // A large tetrahedron on the rock's corners, flat shaded: the corner farthest from the
  // middle, the one farthest from it, the one farthest from their line, the one farthest from
  // the plane of those three.
  const auto& rv = rock.vertices();
  glm::vec3 mid(0);
  for (const Vertex& v : rv) mid += v.position;
  if (!rv.empty()) mid /= static_cast<float>(rv.size());
  auto farthest = [&](auto&& distance) {
    glm::vec3 best = mid;
    float bestD = -1;
    for (const Vertex& v : rv)
      if (float d = distance(v.position); d > bestD) {
        bestD = d;
        best = v.position;
      }
    return best;
  };
  glm::vec3 p[4];
  p[0] = farthest([&](const glm::vec3& q) { return glm::length(q - mid); });
  p[1] = farthest([&](const glm::vec3& q) { return glm::length(q - p[0]); });
  p[2] = farthest([&](const glm::vec3& q) { return glm::length(glm::cross(q - p[0], p[1] - p[0])); });
  const glm::vec3 plane = glm::cross(p[1] - p[0], p[2] - p[0]);
  p[3] = farthest([&](const glm::vec3& q) { return std::fabs(glm::dot(q - p[0], plane)); });
  const glm::vec4 color = rock.vertices().empty() ? glm::vec4(1) : rock.vertices().front().color;
  const glm::vec3 centre = (p[0] + p[1] + p[2] + p[3]) * 0.25f;
  auto build = [&](std::span<const std::array<int, 3>> faces) {
    auto m = std::make_shared<Mesh>(rock.name() + " coarse");
    for (const auto& f : faces) {
      glm::vec3 a = p[f[0]], b = p[f[1]], c = p[f[2]];
      glm::vec3 n = glm::cross(b - a, c - a);
      if (glm::dot(n, (a + b + c) / 3.0f - centre) < 0) {  // outward, counter-clockwise from outside
        std::swap(b, c);
        n = -n;
      }
      const float len = glm::length(n);
      n = len > 1e-12f ? n / len : glm::vec3(0, 1, 0);
      auto base = static_cast<uint32_t>(m->vertices().size());
      m->vertices().push_back({a, n, {0, 0}, color});
      m->vertices().push_back({b, n, {1, 0}, color});
      m->vertices().push_back({c, n, {0, 1}, color});
      m->indices().insert(m->indices().end(), {base, base + 1, base + 2});
    }
    m->MarkChanged();
    return m;
  };
  const std::array<int, 3> tetra[4] = {{0, 1, 2}, {0, 3, 1}, {0, 2, 3}, {1, 3, 2}};
  auto m = build(tetra);
  // Smaller still: its first face, seen from either side.
  auto flake = build(std::span(tetra, 1));
  flake->SetTwoSided(true);
  flake->SetSkipTinyFaces(true);
  m->SetLod(flake, 0.5f * kSmallRockPixels);
  return m;
}

std::shared_ptr<Mesh> MeshFactory::MakeRing(float inner, float outer, int segments, float cornerScale) {
  auto m = std::make_shared<Mesh>("Ring");
  auto& v = m->vertices();
  auto& idx = m->indices();
  for (int i = 0; i <= segments; ++i) {
    float s = static_cast<float>(i) / segments;
    float a = s * glm::two_pi<float>();
    glm::vec3 dir = glm::vec3(std::sin(a), 0, std::cos(a)) * cornerScale;
    v.push_back({dir * inner, {0, 1, 0}, {0, s}, glm::vec4(1)});
    v.push_back({dir * outer, {0, 1, 0}, {1, s}, glm::vec4(1)});
  }
  for (int i = 0; i < segments; ++i) {
    uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
    // (b - a) x (c - a) = z x x = +y: facing up.
    idx.insert(idx.end(), {a, b, c, b, d, c});
  }
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> MeshFactory::Quad(float size) {
  auto m = std::make_shared<Mesh>("Quad");
  float h = size * 0.5f;
  const glm::vec3 n(0, 0, -1);
  m->vertices() = {{{-h, -h, 0}, n, {0, 0}, glm::vec4(1)},
                   {{h, -h, 0}, n, {1, 0}, glm::vec4(1)},
                   {{h, h, 0}, n, {1, 1}, glm::vec4(1)},
                   {{-h, h, 0}, n, {0, 1}, glm::vec4(1)}};
  // Facing -z: seen from -z, x runs to the left, so (0, 2, 1) is counter-clockwise.
  m->indices() = {0, 2, 1, 0, 3, 2};
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> MeshFactory::Rod(float radius, float length, int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>("Rod");
  auto& v = m->vertices();
  auto& idx = m->indices();
  for (int i = 0; i <= segments; ++i) {
    float s = static_cast<float>(i) / segments;
    float a = s * glm::two_pi<float>();
    glm::vec3 n(std::sin(a), 0, std::cos(a));
    v.push_back({n * radius, n, {s, 0}, glm::vec4(1)});
    v.push_back({n * radius + glm::vec3(0, length, 0), n, {s, 1}, glm::vec4(1)});
  }
  for (int i = 0; i < segments; ++i) {
    uint32_t a = i * 2, b = a + 1, c = a + 2, d = a + 3;
    idx.insert(idx.end(), {a, c, d, a, d, b});
  }
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> MeshFactory::Rock(uint32_t seed, float radius, int detail) {
  // Icosahedron.
  const float t = (1.0f + std::sqrt(5.0f)) / 2.0f;
  std::vector<glm::vec3> p = {{-1, t, 0}, {1, t, 0}, {-1, -t, 0}, {1, -t, 0}, {0, -1, t}, {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1}, {t, 0, 1}, {-t, 0, -1}, {-t, 0, 1}};
  std::vector<glm::uvec3> f = {{0, 11, 5}, {0, 5, 1}, {0, 1, 7}, {0, 7, 10}, {0, 10, 11}, {1, 5, 9}, {5, 11, 4},
                               {11, 10, 2}, {10, 7, 6}, {7, 1, 8}, {3, 9, 4}, {3, 4, 2}, {3, 2, 6}, {3, 6, 8},
                               {3, 8, 9}, {4, 9, 5}, {2, 4, 11}, {6, 2, 10}, {8, 6, 7}, {9, 8, 1}};
  for (auto& q : p) q = glm::normalize(q);
  for (int d = 0; d < std::clamp(detail, 0, 3); ++d) {
    std::map<std::pair<uint32_t, uint32_t>, uint32_t> mid;
    auto midpoint = [&](uint32_t a, uint32_t b) {
      std::pair<uint32_t, uint32_t> key{std::min(a, b), std::max(a, b)};
      auto it = mid.find(key);
      if (it != mid.end()) return it->second;
      p.push_back(glm::normalize(p[a] + p[b]));
      return mid[key] = static_cast<uint32_t>(p.size() - 1);
    };
    std::vector<glm::uvec3> nf;
    for (auto tri : f) {
      uint32_t ab = midpoint(tri.x, tri.y), bc = midpoint(tri.y, tri.z), ca = midpoint(tri.z, tri.x);
      nf.push_back({tri.x, ab, ca});
      nf.push_back({tri.y, bc, ab});
      nf.push_back({tri.z, ca, bc});
      nf.push_back({ab, bc, ca});
    }
    f = std::move(nf);
  }
  Noise noise(seed * 2654435761u + 7);
  // Squash along a random axis and add bumps, so each seed is a different lump.
  glm::vec3 stretch(0.8f + 0.4f * Noise::Hash01(seed, 1), 0.65f + 0.35f * Noise::Hash01(seed, 2),
                    0.8f + 0.4f * Noise::Hash01(seed, 3));
  for (auto& q : p) {
    float bump = 0.75f + 0.5f * noise.Fbm(q.x * 1.7f + 5, q.y * 1.7f + 5, q.z * 1.7f + 5, 2);
    q = q * stretch * bump * radius;
  }
  auto m = std::make_shared<Mesh>("Rock");
  auto& v = m->vertices();
  auto& idx = m->indices();
  for (auto tri : f) {
    glm::vec3 a = p[tri.x], b = p[tri.y], c = p[tri.z];
    glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    if (glm::dot(n, a + b + c) < 0) {  // keep every face wound outwards
      std::swap(b, c);
      n = -n;
    }
    auto base = static_cast<uint32_t>(v.size());
    v.push_back({a, n, {0, 0}, glm::vec4(1)});
    v.push_back({b, n, {1, 0}, glm::vec4(1)});
    v.push_back({c, n, {0, 1}, glm::vec4(1)});
    idx.insert(idx.end(), {base, base + 1, base + 2});
  }
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> MeshFactory::Shared(std::string_view name) {
  static std::map<std::string, std::shared_ptr<Mesh>, std::less<>> cache;
  auto it = cache.find(name);
  if (it != cache.end()) return it->second;
  std::shared_ptr<Mesh> m;
  if (name == "Sphere") m = Sphere();
  else if (name == "Quad") m = Quad();
  else if (name == "Ring") m = Ring(0.6f, 1.0f);
  else if (name == "Rod") m = Rod();
  else if (name.size() == 5 && name.substr(0, 4) == "Rock" && name[4] >= '0' && name[4] <= '3')
    m = Rock(static_cast<uint32_t>(name[4] - '0') + 1);
  if (m) cache.emplace(std::string(name), m);
  return m;
}

}  // namespace engine::gfx
