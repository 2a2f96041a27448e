/*
 * Drives the menu widgets without a renderer: each test builds nodes in a World, sets a widget's
 * fields by hand, acts on it through a click, a slider move, a key or a direct call, and reads
 * back the outcome. Widgets report by sending a named message to a target node, and a Recorder on
 * the controller node keeps what arrives, so the tests can check both the name and the argument.
 * Bars go one step further: the slider's position becomes an integer, which updates the label and
 * then goes out as a message. Frames pass only where a test calls World::Step.
 */
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/World.h"
#include "engine/os/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/Slider.h"
#include "menu/ButtonIndex.h"
#include "menu/ButtonKey.h"
#include "menu/ButtonSelect.h"
#include "menu/CCButton.h"
#include "menu/CCMenu.h"
#include "menu/ControlBar.h"
#include "menu/ControlDigitBar.h"
#include "menu/ProcessBarDisplay.h"

using namespace engine;

namespace {

// Records the named messages that reach its node.
class Recorder : public Component {
 public:
  struct Call {
    std::string name;
    MessageArg arg;
  };
  std::vector<Call> calls;
  // Must be called for a name before the message is sent, since nothing else adds to calls. The
  // handler keeps its own std::string because the view passed in may not outlive this call.
  void Listen(std::string_view name) {
    std::string n(name);
    OnMessage(name, [this, n](const MessageArg& a) { calls.push_back({n, a}); });
  }
};

// CCMenu's protected operations, opened for the test.
class TestMenu : public CCMenu {
 public:
  using CCMenu::CallFunction;
  using CCMenu::GetString;
};

// The members depend on their order: world is built first, then the controller node inside it,
// then the recorder on that node.
class ShellFixture : public ::testing::Test {
 protected:
  World world;
  Node* controller = world.CreateNode("Controller");
  Recorder* rec = controller->AddComponent<Recorder>();
};

}  // namespace

TEST_F(ShellFixture, MenuShowsHidesAndCallsItsController) {
  Node* menuNode = world.CreateNode("Menu");
  auto* menu = menuNode->AddComponent<TestMenu>();
  menu->Hidden();
  EXPECT_FALSE(menuNode->activeSelf());
  menu->Show();
  EXPECT_TRUE(menuNode->activeInHierarchy());

  rec->Listen("LoadSubOrbitMenu");
  rec->Listen("BackFromColorMenu");
  menu->CallFunction("LoadSubOrbitMenu");  // no target yet: nothing is sent
  EXPECT_TRUE(rec->calls.empty());

  menu->targetControl = controller;
  menu->CallFunction("LoadSubOrbitMenu");
  menu->CallFunction("BackFromColorMenu", Color(1, 0, 0, 1));
  menu->CallFunction("NobodyListens", 3);  // ignored, not an error
  ASSERT_EQ(rec->calls.size(), 2u);
  EXPECT_EQ(rec->calls[0].name, "LoadSubOrbitMenu");
  EXPECT_EQ(std::get<Color>(rec->calls[1].arg), Color(1, 0, 0, 1));

  controller->Destroy();
  world.FlushDestroyed();
  menu->CallFunction("LoadSubOrbitMenu");  // a destroyed controller is an empty reference
}

TEST_F(ShellFixture, GetStringOfAMissingKeyIsTheKey) {
  auto& loc = ui::Localization::Instance();
  // The localization table is one instance shared by the whole process, so it is emptied before
  // use and again at the end, with the language put back to English, to keep other tests
  // independent of this one.
  loc.Clear();
  ASSERT_TRUE(loc.LoadTable("Chinese-S", R"({"Show Orbit": "显示轨道"})"));
  loc.SetCurrentLanguage("Chinese-S");
  auto* menu = world.CreateNode("Menu")->AddComponent<TestMenu>();
  EXPECT_EQ(menu->GetString("Show Orbit"), "显示轨道");
  EXPECT_EQ(menu->GetString("Never Translated"), "Never Translated");
  loc.SetCurrentLanguage("English");
  loc.Clear();
}

