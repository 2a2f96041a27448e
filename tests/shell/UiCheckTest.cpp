// The check screen: every widget is there, and a tap on a button reaches the menu controller.
#include <gtest/gtest.h>

#include "app/checks/UiCheck.h"
#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"
#include "menu/ButtonSelect.h"
#include "menu/CCButton.h"
#include "menu/ControlBar.h"
#include "menu/ControlDigitBar.h"
#include "menu/MessageLabel.h"
#include "menu/ProcessBarDisplay.h"
#include "menu/ValueLabel.h"

using namespace engine;

namespace {

// The world is declared before the UI system, so the UI system is destroyed first, while the world
// it was attached to still exists.
struct UiCheckFixture : ::testing::Test {
  World world;
  ui::UiSystem ui;
  void SetUp() override {
    ui.SetFontPaths({});
    ui.SetScreenSize({720, 1280});
    ui.Attach(world, nullptr);
    // Localization is one shared instance for the whole process, so each test sets the language
    // itself and does not inherit what an earlier one chose.
    ui::Localization::Instance().SetCurrentLanguage("English");
    BuildUiCheck(world);
    world.Step(1.0f / 60);
  }
  // Presses and releases at a widget's centre, one frame each.
  void Tap(ui::Widget* w) {
    // The widget's rectangle is in canvas units; multiplying by pixels per unit gives the screen
    // position that the pointer frame carries.
    glm::vec2 c = w->Rect(ui).center() * ui.pixelsPerUnit();
    ui::Localization::Instance();
    // The leading "up" frame puts the pointer on the widget unpressed, so the next frame is a real
    // change to pressed and the last one a real release.
    for (bool down : {false, true, false}) {
      ui.BeginFrame(1.0f / 60, ui::PointerFrame{c, down, false});
      ui.DrawPass(world);
    }
  }
  template <class T>
  T* Find() {
    return world.FindFirst<T>();
  }
};

}  // namespace

TEST_F(UiCheckFixture, ShowsEveryWidgetKind) {
  EXPECT_NE(Find<ButtonSelect>(), nullptr);
  EXPECT_NE(Find<ControlDigitBar>(), nullptr);
  EXPECT_NE(Find<ProcessBarDisplay>(), nullptr);
  EXPECT_NE(Find<ui::ProgressBar>(), nullptr);
  EXPECT_NE(Find<ui::Slider>(), nullptr);
  EXPECT_NE(Find<ui::Image>(), nullptr);
  // An exact count: adding or removing a value label on the check screen means changing this
  // number too.
  EXPECT_EQ(world.FindAll<ValueLabel>().size(), 4u);
  bool disabledSeen = false;
  for (auto* b : world.FindAll<ui::Button>()) disabledSeen |= !b->interactable();
  EXPECT_TRUE(disabledSeen) << "one button shows the disabled look";
  auto* bar = Find<ControlDigitBar>();
  // Pins the format as well as the value: three decimals, a space, then the unit.
  EXPECT_EQ(bar->valueLabel->text(), "0.500 u/s");
}

TEST_F(UiCheckFixture, TapsReachTheMenuAndTheMessageShows) {
  ui::Button* confirm = nullptr;
  for (auto* b : world.FindAll<ui::Button>())
    if (b->captionKey == "Confirm") confirm = b;
  // The search leaves the pointer null when no key matches, so the test has to stop here, before
  // Tap dereferences it.
  ASSERT_NE(confirm, nullptr);
  Tap(confirm);
  auto* message = Find<MessageLabel>();
  EXPECT_EQ(message->LabelMessage->text(), "Clicked 0");

  // The selection row: the menu decides and moves the mark.
  auto* select = Find<ButtonSelect>();
  // Indexes start at zero, so this is the row's fourth entry, the one reported as x10 below.
  auto* ten = select->buttons[3]->node()->GetComponent<ui::Button>();
  Tap(ten);
  EXPECT_EQ(select->currentIndex, 3);
  EXPECT_EQ(select->selectMark->LocalPosition(), select->buttons[3]->node()->LocalPosition());
  EXPECT_EQ(message->LabelMessage->text(), "Selected x10");
}

TEST_F(UiCheckFixture, LanguageButtonsSwitchTheTextsForThisRun) {
  auto& loc = ui::Localization::Instance();
  ASSERT_NE(loc.Table("Chinese-S"), nullptr);
  ui::Button* simplified = nullptr;
  for (auto* b : world.FindAll<ui::Button>())
    if (b->caption == "简体中文") simplified = b;
  // Found by its literal caption, not by a key, so the lookup does not hang on the language in
  // use.
  ASSERT_NE(simplified, nullptr);
  Tap(simplified);
  EXPECT_EQ(loc.CurrentLanguage(), "Chinese-S");
  bool found = false;
  // The key must stay the same while the displayed text changes, so both are checked on the same
  // label.
  for (auto* l : world.FindAll<ui::Label>()) found |= l->key() == "Widget Check" && l->DisplayText() == "界面组件检查";
  EXPECT_TRUE(found);
  // Undoes the switch on the shared instance, which outlives this fixture.
  loc.SetCurrentLanguage("English");
}
