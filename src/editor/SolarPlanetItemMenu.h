#pragma once
#include <string>

#include "engine/Node.h"
#include "menu/CCMenu.h"
#include "menu/ControlBar.h"
#include "menu/MessageLabel.h"
#include "menu/ValueLabel.h"

class SolarPlanetEditMenu;
class PlanetSystem;

// What the satellite, ring and belt pages of the body editor share: a bar chooses one of the
// body's items, the chosen one is highlighted and its record fills the page's bars; the add
// button buys a new one, which becomes the chosen one; back ends the highlight and sends the
// page's back message to `targetControl`.
class SolarPlanetItemMenu : public CCMenu {
 public:
  engine::Handle<SolarPlanetEditMenu> control;
  engine::Handle<MessageLabel> message;
  engine::Handle<engine::Node> mainMenu, subMenu;
  engine::Handle<ValueLabel> planetAxisLabel, indexLabel, amountLabel;
  engine::Handle<PlanetSystem> planet;
  int currentIndex = 0;

  void Show() override;
  void Hidden() override;
  void DisplayInfo();
  void BackToParentMenu();

 protected:
  virtual ControlBar* chooser() const = 0;
  virtual int ItemCount() const = 0;
  virtual const char* backMessage() const = 0;
  // Prices the add button and gives the point buttons the message line.
  virtual void ConfigButtons() = 0;
  // Ends the highlight of the chosen item, if any, and forgets it.
  virtual void ReleaseChosen() = 0;
  // Makes item `index` the chosen one, highlights it and loads the page from its record.
  virtual void Choose(int index) = 0;
  // The body's tilt as the page shows it.
  virtual std::string AxisText() const;

  // The chooser bar moved.
  void OnChooserChange();
  // A new item was added at `index`: it becomes the chosen one.
  void ChooseNew(int index);
  // The new item's subtree joins the body editor's layer.
  static void ToEditLayer(engine::Node* item);
};
