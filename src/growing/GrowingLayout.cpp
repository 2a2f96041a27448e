/*
 * Builds the whole growing screen in code: the camera, the top bar, the message line, the row of
 * rooms and the bottom panels, all wired to one GrowingPlanetMenu. The panel builders hand their
 * nodes or components to the menu and leave the panel switched off. Buttons wired with OnClick
 * call menu methods directly, while ButtonAP and ButtonGP send a named message to their panel.
 * Order matters: the factories come before Creator::share is read, the message line before the
 * panels that take it, and the rooms before the menu sizes its arrays.
 */
#include "growing/GrowingLayout.h"

#include <string>

#include "camera/CamManager.h"
#include "camera/GrowingTouchManager.h"
#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "economy/DisplayCoin.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Panel.h"
#include "engine/ui/ProgressBar.h"
#include "growing/GrowingDetailMenu.h"
#include "growing/GrowingManager.h"
#include "growing/GrowingPlanetMenu.h"
#include "growing/GrowingRoomButton.h"
#include "growing/GrowingRoomUnLock.h"
#include "menu/LayoutKit.h"
#include "menu/MessageLabel.h"
#include "menu/ProcessBarDisplay.h"
#include "menu/LayoutKit.h"
#include "simulation/Creator.h"
#include "simulation/SimulationTemplates.h"

using namespace engine;
using namespace engine::ui;
using LayoutKit::AddButton;
using LayoutKit::AddLabel;
using LayoutKit::At;
using LayoutKit::OnClick;

namespace GrowingLayout {

namespace {

// A bottom panel that the controller shows and hides.
Node* BottomPanel(Node* overlay, const std::string& name, float y, glm::vec2 size) {
  // y lifts the panel above the middle of the bottom edge. A panel placed at 200 with a height of
  // 300 covers 50 to 350.
  Node* n = overlay->AddChild(name);
  n->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, y));
  n->AddComponent<Panel>()->size = size;
  return n;
}

// The order of pushing into roomButtons must match each button's index, because the menu uses that
// index for its per-room arrays as well.
void BuildRooms(Node* overlay, GrowingPlanetMenu* menu) {
  Node* row = overlay->AddChild("Rooms");
  row->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(0, -292));
  menu->roomButtonMenu = row;
  for (int i = 0; i < kRooms; ++i) {
    // With four rooms the centres fall at -264, -88, 88 and 264, even about the middle. The step
    // of 176 leaves 12 between frames 164 wide. Another kRooms needs another start value to keep
    // the row centred.
    Node* n = At(row, "Room" + std::to_string(i), {-264.0f + 176.0f * i, 0});
    auto* b = n->AddComponent<Button>();
    b->style = Button::Style::Ghost;
    b->size = {164, 250};
    b->color = {1, 1, 1, 0};  // the frame draws the room; the button only takes the tap
    auto* frame = At(n, "Frame", {0, 0})->AddComponent<Panel>();
    frame->size = {164, 250};
    frame->rounding = 30;
    frame->top = {0.30f, 0.45f, 0.95f, 0.20f};
    frame->bottom = {0.10f, 0.15f, 0.40f, 0.35f};
    frame->border = {0.55f, 0.75f, 1.0f, 0.55f};
    frame->shadow = 0;
    // The frame covers the whole button, so it must let the tap through; the highlight and the
    // lock picture are set the same way.
    frame->raycastTarget = false;
    Node* select = At(n, "Select", {0, 0});
    auto* sel = select->AddComponent<Panel>();
    // Stands out 6 beyond the frame on each side. At 176 it fills the step between rooms exactly,
    // so it does not run into the neighbouring highlight.
    sel->size = {176, 262};
    sel->rounding = 34;
    sel->top = {1, 0.85f, 0.4f, 0.10f};
    sel->bottom = {1, 0.85f, 0.4f, 0.18f};
    sel->border = {1, 0.85f, 0.4f, 1};
    sel->shadow = 0;
    sel->raycastTarget = false;
    // Off until the room is picked; the menu switches it through ShowSelected.
    select->SetActive(false);

    // The menu keeps this component and not the labels, so the parts that change later are handed
    // over here.
    auto* room = n->AddComponent<GrowingRoomButton>();
    room->menu = menu;
    room->index = i;
    room->selectImage = select;
    room->slotLabel = AddLabel(n, "Slot", {0, 98}, {150, 40}, 28);
    room->slotLabel->color = {1, 0.88f, 0.45f, 1};
    // Up to five lines (state, blank, kind, blank, time left) between the slot name and the
    // bottom border; the lock sits above where a single line ("Unlock") falls.
    Label* msg = AddLabel(n, "Message", {0, -24}, {156, 180}, 22);
    msg->wrap = true;
    room->messageLabel = msg;
    Node* lock = At(n, "Lock", {0, 50});
    auto* lockImage = lock->AddComponent<Image>("lock");
    lockImage->size = {56, 56};
    lockImage->color = {0.85f, 0.9f, 1, 0.9f};
    lockImage->raycastTarget = false;
    room->LockImage = lock;
    menu->roomButtons.push_back(room);
  }
}

