#pragma once
#include <functional>
#include <string>

// How the point displays and cost buttons reach their widgets: callbacks that the screen
// layout wires to labels, message lines and toolkit buttons. An empty hook does nothing.
namespace widget_hooks {
// Sets a label's text.
using SetText = std::function<void(const std::string& text)>;
// Shows a one-line notice (already localised) for `seconds`, as a message line does.
using ShowNotice = std::function<void(const std::string& text, float seconds)>;
// Switches a button's touch on or off and puts it into its normal or disabled look.
using SetClickable = std::function<void(bool enabled)>;
}  // namespace widget_hooks