TEST_F(ShellFixture, CCButtonSendsItsIndexAndSwitchesLookAtOnce) {
  rec->Listen("SelectPlanet");
  Node* n = world.CreateNode("Slot");
  auto* toolkit = n->AddComponent<ui::Button>();
  auto* b = n->AddComponent<CCButton>();
  toolkit->Click();  // not configured: no target
  EXPECT_TRUE(rec->calls.empty());
  b->ConfigButton(controller, "SelectPlanet", 4);
  toolkit->Click();
  ASSERT_EQ(rec->calls.size(), 1u);
  EXPECT_EQ(std::get<int>(rec->calls[0].arg), 4);

  b->ClickEnable(false);
  EXPECT_FALSE(toolkit->interactable());
  // No frame is stepped between ClickEnable and this check, so a blend that faded in over time
  // would fail here.
  EXPECT_EQ(toolkit->disabledBlend(), 1.0f);
  EXPECT_FALSE(toolkit->raycastTarget);
  toolkit->Click();
  EXPECT_EQ(rec->calls.size(), 1u);
  b->ClickEnable(true);
  EXPECT_EQ(toolkit->disabledBlend(), 0.0f);

  auto* caption = n->AddChild("Label")->AddComponent<ui::Label>();
  b->ChangeText("unchanged without a label");
  b->label = caption;
  b->ChangeText("Slot 3");
  EXPECT_EQ(caption->text(), "Slot 3");
}

TEST_F(ShellFixture, ButtonSelectPicksTheFirstValueNotBelow) {
  rec->Listen("OnSpeedScale");
  Node* row = world.CreateNode("Row");
  auto* select = row->AddComponent<ButtonSelect>();
  select->target = controller;
  select->func = "OnSpeedScale";
  Node* mark = row->AddChild("Mark");
  select->selectMark = mark;
  const int values[] = {1, 5, 10, 50};
  for (int i = 0; i < 4; ++i) {
    Node* bn = row->AddChild("B" + std::to_string(i));
    // Each button gets its own x (0, 100, 200, 300) with a y and z that are not zero, so comparing
    // the mark's whole position shows both which button it sits on and that no coordinate is lost.
    bn->SetLocalPosition({100.0f * i, -20, 1});
    auto* bi = bn->AddComponent<ButtonIndex>();
    bi->label = bn->AddComponent<ui::Label>();
    bi->index = i;
    bi->target = row;
    bi->func = "OnClickButton";
    select->buttons.push_back(bi);
    select->InitialButtonValue(i, values[i]);
  }
  EXPECT_EQ(select->buttons[2]->label->text(), "10");

  struct Case { int number; int index; };
  // The row holds 1, 5, 10, 50. Asking for 2 skips 1 and stops at 5, index 1; 10 matches exactly,
  // index 2; 11 moves on to 50, index 3. 1000 exceeds every value and stays on the last button,
  // while 0 and -5 are already covered by the first.
  for (Case c : {Case{0, 0}, Case{1, 0}, Case{2, 1}, Case{10, 2}, Case{11, 3}, Case{50, 3}, Case{1000, 3}, Case{-5, 0}}) {
    select->SelectValue(c.number);
    EXPECT_EQ(select->currentIndex, c.index) << c.number;
    EXPECT_EQ(select->GetCurrentValue(), values[c.index]);
    EXPECT_EQ(mark->LocalPosition(), glm::vec3(100.0f * c.index, -20, 1)) << "the mark sits on the selected button";
  }

  // A tap reports the index and leaves the selection to the receiver.
  select->SelectIndex(1);
  // The tap travels in two hops: the button sends its index to the row as OnClickButton, and the
  // selector there passes it to the controller as OnSpeedScale.
  select->buttons[3]->OnButtonClick();
  ASSERT_EQ(rec->calls.size(), 1u);
  EXPECT_EQ(std::get<int>(rec->calls[0].arg), 3);
  EXPECT_EQ(select->currentIndex, 1);
  EXPECT_EQ(select->GetButtonValue(7), 0) << "an index outside the row reads 0";
}