void BuildCreateMenu(Node* overlay, GrowingPlanetMenu* menu) {
  Node* panel = BottomPanel(overlay, "CreateMenu", 200, {700, 300});
  AddLabel(panel, "Title", {0, 100}, {500, 60}, 40)->SetKey("Grow Planet");
  Button* close = AddButton(panel, "Close", {300, 100}, {80, 80}, Button::Style::Round, "cross");
  OnClick(close, menu, &GrowingPlanetMenu::OnClickCancelSelect);
  struct Choice {
    const char* key;
    const char* icon;
    void (GrowingPlanetMenu::*click)();
  };
  // The order here is the order on screen, at x -220, 0 and 220, and the first entry gets the
  // accent style. The key is both the node name and the caption's localization key, so a changed
  // key changes both.
  const Choice choices[] = {{"Star", "star", &GrowingPlanetMenu::CreateSun},
                            {"Gas Planet", "planet", &GrowingPlanetMenu::CreateGas},
                            {"Rock Planet", "circle", &GrowingPlanetMenu::CreateRock}};
  for (int i = 0; i < 3; ++i) {
    Node* cell = At(panel, choices[i].key, {-220.0f + 220.0f * i, -30});
    Button* b = AddButton(cell, "Button", {0, 14}, {200, 120}, i == 0 ? Button::Style::Accent : Button::Style::Primary,
                          choices[i].icon);
    b->iconSize = 64;
    OnClick(b, menu, choices[i].click);
    Label* l = AddLabel(cell, "Label", {0, -74}, {210, 40}, 28);
    l->SetKey(choices[i].key);
  }
  panel->SetActive(false);
  menu->createMenu = panel;
}

void BuildUnlockMenu(Node* overlay, GrowingPlanetMenu* menu, MessageLabel* message) {
  Node* panel = BottomPanel(overlay, "UnlockMenu", 200, {700, 260});
  // This component has to sit on the panel node itself, because the pay button below sends its
  // message there.
  auto* unlock = panel->AddComponent<GrowingRoomUnLock>();
  unlock->menu = menu;
  unlock->display = message;
  unlock->requireGP = kUnlockPrice;
  unlock->title = AddLabel(panel, "Title", {0, 70}, {500, 60}, 40);
  Button* close = AddButton(panel, "Close", {300, 70}, {80, 80}, Button::Style::Round, "cross");
  OnClick(close, menu, &GrowingPlanetMenu::OnClickCancelSelect);
  const LayoutKit::CostButton b =
      LayoutKit::AddCostButton(panel, "Unlock", {0, -40}, {300, 120}, Button::Style::Accent, "Unlock");
  Label* price = b.price;
  Label* caption = b.caption;
  // The ButtonGP shares a node with the visible button and is given its price and caption labels.
  // The handler is named by text, so renaming OnUnlockButtonClick means changing this string too;
  // the compiler will not notice a mismatch.
  auto* gp = b.button->node()->AddComponent<ButtonGP>();
  gp->target = panel;
  gp->func = "OnUnlockButtonClick";
  gp->message = message;
  gp->amountLabel = price;
  gp->title = caption;
  unlock->unlockButton = gp;
  panel->SetActive(false);
  menu->unlockMenu = unlock;
}

