#include "app/Screens.h"

#include "engine/World.h"

void RegisterScreens() {}

std::string DefaultScreen() {
  for (const char* name : {"Startup", "MainScene", "RenderCheck"})
    if (engine::World::HasScreen(name)) return name;
  return {};
}
