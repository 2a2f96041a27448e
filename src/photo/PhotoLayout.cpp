/*
 * Builds the photo screen's node tree in code and wires each button to a method of the component
 * that handles it. BuildTakePhoto makes the camera rig and the TakePhotoControl first, because the
 * three views that follow (normal view, capture menu, album) take the control as their target and
 * hand their nodes back to it or to their own component. The capture menu and the album are
 * finished and then switched off, so the screen opens on the normal view. A sharing menu is added
 * at the end if a builder for it was set earlier.
 */
#include "photo/PhotoLayout.h"

#include <string>

#include "engine/Layers.h"
#include "engine/Node.h"
#include "engine/World.h"
#include "engine/gfx/Camera.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshFactory.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/TextureLibrary.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/Localization.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiSystem.h"
#include "model/SolarManager.h"
#include "photo/TakePhotoCam.h"
#include "photo/TakePhotoControl.h"
#include "photo/TakePhotoEnlarge.h"
#include "photo/TakePhotoGallery.h"
#include "photo/TakePhotoGalleryButton.h"
#include "photo/TakePhotoMenu.h"
#include "photo/TakePhotoShare.h"
#include "menu/LayoutKit.h"
#include "menu/MessageLabel.h"
#include "menu/LayoutKit.h"
#include "simulation/SimulationTemplates.h"
#include "simulation/SolarSlots.h"

using namespace engine;
using namespace engine::ui;
using LayoutKit::AddLabel;
using LayoutKit::At;
using LayoutKit::OnClick;

