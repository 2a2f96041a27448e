/*
 * Builds the planet gallery screen in one pass and connects its parts. The world side holds the
 * factories, the page camera, a light and the close-up camera rig; a separate overlay root holds
 * the top bar, the page of nine slots and the close-up controls. The menu component is the hub:
 * the list and the close-up both point back to it, and it points to them, to both cameras and to
 * the shared message line. The page, the close-up and its camera are switched off once built.
 */
#include "gallery/GalleryLayout.h"

#include "camera/CamManager.h"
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
#include "gallery/GalleryButton.h"
#include "gallery/GalleryPlanetList.h"
#include "gallery/GalleryPlanetMenu.h"
#include "gallery/GalleryTopLight.h"
#include "gallery/GalleryZoomIn.h"
#include "menu/LayoutKit.h"
#include "menu/MessageLabel.h"
#include "menu/LayoutKit.h"
#include "simulation/SimulationTemplates.h"

using namespace engine;
using namespace engine::ui;
using LayoutKit::AddButton;
using LayoutKit::AddLabel;
using LayoutKit::At;
using LayoutKit::OnClick;

namespace GalleryLayout {

namespace {

// A function-local static is created on first use, so a builder can be registered during static
// initialisation, whatever order the source files are initialised in.
ColorMenuBuilder& ColorBuilder() {
  static ColorMenuBuilder builder;
  return builder;
}

}  // namespace

// Must be called before the screen is built, since BuildPlanetGallery reads the builder once at
// its end. Without one, the gallery is built with no colour menu.
void SetColorMenuBuilder(ColorMenuBuilder builder) { ColorBuilder() = std::move(builder); }

void BuildPlanetGallery(World& world) {
  Localization::Instance().EnsureLoaded();
  Node* root = world.CreateNode("PlanetGallery");
  // The factories go in before the menu components that are created further down.
  SimulationTemplates::BuildFactories(root);

  // The page camera: orthographic, 10 units above and below the centre on a 16:9 screen.
  Node* pageCamNode = root->AddChild("PageCamera");
  pageCamNode->SetPosition({0, 0, -50});
  auto* pageCam = pageCamNode->AddComponent<gfx::Camera>();
  pageCam->orthographic = true;
  pageCam->orthographicSize = 10;
  pageCam->nearClipPlane = 1;
  pageCam->farClipPlane = 400;
  pageCam->backgroundColor = {0.012f, 0.016f, 0.045f, 1};
  LayoutKit::AddStarQuad(pageCamNode, 300, 60, {3, 3});

  Node* light = root->AddChild("TopLight");
  light->SetPosition({0, 30, -30});
  light->AddComponent<GalleryTopLight>();

  // The close-up rig, off until a body is opened.
  CamManager::RigSettings rig;
  rig.distance = 60;
  rig.fieldOfView = 10;
  CamManager* closeUp = CamManager::CreateRig(root, rig);
  closeUp->cam->backgroundColor = {0.012f, 0.016f, 0.045f, 1};
  closeUp->cam->depth = 1;
  closeUp->cam->node()->SetActive(false);

  // A root node of its own rather than a child of PlanetGallery; the menu reaches it through
  // menu->root.
  Node* overlay = world.CreateNode("GalleryOverlay");
  Node* control = root->AddChild("GalleryPlanetMenu");
  auto* menu = control->AddComponent<GalleryPlanetMenu>();
  menu->root = overlay;
  menu->cam = pageCam;
  menu->camManager = closeUp;

  // The heading: back, the count, the points.
  Node* top = overlay->AddChild("TopBar");
  top->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(0, -76));
  auto* bar = top->AddComponent<Panel>();
  bar->size = {700, 132};
  bar->rounding = 40;
  auto* coins = top->AddComponent<DisplayCoin>();
  coins->LabelAP = AddLabel(top, "AP", {255, 22}, {160, 40}, 28, HAlign::Left);
  coins->LabelGP = AddLabel(top, "GP", {255, -26}, {160, 40}, 28, HAlign::Left);
  menu->display = coins;

  // Set before the edit button is built, because that button copies this pointer for its own
  // messages.
  menu->message = LayoutKit::AddMessageLine(overlay, 300);

