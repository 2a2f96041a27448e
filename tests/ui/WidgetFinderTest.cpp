// What scripts and dumps see of the widgets: which are visible, what they answer to, where a
// press lands, and which captions lack a translation.
#include "engine/ui/WidgetFinder.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Panel.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiSystem.h"

using namespace engine;
using namespace engine::ui;

namespace {

// A 720 x 1280 window without GL: one canvas unit per pixel, UI origin at the centre.
class WidgetFinderTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Localization::Instance().EnsureLoaded();
    ui.SetFontPaths({});
    ui.SetScreenSize({720, 1280});
    root = world.CreateNode("Overlay");
  }
  void TearDown() override { Localization::Instance().SetCurrentLanguage("English"); }

  static Node* Place(Node* parent, const std::string& name, glm::vec2 at) {
    Node* n = parent->AddChild(name);
    n->SetLocalPosition({at.x, at.y, 0});
    return n;
  }
  static Button* AddButton(Node* parent, const std::string& name, glm::vec2 at, std::string key = {}) {
    auto* b = Place(parent, name, at)->AddComponent<Button>();
    b->size = {200, 100};
    b->captionKey = std::move(key);
    return b;
  }
  static Label* AddLabel(Node* parent, const std::string& name, glm::vec2 at) {
    auto* l = Place(parent, name, at)->AddComponent<Label>();
    l->size = {200, 40};
    return l;
  }
  // An icon button with its name written under it, grouped by a plain node (the hub's cells).
  static Button* AddCell(Node* parent, const std::string& key, glm::vec2 at) {
    Node* cell = Place(parent, key, at);
    Button* b = AddButton(cell, "Button", {0, 10});
    AddLabel(cell, "Label", {0, -54})->SetKey(key);
    return b;
  }

  std::vector<UiWidgetInfo> Visible() { return WidgetFinder(ui).Visible({root}); }
  // Where a press on `text` lands, in window pixels from the bottom-left corner.
  std::optional<glm::vec2> PressAt(std::string_view text, int n = 1) {
    const auto visible = Visible();
    const UiWidgetInfo* w = WidgetFinder::FindPressable(visible, text, n);
    if (!w) return std::nullopt;
    return WidgetFinder(ui).ToScreen(w->rect.center());
  }
  bool Shows(std::string_view text) { return WidgetFinder::Shows(Visible(), text); }

  World world;
  UiSystem ui;
  Node* root = nullptr;
};

}  // namespace

TEST_F(WidgetFinderTest, APressLandsOnTheWidgetByCaptionKeyOrNodeNameWhereverTheLayoutPutsIt) {
  Button* add = AddButton(root, "addOrbitButton", {100, 200}, "Add Orbit");
  // UI (100, 200) is canvas (460, 440): 840 pixels above the bottom.
  EXPECT_EQ(PressAt("Add Orbit"), glm::vec2(460, 840));
  EXPECT_EQ(PressAt("addOrbitButton"), glm::vec2(460, 840));
  add->node()->SetLocalPosition({-250, -500, 0});
  EXPECT_EQ(PressAt("Add Orbit"), glm::vec2(110, 140));
  EXPECT_FALSE(PressAt("Add orbit"));  // exact text only
}

TEST_F(WidgetFinderTest, AButtonAnswersToTheNameWrittenUnderItButNotToATitleBesideIt) {
  AddCell(root, "Gallery", {0, 0});
  // A heading: a back arrow at the left and the page's title beside it, on a panel.
  Node* heading = Place(root, "Heading", {0, 400});
  heading->AddComponent<Panel>()->size = {690, 110};
  AddButton(heading, "Back", {-283, 0})->size = {86, 86};
  AddLabel(heading, "Title", {20, 0})->SetKey("Create Solar System");

  EXPECT_EQ(PressAt("Gallery"), glm::vec2(360, 650));  // the button, not its label below
  EXPECT_TRUE(PressAt("Back"));
  EXPECT_FALSE(PressAt("Create Solar System"));
  EXPECT_TRUE(Shows("Create Solar System"));
  EXPECT_TRUE(PressAt("Heading"));  // the node that holds one control answers for it
}

