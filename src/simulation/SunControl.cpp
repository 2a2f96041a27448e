/*
 * Turns a SunDetail record into a visible star. CreateSun is the entry point: it starts the
 * surface animation, applies tilt and colours, notes the particle start sizes and then scales
 * everything. Colours go from a palette row into the record, and from the record to the material
 * and particles, so the record is the one source UpdateColor reads. Later size changes reach
 * UpdateScale through PlanetUpgrade and reuse the noted sizes, so they count on CreateSun having
 * run first.
 */
#include "simulation/SunControl.h"

#include "engine/gfx/Material.h"
#include "engine/gfx/MeshRenderer.h"

using engine::Color;

// Rows: main colour, sub (dark) colour, effect (flare) colour.
const std::array<SunControl::PaletteRow, 35> SunControl::mainColor = {{
    {{0.868f, 0.963f, 0}, {0.808f, 0, 0.251f}, {0.757f, 0.596f, 0.071f}},
    {{0.941f, 0.941f, 0.941f}, {0.404f, 0.404f, 0.404f}, {0.699f, 0.699f, 0.699f}},
    {{0.926f, 0.926f, 0.926f}, {0.559f, 0.058f, 0.058f}, {0.699f, 0.534f, 0.534f}},
    {{0.882f, 0.882f, 0.882f}, {0.546f, 0.566f, 0.208f}, {0.699f, 0.696f, 0.596f}},
    {{0.882f, 0.882f, 0.882f}, {0.22f, 0.566f, 0.208f}, {0.625f, 0.699f, 0.596f}},
    {{0.882f, 0.882f, 0.882f}, {0.208f, 0.566f, 0.507f}, {0.535f, 0.713f, 0.676f}},
    {{0.882f, 0.882f, 0.882f}, {0.208f, 0.359f, 0.566f}, {0.443f, 0.512f, 0.676f}},
    {{0.882f, 0.882f, 0.882f}, {0.339f, 0.208f, 0.566f}, {0.661f, 0.492f, 0.787f}},
    {{0.882f, 0.882f, 0.882f}, {0.566f, 0.208f, 0.556f}, {0.794f, 0.473f, 0.785f}},
    {{0.882f, 0.882f, 0.882f}, {0.824f, 0.151f, 0.332f}, {0.801f, 0.507f, 0.61f}},
    {{0.313f, 0.699f, 0.332f}, {0.555f, 0.596f, 0.302f}, {0.469f, 0.706f, 0.41f}},
    {{0.803f, 0.923f, 0.934f}, {0.028f, 0, 0.808f}, {0.379f, 0.465f, 0.669f}},
    {{0.853f, 0.552f, 0.832f}, {0.463f, 0.146f, 0.454f}, {0.517f, 0.476f, 0.735f}},
    {{0.81f, 0.46f, 0.934f}, {0.5f, 0.04f, 0.04f}, {0.412f, 0.166f, 0.596f}},
    {{0.273f, 0.978f, 0.278f}, {0.173f, 0.177f, 0.735f}, {0.347f, 0.483f, 0.75f}},
    {{0.861f, 0.383f, 0.868f}, {0.459f, 0.493f, 0.141f}, {0.559f, 0.453f, 0.357f}},
    {{0.581f, 0.473f, 0.919f}, {0.45f, 0.728f, 0.475f}, {0.296f, 0.485f, 0.329f}},
    {{0.919f, 0.575f, 0.473f}, {0.559f, 0.549f, 0.193f}, {0.389f, 0.485f, 0.296f}},
    {{0.846f, 0.293f, 0.131f}, {0.941f, 0.921f, 0.215f}, {0.603f, 0.581f, 0.284f}},
    {{0.777f, 0.846f, 0.131f}, {0.941f, 0.47f, 0.215f}, {0.801f, 0.401f, 0.253f}},
    {{0.131f, 0.609f, 0.846f}, {0.54f, 0.215f, 0.941f}, {0.765f, 0.765f, 0.765f}},
    {{0.439f, 0.716f, 0.853f}, {0.555f, 0.728f, 0.487f}, {0.765f, 0.765f, 0.765f}},
    {{0.816f, 0.234f, 0.234f}, {0, 0, 0}, {0.515f, 0.256f, 0.14f}},
    {{0.816f, 0.752f, 0.234f}, {0, 0, 0}, {0.495f, 0.551f, 0.239f}},
    {{0.278f, 0.816f, 0.234f}, {0, 0, 0}, {0.216f, 0.507f, 0.363f}},
    {{0.234f, 0.72f, 0.816f}, {0, 0, 0}, {0.216f, 0.387f, 0.507f}},
    {{0.353f, 0.302f, 0.978f}, {0, 0, 0}, {0.451f, 0.481f, 0.787f}},
    {{0.926f, 0.484f, 0.878f}, {0, 0, 0}, {0.757f, 0.368f, 0.505f}},
    {{0.926f, 0.484f, 0.484f}, {0, 0, 0}, {0.728f, 0.38f, 0.252f}},
    {{0.507f, 0.507f, 0.507f}, {0.132f, 0.132f, 0.132f}, {0.368f, 0.368f, 0.368f}},
    {{0.551f, 0.385f, 0.385f}, {0.132f, 0.132f, 0.132f}, {0.412f, 0.276f, 0.276f}},
    {{0.551f, 0.533f, 0.385f}, {0.132f, 0.132f, 0.132f}, {0.258f, 0.265f, 0.142f}},
    {{0.385f, 0.551f, 0.435f}, {0.132f, 0.132f, 0.132f}, {0.142f, 0.265f, 0.153f}},
    {{0.272f, 0.379f, 0.588f}, {0.132f, 0.132f, 0.132f}, {0.237f, 0.358f, 0.375f}},
    {{0.509f, 0.308f, 0.566f}, {0.132f, 0.132f, 0.132f}, {0.35f, 0.258f, 0.39f}},
}};