namespace PhotoLayout {

namespace {

// Holds the one builder in a function-local static, which is constructed on the first call, so it
// can be set from code that runs before main. It is empty until SetShareMenuBuilder fills it.
ShareMenuBuilder& ShareBuilder() {
  static ShareMenuBuilder builder;
  return builder;
}

constexpr float kCamDistance = 150.0f;
// The capture square is as wide as the reference screen. The masks, corner marks, shutter and
// message are all placed from this width, and the menu receives the same number.
constexpr int kManualWidth = static_cast<int>(UiSystem::kReferenceWidth);

Button* AddButton(Node* parent, const std::string& name, glm::vec2 p, glm::vec2 size, Button::Style style,
                  const char* icon = "", std::string_view captionKey = {}) {
  Button* b = LayoutKit::AddButton(parent, name, p, size, style, icon);
  // Without a key the button keeps its icon alone.
  if (!captionKey.empty()) {
    b->captionKey = std::string(captionKey);
    b->captionSize = 34;
  }
  return b;
}

Label* AddCaption(Node* parent, std::string_view key, glm::vec2 p, glm::vec2 size, float font) {
  Label* l = AddLabel(parent, std::string(key), p, size, font);
  l->SetKey(std::string(key));
  return l;
}

Image* AddSprite(Node* parent, const std::string& name, glm::vec2 p, glm::vec2 size, Color color,
                 const char* sprite = "white") {
  auto* img = At(parent, name, p)->AddComponent<Image>(sprite);
  img->size = size;
  img->color = color;
  return img;
}

// Far stars on their own layer and camera, so that zooming the view does not blow them up.
void AddSky(Node* root, Node* camNode, int skyLayer) {
  LayoutKit::AddSkyCamera(camNode, skyLayer);
  LayoutKit::AddSkyBox(root, 2000, skyLayer);
}

TakePhotoCam* BuildRig(Node* root) {
  const int skyLayer = Layers::NameToLayer("PhotoSky");
  Node* rig = root->AddChild("TakePhotoCam");
  Node* center = rig->AddChild("camCenter");
  center->SetLocalEulerAngles({90, 0, 0});  // home: straight down on the system
  Node* camNode = center->AddChild("cam");
  // The pivot's tilt of 90 degrees turns this offset into a position 150 units above the system.
  // Turning the pivot later swings the camera around it at the same distance, and TakePhotoCam
  // reads this offset back to work out its view angles.
  camNode->SetLocalPosition({0, 0, -kCamDistance});
  auto* cam = camNode->AddComponent<gfx::Camera>();
  cam->fieldOfView = 30;
  cam->nearClipPlane = 0.3f;
  cam->farClipPlane = 2000;
  cam->depth = -2;
  // Clearing depth alone and leaving out the sky layer keeps the stars from the sky's own camera
  // as the background of this one.
  cam->clearFlags = gfx::ClearFlags::Depth;
  cam->cullingMask = Layers::kEverything & ~Layers::Bit(skyLayer);
  AddSky(root, camNode, skyLayer);

  // The child is placed by the drag in screen directions and the parent is turned to the camera's
  // heading, so the child's world position is the drag in world directions.
  Node* movePoint = root->AddChild("movePoint");
  Node* moveRefPoint = movePoint->AddChild("moveRefPoint");
  // The ground plane of the drag, level with the system.
  Node* plane = root->AddChild(TakePhotoCam::kPlaneName);
  auto* collider = plane->AddComponent<physics::BoxCollider>(glm::vec3(4000, 0.01f, 4000));
  // Off by default: TakePhotoCam switches the plane on just for the casts that measure the drag
  // scale, and finds it among the hits by its node name.
  collider->SetEnabled(false);

  auto* tpc = rig->AddComponent<TakePhotoCam>();
  tpc->camCenter = center;
  tpc->cam = cam;
  tpc->movePoint = movePoint;
  tpc->moveRefPoint = moveRefPoint;
  tpc->testPlane = collider;
  // Set here too, because the component's Awake computes it only if cam is already assigned. A
  // view of 1080 by 1920 pixels gives (540, 960).
  tpc->screenCenter = glm::vec2(cam->pixelWidth(), cam->pixelHeight()) * 0.5f;
  return tpc;
}

// The normal view: leave, album, home, and the button that stops the scene for a picture.
void BuildWholeMenu(Node* overlay, TakePhotoControl* control) {
  Node* whole = overlay->AddChild("WholeMenu");
  control->wholeMenu = whole;
  {
    Node* top = At(whole, "TopBar", {0, 0});
    // Anchored to the middle of the upper edge. With its centre 76 below the edge, the bar of
    // height 132 starts 10 units from the top.
    top->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(0, -76));
    auto* bar = top->AddComponent<Panel>();
    bar->size = {700, 132};
    bar->rounding = 40;
    Button* quit = AddButton(top, "Quit", {-283, 0}, {96, 96}, Button::Style::Round, "arrow");
    // One arrow sprite serves both directions: mirrored for going back, as drawn for the album's
    // next page.
    quit->iconFlipX = true;
    OnClick(quit, control, &TakePhotoControl::OnClickQuitButton);
    AddCaption(top, Key("Photo Mode"), {0, 0}, {420, 80}, 54);
    Button* album = AddButton(top, "Album", {283, 0}, {96, 96}, Button::Style::Round, "planet");
    OnClick(album, control, &TakePhotoControl::OnClickGalleryButton);
  }
  {
    Node* bottom = At(whole, "Bottom", {0, 0});
    bottom->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, 150));
    Label* hint = AddCaption(bottom, Key("Drag to move, pinch to zoom"), {0, 130}, {680, 50}, 28);
    hint->color = {0.8f, 0.88f, 1, 0.8f};
    Button* shoot = AddButton(bottom, "Shoot", {0, 0}, {340, 120}, Button::Style::Accent, "camera", Key("Take Photo"));
    OnClick(shoot, control, &TakePhotoControl::OnClickStopButton);
    Button* home = AddButton(bottom, "Home", {270, 0}, {110, 110}, Button::Style::Round, "home");
    OnClick(home, control, &TakePhotoControl::OnClickHomeButton);
    // The control keeps the node so that TakePhotoCam can show it after a move of the view and
    // hide it when the flight home starts.
    control->homeButton = home->node();
  }
}

