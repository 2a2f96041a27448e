#include "app/Screens.h"

#include "app/ViewerScreen.h"
#include "app/checks/RenderCheck.h"
#include "app/checks/UiCheck.h"
#include "engine/World.h"
#include "gallery/GalleryLayout.h"
#include "shell/ShellLayout.h"

void RegisterScreens() {
  RegisterRenderCheckScreen();
  RegisterUiCheckScreen();
  RegisterSaveViewerScreen();
  ShellLayout::RegisterScreens();
  GalleryLayout::RegisterScreen();
}

std::string DefaultScreen() {
  // The game opens on its start-up screen, which leads to the hub.
  for (const char* name : {ShellLayout::kStartupScreen, ShellLayout::kMainScreen, "RenderCheck"})
    if (engine::World::HasScreen(name)) return name;
  return {};
}