// The lower part of this panel is shared: the hurry message, the two cost buttons and the convert
// button overlap there, so GrowingDetailMenu has to show them in turn.
void BuildDetailMenu(Node* overlay, GrowingPlanetMenu* menu, MessageLabel* message) {
  Node* panel = BottomPanel(overlay, "DetailMenu", 210, {700, 340});
  auto* detail = panel->AddComponent<GrowingDetailMenu>();
  detail->parentMenu = menu;
  detail->display = message;
  // Moved 40 to the left, so that the label, reaching from -250 to 170, stays clear of the close
  // button, which begins at 260.
  detail->slotLabel = AddLabel(panel, "Slot", {-40, 128}, {420, 50}, 36);
  Button* close = AddButton(panel, "Close", {300, 122}, {80, 80}, Button::Style::Round, "cross");
  OnClick(close, menu, &GrowingPlanetMenu::OnClickCancelSelect);
  detail->closeButton = close->node();

  Node* barNode = At(panel, "MassBar", {0, 56});
  auto* bar = barNode->AddComponent<ProgressBar>();
  bar->size = {600, 40};
  auto* massBar = barNode->AddComponent<ProcessBarDisplay>();
  massBar->bar = bar;
  massBar->valueLabel = AddLabel(barNode, "Value", {0, 0}, {560, 40}, 28);
  // The left edge is -225 - 75 = -300, the same as that of the bar, which is 600 wide.
  massBar->nameLabel = AddLabel(barNode, "Name", {-225, 40}, {150, 32}, 24, HAlign::Left);
  massBar->nameLabel->SetKey("Mass");
  massBar->nameLabel->color = theme::kTextDim;
  detail->massBar = massBar;
  detail->hurryMessage = AddLabel(panel, "Hurry", {0, -50}, {600, 56}, 38);

  // Two buttons 300 wide at -165 and 165 leave 30 between them and 35 to either edge of the panel.
  const LayoutKit::CostButton add =
      LayoutKit::AddCostButton(panel, "AddMass", {-165, -62}, {300, 120}, Button::Style::Primary, "Add Mass");
  Label* price = add.price;
  Label* caption = add.caption;
  auto* ap = add.button->node()->AddComponent<ButtonAP>();
  // The message goes to the panel node, where GrowingDetailMenu sits, and the text in func must
  // match the name it answers to. The ButtonGP below follows the same rule.
  ap->target = panel;
  ap->func = "OnClickAddMass";
  ap->message = message;
  ap->amountLabel = price;
  ap->title = caption;
  detail->addMassButton = ap;

  const LayoutKit::CostButton instant =
      LayoutKit::AddCostButton(panel, "Instant", {165, -62}, {300, 120}, Button::Style::Accent, "Instant Complete");
  auto* gp = instant.button->node()->AddComponent<ButtonGP>();
  gp->target = panel;
  gp->func = "InstantComplete";
  gp->message = message;
  gp->amountLabel = instant.price;
  gp->title = instant.caption;
  detail->instantButton = gp;

  // Spans -230 to 230 and so lies over both cost buttons, which is why it starts hidden. Its click
  // goes to the menu and not to the detail panel; ConvertPlanet checks for itself that the seed is
  // complete.
  Button* convert = AddButton(panel, "Convert", {0, -62}, {460, 120}, Button::Style::Accent, "check");
  convert->captionKey = "Convert";
  OnClick(convert, menu, &GrowingPlanetMenu::ConvertPlanet);
  convert->node()->SetActive(false);
  detail->convertButton = convert->node();

  panel->SetActive(false);
  menu->detailMenu = detail;
}

// There is no close button here: ConvertPlanet leaves the menu busy, and FinishConvertPlanet,
// called by this one button, is the step that frees it.
void BuildPlanetMenu(Node* overlay, GrowingPlanetMenu* menu) {
  Node* panel = BottomPanel(overlay, "PlanetMenu", 200, {700, 200});
  Button* send = AddButton(panel, "Send", {0, 0}, {520, 120}, Button::Style::Accent, "planet");
  send->captionKey = "Send to Gallery";
  OnClick(send, menu, &GrowingPlanetMenu::FinishConvertPlanet);
  panel->SetActive(false);
  menu->planetMenu = panel;
}

}  // namespace