// Builds the capture view: a clear square with dimmed surroundings, a white sheet, a group with
// the buttons and marks, and a message line. The parts that change separately are siblings under
// the menu node, so one can be hidden without the others. The menu is left inactive.
TakePhotoMenu* BuildCaptureMenu(Node* overlay, TakePhotoControl* control) {
  Node* menuNode = overlay->AddChild("TakePhotoMenu");
  auto* menu = menuNode->AddComponent<TakePhotoMenu>();
  menu->control = control;
  menu->targetControl = control->node();
  menu->manualWidth = kManualWidth;
  const float w = static_cast<float>(kManualWidth);

  // The square itself is clear; the screen outside it is dimmed.
  Node* square = At(menuNode, "CaptureSquare", {0, 0});
  square->AddComponent<Image>("white")->color = {1, 1, 1, 0};
  // Half the mask's height is added to the square's edge, so the two touch without overlapping. If
  // w were 720, the square would end at y = 360 and this mask would reach from 360 to 1360. The
  // extra 80 in width hangs 40 over on each side.
  AddSprite(square, "MaskTop", {0, w / 2 + 500}, {w + 80, 1000}, {0.02f, 0.03f, 0.08f, 0.72f});
  AddSprite(square, "MaskBottom", {0, -w / 2 - 500}, {w + 80, 1000}, {0.02f, 0.03f, 0.08f, 0.72f});
  menu->captureSquare = square;

  Node* flash = At(menuNode, "WhiteSquare", {0, 0});
  flash->AddComponent<Image>("white")->color = {1, 1, 1, 0.92f};
  // Starts hidden; the menu holds the node to switch it on.
  flash->SetActive(false);
  menu->whiteSquare = flash;

  // The buttons and the frame marks: all hidden while the picture is read.
  Node* main = At(menuNode, "MainMenu", {0, 0});
  menu->mainMenu = main;
  for (int i = 0; i < 4; ++i) {
    // The low bit of i picks left or right, the next one bottom or top: 0 is lower left, 1 lower
    // right, 2 upper left and 3 upper right.
    const float sx = i % 2 ? 1.0f : -1.0f, sy = i / 2 ? 1.0f : -1.0f;
    const glm::vec2 corner{sx * (w / 2 - 30), sy * (w / 2 - 30)};
    // The two strokes form an angle that points outwards. At the upper right, measured from
    // corner, this one covers x -52 to 4 and y 23 to 29, and the vertical one x -2 to 4 and y -28
    // to 28, so they share the outer tip. The signs mirror this for the other three.
    AddSprite(main, "CornerH", corner + glm::vec2(-sx * 24, sy * 26), {56, 6}, {1, 1, 1, 0.9f});
    AddSprite(main, "CornerV", corner + glm::vec2(sx * 1, -sy * 0), {6, 56}, {1, 1, 1, 0.9f});
  }
  AddCaption(main, Key("Frame your system"), {0, w / 2 + 70}, {600, 60}, 38)->color = {0.85f, 0.92f, 1, 1};
  // The node sits on the square's upper right corner; the button is drawn inside the screen.
  Node* closeNode = At(main, "CloseButton", {0, 0});
  Button* close = AddButton(closeNode, "Close", {-36, 6}, {76, 76}, Button::Style::Round, "cross");
  OnClick(close, menu, &TakePhotoMenu::ReturnToMainMenu);
  menu->captureCloseButton = closeNode;
  Button* shutter = AddButton(main, "Shutter", {0, -w / 2 - 160}, {170, 170}, Button::Style::Round, "camera");
  // Half of the button's size of 170, which makes it a circle.
  shutter->rounding = 85;
  shutter->iconSize = 90;
  OnClick(shutter, menu, &TakePhotoMenu::OnClickTakePhoto);

  // Attached to the menu node and not to MainMenu, so it can stay visible while the buttons are
  // hidden. It covers 10 to 70 units below the square, and the shutter's upper edge follows at 75.
  Node* msg = At(menuNode, "Message", {0, -w / 2 - 40});
  auto* label = msg->AddComponent<Label>();
  label->size = {680, 60};
  label->fontSize = 36;
  // Alpha 0: the line is invisible until a message is shown.
  label->color = {1, 1, 1, 0};
  auto* message = msg->AddComponent<MessageLabel>();
  message->LabelMessage = label;
  menu->message = message;

  // Comes after the square, the white sheet, the close button and the message have been assigned,
  // and before the menu is switched off.
  menu->ConfigLayout();
  menuNode->SetActive(false);
  return menu;
}

