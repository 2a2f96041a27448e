#pragma once
#include <string>
#include <string_view>

#include <glm/vec2.hpp>

#include "engine/Node.h"
#include "engine/ui/Anchor.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "engine/ui/Panel.h"
#include "engine/ui/UiDraw.h"

namespace engine {
namespace gfx {
class Camera;
}
}  // namespace engine


// The small pieces every screen's layout is built from: placed nodes, labels, buttons, click
// wiring, and the shared star-field backgrounds and cameras.
class CamManager;

class MessageLabel;

namespace LayoutKit {

engine::Node* At(engine::Node* parent, const std::string& name, glm::vec2 p);
engine::ui::Label* AddLabel(engine::Node* parent, const std::string& name, glm::vec2 p, glm::vec2 size, float font,
                            engine::ui::HAlign align = engine::ui::HAlign::Center);
engine::ui::Button* AddButton(engine::Node* parent, const std::string& name, glm::vec2 p, glm::vec2 size,
                              engine::ui::Button::Style style, const char* icon = "");

// Calls a method of a component through a handle, so a destroyed menu is never called.
template <class C>
void OnClick(engine::ui::Button* b, C* owner, void (C::*method)()) {
  engine::Handle<engine::Component> h(owner);
  b->AddListener([h, method] {
    if (auto* c = static_cast<C*>(h.get())) (c->*method)();
  });
}

// A button that shows a price, in one look on every button colour: white price text on a dark
// plate. With a caption: the caption on the upper line and the price under it, both centred.
// Without one: `icon` at the left end and the price centred in the rest, so the two never meet.
// The cost component (economy) is added by the caller and given `price`.
struct CostButton {
  engine::ui::Button* button = nullptr;
  engine::ui::Label* caption = nullptr;  // none without a caption key
  engine::ui::Label* price = nullptr;
};
CostButton AddCostButton(engine::Node* parent, const std::string& name, glm::vec2 p, glm::vec2 size,
                         engine::ui::Button::Style style, const char* captionKey, const char* icon = "");

// Far stars on a large quad riding on a camera, `distance` in front of it; `tiling` repeats the
// star texture across the quad.
engine::Node* AddStarQuad(engine::Node* camNode, float distance, float size, glm::vec2 tiling);
// A star field around everything on `layer`: a cube `size` across, seen from inside.
engine::Node* AddSkyBox(engine::Node* parent, float size, int layer);
// A camera for the sky sphere on `skyLayer`, riding on `camNode` with a fixed field of view so
// that zooming the main camera does not blow the stars up.
engine::gfx::Camera* AddSkyCamera(engine::Node* camNode, int skyLayer);
// The star previews' own orthographic camera on `layer`, with its deep-space backdrop; made
// inactive (the picker turns it on).
engine::Node* AddPreviewCamera(engine::Node* root, int layer, float depth);

// The main camera rig of a screen that shows a live system under menus and gallery previews: it
// leaves out the preview and sky layers, draws below the preview camera (depth -2), carries its
// own sky camera over a sky sphere, and frames the system above the bottom `bottomUnits` of menus.
CamManager* AddSystemCameraRig(engine::Node* root, int skyLayer, int previewLayer, float bottomUnits);

// The one-line notice of a menu (invisible until it shows a message), centred `fromBottom` units
// above the screen's bottom edge on `parent`.
MessageLabel* AddMessageLine(engine::Node* parent, float fromBottom, const char* name = "Message");

// How a preview slot of a picker page looks: its frame and the index badge at its lower left.
struct SlotLook {
  glm::vec2 size;
  float badgeY;
  float badgeHeight;
  float indexHeight;
  float indexFont;
};
// The slots of the star pickers (the hub's and the editor's).
inline constexpr SlotLook kPickerSlot{{200, 250}, -93, 46, 44, 28};

// The foot of a star picker's page: the paging arrows on `page`, and under the chosen star the
// confirmation (`question`, Confirm / `cancelKey`) on `root`, hidden until a pick.
template <class Picker>
void AddPagerAndConfirm(engine::Node* root, engine::Node* page, Picker* picker, std::string_view question,
                        std::string_view cancelKey) {
  using engine::ui::Button;
  Button* prev = AddButton(page, "Prev", {-150, -335}, {120, 96}, Button::Style::Round, "arrow");
  prev->iconFlipX = true;
  OnClick(prev, picker, &Picker::PrevPage);
  Button* next = AddButton(page, "Next", {150, -335}, {120, 96}, Button::Style::Round, "arrow");
  OnClick(next, picker, &Picker::NextPage);
  picker->prevButton = prev->node();
  picker->nextButton = next->node();
  picker->menu = page;

  engine::Node* confirm = root->AddChild("Confirm");
  confirm->AddComponent<engine::ui::Anchor>(glm::vec2(0.5f, 0.0f), glm::vec2(0, 200));
  confirm->AddComponent<engine::ui::Panel>()->size = {660, 250};
  AddLabel(confirm, "Question", {0, 66}, {600, 60}, 38)->SetKey(std::string(question));
  Button* yes = AddButton(confirm, "Yes", {-150, -42}, {280, 104}, Button::Style::Accent, "check");
  yes->captionKey = "Confirm";
  OnClick(yes, picker, &Picker::ConfirmSelect);
  Button* no = AddButton(confirm, "No", {150, -42}, {280, 104}, Button::Style::Ghost, "cross");
  no->captionKey = std::string(cancelKey);
  OnClick(no, picker, &Picker::CancelSelect);
  confirm->SetActive(false);
  picker->subMenu = confirm;
}

}  // namespace LayoutKit
