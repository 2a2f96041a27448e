#include "app/Screens.h"

#include "app/ViewerScreen.h"
#include "app/checks/RenderCheck.h"
#include "app/checks/UiCheck.h"
#include "engine/World.h"

void RegisterScreens() {
  RegisterRenderCheckScreen();
  RegisterUiCheckScreen();
  RegisterSaveViewerScreen();
}

std::string DefaultScreen() {
  // The hub is the game's home; until its screen is in the table the check screen opens.
  for (const char* name : {"Startup", "MainScene", "RenderCheck"})
    if (engine::World::HasScreen(name)) return name;
  return {};
}