// Builds the album: a title bar, a page of photo slots, a row of actions, and above them the
// delete question and the enlarged view. The last two hang on the album node instead of MainMenu,
// so they do not vanish with it. Creation order matters, since later siblings lie on top of
// earlier ones.
TakePhotoGallery* BuildAlbum(Node* overlay, TakePhotoControl* control) {
  Node* albumNode = overlay->AddChild("TakePhotoGallery");
  auto* album = albumNode->AddComponent<TakePhotoGallery>();
  album->control = control;
  album->targetControl = control->node();
  // A backdrop that also keeps touches off the scene.
  auto* back = albumNode->AddComponent<Panel>();
  back->size = {4000, 4000};
  back->rounding = 0;
  back->top = {0.02f, 0.03f, 0.09f, 0.96f};
  back->bottom = {0.01f, 0.015f, 0.05f, 0.96f};
  back->border = {0, 0, 0, 0};
  back->shadow = 0;

  Node* main = At(albumNode, "MainMenu", {0, 0});
  album->mainMenu = main;
  {
    Node* top = At(main, "TopBar", {0, 0});
    top->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(0, -76));
    auto* bar = top->AddComponent<Panel>();
    bar->size = {700, 132};
    bar->rounding = 40;
    Button* close = AddButton(top, "Close", {-283, 0}, {96, 96}, Button::Style::Round, "arrow");
    close->iconFlipX = true;
    OnClick(close, album, &TakePhotoGallery::OnClickBackButton);
    album->closeButton = close->node();
    AddCaption(top, Key("Album"), {0, 0}, {420, 80}, 54);
  }
  Node* page = At(main, "Page", {0, 0});
  auto* select = At(page, "SelectSquare", {0, 0})->AddComponent<Panel>();
  // Larger than a slot's 292, so the highlight stands out by 9 units on each side.
  select->size = {310, 310};
  select->rounding = 26;
  select->top = {1, 0.8f, 0.35f, 0.10f};
  select->bottom = {1, 0.8f, 0.35f, 0.05f};
  select->border = {1, 0.85f, 0.4f, 1};
  select->shadow = 0;
  // The highlight ends up above the slots, so it must let touches through to the tap areas below
  // it.
  select->raycastTarget = false;
  album->selectSquare = select->node();
  for (int i = 0; i < TakePhotoGallery::amount; ++i) {
    // Two columns, filled row by row from the top: slot 0 is at (-160, 300), slot 1 at (160, 300)
    // and slot 3 at (160, -10). Slots of 292 leave gaps of 28 across and 18 down.
    const glm::vec2 at{-160.0f + 320.0f * (i % 2), 300.0f - 310.0f * (i / 2)};
    Node* slot = At(page, "Slot" + std::to_string(i), at);
    auto* frame = slot->AddComponent<Panel>();
    frame->size = {292, 292};
    frame->rounding = 20;
    frame->top = {0.35f, 0.55f, 1.0f, 0.06f};
    frame->bottom = {0.35f, 0.55f, 1.0f, 0.12f};
    frame->border = {0.55f, 0.75f, 1.0f, 0.5f};
    frame->shadow = 0;
    frame->raycastTarget = false;
    auto* gb = slot->AddComponent<TakePhotoGalleryButton>();
    gb->control = album;
    // The same figure as the image's size below, so change both together. Inside the frame of 292
    // it leaves a border of 10 on each side.
    gb->imageWidth = 272;
    auto* img = At(slot, "Image", {0, 0})->AddComponent<Image>("white");
    img->size = {272, 272};
    img->rounding = 12;
    gb->image = img;
    auto* badge = At(slot, "Badge", {-100, -114})->AddComponent<Panel>();
    badge->size = {84, 44};
    badge->rounding = 20;
    badge->shadow = 0.3f;
    badge->raycastTarget = false;
    gb->indexlabel = AddLabel(badge->node(), "Index", {0, 0}, {84, 42}, 26);
    gb->indexlabel->color = {1, 0.88f, 0.45f, 1};
    gb->indexBadge = badge->node();
    // The tap area is on top of the picture.
    auto* tap = At(slot, "Tap", {0, 0})->AddComponent<Button>();
    tap->style = Button::Style::Ghost;
    tap->size = {292, 292};
    // Fully transparent, but still a button: it takes the tap for the whole slot, while the frame
    // and the badge have their raycast target off.
    tap->color = {1, 1, 1, 0};
    OnClick(tap, gb, &TakePhotoGalleryButton::OnClickButton);
    // Stored by slot number, so the position in buttons matches the place on the page.
    album->buttons[static_cast<std::size_t>(i)] = gb;
  }
  {
    Label* none = AddCaption(page, Key("No photos yet"), {0, 0}, {600, 70}, 44);
    none->color = {0.8f, 0.88f, 1, 0.85f};
    album->emptyNotice = none->node();
  }
  // The highlight was created first and would lie under the slots. The last index is the child
  // count less one, so this has to run after the slots and the notice have been added.
  album->selectSquare.get()->SetSiblingIndex(static_cast<int>(page->childCount()) - 1);

  Node* bottom = At(main, "BottomButtons", {0, 0});
  bottom->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, 110));
  album->bottomButtons = bottom;
  // One row under the photos: paging at the ends, the actions on the chosen photo between them
  // (so none of them covers a photo, and all go while the delete question is open).
  Button* prev = AddButton(bottom, "Prev", {-300, 0}, {100, 100}, Button::Style::Round, "arrow");
  prev->iconFlipX = true;
  OnClick(prev, album, &TakePhotoGallery::PrevPage);
  album->prevButton = prev->node();
  Button* next = AddButton(bottom, "Next", {300, 0}, {100, 100}, Button::Style::Round, "arrow");
  OnClick(next, album, &TakePhotoGallery::NextPage);
  album->nextButton = next->node();
  Button* del = AddButton(bottom, "Delete", {-165, 0}, {152, 100}, Button::Style::Danger, "", Key("Delete"));
  OnClick(del, album, &TakePhotoGallery::OnClickDeleteButton);
  album->deleteButton = del->node();
  Button* big = AddButton(bottom, "Enlarge", {0, 0}, {152, 100}, Button::Style::Primary, "", Key("View"));
  OnClick(big, album, &TakePhotoGallery::LoadEnlargeMenu);
  album->enlargeButton = big->node();
  {
    // Shown with a selection only when the screen has a sharing menu.
    Button* share = AddButton(bottom, "Share", {165, 0}, {152, 100}, Button::Style::Accent, "", Key("Share"));
    OnClick(share, album, &TakePhotoGallery::OnClickShareButton);
    album->shareButton = share->node();
    share->node()->SetActive(false);
  }

  {
    Node* confirm = At(albumNode, "DeleteMenu", {0, -40});
    // A veil over the album: while the question is open no photo can be chosen under it.
    auto* veil = At(confirm, "Veil", {0, 40})->AddComponent<Panel>();
    veil->size = {4000, 4000};
    veil->rounding = 0;
    veil->top = veil->bottom = {0, 0, 0.02f, 0.55f};
    veil->border = {0, 0, 0, 0};
    veil->shadow = 0;
    auto* panel = At(confirm, "Panel", {0, 0})->AddComponent<Panel>();
    panel->size = {600, 300};
    panel->top = {0.10f, 0.13f, 0.26f, 1};
    panel->bottom = {0.05f, 0.07f, 0.16f, 1};
    AddCaption(confirm, Key("Delete this photo?"), {0, 70}, {560, 70}, 42);
    Button* yes = AddButton(confirm, "Yes", {-140, -60}, {240, 100}, Button::Style::Danger, "check", Key("Delete"));
    OnClick(yes, album, &TakePhotoGallery::OnClickConfirmDeleteButton);
    Button* no = AddButton(confirm, "No", {140, -60}, {240, 100}, Button::Style::Ghost, "cross", Key("Cancel"));
    OnClick(no, album, &TakePhotoGallery::ReturnFromDeleteMenu);
    // Closed at first; the album opens it through deleteMenu.
    confirm->SetActive(false);
    album->deleteMenu = confirm;
  }
  {
    Node* enlargeNode = At(albumNode, "Enlarge", {0, 0});
    auto* enlarge = enlargeNode->AddComponent<TakePhotoEnlarge>();
    enlarge->control = album;
    enlarge->imageWidth = 680;
    auto* frame = At(enlargeNode, "Frame", {0, 40})->AddComponent<Panel>();
    // Leaves a rim of 15 units around the picture of 680. Centred at 40 the frame covers y -315 to
    // 395, which clears the title from 420 up and the button from -368 down.
    frame->size = {710, 710};
    frame->rounding = 24;
    auto* img = At(enlargeNode, "Image", {0, 40})->AddComponent<Image>("white");
    img->size = {680, 680};
    img->rounding = 12;
    enlarge->shareImage = img;
    enlarge->shareTitle = AddLabel(enlargeNode, "Title", {0, 450}, {700, 60}, 34);
    Button* ok = AddButton(enlargeNode, "Ok", {0, -420}, {260, 104}, Button::Style::Primary, "check", Key("Return"));
    OnClick(ok, enlarge, &TakePhotoEnlarge::OnClickOkButton);
    enlargeNode->SetActive(false);
    album->enlargeMenu = enlarge;
  }
  albumNode->SetActive(false);
  return album;
}

}  // namespace

