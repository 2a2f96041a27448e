#pragma once
#include <array>
#include <memory>

#include "engine/Component.h"
#include "engine/Message.h"
#include "engine/Node.h"
#include "engine/Sequence.h"
#include "engine/gfx/ParticleSystem.h"
#include "model/SunDetail.h"

namespace engine::gfx {
class MeshRenderer;
}

// The look of a star: an animated surface from an 8x8 sheet in two colours, a glow and two kinds
// of flares in the effect colour.
class SunControl : public engine::Component {
 public:
  struct PaletteRow {
    engine::Color main, sub, effect;
  };
  static const std::array<PaletteRow, 35> mainColor;
  static constexpr int totalNumberOfColor = 35;

  std::shared_ptr<GameDefine::SunDetail> detail;
  int columns = 8;
  int rows = 8;
  float framesPerSecond = 15;
  int index = 0;
  engine::gfx::ParticleSystem* glow = nullptr;
  engine::gfx::ParticleSystem* flares = nullptr;
  engine::gfx::ParticleSystem* flares_big = nullptr;
  engine::gfx::MeshRenderer* image = nullptr;  // the sphere; its parent node carries the tilt
  engine::gfx::MinMaxCurve mainRange, flareRange, flareBigRange;
  engine::SequenceHandle tilingCoroutine;

  void Awake() override;
  void OnEnable() override;

  void CreateSun(std::shared_ptr<GameDefine::SunDetail> d);
  // Takes the record and shows its colours: a palette row's, or its own custom ones.
  void ShowColors(std::shared_ptr<GameDefine::SunDetail> d);
  void UpdateColor();
  void GetSunColor(int number);
  float PlanetRadius() const { return detail ? detail->radius : 0.0f; }
  float PlanetSize() const { return 2 * PlanetRadius(); }
  void PlanetUpgrade(float scale) { UpdateScale(2 * scale); }
  void UpdateScale(float scale);
  void StopSunEffect();

  // Shows frame `frame` of the sheet (texture offset of "_MainTex").
  void ShowFrame(int frame);

 private:
  engine::Sequence Tiling();
  bool tilingStarted_ = false;
};
