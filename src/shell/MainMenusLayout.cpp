/*
 * Builds the hub's six overlay menus in code and hands them to MainSceneControl. Each builder
 * makes a root node under the overlay, puts the menu component on it, sets the hub's node as its
 * target, fills the menu's handles with the labels and buttons it makes, and leaves the root
 * inactive. Five menus are panels on the bottom edge, sharing the same helpers; the quit question
 * stands over a veil instead. Register passes Build to ShellLayout as a menu builder.
 */
#include "shell/MainMenusLayout.h"

#include <array>
#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/UiSystem.h"
#include "menu/ButtonSimple.h"
#include "menu/CCButton.h"
#include "menu/LayoutKit.h"
#include "shell/MainCoinMenu.h"
#include "shell/MainFreeCoinMenu.h"
#include "shell/MainLanguageMenu.h"
#include "shell/MainLoadingButton.h"
#include "shell/MainLoadingMenu.h"
#include "shell/MainOptionMenu.h"
#include "shell/MainQuitMenu.h"
#include "shell/MainSceneControl.h"
#include "menu/MessageLabel.h"
#include "shell/NebulaScript.h"
#include "shell/ShellLayout.h"

using namespace engine;
using namespace engine::ui;
using LayoutKit::AddButton;
using LayoutKit::AddLabel;
using LayoutKit::At;
using LayoutKit::OnClick;

namespace MainMenusLayout {

namespace {

constexpr float kPanelWidth = 700;
// The gap under a bottom panel. AddMessage counts it too, so a change here moves the panel and its
// notice together.
constexpr float kBottomMargin = 16;
// Each language's own name, so that a player finds their language whatever is showing now.
constexpr std::array<const char*, 3> kAutonyms = {"English", "繁體中文", "简体中文"};
// In the order of kAutonyms and of the language numbers 0 to 2: BuildLanguageMenu uses one index
// for both arrays and for SelectLanguage.
constexpr std::array<std::string_view, 3> kLanguageKeys = {Key("English"), Key("Traditional Chinese"),
                                                           Key("Simplified Chinese")};

// A button whose text a menu rewrites: a ButtonSimple with a label child.
ButtonSimple* AddSimple(Node* parent, const std::string& name, glm::vec2 p, glm::vec2 size, Button::Style style,
                        float font, std::string_view key = {}) {
  Button* b = AddButton(parent, name, p, size, style);
  auto* simple = b->node()->AddComponent<ButtonSimple>();
  // The label is 30 units narrower and 16 lower than the button, which leaves 15 free at each side
  // and 8 above and below.
  Label* l = AddLabel(b->node(), "Label", {0, 0}, {size.x - 30, size.y - 16}, font);
  // With no key the label stays empty until the menu writes its text, as the points menu does for
  // the level up button with its price.
  if (!key.empty()) l->SetKey(std::string(key));
  simple->label = l;
  return simple;
}

// A menu panel on the bottom edge, `height` units tall; returns the panel's node (its centre is
// the origin of the menu's layout).
Node* BottomPanel(Node* root, float height) {
  Node* panel = root->AddChild("Panel");
  // Anchored to the middle of the bottom edge. The offset goes to the panel's centre, so half the
  // height is added: a panel 610 tall sits at 16 + 305 = 321.
  panel->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, kBottomMargin + height / 2));
  panel->AddComponent<ScaleTween>()->Finish();
  panel->AddComponent<Panel>()->size = {kPanelWidth, height};
  return panel;
}

// The heading row at the top of a panel: a back arrow on the left and the title.
Button* AddHeading(Node* panel, float height, std::string_view titleKey) {
  // The row's centre lies 62 below the panel's top edge. For a height of 610 that is y = 243, and
  // the back button, 86 tall, ends 19 units under the edge.
  const float y = height / 2 - 62;
  Button* back = AddButton(panel, "Back", {-283, y}, {86, 86}, Button::Style::Round, "arrow");
  // The same arrow picture serves both directions: mirrored for back and for the previous page, as
  // it is for the next page.
  back->iconFlipX = true;
  Label* title = AddLabel(panel, "Title", {20, y}, {520, 70}, 46);
  title->SetKey(std::string(titleKey));
  return back;
}