  // The page view: nine slots, paging, leaving.
  Node* page = overlay->AddChild("Page");
  auto* list = page->AddComponent<GalleryPlanetList>();
  list->menu = menu;
  list->topLight = light;
  list->slotRadius = 1.35f;
  menu->galleryListMenu = list;
  {
    Node* head = At(page, "Head", {0, 0});
    // Uses the same anchor as the top bar, so the back button and the count appear on it. Being
    // children of the page, they disappear with it while the bar and its coin labels stay.
    head->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(0, -76));
    Button* back = AddButton(head, "Back", {-283, 0}, {86, 86}, Button::Style::Round, "arrow");
    back->iconFlipX = true;
    OnClick(back, list, &GalleryPlanetList::ExitPage);
    list->countLabel = AddLabel(head, "Count", {-35, 0}, {310, 60}, 32);
  }
  // Three rows of three, a little wider and lower than the star pickers' slots.
  constexpr LayoutKit::SlotLook kListSlot{{205, 230}, -83, 44, 42, 26};
  for (int i = 0; i < 9; ++i) {
    // Column from i % 3, row from i / 3: slot 5 is column 2, row 1, at (225, 50).
    const glm::vec2 at{-225.0f + 225.0f * (i % 3), 300.0f - 250.0f * (i / 3)};
    // Taps are sent to the page node, where the list component sits. The slots are stored in
    // reading order.
    auto* gb = GalleryButton::AddPreviewSlot(page, at, kListSlot, page);
    list->buttons.emplace_back(gb);
  }
  {
    Button* prev = AddButton(page, "Prev", {-150, -480}, {120, 96}, Button::Style::Round, "arrow");
    prev->iconFlipX = true;
    OnClick(prev, list, &GalleryPlanetList::PrevPage);
    Button* next = AddButton(page, "Next", {150, -480}, {120, 96}, Button::Style::Round, "arrow");
    OnClick(next, list, &GalleryPlanetList::NextPage);
    // The list keeps the nodes, not the buttons, which lets it switch a whole paging button on or
    // off.
    list->prevButton = prev->node();
    list->nextButton = next->node();
  }
  page->SetActive(false);

  // The close-up: the body's name, the colour edit for GP, undo, back to the page.
  Node* zoomNode = overlay->AddChild("ZoomIn");
  auto* zoom = zoomNode->AddComponent<GalleryZoomIn>();
  zoom->menu = menu;
  menu->zoomInMenu = zoom;
  {
    Node* head = At(zoomNode, "Head", {0, 0});
    head->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(0, -230));
    zoom->planetLabel = AddLabel(head, "Name", {0, 0}, {640, 70}, 44);
  }
  Node* mainUI = zoomNode->AddChild("MainUI");
  mainUI->AddComponent<Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, 150));
  mainUI->AddComponent<Panel>()->size = {660, 170};
  {
    Button* back = AddButton(mainUI, "Back", {-170, 0}, {280, 104}, Button::Style::Ghost, "arrow");
    back->iconFlipX = true;
    back->captionKey = "Return";
    OnClick(back, zoom, &GalleryZoomIn::BackToMainListMenu);
    const LayoutKit::CostButton edit =
        LayoutKit::AddCostButton(mainUI, "Edit", {150, 0}, {300, 104}, Button::Style::Accent, "", "gear");
    // Sits on the button's own node and names OnClickEditButton on zoomNode, the node that carries
    // the GalleryZoomIn component. The price label comes from the cost button, so the amount shows
    // inside the button.
    auto* gp = edit.button->node()->AddComponent<ButtonGP>();
    gp->target = zoomNode;
    gp->func = "OnClickEditButton";
    gp->message = menu->message;
    gp->amountLabel = edit.price;
    zoom->editButton = gp;
  }
  zoom->mainUI = mainUI;
  {
    Node* undo = At(zoomNode, "Undo", {0, 0});
    undo->AddComponent<Anchor>(glm::vec2(0.5f, 1.0f), glm::vec2(270, -330));
    auto* b = undo->AddComponent<Button>();
    b->style = Button::Style::Round;
    b->size = {96, 96};
    b->icon = "cross";
    OnClick(b, zoom, &GalleryZoomIn::OnClickUndoButton);
    // Starts hidden; the close-up holds the node through undoButton.
    undo->SetActive(false);
    zoom->undoButton = undo;
  }
  zoomNode->SetActive(false);
  // Runs last so the builder receives a close-up whose labels, edit button and undo node are
  // already assigned. Anything it adds to the overlay comes after the nodes built above.
  if (const ColorMenuBuilder& build = ColorBuilder()) build(overlay, *zoom);
}

// Only registers the build function under the screen's name; nothing is created until the world
// calls it.
void RegisterScreen() { World::RegisterScreen(kScreen, BuildPlanetGallery); }

}  // namespace GalleryLayout
