/*
 * Words the quit question anew at each showing and turns its answers into closing the world or a
 * message back to the hub.
 */
#include "shell/MainQuitMenu.h"

#include "engine/Time.h"
#include "engine/World.h"
#include "engine/input/CurrentInput.h"
#include "engine/input/Input.h"

void MainQuitMenu::Awake() {
  // The yes and no buttons are CCButtons that send these names to this menu's node.
  OnMessage("OnClickYes", &MainQuitMenu::OnClickYes);
  OnMessage("OnClickNo", &MainQuitMenu::OnClickNo);
}

void MainQuitMenu::Show() {
  if (auto* t = title.get()) t->SetText(GetString("Quit App?"));
  if (CCButton* b = yesButton.get()) b->ChangeText(GetString("Yes"));
  if (CCButton* b = noButton.get()) b->ChangeText(GetString("No"));
  shownFrame_ = engine::Time::frameCount;
  CCMenu::Show();
}

void MainQuitMenu::Update() {
  // Shown in frame 200, the menu ignores the back key in frame 200 and answers it from frame 201
  // on.
  if (engine::Time::frameCount == shownFrame_) return;
  const engine::input::Input* in = engine::input::CurrentInput();
  if (in && in->WasBackPressed()) OnClickNo();
}

void MainQuitMenu::OnClickYes() {
  if (engine::World* w = world()) w->Quit();
}

void MainQuitMenu::OnClickNo() { CallFunction("LoadMainMenu"); }
