#include "shell/LoadingScene.h"

#include "economy/CoinManager.h"
#include "platform/StateManager.h"
#include "engine/Time.h"
#include "engine/World.h"
#include "engine/gfx/Graphics.h"
#include "engine/gfx/Shader.h"
#include "engine/gfx/ShaderLibrary.h"
#include "engine/gfx/TextureLibrary.h"
#include "platform/DeviceCallManager.h"
#include "shell/ShellLayout.h"

std::string LoadingScene::TitleFor(int language) {
  return language == 1 || language == 2 ? kChineseTitle : kEnglishTitle;
}

void LoadingScene::Start() {
  StartSequence(Run());
  StartSequence(Prepare());
}

engine::Sequence LoadingScene::Prepare() {
  co_await engine::EndOfFrame();  // the title's first frame goes out first
  auto& gfx = engine::gfx::Graphics::Get();
  if (!gfx.hasGL()) co_return;
  for (const auto& t : engine::gfx::TextureLibrary::Get().All()) {
    if (t) gfx.Prepare(*t);
    co_await engine::EndOfFrame();
  }
  for (const std::string& name : engine::gfx::ShaderLibrary::Names()) {
    if (engine::gfx::Shader* s = engine::gfx::ShaderLibrary::Get(name)) gfx.Prepare(*s);
    co_await engine::EndOfFrame();
  }
  // The driver compiles a shader again for each set of states it is first drawn with: the hub's
  // pieces are drawn here once, one a frame, out of sight.
  engine::World* w = world();
  if (!w) co_return;
  const ShellLayout::HubWarmUp warm = ShellLayout::AddHubWarmUp(*w);
  warmUp = warm.root;
  co_await engine::EndOfFrame();
  for (engine::Node* piece : warm.pieces) {
    if (!warmUp.get()) co_return;
    piece->SetActive(true);
    co_await engine::EndOfFrame();
  }
  if (engine::Node* n = warmUp.get()) n->Destroy();
}

void LoadingScene::SetAlpha(float a) {
  if (auto* l = currentTitle.get()) l->color = {1, 1, 1, a < 0 ? 0.0f : (a > 1 ? 1.0f : a)};
}

engine::Sequence LoadingScene::Run() {
  co_await engine::EndOfFrame();

  const int language = StateManager::share()->language;
  if (auto* l = currentTitle.get()) {
    if (language == 1 || language == 2) l->fontSize = kChineseFontSize;
    l->SetText(TitleFor(language));
  }
  co_await engine::EndOfFrame();

  SetAlpha(0);
  if (auto* l = currentTitle.get()) l->node()->SetActive(true);
  co_await engine::WaitSeconds(0.75);

  float a = 0;
  while (a < 1) {
    a += engine::Time::deltaTime * 0.5f;
    SetAlpha(a);
    co_await engine::EndOfFrame();
  }
  // The first fade-out step runs in the frame in which the fade-in ended.
  while (a > 0) {
    a += engine::Time::deltaTime * -0.5f;
    SetAlpha(a);
    co_await engine::EndOfFrame();
  }
  // The points are read (and, on a first start, granted and stored) while the screen is empty
  // rather than in the hub's first frame.
  CoinManager::share();
  co_await engine::WaitSeconds(0.5);

  DeviceCallManager::Setup();
  co_await engine::EndOfFrame();

  if (engine::World* w = world()) w->LoadScreen(nextScreen);
}