// The one-line notice above a bottom panel.
MessageLabel* AddMessage(Node* root, float panelHeight) {
  // The panel's top is at the margin plus its height, and the line goes 50 above that: 16 + 610 +
  // 50 = 676 for the points menu.
  return LayoutKit::AddMessageLine(root, kBottomMargin + panelHeight + 50);
}

MainCoinMenu* BuildCoinMenu(Node* overlay, Node* control) {
  constexpr float h = 610;
  Node* root = overlay->AddChild("CoinMenu");
  auto* menu = root->AddComponent<MainCoinMenu>();
  menu->targetControl = control;
  menu->message = AddMessage(root, h);
  Node* panel = BottomPanel(root, h);

  Button* back = AddHeading(panel, h, Key("Points"));
  // The back button shows an arrow and no text, so unlike the buttons from AddSimple this
  // ButtonSimple is given no label.
  menu->retrunButton = back->node()->AddComponent<ButtonSimple>();
  OnClick(back, menu, &MainCoinMenu::OnClickReturn);

  // The level, its ceiling and its rate on a darker card.
  Node* card = At(panel, "Card", {0, 118});
  auto* cardPanel = card->AddComponent<Panel>();
  cardPanel->size = {640, 170};
  cardPanel->rounding = 24;
  // Equal top and bottom colours make an even fill, and the alpha of 0.55 lets the panel show
  // through.
  cardPanel->top = {0.02f, 0.04f, 0.12f, 0.55f};
  cardPanel->bottom = {0.02f, 0.04f, 0.12f, 0.55f};
  cardPanel->shadow = 0;
  menu->apLevelLabel = AddLabel(card, "APLevel", {0, 50}, {580, 48}, 36, HAlign::Left);
  menu->apMaxLabel = AddLabel(card, "MaxAP", {0, 0}, {580, 44}, 32, HAlign::Left);
  menu->apStepLabel = AddLabel(card, "APStep", {0, -50}, {580, 44}, 32, HAlign::Left);
  menu->apMaxLabel->color = theme::kTextDim;
  menu->apStepLabel->color = theme::kTextDim;

  // Made without a key because RefreshLabel writes the current price into this text; it also hides
  // the button at the top level.
  ButtonSimple* up = AddSimple(panel, "APLevelUp", {0, -30}, {640, 100}, Button::Style::Accent, 36);
  OnClick(up->node()->GetComponent<Button>(), menu, &MainCoinMenu::OnClickAPLevelup);
  menu->apLevelupButton = up;

  // The two exchange buttons are 314 wide and centred 163 either side of the middle. That leaves
  // 12 between them and puts their outer edges at 320, in line with the 640-wide buttons above and
  // below.
  ButtonSimple* apToGp =
      AddSimple(panel, "APExchange", {-163, -145}, {314, 96}, Button::Style::Primary, 30, Key("Exchange AP for GP"));
  OnClick(apToGp->node()->GetComponent<Button>(), menu, &MainCoinMenu::OnClickAPExchange);
  menu->apExchangeButton = apToGp;
  ButtonSimple* gpToAp =
      AddSimple(panel, "GPExchange", {163, -145}, {314, 96}, Button::Style::Primary, 30, Key("Exchange GP for AP"));
  OnClick(gpToAp->node()->GetComponent<Button>(), menu, &MainCoinMenu::OnClickGPExchange);
  menu->gpExchangeButton = gpToAp;

  ButtonSimple* free =
      AddSimple(panel, "FreeGP", {0, -248}, {640, 86}, Button::Style::Ghost, 32, Key("Watch Video to get GP"));
  OnClick(free->node()->GetComponent<Button>(), menu, &MainCoinMenu::OnClickFreeGP);
  menu->freeGPButton = free;

  root->SetActive(false);
  return menu;
}