TEST_F(WidgetFinderTest, OnlyVisibleEnabledWidgetsArePressedAndTheNthCountsInDrawingOrder) {
  for (int i = 0; i < 3; ++i) AddButton(root, "Slot", {-200.0f + 200 * i, 0});
  AddButton(root, "Off", {0, 300}, "Delete")->SetInteractable(false, true);
  AddButton(root, "Hidden", {0, -300}, "Share")->node()->SetActive(false);
  AddButton(root, "Away", {5000, 0}, "Far");
  Button* clear = AddButton(root, "Tap", {0, -500});
  clear->color = {1, 1, 1, 0};
  Label* faded = AddLabel(root, "Message", {0, 500});
  faded->SetText("Not Enough GP");
  faded->color = {1, 1, 1, 0};

  EXPECT_EQ(PressAt("Slot", 1), glm::vec2(160, 640));
  EXPECT_EQ(PressAt("Slot", 3), glm::vec2(560, 640));
  EXPECT_FALSE(PressAt("Slot", 4));
  EXPECT_FALSE(PressAt("Delete"));
  EXPECT_TRUE(Shows("Delete"));  // seen, greyed out
  EXPECT_FALSE(Shows("Share"));
  EXPECT_FALSE(Shows("Far"));
  EXPECT_FALSE(Shows("Tap"));  // a clear button with nothing drawn under it
  EXPECT_FALSE(Shows("Not Enough GP"));
  EXPECT_EQ(WidgetFinder::Labels(Visible(), true), (std::vector<std::string>{"Slot"}));

  // A tap area over a drawn picture is seen and pressed.
  Node* slot = Place(root, "Slot0", {0, -500});
  slot->AddComponent<Panel>()->size = {292, 292};
  clear->node()->SetParent(slot);
  clear->node()->SetLocalPosition({0, 0, 0});
  EXPECT_EQ(PressAt("Slot0"), glm::vec2(360, 140));
}

TEST_F(WidgetFinderTest, SlidersGoByTheirBarAndTextsByAnyLineTheyShow) {
  Node* bar = Place(root, "RBar", {0, 0});
  auto* s = Place(bar, "Slider", {-40, 0})->AddComponent<Slider>();
  AddLabel(bar, "Value", {230, 0})->SetText("127");
  EXPECT_TRUE(PressAt("RBar"));
  s->interactable = false;
  EXPECT_FALSE(PressAt("RBar"));

  AddLabel(root, "Message", {0, 300})->SetText("Growing\n\nStar\n\n12.0 s");
  EXPECT_TRUE(Shows("Growing"));
  EXPECT_TRUE(Shows("12.0 s"));
  EXPECT_FALSE(Shows("Grow"));
}

TEST_F(WidgetFinderTest, TranslatedTextsAreKnownByTheirKeyAndMissingTranslationsAreNamed) {
  Localization::Instance().SetCurrentLanguage("Chinese-T");
  // A menu that writes the text itself, in the current language.
  Node* cell = Place(root, "Cell", {0, 0});
  AddButton(cell, "Button", {0, 10});
  AddLabel(cell, "Label", {0, -54})->SetText(GetString("Gallery"));
  AddLabel(root, "Title", {0, 300})->SetKey("No such caption anywhere");
  AddLabel(root, "Fallback", {0, -300})->SetText("Gallery");  // an English text left untranslated

  EXPECT_TRUE(PressAt("Gallery"));
  EXPECT_TRUE(Shows("收藏館"));
  std::vector<std::string> missing;
  for (const auto& w : Visible())
    for (const auto& k : w.missingKeys) missing.push_back(w.path + ": " + k);
  EXPECT_EQ(missing, (std::vector<std::string>{"Overlay/Title: No such caption anywhere", "Overlay/Fallback: Gallery"}));

  // English is keyed by itself: only a key that no table knows is missing there.
  Localization::Instance().SetCurrentLanguage("English");
  missing.clear();
  for (const auto& w : Visible())
    for (const auto& k : w.missingKeys) missing.push_back(k);
  EXPECT_EQ(missing, (std::vector<std::string>{"No such caption anywhere"}));
}

TEST_F(WidgetFinderTest, TheDumpGivesRectanglesInWindowPixelsFromTheBottomLeft) {
  AddButton(root, "addOrbitButton", {100, 200}, "Add Orbit")->SetInteractable(false, true);
  Label* l = AddLabel(root, "Name", {0, -600});
  l->SetText(std::string("bad \xff byte"));
  const auto json = nlohmann::json::parse(WidgetFinder(ui).DumpJson(Visible()));
  ASSERT_EQ(json["widgets"].size(), 2u);
  const auto& b = json["widgets"][0];
  EXPECT_EQ(b["path"], "Overlay/addOrbitButton");
  EXPECT_EQ(b["key"], "Add Orbit");
  EXPECT_EQ(b["text"], "Add Orbit");
  EXPECT_EQ(b["enabled"], false);
  EXPECT_EQ(b["rect"], nlohmann::json::array({360, 790, 200, 100}));
  EXPECT_EQ(json["widgets"][1]["rect"], nlohmann::json::array({260, 20, 200, 40}));
  EXPECT_NE(json["widgets"][1]["text"].get<std::string>().find("bad"), std::string::npos);
}

TEST_F(WidgetFinderTest, AControlUnderADialogCannotBePressed) {
  AddButton(root, "Gallery", {0, 0}, "Gallery");
  Node* dialog = Place(root, "QuitMenu", {0, 0});
  dialog->AddComponent<Panel>()->size = {600, 300};
  AddButton(dialog, "Yes", {-150, 0}, "Quit");
  EXPECT_FALSE(PressAt("Gallery"));
  EXPECT_TRUE(Shows("Gallery"));  // drawn, under the dialog
  EXPECT_TRUE(PressAt("Quit"));
  dialog->SetActive(false);
  EXPECT_TRUE(PressAt("Gallery"));
}
