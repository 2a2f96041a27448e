// A script plays the real hub through the game's script host: a flow written with `press`
// still passes after a button is moved in the layout, where one written with pixels does not.
#include <gtest/gtest.h>

#include "../shell/HubFixture.h"
#include "ScriptPlay.h"
#include "engine/os/Log.h"

namespace {

class ScriptedHub : public HubTest {
 protected:
  ScriptedHub() {
    if (!engine::World::HasScreen("PlanetGallery"))
      engine::World::RegisterScreen("PlanetGallery", [](engine::World& w) { w.CreateNode("Gallery stand-in"); });
    // The host sees the widgets as the player's finger does: the UI reads this input.
    ui.Attach(*world, &input);
    input.SetScreenSize({720, 1280});
    OpenHub();
  }

  // Plays the script frame by frame as the program does; "" when it ran through.
  std::string Play(std::string_view text) { return PlayScript(*world, ui, input, text, kDt); }

  engine::Node* Cell(const std::string& name) { return world->Find("Overlay/MainMenu/Buttons/" + name); }
};

TEST_F(ScriptedHub, PressFollowsAButtonThatTheLayoutMoved) {
  // The gallery's button and the galaxy's trade places in the hub's layout.
  engine::Node* gallery = Cell("Gallery");
  engine::Node* galaxy = Cell("Galaxy");
  ASSERT_TRUE(gallery && galaxy);
  const glm::vec3 galleryAt = gallery->LocalPosition();
  gallery->SetLocalPosition(galaxy->LocalPosition());
  galaxy->SetLocalPosition(galleryAt);
  Frames(1);

  EXPECT_EQ(Play("wait 2\npress Gallery\nwait 3\nexpect-screen PlanetGallery"), "");
}

TEST_F(ScriptedHub, ATapAtTheOldPixelsMissesTheMovedButton) {
  // Where the gallery's button was drawn before the move, in script pixels (bottom-left origin).
  auto* button = Cell("Gallery")->FindDeep("Button")->GetComponent<engine::ui::Button>();
  const glm::vec2 c = button->Rect(ui).center();
  const std::string tap = "tap " + std::to_string(c.x) + " " + std::to_string(1280 - c.y) + "\nwait 3\n";
  Cell("Gallery")->SetLocalPosition(Cell("Galaxy")->LocalPosition() + glm::vec3(0, 300, 0));
  Frames(1);
  EXPECT_EQ(Play(tap + "expect-screen PlanetGallery"), "line 3: the screen is \"\", not \"PlanetGallery\"");
}

TEST_F(ScriptedHub, AHiddenButtonIsNotPressedAndTheLineSaysWhatIsThere) {
  Cell("Gallery")->SetActive(false);
  Frames(1);
  const std::string error = Play("press Gallery");
  EXPECT_EQ(error.rfind("line 1: no widget \"Gallery\" on screen; visible: ", 0), 0u) << error;
  EXPECT_NE(error.find("\"Grow Planet\""), std::string::npos) << error;
  EXPECT_EQ(world->currentScreen(), "");  // the hub was built in place; nothing else loaded
}

}  // namespace