MainFreeCoinMenu* BuildFreeCoinMenu(Node* overlay, Node* control) {
  constexpr float h = 440;
  Node* root = overlay->AddChild("FreeCoinMenu");
  auto* menu = root->AddComponent<MainFreeCoinMenu>();
  menu->targetControl = control;
  Node* panel = BottomPanel(root, h);
  Label* title = AddLabel(panel, "Title", {0, 105}, {640, 170}, 42);
  // This label also carries the outcome of a video. The longest of those texts has a line break of
  // its own, hence the wrapping and the height of 170.
  title->wrap = true;
  menu->title = title;
  // Neither this button nor the return button gets a key: the menu's Show writes both texts from
  // labelName each time it opens.
  ButtonSimple* play = AddSimple(panel, "Play", {0, -50}, {460, 110}, Button::Style::Accent, 42);
  OnClick(play->node()->GetComponent<Button>(), menu, &MainFreeCoinMenu::OnClickPlayRewardAd);
  menu->playButton = play;
  ButtonSimple* ret = AddSimple(panel, "Return", {0, -162}, {320, 90}, Button::Style::Ghost, 36);
  OnClick(ret->node()->GetComponent<Button>(), menu, &MainFreeCoinMenu::OnClickReturn);
  menu->returnButton = ret;
  root->SetActive(false);
  return menu;
}

MainLoadingMenu* BuildLoadingMenu(Node* overlay, Node* control) {
  constexpr float h = 620;
  Node* root = overlay->AddChild("LoadingMenu");
  auto* menu = root->AddComponent<MainLoadingMenu>();
  menu->targetControl = control;
  Node* panel = BottomPanel(root, h);
  Button* back = AddHeading(panel, h, Key("Solar Systems"));
  menu->returnButton = back->node()->AddComponent<ButtonSimple>();
  OnClick(back, menu, &MainLoadingMenu::OnClickReturn);

  for (int i = 0; i < kSlotsPerPage; ++i) {
    // Four columns 162 apart and rows 130 apart, filled left to right and then downwards. Slot
    // button 5 is in column 1 and row 1, at (-81, 6).
    const glm::vec2 at{-243.0f + 162.0f * (i % 4), 136.0f - 130.0f * (i / 4)};
    Button* b = AddButton(panel, "Slot" + std::to_string(i), at, {150, 118}, Button::Style::Ghost);
    b->rounding = 26;
    // The slot has to sit on the button's own node, since ConfigLabel looks there for the Button
    // whose style it changes.
    auto* slot = b->node()->AddComponent<MainLoadingButton>();
    slot->target = menu;
    slot->indexLabel = AddLabel(b->node(), "Index", {0, 14}, {140, 60}, 48);
    slot->stateLabel = AddLabel(b->node(), "State", {0, -34}, {140, 36}, 30);
    slot->stateLabel->color = {1, 0.85f, 0.45f, 1};
    // The current slot is framed in gold.
    Node* mark = At(b->node(), "Current", {0, 0});
    auto* frame = mark->AddComponent<Panel>();
    // The frame reaches 4 units past the 150 x 118 button on each side, so its border shows around
    // the slot.
    frame->size = {158, 126};
    frame->rounding = 28;
    frame->top = {1, 0.8f, 0.35f, 0.10f};
    frame->bottom = {1, 0.8f, 0.35f, 0.18f};
    frame->border = {1, 0.82f, 0.38f, 1};
    frame->shadow = 0;
    // The frame covers the whole button, so as a raycast target it could take the taps meant for
    // the slot.
    frame->raycastTarget = false;
    mark->SetActive(false);
    slot->currentMark = mark;
    // The order of this list gives the slot numbers: SlotNumber counts from a button's place in it
    // and takes the list's size as the length of a page. Leaving a button out would renumber the
    // slots after it.
    menu->buttons.emplace_back(slot);
  }

  // The paging row lies 62 above the bottom edge, as the heading lies 62 below the top: -310 + 62
  // = -248 here.
  const float pagingY = -h / 2 + 62;
  Button* prev = AddButton(panel, "Prev", {-200, pagingY}, {120, 92}, Button::Style::Round, "arrow");
  prev->iconFlipX = true;
  OnClick(prev, menu, &MainLoadingMenu::PrevPage);
  Button* next = AddButton(panel, "Next", {200, pagingY}, {120, 92}, Button::Style::Round, "arrow");
  OnClick(next, menu, &MainLoadingMenu::NextPage);
  menu->prevButton = prev->node();
  menu->nextButton = next->node();
  menu->pageLabel = AddLabel(panel, "Page", {0, pagingY}, {220, 60}, 36);
  menu->pageLabel->color = theme::kTextDim;

  root->SetActive(false);
  return menu;
}

