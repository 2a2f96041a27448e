#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"

class GrowingPlanetMenu;

// One growing room's button: its number, what grows there (or "Unlock" / "Empty"), a lock
// shown while the room is locked and a frame shown while it is selected. Sits on the node of a
// toolkit button, whose click it reports to the screen.
class GrowingRoomButton : public engine::Component {
 public:
  GrowingPlanetMenu* menu = nullptr;
  engine::Handle<engine::ui::Label> slotLabel;
  engine::Handle<engine::ui::Label> messageLabel;
  engine::Handle<engine::Node> LockImage;
  engine::Handle<engine::Node> selectImage;
  std::int32_t index = 0;
  bool isLocked = true;

  void Start() override;

  void Config(int roomIndex, bool isOpen);
  void UnlockButton() { Config(index, true); }
  void OnButtonClick();
  void ShowSelected(bool state);
  void SetMessage(std::string text);
  static std::string GetString(std::string_view text);

 private:
  bool wired_ = false;
};