TEST_F(ShellFixture, ButtonKeyFiresOnTheFrameTheKeyGoesDown) {
  rec->Listen("OnBack");
  input::Input in;
  auto* key = world.CreateNode("Back")->AddComponent<ButtonKey>();
  key->target = controller;
  key->func = "OnBack";
  key->keyCode = SDLK_ESCAPE;
  key->input = &in;
  world.AddBeginFrameHook([&] {
    in.EndFrame();  // the key pressed before the frame is this frame's event
  });
  // The order matters: BeginFrame opens a new input frame, the press is recorded in it, and the
  // hook closes it inside Step before the widget looks. The second round opens a frame without a
  // press, so the count stays at 1.
  in.BeginFrame();
  in.PressKey(SDLK_ESCAPE);
  world.Step(0.016f);
  EXPECT_EQ(rec->calls.size(), 1u);
  in.BeginFrame();
  world.Step(0.016f);  // still held: no new press
  EXPECT_EQ(rec->calls.size(), 1u);
}

namespace {

struct BarFixture : ShellFixture {
  // Builds a bar with its slider and, if wanted, its label on child nodes. Wire comes last, when
  // the slider and target are in place; tests then set the symbol and must call ConfigInitialValue
  // to give the bar its range.
  template <class Bar>
  Bar* MakeBar(bool withLabel = true) {
    Node* n = world.CreateNode("Bar");
    auto* bar = n->AddComponent<Bar>();
    bar->slider = n->AddChild("Slider")->AddComponent<ui::Slider>();
    if (withLabel) bar->valueLabel = n->AddChild("Value")->AddComponent<ui::Label>();
    bar->target = controller;
    bar->function = "OnBarChange";
    bar->Wire();
    return bar;
  }
};

}  // namespace

TEST_F(BarFixture, SliderPositionRoundsToTheNearestIntegerHalvesToEven) {
  auto* bar = MakeBar<ControlBar>();
  bar->symbol = "º";
  bar->ConfigInitialValue(0, 0, 360);
  EXPECT_EQ(bar->slider->value(), 0.0f);
  bar->slider->SetValue(0.5f);
  EXPECT_EQ(bar->currentValue, 180);
  EXPECT_EQ(bar->valueLabel->text(), "180º");

  struct Case { int min, max; float position; int value; };
  // The value is min + position * (max - min), rounded. 0..3 at 0.5 gives 1.5 and so 2; 0..5 gives
  // 2.5 and also 2; 0..7 gives 3.5 and so 4. For -3..0 the tie at -1.5 goes to -2, and 10..0 at
  // 0.25 gives 7.5 and so 8.
  for (Case c : {Case{0, 3, 0.5f, 2}, Case{0, 5, 0.5f, 2}, Case{0, 7, 0.5f, 4}, Case{0, 1, 0.5f, 0},
                 Case{-10, 10, 0.25f, -5}, Case{-3, 0, 0.5f, -2}, Case{0, 1000, 0.0015f, 2}, Case{3, 8, 1.0f, 8},
                 Case{10, 0, 0.25f, 8}}) {  // a range given high to low runs from min towards max
    bar->ConfigInitialValue(c.min, c.min, c.max);
    bar->slider->SetValue(c.position);
    EXPECT_EQ(bar->currentValue, c.value) << c.min << ".." << c.max << " at " << c.position;
  }
}

TEST_F(BarFixture, ConfigPlacesTheSliderAndASingleValueRangeLeavesIt) {
  auto* bar = MakeBar<ControlBar>();
  bar->ConfigInitialValue(75, 50, 150);
  // (75 - 50) / (150 - 50) = 0.25.
  EXPECT_FLOAT_EQ(bar->slider->value(), 0.25f);
  EXPECT_EQ(bar->currentValue, 75);

  // The slider is put at 0.6 without telling the bar, a position that no configuration would
  // choose, so finding it there afterwards proves it was left alone. The requested 5 lies outside
  // 3..3 and becomes 3.
  bar->slider->SetValueWithoutNotify(0.6f);
  bar->ConfigInitialValue(5, 3, 3);
  EXPECT_FLOAT_EQ(bar->slider->value(), 0.6f) << "the slider is not moved";
  EXPECT_EQ(bar->initialValue, 3);
  EXPECT_EQ(bar->currentValue, 3);
  EXPECT_EQ(bar->valueLabel->text(), "3");

  // Extreme ranges neither overflow nor leave the integer range.
  bar->ConfigInitialValue(0, std::numeric_limits<int>::min(), std::numeric_limits<int>::max());
  // The width of this range, 2^32 - 1, does not fit in an int, and the far end must still come out
  // as exactly the largest int.
  bar->slider->SetValue(1.0f);
  EXPECT_EQ(bar->currentValue, std::numeric_limits<int>::max());
}