MainOptionMenu* BuildOptionMenu(Node* overlay, Node* control) {
  constexpr float h = 540;
  Node* root = overlay->AddChild("OptionMenu");
  auto* menu = root->AddComponent<MainOptionMenu>();
  menu->targetControl = control;
  Node* panel = BottomPanel(root, h);
  menu->main = panel;
  Button* back = AddHeading(panel, h, Key("Options"));
  menu->retrunButton = back->node()->AddComponent<ButtonSimple>();
  OnClick(back, menu, &MainOptionMenu::OnClickReturn);

  const glm::vec2 size{318, 100};
  // Two columns 326 apart and rows 118 apart, counted along the row first: at(3) is column 1, row
  // 1, which gives (163, -18).
  auto at = [](int i) { return glm::vec2(-163.0f + 326.0f * (i % 2), 100.0f - 118.0f * (i / 2)); };
  // Sound and RewardAd are made without a key, so their texts are left to the menu; the other
  // options have fixed keys.
  ButtonSimple* sound = AddSimple(panel, "Sound", at(0), size, Button::Style::Primary, 32);
  OnClick(sound->node()->GetComponent<Button>(), menu, &MainOptionMenu::OnClickSoundButton);
  menu->soundButton = sound;
  ButtonSimple* reward = AddSimple(panel, "RewardAd", at(1), size, Button::Style::Primary, 32);
  OnClick(reward->node()->GetComponent<Button>(), menu, &MainOptionMenu::OnClickRewardAd);
  menu->rewardAdButton = reward;
  ButtonSimple* language = AddSimple(panel, "Language", at(2), size, Button::Style::Primary, 32, Key("Language"));
  OnClick(language->node()->GetComponent<Button>(), menu, &MainOptionMenu::OnClickLanguageButton);
  menu->languageButton = language;
  ButtonSimple* policy =
      AddSimple(panel, "PrivacyPolicy", at(3), size, Button::Style::Ghost, 32, Key("Privacy Policy"));
  OnClick(policy->node()->GetComponent<Button>(), menu, &MainOptionMenu::OnClickPrivacyPolicy);
  menu->privacyPolicyButton = policy;
  ButtonSimple* more = AddSimple(panel, "MoreApps", at(4), size, Button::Style::Ghost, 32, Key("More Apps"));
  OnClick(more->node()->GetComponent<Button>(), menu, &MainOptionMenu::OnClickMoreApp);
  ButtonSimple* privacy =
      AddSimple(panel, "ChangePrivacy", at(5), size, Button::Style::Ghost, 32, Key("Privacy Settings"));
  OnClick(privacy->node()->GetComponent<Button>(), menu, &MainOptionMenu::OnClickChangePrivacy);
  menu->changePrivacyButton = privacy;

  root->SetActive(false);
  return menu;
}

MainLanguageMenu* BuildLanguageMenu(Node* overlay, Node* control) {
  constexpr float h = 540;
  Node* root = overlay->AddChild("LanguageMenu");
  auto* menu = root->AddComponent<MainLanguageMenu>();
  menu->targetControl = control;
  Node* panel = BottomPanel(root, h);
  Button* back = AddHeading(panel, h, Key("Language"));
  OnClick(back, menu, &MainLanguageMenu::OnClickReturn);
  // The three names are shown together whatever language is in use, so their characters are given
  // to the UI system here. Without a current UI system this step is skipped.
  if (UiSystem* ui = UiSystem::Current())
    for (const char* name : kAutonyms) ui->AddGlyphText(name);
  // The tap handlers keep a handle rather than the bare pointer, so a tap after the menu is gone
  // finds null and does nothing.
  Handle<Component> self(menu);
  for (int i = 0; i < 3; ++i) {
    // Rows 118 apart for buttons 104 tall leave 14 between them; the centres are at 70, -48 and
    // -166.
    Button* b = AddButton(panel, "Language" + std::to_string(i), {0, 70.0f - 118.0f * i}, {620, 104},
                          Button::Style::Primary);
    // Set as plain text, not by key, so a change of language leaves the name as it is. The smaller
    // line below has a key and is translated.
    AddLabel(b->node(), "Name", {0, 12}, {580, 54}, 42)->SetText(kAutonyms[static_cast<std::size_t>(i)]);
    Label* local = AddLabel(b->node(), "Local", {0, -30}, {580, 32}, 24);
    local->SetKey(std::string(kLanguageKeys[static_cast<std::size_t>(i)]));
    local->color = theme::kTextDim;
    // A lambda takes the place of OnClick because SelectLanguage needs the button's number. It is
    // captured by value, so each button keeps its own.
    b->AddListener([self, i] {
      if (auto* m = static_cast<MainLanguageMenu*>(self.get())) m->SelectLanguage(i);
    });
    // MarkCurrent compares the place in this list with the stored language number, so the buttons
    // must be added in language order.
    menu->languageButtons.emplace_back(b);
  }
  root->SetActive(false);
  return menu;
}

