/*
 * Builds one page of widgets under a single root node and connects them to a small menu component
 * on that node. A tap or a slider move travels as a named message from the widget to its target
 * node, where a handler of the menu shows a notice, moves the selection or redraws a number. While
 * the panels are built, the menu is given handles to the widgets it has to change. The language is
 * settled before any text is made, and the menu is marked ready last, so that values set during
 * the build do not act as input.
 */
#include "app/checks/UiCheck.h"

#include <string>
#include <string_view>

#include "engine/Node.h"
#include "engine/World.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "engine/ui/ScaleTween.h"
#include "engine/ui/Slider.h"
#include "menu/ButtonIndex.h"
#include "menu/ButtonSelect.h"
#include "menu/ButtonSimple.h"
#include "menu/CCButton.h"
#include "menu/CCMenu.h"
#include "menu/ControlBar.h"
#include "menu/ControlDigitBar.h"
#include "menu/MessageLabel.h"
#include "menu/ProcessBarDisplay.h"
#include "menu/ValueLabel.h"

using namespace engine;
using namespace engine::ui;

namespace {

// The page's menu and controller in one: it receives the widgets' named messages.
class UiCheckMenu : public CCMenu {
 public:
  // BuildUiCheck fills the handles that the handlers read as it makes the panels. A handler tests
  // its handles before use, so a message that comes before they are filled changes nothing.
  Handle<MessageLabel> message;
  Handle<ButtonSelect> speedScale;
  Handle<ValueLabel> lengthValue;
  Handle<ControlBar> revolutionBar;
  Handle<ProcessBarDisplay> mass;
  Handle<Label> revolutionCaption;

  void Awake() override {
    // These strings are the only link to the widgets. Each must equal the name given further down
    // to ConfigButton, func, function or Send, and renaming one side alone breaks the link.
    OnMessage("OnClickCheckButton", &UiCheckMenu::OnClickCheckButton);
    OnMessage("OnSpeedScale", &UiCheckMenu::OnSpeedScale);
    OnMessage("OnRevolutionChange", &UiCheckMenu::OnRevolutionChange);
    OnMessage("OnSpeedChange", &UiCheckMenu::OnSpeedChange);
    OnMessage("SelectLanguage", &UiCheckMenu::SelectLanguage);
  }

  void OnClickCheckButton(int index) {
    // Index 1 is the "Add Orbit" button, which answers with the refusal text. The other buttons
    // report their number, for example "Clicked 0" for "Confirm" in English.
    if (index == 1 && message) message->ShowMessage(GetString("Not Enough AP"));
    else if (message) message->ShowMessage(GetString("Clicked") + " " + std::to_string(index));
  }
  void OnSpeedScale(int index) {
    if (!speedScale) return;
    // Select first, then read: the notice below has to show the value of the button just chosen,
    // not of the one before.
    speedScale->SelectIndex(index);
    if (message) message->ShowMessage(GetString("Selected") + " x" + std::to_string(speedScale->GetCurrentValue()));
  }
  void OnRevolutionChange() {
    if (!isInitial || !revolutionBar || !mass) return;
    // Maps the slider's 0 to 360 onto the mass bar's 0 to 1000. The starting value 234 gives 234 *
    // 1000 / 360 = 650, the same number that the build shows at first.
    mass->DisplayValue(revolutionBar->currentValue * 1000 / 360);
  }
  // The speed bar sends this name, but nothing else on the page depends on the speed.
  void OnSpeedChange() {}
  // For this run only: the check screen never stores a language.
  void SelectLanguage(int number) {
    // The language changes before RefreshTexts runs, so that the number is written again under the
    // new one.
    Localization::Instance().SetCurrentLanguage(LanguageName(number));
    RefreshTexts();
  }
  void RefreshTexts() {
    if (lengthValue) lengthValue->ConfigValueDigit3(12.3456f);
  }
  void MarkReady() { isInitial = true; }
};

// The position is relative to the parent, so the coordinates in a panel count from that panel's
// centre. Names may repeat, as they do for the stars and the scale buttons.
Node* At(Node* parent, const char* name, glm::vec2 p) {
  Node* n = parent->AddChild(name);
  n->SetLocalPosition({p.x, p.y, 0});
  return n;
}

// For left (right) alignment p.x is the box's left (right) edge; otherwise its centre.
Label* AddLabel(Node* parent, const char* name, glm::vec2 p, glm::vec2 size, float font, HAlign align = HAlign::Center) {
  // The node stands at the centre of its box, so the given edge moves inwards by half the width. A
  // left edge of -310 with a width of 400 puts the node at -110; a right edge of 318 with a width
  // of 130 puts it at 253.
  if (align == HAlign::Left) p.x += size.x * 0.5f;
  if (align == HAlign::Right) p.x -= size.x * 0.5f;
  auto* l = At(parent, name, p)->AddComponent<Label>();
  l->size = size;
  l->fontSize = font;
  l->align = align;
  return l;
}

Label* AddCaption(Node* parent, std::string_view key, glm::vec2 p, glm::vec2 size, float font,
                  HAlign align = HAlign::Center, Color color = {1, 1, 1, 1}) {
  // The key is both the node's name and the text key. It is copied into a string first because a
  // string_view need not end in a null character.
  Label* l = AddLabel(parent, std::string(key).c_str(), p, size, font, align);
  l->SetKey(std::string(key));
  l->color = color;
  return l;
}

// A toolkit button with a CCButton that reports `index` to the menu.
Button* AddCheckButton(Node* parent, Node* menu, std::string_view key, glm::vec2 p, glm::vec2 size, Button::Style style,
                       int index, const char* icon = "") {
  Node* n = At(parent, std::string(key).c_str(), p);
  auto* b = n->AddComponent<Button>();
  b->size = size;
  b->style = style;
  b->icon = icon;
  b->captionKey = std::string(key);
  b->captionSize = 38;
  auto* cc = n->AddComponent<CCButton>();
  // Here menu is the node that carries the UiCheckMenu, not the component itself, since messages
  // are sent to nodes.
  cc->ConfigButton(menu, "OnClickCheckButton", index);
  return b;
}

constexpr Color kSection{0.62f, 0.82f, 1.0f, 1};

}  // namespace

