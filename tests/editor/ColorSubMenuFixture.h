/*
 * Drives colour editing in the gallery through the same taps a player makes. The constructor
 * installs the colour menus, OpenGallery builds the screen with them, and EditSlot goes from the
 * list to the close-up and into the paid editor; that order is required. The accessors search the
 * world on each call instead of caching pointers, and they find hidden menus too.
 */
#pragma once
// The gallery's close-up with the real colour editors installed (the layout the player gets):
// open a body, pay for the edit, tap swatches, drag the picker's bars.
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "../shell/HubFixture.h"
#include "economy/CoinManager.h"
#include "editor/ColorSubMenu.h"
#include "editor/EditorGasColor.h"
#include "editor/EditorRockColor.h"
#include "editor/EditorSunColor.h"
#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/ui/Slider.h"
#include "gallery/GalleryLayout.h"
#include "gallery/GalleryPlanetList.h"
#include "gallery/GalleryPlanetMenu.h"
#include "gallery/GalleryZoomIn.h"
#include "simulation/PlanetSystem.h"

class ColorEditorTest : public HubTest {
 protected:
  ColorEditorTest() { ColorSubMenu::InstallGalleryColorMenus(); }
  // The builder is held statically by GalleryLayout, so an empty one is put back to keep these
  // editors out of other tests.
  ~ColorEditorTest() override { GalleryLayout::SetColorMenuBuilder({}); }

  static std::shared_ptr<GameDefine::GasPlanetDetail> Gas(float radius) {
    auto g = std::make_shared<GameDefine::GasPlanetDetail>();
    g->type = GameDefine::PlanetType::gas;
    g->radius = radius;
    return g;
  }
  static void Paint(GameDefine::PlanetColor& c, float r, float g, float b, float a) { c = {r, g, b, a}; }

  void OpenGallery() {
    GalleryLayout::BuildPlanetGallery(*world);
    Frames(2);
  }
  GalleryPlanetMenu* screen() { return world->FindFirst<GalleryPlanetMenu>(true); }
  GalleryPlanetList* list() { return world->FindFirst<GalleryPlanetList>(true); }
  GalleryZoomIn* zoom() { return world->FindFirst<GalleryZoomIn>(true); }
  ColorSubMenu* picker() { return world->FindFirst<ColorSubMenu>(true); }
  // Needs an open gallery, as zoom() is dereferenced unchecked.
  PlanetSystem* body() { return zoom()->planet.get(); }

  // Opens slot `slot` close up and pays for the colour editor.
  void EditSlot(int slot) {
    // Set directly so that the tap on the edit button can be paid whatever the balance was.
    CoinManager::share()->GP = 100;
    Tap(ButtonOf(list()->buttons[slot].get()));
    Tap(ButtonOf(zoom()->editButton.get()));
    Frames(1);
  }
  void TapSwatch(ButtonSimple* swatch) { Tap(swatch->node()->GetComponent<engine::ui::Button>()); }
  // A drag of the bar to `value` of 0..255.
  static void Drag(ControlBar* bar, int value) { bar->slider->SetValue(static_cast<float>(value) / 255.0f); }
  // Picker, editor and close-up each have a button named "Back", so each helper searches only
  // under its own node.
  void PickerBack() { Tap(ButtonNamed(picker()->menu.get(), "Back")); }
  void EditorBack(CCMenu* editor) { Tap(ButtonNamed(editor->node(), "Back")); }
  void LeaveCloseUp() { Tap(ButtonNamed(zoom()->mainUI.get(), "Back")); }
  void Undo() { Tap(zoom()->undoButton->GetComponent<engine::ui::Button>()); }

  // Null when there is no renderer below n; the pointer does not own the material.
  static engine::gfx::Material* MaterialUnder(engine::Node* n) {
    auto* r = n->GetComponentInChildren<engine::gfx::MeshRenderer>(true);
    return r ? r->material().get() : nullptr;
  }
  // Rounds a channel down to a bar position as the picker does: 0.5 * 255 = 127.5 becomes 127 /
  // 255. Inputs are expected in 0..1, as nothing is clamped.
  static engine::Color Quantised(float r, float g, float b, float a) {
    auto q = [](float v) { return static_cast<float>(static_cast<int>(v * 255.0f)) / 255.0f; };
    return {q(r), q(g), q(b), q(a)};
  }
};

inline void ExpectColor(const engine::Color& got, const engine::Color& want, const char* what = "") {
  // One bar step is 1/255, about 0.004, so this tolerance still catches a colour that is one step
  // off.
  EXPECT_NEAR(got.r, want.r, 1e-6f) << what;
  EXPECT_NEAR(got.g, want.g, 1e-6f) << what;
  EXPECT_NEAR(got.b, want.b, 1e-6f) << what;
  EXPECT_NEAR(got.a, want.a, 1e-6f) << what;
}
