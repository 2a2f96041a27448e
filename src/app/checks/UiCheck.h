#pragma once

namespace engine {
class World;
}

// The check screen "UiCheck": every widget of the toolkit and of the menus on one portrait page
// (buttons in each look, a selection row, sliders with read-outs, a progress bar, value labels,
// a fading message, sprites and the three language buttons), wired to a small controller so that
// taps do something visible.
void RegisterUiCheckScreen();
void BuildUiCheck(engine::World& world);
