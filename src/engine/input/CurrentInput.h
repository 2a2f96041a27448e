#pragma once

namespace engine::input {

class Input;

// The input the frame loop feeds (the app's, or a test's). Null until one is set.
Input* CurrentInput();
void SetCurrentInput(Input* input);

}  // namespace engine::input
