#include "app/Screens.h"

#include "app/ViewerScreen.h"
#include "app/checks/RenderCheck.h"
#include "app/checks/UiCheck.h"
#include "editor/ColorSubMenu.h"
#include "editor/SolarEditorLayout.h"
#include "engine/World.h"
#include "galaxy/GalaxyLayout.h"
#include "gallery/GalleryLayout.h"
#include "growing/GrowingLayout.h"
#include "photo/PhotoLayout.h"
#include "shell/MainMenusLayout.h"
#include "shell/ShellLayout.h"

void RegisterScreens() {
  RegisterRenderCheckScreen();
  RegisterUiCheckScreen();
  RegisterSaveViewerScreen();
  ShellLayout::RegisterScreens();
  MainMenusLayout::Register();
  GalleryLayout::RegisterScreen();
  ColorSubMenu::InstallGalleryColorMenus();
  PhotoLayout::RegisterScreen();
  SolarEditorLayout::RegisterScreen();
  GalaxyLayout::RegisterScreen();
  GrowingLayout::RegisterScreen();
}

std::string DefaultScreen() {
  // The game opens on its start-up screen, which leads to the hub.
  for (const char* name : {ShellLayout::kStartupScreen, ShellLayout::kMainScreen, "RenderCheck"})
    if (engine::World::HasScreen(name)) return name;
  return {};
}

bool BackKeyQuits(const std::string& screen) {
  // The game's own screens answer the back key themselves (menus close, screens return to the
  // hub); the check screens and the viewer have nothing to go back to.
  return screen == "RenderCheck" || screen == "UiCheck" || screen == "SaveViewer";
}