void SunControl::Awake() { OnMessage("PlanetUpgrade", &SunControl::PlanetUpgrade); OnMessage("StopSunEffect", &SunControl::StopSunEffect); }

// Starts nothing until CreateSun has set tilingStarted_. The IsRunning test prevents a second
// Tiling, since two would both advance the shared index and skip frames.
void SunControl::OnEnable() {
  // A deactivated node stops its sequences; the surface animation starts again with the node.
  if (tilingStarted_ && !IsRunning(tilingCoroutine)) tilingCoroutine = StartSequence(Tiling());
}

void SunControl::CreateSun(std::shared_ptr<GameDefine::SunDetail> d) {
  // The record is shared, not copied, so palette colours filled in later also show in the caller's
  // record. A null record is stored too, after which PlanetRadius gives 0.
  detail = std::move(d);
  if (!detail) return;
  if (tilingCoroutine) StopSequence(tilingCoroutine);
  tilingStarted_ = true;
  tilingCoroutine = StartSequence(Tiling());
  // Shrinks the texture window to one cell, 1/8 by 1/8 of the sheet with the default 8 columns and
  // rows; ShowFrame then only has to move it.
  if (image && image->material())
    image->material()->SetTextureScale("_MainTex", {1.0f / static_cast<float>(columns), 1.0f / static_cast<float>(rows)});
  if (image && image->node()->parent()) image->node()->parent()->SetLocalEulerAngles(detail->axis.angle());
  ShowColors(detail);
  // These reads must come before UpdateScale, which overwrites the same startSize fields with
  // multiples of the noted values.
  if (glow) mainRange = glow->main.startSize;
  if (flares) flareRange = flares->main.startSize;
  if (flares_big) flareBigRange = flares_big->main.startSize;
  // The scale is a diameter: radius 1.5 gives a scale of 3.
  UpdateScale(2 * detail->radius);
  for (auto* ps : {glow, flares, flares_big})
    if (ps) ps->node()->SetActive(true);
}

void SunControl::ShowColors(std::shared_ptr<GameDefine::SunDetail> d) {
  detail = std::move(d);
  // With no record the colours already on screen stay as they are.
  if (!detail) return;
  // A record naming a palette row carries no colours of its own: they come from the row.
  if (detail->color != -1) GetSunColor(detail->color);
  UpdateColor();
}

void SunControl::UpdateColor() {
  if (!detail) return;
  if (image && image->material()) {
    image->material()->SetColor("_Color1", detail->mainColor.color());
    image->material()->SetColor("_Color2", detail->subColor.color());
  }
  for (auto* ps : {glow, flares, flares_big})
    if (ps) {
      // One effect colour serves all three particle systems, so the choice between two start
      // colours is switched off.
      ps->main.startColor = detail->effectColor.color();
      ps->main.randomBetweenTwoColors = false;
    }
}

void SunControl::GetSunColor(int number) {
  // Numbers outside 0 to 34 leave the record untouched, so it keeps both its own colours and its
  // colour number.
  if (!detail || number < 0 || number >= totalNumberOfColor) return;
  const PaletteRow& row = mainColor[static_cast<std::size_t>(number)];
  detail->mainColor.SetColor(row.main);
  detail->subColor.SetColor(row.sub);
  detail->effectColor.SetColor(row.effect);
  // Marks the colours as the record's own from now on. Otherwise the next ShowColors would copy
  // the row again over any custom colour set since.
  detail->color = -1;
}

void SunControl::UpdateScale(float scale) {
  if (image) image->node()->SetLocalScale(glm::vec3(scale));
  // Works on a copy, so the noted ranges stay unscaled by this call and repeated calls don't
  // compound: a range of 1 to 2 gives 3 to 6 at scale 3, then 4 to 8 at scale 4.
  auto scaled = [scale](engine::gfx::MinMaxCurve c) {
    c.constantMin *= scale;
    c.constantMax *= scale;
    return c;
  };
  if (glow) glow->main.startSize = scaled(mainRange);
  if (flares) flares->main.startSize = scaled(flareRange);
  if (flares_big) flares_big->main.startSize = scaled(flareBigRange);
}

void SunControl::StopSunEffect() {
  for (auto* ps : {glow, flares, flares_big})
    if (ps) ps->node()->SetActive(false);
}

void SunControl::ShowFrame(int frame) {
  if (!image || !image->material()) return;
  const int b = frame / columns;
  // Frame 10 of an 8x8 sheet is in row b = 1, so x = 1.25 - 1 = 0.25 and y = 1 - 0.125 - 0.125 =
  // 0.75. Frame 0 has y = 0.875, and later rows have smaller y.
  const float x = static_cast<float>(frame) / static_cast<float>(columns) - static_cast<float>(b);
  const float y = 1.0f - 1.0f / static_cast<float>(rows) - static_cast<float>(b) / static_cast<float>(rows);
  image->material()->SetTextureOffset("_MainTex", {x, y});
}

engine::Sequence SunControl::Tiling() {
  for (;;) {
    // Steps before showing, so a fresh star begins at frame 1 and reaches frame 0 after the wrap
    // at 64.
    index += 1;
    if (index >= columns * rows) index = 0;
    ShowFrame(index);
    co_await engine::WaitSeconds(1.0 / framesPerSecond);
  }
}
