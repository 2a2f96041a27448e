/*
 * Offers a random row of the game table on a button and opens that row's package on a click.
 * OnEnable draws the row and leaves it in index for OnClick, where -1 means there is nothing to
 * open. The table and this game's own name are copied at construction, so a later
 * PlatformSettings::Set does not reach an existing button.
 */
#include "platform/OtherGamesButton.h"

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
  if (engine::Node* l = label.get()) l->SetActive(true);
  if (auto* b = button.get(); b && !wired_) {
    // The listener keeps a handle rather than this, and checks it at each click, because the
    // button may outlive the component.
    engine::Handle<engine::Component> self(this);
    b->AddListener([self] {
      if (auto* me = static_cast<OtherGamesButton*>(self.get())) me->OnClick();
    });
    wired_ = true;
  }
}

void OtherGamesButton::OnEnable() {
  auto* b = button.get();
  // A table with no other game would make the draw below loop for ever: hide instead.
  if (!HasOtherGame()) {
    index = -1;
    if (b) b->SetEnabled(false);
    return;
  }
  auto& random = engine::Os::Get().random();
  const int rows = static_cast<int>(gameLink.size());
  // Draws again while the row is this game itself; HasOtherGame has already proved that another
  // row exists.
  do index = random.Range(0, rows);
  while (gameLink[static_cast<std::size_t>(index)].icon == currentGameName);
  if (b) {
    b->SetEnabled(true);
    b->icon = gameLink[static_cast<std::size_t>(index)].icon;  // the sprite of every state
  }
}

void OtherGamesButton::OnDisable() {
  if (auto* b = button.get()) b->SetEnabled(false);
}

void OtherGamesButton::OnClick() {
  if (index < 0 || index >= static_cast<int>(gameLink.size())) return;
  DeviceCallManager::share()->OpenOtherGameLink(gameLink[static_cast<std::size_t>(index)].package);
}
