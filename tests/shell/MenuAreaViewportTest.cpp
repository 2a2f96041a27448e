// The hub's system view keeps to the screen above the main menu's panel on every screen shape.
#include "menu/MenuAreaViewport.h"

#include <gtest/gtest.h>

#include "HubFixture.h"

namespace {

TEST(MenuAreaViewportFraction, TheBandOverTheCanvasHeightWithinItsLimit) {
  const struct {
    float units, canvas, max, expected;
  } cases[] = {{420, 1280, 0.6f, 420.0f / 1280}, {420, 1600, 0.6f, 420.0f / 1600}, {900, 1280, 0.6f, 0.6f},
               {0, 1280, 0.6f, 0}, {420, 0, 0.6f, 0}, {-10, 1280, 0.6f, 0}};
  for (const auto& c : cases)
    EXPECT_FLOAT_EQ(MenuAreaViewport::Fraction(c.units, c.canvas, c.max), c.expected) << c.units << " / " << c.canvas;
}

using HubViewport = HubTest;

TEST_F(HubViewport, TheSystemCameraDrawsAboveTheMenuPanelOnEveryShape) {
  const glm::ivec2 shapes[] = {{720, 1280}, {1080, 2400}, {900, 1200}};
  for (glm::ivec2 shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y);
    world->DestroyAllNow(false);
    ui.SetScreenSize(shape);
    OpenHub();
    const glm::vec4 rect = cam()->cam->rect;
    EXPECT_NEAR(rect.y, 420.0f / ui.canvasSize().y, 1e-5f);
    EXPECT_NEAR(rect.y + rect.w, 1.0f, 1e-5f);
    // The panel's top edge lies above the cut, so no hard edge of the 3D view shows.
    engine::Node* panel = mainMenu()->node()->Find("Buttons");
    ASSERT_NE(panel, nullptr);
    const float panelTop = panel->Position().y + 215 + ui.canvasSize().y * 0.5f;  // units from the bottom
    EXPECT_GE(panelTop, rect.y * ui.canvasSize().y);
  }
}

}  // namespace
