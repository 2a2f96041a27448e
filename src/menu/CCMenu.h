#pragma once
#include <string>
#include <string_view>

#include "engine/Component.h"
#include "engine/Node.h"

// Base of every menu: a component on the menu's root node. Show and Hidden switch the root node
// on and off; the menu talks to its controller (`targetControl`) by named messages.
class CCMenu : public engine::Component {
 public:
  // Receiver of the menu's named messages; may be empty.
  engine::Handle<engine::Node> targetControl;

  // Makes the root node active (visible, touchable). Subclasses load their values first and
  // call this last.
  virtual void Show();
  // Makes the root node inactive. Subclasses tidy up first and call this last.
  virtual void Hidden();

 protected:
  // Sends `functionName` (without or with an argument) to targetControl; nothing when empty.
  void CallFunction(std::string_view functionName);
  void CallFunction(std::string_view functionName, const engine::MessageArg& something);
  // The localised text for `text`; the key itself when no table has it (logged once).
  std::string GetString(std::string_view text) const;

  // False while a subclass positions its sliders from data; slider handlers ignore changes then.
  bool isInitial = false;
};
