#include "platform/OtherGamesButton.h"

#include "engine/Node.h"
#include "engine/os/Os.h"
#include "platform/DeviceCallManager.h"

OtherGamesButton::OtherGamesButton()
    : gameLink(PlatformSettings::Get().otherGames), currentGameName(PlatformSettings::Get().currentGameName) {}

bool OtherGamesButton::HasOtherGame() const {
  for (const auto& row : gameLink)
    if (row.icon != currentGameName) return true;
  return false;
}

void OtherGamesButton::Start() {
  if (gameLink.empty()) {
    node()->SetActive(false);
    return;
  }
  if (label) label(true);
}

void OtherGamesButton::OnEnable() {
  // A table with no other game would make the draw below loop for ever: hide instead.
  if (!HasOtherGame()) {
    index = -1;
    if (button) button(false);
    return;
  }
  auto& random = engine::Os::Get().random();
  const int rows = static_cast<int>(gameLink.size());
  do index = random.Range(0, rows);
  while (gameLink[static_cast<std::size_t>(index)].icon == currentGameName);
  if (button) button(true);
  if (setSprite) setSprite(gameLink[static_cast<std::size_t>(index)].icon);
}

void OtherGamesButton::OnDisable() {
  if (button) button(false);
}

void OtherGamesButton::OnClick() {
  if (index < 0 || index >= static_cast<int>(gameLink.size())) return;
  DeviceCallManager::share()->OpenOtherGameLink(gameLink[static_cast<std::size_t>(index)].package);
}