void BuildPlanetGrowing(World& world) {
  // Comes first because the builders below give labels and buttons their texts by localization
  // key.
  Localization::Instance().EnsureLoaded();
  Node* root = world.CreateNode("PlanetGrowing");
  SimulationTemplates::BuildFactories(root);

  // The camera looks at the seed at the origin from far away with a narrow view: the view
  // angles the screen uses (0.48 to 1.5 degrees) frame the seed's debris rings.
  CamManager::RigSettings rig;
  // At distance 420 a full view angle of 0.7 degrees spans 2 * 420 * tan(0.35°), about 5.1 units.
  // The limits of 0.48 and 1.5 degrees give about 3.5 and 11 units.
  rig.distance = 420;
  rig.fieldOfView = 0.7f;
  rig.direction = {0, 0, 0};
  rig.farClip = 3000;
  CamManager* cam = CamManager::CreateRig(root, rig);
  cam->cam->backgroundColor = {0.012f, 0.016f, 0.045f, 1};
  LayoutKit::AddStarQuad(cam->cam->node(), 2500, 80, {2, 2});
  root->AddChild("TouchManager")->AddComponent<GrowingTouchManager>();

  Node* overlay = world.CreateNode("GrowingOverlay");
  Node* control = root->AddChild("GrowingPlanetMenu");
  auto* manager = control->AddComponent<GrowingManager>();
  auto* menu = control->AddComponent<GrowingPlanetMenu>();
  // The menu tolerates a missing manager, but then it loads no counters, credits no time away and
  // treats only room 0 as open.
  menu->manager = manager;
  menu->camManager = cam;
  // Without a creator the zone stays unset, and ClearAllAsteroid then does nothing.
  if (Creator* creator = Creator::share) menu->asteroidZone = creator->asteroidZone;

  // The heading: leave, the gallery count, the points.
  {
    Node* top = overlay->AddChild("TopBar");
    top->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(0, -76));
    auto* bar = top->AddComponent<Panel>();
    bar->size = {700, 132};
    bar->rounding = 40;
    Button* back = AddButton(top, "Exit", {-283, 0}, {86, 86}, Button::Style::Round, "arrow");
    back->iconFlipX = true;
    OnClick(back, menu, &GrowingPlanetMenu::ExitGrowingScene);
    // Kept so that the menu can hide the way out while a room is selected and bring it back when
    // the selection ends.
    menu->exitButton = back->node();
    menu->galleryLabel = AddLabel(top, "GalleryCount", {-30, 0}, {320, 60}, 30);
    DisplayCoin::AddTo(top, {.iconX = 175, .labelX = 270, .apY = 24, .labelWidth = 150, .font = 28});
  }
  MessageLabel* message = nullptr;
  {
    Node* n = overlay->AddChild("Message");
    // The line covers 400 to 460 above the bottom edge, clear of the tallest panel, which ends at
    // 210 + 170 = 380.
    n->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, 430));
    auto* l = n->AddComponent<Label>();
    l->size = {680, 60};
    l->fontSize = 38;
    // Alpha 0 keeps the line unseen when the screen opens.
    l->color = {1, 1, 1, 0};
    message = n->AddComponent<MessageLabel>();
    message->LabelMessage = l;
    menu->message = message;
  }
  BuildRooms(overlay, menu);
  BuildCreateMenu(overlay, menu);
  BuildUnlockMenu(overlay, menu, message);
  BuildDetailMenu(overlay, menu, message);
  BuildPlanetMenu(overlay, menu);
  // Gives the menu one seed slot and one flag for each button that BuildRooms added. Called before
  // BuildRooms, it would leave both arrays empty.
  menu->CreateRoomArrays();
}

// Ties the builder to the name kScreen, so this has to run before the screen is asked for by that
// name.
void RegisterScreen() { World::RegisterScreen(kScreen, BuildPlanetGrowing); }

}  // namespace GrowingLayout
