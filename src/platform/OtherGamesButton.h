#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "platform/PlatformSettings.h"

// Advertises one of the maker's other apps, picked at random each time the button shows; a
// click opens its store page.
class OtherGamesButton : public engine::Component {
 public:
  OtherGamesButton();

  std::vector<PlatformSettings::GameLink> gameLink;  // from the platform settings
  std::string currentGameName;                       // the icon name of this game
  int index = -1;                                    // the row on show
  std::function<void(bool shown)> button;            // shows or hides the button
  std::function<void(const std::string& sprite)> setSprite;  // the button's sprite and normal look
  std::function<void(bool shown)> label;             // the caption

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnClick();

 private:
  bool HasOtherGame() const;
};
