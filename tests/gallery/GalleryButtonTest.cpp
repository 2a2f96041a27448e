// The preview slot button: its label and the message a tap sends.
#include "gallery/GalleryButton.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/UiSystem.h"

namespace {

// Stands in for the gallery menu and keeps every index it receives, so a test can see missing,
// repeated and wrong messages alike.
class Receiver : public engine::Component {
 public:
  std::vector<int> got;
  // The name registered here has to match the button's func string set in the fixture.
  void Awake() override { OnMessage("SelectPlanet", &Receiver::SelectPlanet); }
  void SelectPlanet(int index) { got.push_back(index); }
};

class GalleryButtonTest : public ::testing::Test {
 protected:
  GalleryButtonTest() {
    ui.SetFontPaths({});
    ui.SetScreenSize({720, 1280});
    ui.Attach(world, nullptr);
    engine::Node* n = world.CreateNode("Slot");
    toolkit = n->AddComponent<engine::ui::Button>();
    button = n->AddComponent<GalleryButton>();
    button->indexLabel = n->AddChild("Index")->AddComponent<engine::ui::Label>();
    receiver = world.CreateNode("Menu")->AddComponent<Receiver>();
    button->target = receiver->node();
    button->func = "SelectPlanet";
    world.Step(1.0f / 60);
  }
  // The interface is detached while both it and the world still exist, since members are destroyed
  // only after this body has run.
  ~GalleryButtonTest() override { ui.Detach(); }

  void Tap() {
    // The rectangle is in interface units and the pointer in pixels, hence the multiplication.
    const glm::vec2 c = toolkit->Rect(ui).center() * ui.pixelsPerUnit();
    // Three frames make one tap: pointer up, pressed, then released at the same spot.
    for (bool down : {false, true, false}) {
      ui.BeginFrame(1.0f / 60, engine::ui::PointerFrame{c, down, false});
      ui.DrawPass(world);
    }
  }

  engine::World world;
  engine::ui::UiSystem ui;
  engine::ui::Button* toolkit = nullptr;
  GalleryButton* button = nullptr;
  Receiver* receiver = nullptr;
};

// Indices count from zero and labels from one, so 12 shows as 13; any negative index shows the
// dash.
TEST_F(GalleryButtonTest, LabelShowsTheNumberFromOneOrADash) {
  const struct {
    int index;
    const char* text;
  } cases[] = {{-1, "-"}, {-7, "-"}, {0, "1"}, {12, "13"}};
  for (const auto& c : cases) {
    button->Config(c.index);
    EXPECT_EQ(button->index, c.index);
    EXPECT_EQ(button->indexLabel->text(), c.text) << c.index;
  }
}

// Comparing the whole list proves two things: the filled slot sent 4 exactly once, and the tap on
// the empty slot added nothing.
TEST_F(GalleryButtonTest, ATapSendsTheIndexOnlyForAFilledSlot) {
  button->Config(4);
  Tap();
  button->Config(-1);
  Tap();
  EXPECT_EQ(receiver->got, std::vector<int>{4});
}

TEST_F(GalleryButtonTest, NoTargetOrATargetWithoutHandlerIsNoError) {
  button->Config(2);
  button->target.reset();
  button->OnClickButton();
  // This node exists but has no Receiver on it, so the message finds no handler.
  button->target = world.CreateNode("Elsewhere");
  button->OnClickButton();
  EXPECT_TRUE(receiver->got.empty());
}

}  // namespace