MainQuitMenu* BuildQuitMenu(Node* overlay, Node* control) {
  Node* root = overlay->AddChild("QuitMenu");
  auto* menu = root->AddComponent<MainQuitMenu>();
  menu->targetControl = control;
  // A veil over the hub: the question is the only thing to answer.
  auto* veil = At(root, "Veil", {0, 0})->AddComponent<Panel>();
  // The size carries the veil far past the panel on every side; with square corners, a clear
  // border and no shadow it has no visible outline.
  veil->size = {4000, 4000};
  veil->rounding = 0;
  veil->top = {0, 0, 0.02f, 0.55f};
  veil->bottom = {0, 0, 0.02f, 0.55f};
  veil->border = {0, 0, 0, 0};
  veil->shadow = 0;
  Node* panel = At(root, "Panel", {0, 0});
  panel->AddComponent<ScaleTween>()->Finish();
  panel->AddComponent<Panel>()->size = {600, 320};
  menu->title = AddLabel(panel, "Title", {0, 72}, {560, 80}, 50);
  // Makes one answer: the icon left of the button's centre, the label right of it, and a CCButton
  // set up with the quit menu's own node and a message name. The names are plain strings, so a
  // misspelt one would still compile.
  auto addAnswer = [&](const char* name, float x, Button::Style style, const char* icon, const char* message) {
    Button* b = AddButton(panel, name, {x, -62}, {240, 104}, style);
    auto* mark = At(b->node(), "Icon", {-66, 0})->AddComponent<Image>(icon);
    mark->size = {40, 40};
    auto* answer = b->node()->AddComponent<CCButton>();
    answer->label = AddLabel(b->node(), "Label", {22, 0}, {130, 70}, 40);
    answer->ConfigButton(root, message, 0);
    return answer;
  };
  // The answers are 240 wide and centred 140 either side of the middle, which leaves 40 between
  // them and 40 to each edge of the 600-wide panel.
  menu->yesButton = addAnswer("Yes", -140, Button::Style::Danger, "check", "OnClickYes");
  menu->noButton = addAnswer("No", 140, Button::Style::Ghost, "cross", "OnClickNo");
  root->SetActive(false);
  return menu;
}

}  // namespace

void Build(Node* overlay, MainSceneControl& control) {
  // The control's node is the target of all six menus, and its parent is where the star sky is
  // looked for below.
  Node* target = control.node();
  control.coinMenu = BuildCoinMenu(overlay, target);
  control.freeCoinMenu = BuildFreeCoinMenu(overlay, target);
  control.loadingMenu = BuildLoadingMenu(overlay, target);
  control.optionMenu = BuildOptionMenu(overlay, target);
  control.languageMenu = BuildLanguageMenu(overlay, target);
  control.quitMenu = BuildQuitMenu(overlay, target);
  // The hub's star sky turns slowly behind the system.
  if (Node* scene = target->parent())
    if (Node* sky = scene->Find("StarField")) sky->AddComponent<NebulaScript>()->speed = 0.6f;
}

void Register() {
  // Lasts for the whole run, so a repeated call does not add Build again and the menus are not
  // built twice for one scene.
  static bool registered = false;
  if (registered) return;
  registered = true;
  ShellLayout::AddMainSceneMenuBuilder(Build);
}

}  // namespace MainMenusLayout