void BuildUiCheck(World& world) {
  auto& loc = Localization::Instance();
  // This has to come before the widgets: the notice is looked up once while the page is built, and
  // the language buttons take their look from the current language.
  loc.EnsureLoaded();
  if (auto run = LanguageForRun()) loc.SetCurrentLanguage(LanguageName(*run));

  Node* root = world.CreateNode("UiCheck");
  auto* menu = root->AddComponent<UiCheckMenu>();
  // Menu and controller share one node, so the widgets below use root as their message target.
  menu->targetControl = root;

  // Backdrop: deep space with two nebula glows (the check screen has no 3D scene behind it).
  {
    Node* bg = At(root, "Backdrop", {0, 0});
    auto* sky = bg->AddComponent<Image>("white");
    sky->size = {4000, 4000};
    sky->color = {0.02f, 0.03f, 0.08f, 1};
    auto* glowA = At(bg, "GlowA", {-220, 380})->AddComponent<Image>("glow");
    glowA->size = {900, 900};
    glowA->color = {0.35f, 0.20f, 0.75f, 0.55f};
    auto* glowB = At(bg, "GlowB", {260, -300})->AddComponent<Image>("glow");
    glowB->size = {1000, 1000};
    glowB->color = {0.10f, 0.40f, 0.80f, 0.45f};
    const glm::vec2 stars[] = {{-300, 600}, {-120, 520}, {200, 610}, {320, 450}, {-330, 120}, {310, 60}, {-250, -250}, {150, -520}, {-60, -600}, {330, -380}};
    int i = 0;
    for (glm::vec2 s : stars) {
      auto* st = At(bg, "Star", s)->AddComponent<Image>(i % 3 == 0 ? "star" : "circle");
      // Every third entry (0, 3, 6, 9) is a star picture of size 18. The others are dots, 9 wide
      // at odd indexes and 6 at even ones: index 1 gives 9, index 2 gives 6.
      float sz = i % 3 == 0 ? 18.0f : 6.0f + (i % 2) * 3;
      st->size = {sz, sz};
      st->color = {0.9f, 0.95f, 1, 0.8f};
      ++i;
    }
  }

  // Title bar, pinned to the top edge.
  {
    Node* top = root->AddChild("TopBar");
    // The bar is 124 high, so a centre 72 below the edge leaves a gap of 10 above it.
    top->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(0, -72));
    auto* bar = top->AddComponent<Panel>();
    bar->size = {700, 124};
    bar->rounding = 40;
    AddCaption(top, Key("Widget Check"), {0, 0}, {480, 100}, 56);
    auto* back = At(top, "Back", {-285, 0})->AddComponent<Button>();
    back->style = Button::Style::Round;
    back->size = {96, 96};
    back->icon = "arrow";
    back->iconFlipX = true;
    auto* home = At(top, "Home", {285, 0})->AddComponent<Button>();
    home->style = Button::Style::Round;
    home->size = {96, 96};
    home->icon = "home";
  }

  Node* page = root->AddChild("Page");
  page->AddComponent<ScaleTween>()->Finish();
  // The panels are 680 wide with their edge at -340, which leaves a margin of 30.
  const float left = -310;  // the panels' inner left edge

  // Buttons in their looks.
  {
    Node* p = At(page, "ButtonsPanel", {0, 372});
    p->AddComponent<Panel>()->size = {680, 262};
    AddCaption(p, Key("Buttons"), {left, 100}, {400, 44}, 32, HAlign::Left, kSection);
    // Four buttons in two columns: 306 wide at -163 and 163, they leave a gap of 20 between them.
    // The numbers 0 to 3 are what OnClickCheckButton receives.
    AddCheckButton(p, root, Key("Confirm"), {-163, 24}, {306, 96}, Button::Style::Primary, 0, "check");
    Button* add = AddCheckButton(p, root, Key("Add Orbit"), {163, 24}, {306, 96}, Button::Style::Accent, 1, "plus");
    // Its price as a badge on the upper edge.
    Node* badge = At(add->node(), "Price", {96, 50});
    auto* pill = badge->AddComponent<Panel>();
    pill->size = {116, 44};
    // Half the height of 44, which makes the ends fully round.
    pill->rounding = 22;
    pill->top = {0.10f, 0.12f, 0.25f, 1};
    pill->bottom = {0.05f, 0.06f, 0.14f, 1};
    pill->border = {1, 0.8f, 0.35f, 1};
    pill->shadow = 0.5f;
    // The badge lies over part of the button, so it must let taps through to it.
    pill->raycastTarget = false;
    auto* price = AddLabel(badge, "Amount", {0, 0}, {116, 40}, 26);
    price->SetText("15 AP");
    price->color = {1, 0.88f, 0.45f, 1};
    AddCheckButton(p, root, Key("Destroy"), {-163, -82}, {306, 96}, Button::Style::Danger, 2, "cross");
    Button* locked = AddCheckButton(p, root, Key("Locked"), {163, -82}, {306, 96}, Button::Style::Primary, 3, "lock");
    // AddCheckButton returns only the Button, so the CCButton is fetched from the same node to be
    // switched off.
    locked->node()->GetComponent<CCButton>()->ClickEnable(false);
  }

  // A selection row.
  {
    Node* p = At(page, "SelectPanel", {0, 172});
    p->AddComponent<Panel>()->size = {680, 118};
    AddCaption(p, Key("Speed Scale"), {left, 0}, {200, 60}, 32, HAlign::Left, kSection);
    Node* row = At(p, "Row", {118, 0});
    auto* select = row->AddComponent<ButtonSelect>();
    // A tap takes two steps: the ButtonIndex sends OnClickButton to the row, and the ButtonSelect
    // there sends OnSpeedScale to root.
    select->target = root;
    select->func = "OnSpeedScale";
    const int values[] = {1, 2, 5, 10};
    for (int i = 0; i < 4; ++i) {
      // The centres are -162, -54, 54 and 162. With a width of 94 that leaves 14 between
      // neighbours.
      Node* bn = At(row, "Scale", {-162.0f + 108.0f * i, 0});
      auto* b = bn->AddComponent<Button>();
      b->style = Button::Style::Ghost;
      b->size = {94, 84};
      b->rounding = 22;
      auto* bi = bn->AddComponent<ButtonIndex>();
      bi->label = AddLabel(bn, "Value", {0, 0}, {90, 60}, 36);
      bi->index = i;
      bi->target = row;
      bi->func = "OnClickButton";
      // The button joins the list before the next call refers to it by its index.
      select->buttons.push_back(bi);
      select->InitialButtonValue(i, values[i]);
    }
    Node* mark = At(row, "SelectMark", {0, 0});
    auto* ring = mark->AddComponent<Panel>();
    // The frame is 12 larger than a button in both directions, so it stands out by 6 on each side.
    // Its fill has alpha 0, which leaves only the border to see.
    ring->size = {106, 96};
    ring->rounding = 26;
    ring->top = ring->bottom = {1, 1, 1, 0};
    ring->border = {1.0f, 0.8f, 0.3f, 1};
    ring->shadow = 0;
    // The frame covers the chosen button and must not catch its taps.
    ring->raycastTarget = false;
    select->selectMark = mark;
    // This takes a value, not an index: 5 belongs to the third button. It comes after the list and
    // the mark are set, since it needs both.
    select->SelectValue(5);
    menu->speedScale = select;
  }

  // Sliders and a progress bar with read-outs.
  {
    Node* p = At(page, "SlidersPanel", {0, -32});
    p->AddComponent<Panel>()->size = {680, 270};
    AddCaption(p, Key("Sliders"), {left, 108}, {400, 44}, 32, HAlign::Left, kSection);

    AddCaption(p, Key("Revolution"), {left, 62}, {300, 40}, 28, HAlign::Left);
    Node* bar = At(p, "RevolutionBar", {0, 24});
    auto* rev = bar->AddComponent<ControlBar>();
    // The slider reaches from -320 to 180 and the read-out from 188 to 318, so the two do not
    // overlap.
    rev->slider = At(bar, "Slider", {-70, 0})->AddComponent<Slider>();
    rev->slider->size = {500, 70};
    rev->valueLabel = AddLabel(bar, "Value", {318, 0}, {130, 50}, 34, HAlign::Right);
    rev->symbol = "º";
    rev->target = root;
    rev->function = "OnRevolutionChange";
    // Wire comes after the slider, the label and the target are set, and before the first value is
    // given below.
    rev->Wire();

    AddCaption(p, Key("Speed"), {left, -20}, {300, 40}, 28, HAlign::Left);
    Node* digit = At(p, "SpeedBar", {0, -58});
    auto* speed = digit->AddComponent<ControlDigitBar>();
    speed->slider = At(digit, "Slider", {-70, 0})->AddComponent<Slider>();
    speed->slider->size = {500, 70};
    speed->slider->fillStart = {1.0f, 0.8f, 0.3f, 1};
    speed->slider->fillEnd = {1.0f, 0.45f, 0.2f, 1};
    speed->valueLabel = AddLabel(digit, "Value", {318, 0}, {150, 50}, 30, HAlign::Right);
    speed->symbol = "u/s";
    speed->target = root;
    speed->function = "OnSpeedChange";
    speed->Wire();

    Node* massNode = At(p, "Mass", {0, -106});
    auto* mass = massNode->AddComponent<ProcessBarDisplay>();
    mass->nameLabel = AddCaption(massNode, Key("Mass"), {left, 0}, {110, 40}, 28, HAlign::Left);
    mass->bar = At(massNode, "Bar", {-10, 0})->AddComponent<ProgressBar>();
    mass->bar->size = {370, 36};
    mass->valueLabel = AddLabel(massNode, "Value", {318, 0}, {120, 44}, 30, HAlign::Right);
    mass->symbol = " t";
    // This range has to match the factor of 1000 in OnRevolutionChange.
    mass->Config(0, 1000);

    menu->revolutionBar = rev;
    menu->mass = mass;
    // The first values are set while the menu is not yet marked ready, so OnRevolutionChange does
    // not pass them on. The mass therefore gets its matching 650 directly.
    rev->ConfigInitialValue(234, 0, 360);
    speed->ConfigInitialValue(500, 0, 2000);
    mass->DisplayValue(650);
  }

  // Value labels in each format, as stat tiles: caption above, number below.
  {
    Node* p = At(page, "ValuesPanel", {0, -272});
    p->AddComponent<Panel>()->size = {680, 190};
    AddCaption(p, Key("Values"), {left, 66}, {300, 40}, 32, HAlign::Left, kSection);
    struct Tile {
      std::string_view key;
      glm::vec2 at;
    };
    const Tile tiles[] = {{Key("Earned Mass"), {-165, 18}}, {Key("Orbit Length"), {165, 18}}, {Key("Max AP"), {-165, -52}}, {Key("Revolution"), {165, -52}}};
    // Same order as tiles, so the fixed indexes below depend on the order of that table.
    ValueLabel* values[4];
    for (int i = 0; i < 4; ++i) {
      Node* n = At(p, std::string(tiles[i].key).c_str(), tiles[i].at);
      auto* v = n->AddComponent<ValueLabel>();
      // Caption and number share a tile 290 wide, from -145 to 145. Tile centres 330 apart leave
      // 40 between the columns.
      v->title = AddCaption(n, tiles[i].key, {-145, 0}, {150, 36}, 24, HAlign::Left, {0.70f, 0.78f, 0.92f, 1});
      v->numberLabel = AddLabel(n, "Number", {145, 0}, {170, 44}, 32, HAlign::Right);
      values[i] = v;
    }
    values[0]->symbol = " t";
    values[0]->ConfigValue(std::uint64_t{1234567});
    // RefreshTexts writes the same number again after a language change; keep the two equal, or
    // the tile would change its value with the language.
    values[1]->ConfigValueDigit3(12.3456f);
    values[2]->ConfigValue(std::int32_t{350});
    values[3]->symbol = "s";
    values[3]->ConfigValueDigit2(2.5f);
    menu->lengthValue = values[1];
  }

  // The fading notice, held long enough to be seen (and photographed).
  {
    Node* n = At(page, "Message", {0, -400});
    auto* m = n->AddComponent<MessageLabel>();
    auto* l = n->AddComponent<Label>();
    l->size = {680, 60};
    l->fontSize = 40;
    // The message needs its label before the first ShowMessage.
    m->LabelMessage = l;
    m->ShowMessage(loc.Get("Not Enough AP"), 30.0f);
    menu->message = m;
  }

  // Language buttons and sprites, pinned to the bottom edge.
  {
    Node* bottom = root->AddChild("BottomBar");
    // The bar is 200 high, so a centre 108 above the edge leaves a gap of 8 below it.
    bottom->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, 108));
    auto* barPanel = bottom->AddComponent<Panel>();
    barPanel->size = {700, 200};
    barPanel->rounding = 40;
    AddCaption(bottom, Key("Language"), {-320, 70}, {300, 36}, 28, HAlign::Left, kSection);
    // Plain captions, not keys: each language is named in its own writing whatever the current one
    // is. The order must be that of LanguageName.
    const char* names[] = {"English", "繁體中文", "简体中文"};
    for (int i = 0; i < 3; ++i) {
      Node* bn = At(bottom, "LanguageButton", {-225.0f + 225.0f * i, 12});
      auto* b = bn->AddComponent<Button>();
      b->size = {212, 76};
      b->style = LanguageName(i) == loc.CurrentLanguage() ? Button::Style::Accent : Button::Style::Ghost;
      b->caption = names[i];
      b->captionSize = 34;
      bn->AddComponent<ButtonSimple>();
      // The listener holds a handle and asks it for the node at each tap, so nothing is sent once
      // the node is gone.
      Handle<Node> target(root);
      b->AddListener([target, i] {
        if (Node* t = target.get()) Send(t, "SelectLanguage", i);
      });
      b->AddListener([bottom, i] {
        // The chosen language's button takes the accent look.
        int k = 0;
        // The bar also holds the caption and the sprites, so k counts only the language buttons,
        // in the order they were added. A tap on the last one (i = 2) gives the first two the
        // ghost look and the third the accent.
        for (auto& c : bottom->children())
          if (auto* lb = c->GetComponent<Button>(); lb && c->name() == "LanguageButton")
            lb->style = (k++ == i) ? Button::Style::Accent : Button::Style::Ghost;
      });
    }
    const char* sprites[] = {"planet", "star", "coin", "camera", "gear", "ring", "glow"};
    const Color tints[] = {{0.55f, 0.8f, 1, 1}, {1, 0.85f, 0.35f, 1}, {1, 0.75f, 0.25f, 1}, {0.85f, 0.9f, 1, 1},
                           {0.7f, 0.75f, 0.9f, 1}, {0.5f, 1, 0.8f, 1}, {1, 0.5f, 0.8f, 1}};
    // sprites and tints are read by the same index, so a new picture needs an entry in both and a
    // higher count here. The centres run from -270 to 270 in steps of 90.
    for (int i = 0; i < 7; ++i) {
      auto* img = At(bottom, sprites[i], {-270.0f + 90.0f * i, -62})->AddComponent<Image>(sprites[i]);
      img->size = {50, 50};
      img->color = tints[i];
    }
  }
  // From here on, moving the revolution slider also moves the mass bar.
  menu->MarkReady();
}

// Only the builder is stored under the name; the page is made when the function is called with a
// world.
void RegisterUiCheckScreen() { World::RegisterScreen("UiCheck", [](World& w) { BuildUiCheck(w); }); }
