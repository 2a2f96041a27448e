#pragma once
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Button.h"
#include "platform/PlatformSettings.h"

// Advertises one of the maker's other apps, picked at random each time the button shows; a
// click opens its store page.
class OtherGamesButton : public engine::Component {
 public:
  OtherGamesButton();

  std::vector<PlatformSettings::GameLink> gameLink;  // from the platform settings
  std::string currentGameName;                       // the icon name of this game
  int index = -1;                                    // the row on show
  engine::Handle<engine::ui::Button> button;         // shows the row's icon; its click opens the page
  engine::Handle<engine::Node> label;                // the caption

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnClick();

 private:
  bool HasOtherGame() const;
  bool wired_ = false;
};
