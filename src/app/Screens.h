#pragma once
#include <string>

// Registers every screen of the game and the check screens with the World's screen table.
void RegisterScreens();

// The screen the game opens on when the command line names none.
std::string DefaultScreen();

// Whether the back key (Escape) closes the program on this screen.
bool BackKeyQuits(const std::string& screen);
