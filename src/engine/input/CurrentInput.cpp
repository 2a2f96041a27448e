/*
 * Keeps one shared Input pointer, null until set and never deleted here.
 */
#include "engine/input/CurrentInput.h"

namespace engine::input {
namespace {
Input* g_input = nullptr;
}

Input* CurrentInput() { return g_input; }
void SetCurrentInput(Input* input) { g_input = input; }

}  // namespace engine::input
