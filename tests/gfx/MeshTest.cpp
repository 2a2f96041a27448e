#include <gtest/gtest.h>

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshFactory.h"

using namespace engine::gfx;

namespace {

// Every triangle of a closed shape faces away from its centre.
void ExpectOutwardWinding(const Mesh& m, const char* name) {
  int bad = 0;
  for (size_t i = 0; i + 2 < m.indices().size(); i += 3) {
    const auto& a = m.vertices()[m.indices()[i]].position;
    const auto& b = m.vertices()[m.indices()[i + 1]].position;
    const auto& c = m.vertices()[m.indices()[i + 2]].position;
    glm::vec3 n = glm::cross(b - a, c - a);
    if (glm::length(n) < 1e-9f) continue;  // pole slivers
    if (glm::dot(n, a + b + c) <= 0) ++bad;
  }
  EXPECT_EQ(bad, 0) << name;
}

TEST(MeshFactoryTest, ShapesHaveTheirSizeNormalsAndWinding) {
  auto s = MeshFactory::Sphere(2.0f, 16, 8);
  EXPECT_EQ(s->vertexCount(), 17u * 9u);
  EXPECT_EQ(s->triangleCount(), 16u * 8u * 2u - 2u * 16u);  // no slivers at the poles
  EXPECT_NEAR(s->boundsRadius(), 2.0f, 1e-4);
  // The bounds follow a change of the vertices.
  auto moved = s->Copy("moved");
  for (auto& v : moved->vertices()) v.position = v.position * 0.5f + glm::vec3(3, 0, 0);
  moved->MarkChanged();
  EXPECT_NEAR(moved->boundsRadius(), 1.0f, 1e-4);
  EXPECT_NEAR(moved->boundsCenter().x, 3.0f, 1e-4);
  moved->Clear();
  EXPECT_EQ(moved->boundsRadius(), 0.0f);
  for (const auto& v : s->vertices()) {
    EXPECT_NEAR(glm::length(v.position), 2.0f, 1e-4);
    EXPECT_NEAR(glm::dot(v.normal, v.position / 2.0f), 1.0f, 1e-4);
    EXPECT_GE(v.uv.x, 0.0f);
    EXPECT_LE(v.uv.y, 1.0f);
  }
  ExpectOutwardWinding(*s, "sphere");
  for (uint32_t seed : {1u, 2u, 3u}) ExpectOutwardWinding(*MeshFactory::Rock(seed), "rock");
  // Rocks differ by seed.
  EXPECT_NE(MeshFactory::Rock(1)->vertices()[0].position, MeshFactory::Rock(2)->vertices()[0].position);

  auto ring = MeshFactory::Ring(0.5f, 1.0f, 32);
  for (size_t i = 0; i < ring->indices().size(); i += 3) {
    const auto& a = ring->vertices()[ring->indices()[i]].position;
    const auto& b = ring->vertices()[ring->indices()[i + 1]].position;
    const auto& c = ring->vertices()[ring->indices()[i + 2]].position;
    EXPECT_GT(glm::cross(b - a, c - a).y, 0.0f) << "ring faces +y";
  }
  for (const auto& v : ring->vertices()) {
    EXPECT_FLOAT_EQ(v.position.y, 0.0f);
    float r = glm::length(v.position);
    EXPECT_NEAR(r, v.uv.x < 0.5f ? 0.5f : 1.0f, 1e-5);
  }
  auto quad = MeshFactory::Quad(2.0f);
  const auto& q = quad->vertices();
  EXPECT_LT(glm::cross(q[2].position - q[0].position, q[1].position - q[0].position).z, 0.0f) << "quad faces -z";
  EXPECT_EQ(MeshFactory::Shared("Sphere"), MeshFactory::Shared("Sphere"));
  EXPECT_EQ(MeshFactory::Shared("Teapot"), nullptr);
}

TEST(CombineMeshesTest, MergedMeshHoldsEveryPieceMoved) {
  auto rock = MeshFactory::Rock(4);
  const size_t nv = rock->vertexCount(), ni = rock->indices().size();
  std::vector<CombineInstance> pieces;
  for (int i = 0; i < 400; ++i) {
    glm::mat4 t = glm::translate(glm::mat4(1.0f), glm::vec3(10.0f + i, 0, 0));
    t = glm::rotate(t, glm::radians(37.0f * i), glm::vec3(1, 0, 0));
    pieces.push_back({rock.get(), t});
  }
  pieces.push_back({nullptr, glm::mat4(1.0f)});  // skipped
  auto merged = CombineMeshes(pieces);
  EXPECT_EQ(merged->name(), "CombinedMess");
  EXPECT_EQ(merged->vertexCount(), 400 * nv);
  EXPECT_EQ(merged->indices().size(), 400 * ni);
  // Indices of piece k point into piece k's vertices.
  for (size_t k = 0; k < 400; k += 57)
    for (size_t j = 0; j < ni; ++j) {
      uint32_t idx = merged->indices()[k * ni + j];
      EXPECT_GE(idx, k * nv);
      EXPECT_LT(idx, (k + 1) * nv);
    }
  // Piece 3 sits around x = 13, and its normals are still unit length after the rotation.
  glm::vec3 centre(0);
  for (size_t j = 0; j < nv; ++j) centre += merged->vertices()[3 * nv + j].position;
  centre /= static_cast<float>(nv);
  EXPECT_NEAR(centre.x, 13.0f, 0.2f);
  for (const auto& v : merged->vertices()) ASSERT_NEAR(glm::length(v.normal), 1.0f, 1e-3);
  // Merging a merged mesh again (a belt that grows) keeps everything.
  std::vector<CombineInstance> again = {{merged.get(), glm::mat4(1.0f)}, {rock.get(), glm::mat4(1.0f)}};
  EXPECT_EQ(CombineMeshes(again)->vertexCount(), 401 * nv);
  // A flattened piece (scale 0) does not poison the normals.
  std::vector<CombineInstance> flat = {{rock.get(), glm::scale(glm::mat4(1.0f), glm::vec3(0.0f))}};
  auto flattened = CombineMeshes(flat);
  for (const auto& v : flattened->vertices()) EXPECT_FALSE(std::isnan(v.normal.x));
  EXPECT_TRUE(CombineMeshes({})->empty());
}

// How far a regular polygon of n sides strays from its circle, in pixels of radius r.
float PolygonError(float r, int n) { return r * (1.0f - std::cos(3.14159265f / static_cast<float>(n))); }

// The smallest stand-ins keep a sphere's or a ring's outline within a quarter pixel of the
// circle at the size they are drawn at.
TEST(MeshLodTest, SmallStandInsStayWithinAQuarterPixel) {
  auto sphere = MeshFactory::Sphere(1.0f, 48, 24);
  for (float px = 0.5f; px < 14.0f; px += 0.1f) {
    const Mesh* m = sphere->ForPixelRadius(px);
    // (lon + 1)(lat + 1) vertices with lat = lon / 2.
    int lon = 3;
    while ((lon + 1) * (lon / 2 + 1) < static_cast<int>(m->vertexCount())) ++lon;
    if (px < 3.28f) {
      EXPECT_LE(PolygonError(px, lon), 0.25f) << px << " px, " << lon << " around";
    }
    EXPECT_EQ(m->triangleCount(), static_cast<std::size_t>(lon * (lon / 2) * 2 - 2 * lon)) << px;
  }
  EXPECT_EQ(sphere->ForPixelRadius(100)->vertexCount(), 49u * 25u) << "full detail up close";
  // Its outline strays most across a face's middle, r (1 - 1 / sqrt 3): a quarter pixel at 0.59 px.
  EXPECT_EQ(sphere->ForPixelRadius(0.55f)->triangleCount(), 8u) << "an octahedron well under a pixel";
  EXPECT_EQ(sphere->ForPixelRadius(0.65f)->triangleCount(), 24u);

  // A ring's rims, measured on the mesh drawn: its corners and the middles of its chords against
  // the inner and outer circles, in pixels.
  auto ring = MeshFactory::Ring(0.5f, 1.0f, 96);
  auto rimError = [](const Mesh& m, float px) {
    float worst = 0;
    const auto& v = m.vertices();
    for (std::size_t i = 0; i + 2 < v.size(); ++i) {
      const float circle = i % 2 == 0 ? 0.5f : 1.0f;  // inner and outer corners alternate
      const glm::vec3 mid = 0.5f * (v[i].position + v[i + 2].position);
      worst = std::max({worst, std::abs(glm::length(v[i].position) - circle), std::abs(circle - glm::length(mid))});
    }
    return worst * px;
  };
  for (float px = 1; px < 400; px *= 1.1f) {
    const Mesh* m = ring->ForPixelRadius(px);
    const int segments = static_cast<int>(m->vertexCount() / 2) - 1;
    EXPECT_LE(rimError(*m, px), 0.25f + 1e-4f) << px << " px, " << segments << " segments";
    if (px > 240) {
      EXPECT_EQ(segments, 96);
    }
  }
  EXPECT_EQ(ring->ForPixelRadius(1)->vertexCount(), 2u * 7u) << "6 segments at the smallest";
  // The corners straddle the circles, so a level serves sizes where chords through the circle
  // would stray too far: at 3 px, 6 segments (on the circle they would miss by 0.4 px).
  EXPECT_GT(PolygonError(3.0f, 6), 0.25f);
  EXPECT_EQ(ring->ForPixelRadius(3.0f)->vertexCount(), 2u * 7u);
  const auto& full = ring->ForPixelRadius(1000)->vertices();
  EXPECT_FLOAT_EQ(glm::length(full[0].position), 0.5f) << "full detail: corners on the circles";
  EXPECT_FLOAT_EQ(glm::length(full[1].position), 1.0f);
}

TEST(MeshLodTest, CoarseRocksAndMergesOfThem) {
  auto rock = MeshFactory::Rock(3);
  auto coarse = MeshFactory::CoarseRock(*rock);
  EXPECT_EQ(coarse->triangleCount(), 4u);
  // Each face turns away from the tetrahedron's middle, and has some size.
  glm::vec3 mid(0);
  for (const Vertex& v : coarse->vertices()) mid += v.position / 12.0f;
  for (std::size_t i = 0; i < 12; i += 3) {
    const auto& v = coarse->vertices();
    const glm::vec3 n = glm::cross(v[i + 1].position - v[i].position, v[i + 2].position - v[i].position);
    EXPECT_GT(glm::dot(n, (v[i].position + v[i + 1].position + v[i + 2].position) / 3.0f - mid), 1e-4f) << i / 3;
  }
  // Its corners are corners of the rock.
  for (const Vertex& v : coarse->vertices()) {
    bool found = false;
    for (const Vertex& r : rock->vertices()) found = found || r.position == v.position;
    EXPECT_TRUE(found);
  }
  ASSERT_TRUE(coarse->lod());
  const Mesh& flake = *coarse->lod();
  // One face, drawn from both sides.
  ASSERT_EQ(flake.triangleCount(), 1u);
  EXPECT_TRUE(flake.twoSided());
  EXPECT_TRUE(flake.skipTinyFaces()) << "at that size most faces cover no pixel centre";
  EXPECT_FALSE(coarse->twoSided());

  rock->SetLod(coarse, MeshFactory::kSmallRockPixels);
  std::vector<CombineInstance> pieces;
  for (int i = 0; i < 50; ++i)
    pieces.push_back({rock.get(), glm::scale(glm::translate(glm::mat4(1.0f), glm::vec3(20.0f * std::sin(i * 0.3f), 0, 20.0f * std::cos(i * 0.3f))), glm::vec3(0.5f))});
  auto merged = CombineMeshes(pieces);
  ASSERT_TRUE(merged->lod());
  EXPECT_EQ(merged->lod()->triangleCount(), 50u * 4u);
  ASSERT_TRUE(merged->lod()->lod());
  EXPECT_EQ(merged->lod()->lod()->triangleCount(), 50u);
  EXPECT_TRUE(merged->lod()->lod()->twoSided()) << "a merge of two-sided faces is two-sided";
  EXPECT_TRUE(merged->lod()->lod()->skipTinyFaces());
  EXPECT_FALSE(merged->skipTinyFaces());
  EXPECT_FALSE(merged->lod()->twoSided());
  // The merge switches when each piece is at its own switching size: the belt is about 40 times
  // as large as a half-size rock.
  const float pieceRadius = rock->boundsRadius() * 0.5f;
  const float switchAt = MeshFactory::kSmallRockPixels * merged->boundsRadius() / pieceRadius;
  EXPECT_NEAR(merged->lodPixels(), switchAt, 1e-3f * switchAt);
  EXPECT_EQ(merged->ForPixelRadius(switchAt * 1.01f), merged.get());
  EXPECT_EQ(merged->ForPixelRadius(switchAt * 0.99f), merged->lod().get());
  // A piece without a stand-in: the merge has none either.
  auto plain = MeshFactory::Rock(4);
  pieces.push_back({plain.get(), glm::mat4(1.0f)});
  EXPECT_FALSE(CombineMeshes(pieces)->lod());
}

}  // namespace
