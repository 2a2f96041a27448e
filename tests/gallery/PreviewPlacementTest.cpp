// A preview stays inside its slot whatever the body: everything it draws, beams and belts too,
// and radii that a damaged record makes negative or endless.
#include "gallery/PreviewPlacement.h"

#include <cmath>
#include <limits>

#include <glm/geometric.hpp>
#include <gtest/gtest.h>

#include "../simulation/BodyHelpers.h"
#include "../simulation/LiveSystemFixture.h"
#include "engine/gfx/Mesh.h"
#include "engine/gfx/MeshRenderer.h"

namespace {

using namespace body_helpers;

class PreviewFit : public LiveSystemTest {
 protected:
  // The farthest any drawn mesh of the preview reaches from its centre, in world units.
  static float DrawnReach(const PlanetSystem* p) {
    // Starts at zero, so a preview with no mesh to draw would report 0 and pass the limit check.
    float reach = 0;
    const glm::vec3 centre = p->node()->Position();
    for (const auto* r : p->node()->GetComponentsInChildren<engine::gfx::MeshRenderer>()) {
      if (!r->mesh()) continue;
      const glm::mat4 m = r->node()->LocalToWorld();
      const glm::vec3 c = glm::vec3(m * glm::vec4(r->mesh()->boundsCenter(), 1));
      // The columns of the matrix are the scaled axes, and the longest gives the largest stretch.
      // Scaling the bounding radius by it can overstate an uneven shape but not understate it.
      const float s = std::max({glm::length(glm::vec3(m[0])), glm::length(glm::vec3(m[1])), glm::length(glm::vec3(m[2]))});
      reach = std::max(reach, glm::distance(c, centre) + r->mesh()->boundsRadius() * s);
    }
    return reach;
  }
};

TEST_F(PreviewFit, EverythingDrawnStaysInsideTheSlot) {
  const float slot = 2.1f;
  const struct {
    const char* name;
    std::shared_ptr<GameDefine::PlanetDetail> body;
    bool shrinks;
  } cases[] = {
      {"a small rock keeps its size", Rock(0.5f, 100, 100), false},
      {"a neutron star's beams", Neutron(0.2f, 1000, 1000, 20), true},
      {"a radius from a damaged record, negative", Rock(-48, 100, 100), true},
      {"a large gas planet", Gas(30, 100, 100), true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    PlanetSystem* p = creator().CreatePlanet(c.body);
    ASSERT_NE(p, nullptr);
    // Away from the origin, so a reach measured from the world's zero instead of the node would
    // show up as too large.
    p->node()->SetPosition({5, 3, 0});
    FitPreview(p, slot);
    EXPECT_EQ(p->node()->LocalScale().x < 1.0f, c.shrinks);
    // The extra thousandth, 2.1021 against 2.1, absorbs float rounding in the matrices and
    // lengths.
    EXPECT_LE(DrawnReach(p), slot * 1.001f);
    p->node()->Destroy();
    Frames(1);
  }
}

TEST_F(PreviewFit, ABodyWithoutAFiniteSizeIsNotShownAndUnfitRestoresIt) {
  PlanetSystem* p = creator().CreatePlanet(Rock(std::numeric_limits<float>::infinity(), 100, 100));
  ASSERT_NE(p, nullptr);
  FitPreview(p, 2.1f);
  // No positive factor brings an infinite radius inside 2.1, so the expected scale is exactly
  // zero, which collapses the body to a point.
  EXPECT_EQ(p->node()->LocalScale(), glm::vec3(0));
  UnfitPreview(p);
  // A zero scale cannot be divided back out, so unfitting has to set the scale anew.
  EXPECT_EQ(p->node()->LocalScale(), glm::vec3(1));
}

}  // namespace