// Assembles the screen in order of dependence: the rig before the control that drives it, the
// control before the menus whose buttons call it, and the album before the sharing menu that
// receives it.
void BuildTakePhoto(World& world) {
  // Done before the first caption is created from a text key.
  Localization::Instance().EnsureLoaded();
  Node* root = world.CreateNode("TakePhoto");
  SimulationTemplates::BuildFactories(root);
  // The slot store saves the system when the app is paused or quits.
  Node* slotsNode = root->AddChild("SolarManager");
  slotsNode->AddComponent<SolarManager>();
  slotsNode->AddComponent<SolarSlots>();

  TakePhotoCam* cam = BuildRig(root);
  Node* controlNode = root->AddChild("TakePhotoControl");
  auto* control = controlNode->AddComponent<TakePhotoControl>();
  control->cam = cam;
  // The link goes both ways: the control commands the camera, and the camera reaches the home
  // button through the control.
  cam->control = control;

  // A second root node, so the menus stay apart from the scene's nodes and do not move with the
  // rig.
  Node* overlay = world.CreateNode("PhotoOverlay");
  BuildWholeMenu(overlay, control);
  control->takePhotoMenu = BuildCaptureMenu(overlay, control);
  control->galleryMenu = BuildAlbum(overlay, control);
  // With no builder set, shareMenu is left untouched and the screen works without sharing.
  if (const ShareMenuBuilder& build = ShareBuilder()) control->shareMenu = build(overlay, *control->galleryMenu);
}

// Takes effect for screens built afterwards; one that already exists keeps its menu. An empty
// builder turns the sharing menu off again.
void SetShareMenuBuilder(ShareMenuBuilder builder) { ShareBuilder() = std::move(builder); }

void RegisterScreen() {
  TakePhotoShare::Install();
  // Hands over the function without calling it, so nothing is built at registration.
  World::RegisterScreen(kScreen, BuildTakePhoto);
}

}  // namespace PhotoLayout
