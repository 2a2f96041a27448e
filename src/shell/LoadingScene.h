#pragma once
#include <string>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/ui/Label.h"

// The start-up screen: fades the game's title in and out, creates the platform bridge and loads
// the hub "MainScene".
class LoadingScene : public engine::Component {
 public:
  static constexpr const char* kEnglishTitle = "Korvale";
  // The title's Chinese form, shown for languages 1 and 2.
  static constexpr const char* kChineseTitle = "科瓦勒";
  static constexpr float kChineseFontSize = 70.0f;

  engine::Handle<engine::ui::Label> currentTitle;
  // The hub's pieces drawn out of sight while the title shows; gone before the hub loads.
  engine::Handle<engine::Node> warmUp;
  // The screen loaded at the end (the hub).
  std::string nextScreen = "MainScene";

  void Start() override;

  // The title text for a language number (0 English, 1 and 2 Chinese).
  static std::string TitleFor(int language);

 private:
  engine::Sequence Run();
  // Uploads the pictures, builds the shaders and draws the hub's pieces while the title shows,
  // one a frame, so the frame that loads the hub does none of it.
  engine::Sequence Prepare();
  void SetAlpha(float a);
};