TEST_F(BarFixture, EveryChangeReachesTheTargetAfterTheValueIsRead) {
  auto* bar = MakeBar<ControlBar>();
  int seenValue = -1;
  // The handler reads the bar while the message is being delivered, so seeing 8 proves that
  // currentValue was updated before the send. The start value -1 lies outside 0..10 and cannot be
  // mistaken for a result.
  rec->OnMessage("OnBarChange", [&](const MessageArg&) { seenValue = bar->currentValue; });
  bar->ConfigInitialValue(0, 0, 10);
  bar->slider->SetValue(0.8f);  // as a drag does
  EXPECT_EQ(seenValue, 8);
  bar->target.reset();
  bar->slider->SetValue(0.2f);
  EXPECT_EQ(bar->currentValue, 2) << "without a target the value still updates";
  EXPECT_EQ(seenValue, 8);
}

TEST_F(BarFixture, DigitBarShowsThousandthsWithThreeDecimalsAndASpace) {
  auto* bar = MakeBar<ControlDigitBar>();
  bar->symbol = "u/s";
  bar->ConfigInitialValue(0, 0, 2000);
  bar->slider->SetValue(0.25f);
  EXPECT_EQ(bar->currentValue, 500);
  EXPECT_EQ(bar->valueLabel->text(), "0.500 u/s");
  bar->slider->SetValue(1.0f);
  EXPECT_EQ(bar->valueLabel->text(), "2.000 u/s");
  // Configuring alone refreshes the label, with no slider move: -1500 thousandths read as -1.500.
  bar->ConfigInitialValue(-1500, -2000, 0);
  EXPECT_EQ(bar->valueLabel->text(), "-1.500 u/s");

  auto* bare = MakeBar<ControlDigitBar>(/*withLabel=*/false);
  LogCapture log;
  bare->ConfigInitialValue(10, 0, 20);  // logged, no crash
  EXPECT_EQ(bare->currentValue, 10);
  EXPECT_TRUE(log.Contains("value label"));
}

TEST_F(ShellFixture, ProgressDisplayPlacesTheBarAndShowsTheNumber) {
  Node* n = world.CreateNode("Mass");
  auto* p = n->AddComponent<ProcessBarDisplay>();
  p->bar = n->AddComponent<ui::ProgressBar>();
  p->valueLabel = n->AddChild("Value")->AddComponent<ui::Label>();
  p->symbol = " t";
  p->Config(100, 300);
  p->DisplayValue(150);
  // (150 - 100) / (300 - 100) = 0.25. Further down, values above the maximum fill the bar to 1
  // while the label still shows the real number.
  EXPECT_FLOAT_EQ(p->bar->value(), 0.25f);
  EXPECT_EQ(p->valueLabel->text(), "150 t");
  p->DisplayValue(std::uint64_t{1000000000000000000ull});
  EXPECT_EQ(p->valueLabel->text(), "1000000000000000000 t") << "large masses keep every digit";
  EXPECT_EQ(p->bar->value(), 1.0f);
  p->DisplayValue(2.5);
  EXPECT_EQ(p->valueLabel->text(), "2 t") << "halves to even";
  p->Config(0, 1000000000000000000ll);
  p->DisplayValue(std::uint64_t{500000000000000000ull});
  EXPECT_FLOAT_EQ(p->bar->value(), 0.5f);
  // With minimum and maximum both 7, a value that reaches 7 counts as full and a smaller one as
  // empty.
  p->Config(7, 7);  // an empty range does not divide by zero
  p->DisplayValue(7);
  EXPECT_EQ(p->bar->value(), 1.0f);
  p->DisplayValue(6);
  EXPECT_EQ(p->bar->value(), 0.0f);
}
