#pragma once
#include <string>
#include <string_view>

#include "engine/Message.h"
#include "engine/Node.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "menu/ButtonSimple.h"
#include "menu/CCMenu.h"
#include "menu/ControlBar.h"

class GalleryZoomIn;

// The shared colour picker: red, green, blue (and optionally alpha) bars of 0..255. Every bar
// movement sends the whole colour as `func` to targetControl; its back button sends `backFunc`.
class ColorSubMenu : public CCMenu {
 public:
  static ColorSubMenu* share;

  engine::Handle<engine::Node> menu;
  engine::Handle<engine::ui::Label> title;
  engine::Handle<ControlBar> rBar, gBar, bBar, aBar;
  engine::Handle<engine::ui::Image> colorDisplay;  // without alpha
  engine::Handle<engine::ui::Image> alphaDisplay;  // with alpha
  engine::Color currentColor{1, 1, 1, 1};
  float currentAlpha = 1;
  std::string func;
  std::string backFunc;

  void Awake() override;
  void OnDestroy() override;

  void Show() override;
  void Hidden() override;

  void ConfigMenuCallback(engine::Node* target, std::string func, std::string backFunc);
  void ConfigMenu(std::string_view titleText, const engine::Color& color, bool hasAlpha);
  // Positions the bars from `color` and sends the colour they stand for once (so the colour is
  // written back quantised to steps of 1/255).
  void ConfigCurrentColor(const engine::Color& color);
  void OnChangeRBar();
  void OnChangeGBar();
  void OnChangeBBar();
  void OnChangeABar();
  void BackToParentMenu();
  engine::Color trueColor() const { return {currentColor.r, currentColor.g, currentColor.b, currentAlpha}; }

  // Is the picker open for this target?
  bool IsEditingFor(const engine::Node* target) const;

  // --- layout: the picker and the three body editors of the gallery's close-up
  static ColorSubMenu* Build(engine::Node* overlay);
  // A body editor's part of the layout: the root under the overlay, its panel of swatches with a
  // back button (sends "BackToParentMenu" to the root), and one swatch button per colour (sends
  // `clickMessage` to the root); the button and its swatch carry the editor's field names.
  static engine::Node* AddEditorRoot(engine::Node* overlay, const std::string& name);
  static engine::Node* AddEditorPanel(engine::Node* root);
  static engine::ui::Image* AddSwatch(engine::Node* panel, int slot, int count, std::string_view key,
                                      const char* buttonName, const char* swatchName, const char* clickMessage,
                                      engine::Handle<ButtonSimple>* button);
  // A swatch tapped: hides the editor's swatches and opens the picker on `color`, reporting as
  // `func` and coming back with "BackFromColorEdit". False when there is no picker.
  static bool OpenFor(CCMenu& editor, engine::Node* mainMenu, std::string title, std::string func,
                      const engine::Color& color);
  static void BuildGalleryColorMenus(engine::Node* overlay, GalleryZoomIn& zoom);
  // Installs BuildGalleryColorMenus as the gallery screen's colour editor builder.
  static void InstallGalleryColorMenus();

 private:
  static float Channel(const ControlBar* bar);
  void ShowColor();
};
