/*
 * Turns and tints one radar dot; once ConfigIsSafe has marked it dangerous, Config still turns it
 * but leaves the danger colour alone.
 */
#include "galaxy/GalaxyEnemyRadarPoint.h"

#include <algorithm>
#include <limits>

#include "engine/Node.h"
#include "engine/ui/Image.h"

void GalaxyEnemyRadarPoint::ConfigIsSafe(bool state) {
  isSafe = state;
  if (!isSafe && image) image->color = kDangerColor;
}

void GalaxyEnemyRadarPoint::Config(float angle, float ratio) {
  node()->SetLocalEulerAngles({0, 0, angle});
  if (!isSafe || !image) return;
  if (ratio < std::numeric_limits<float>::min()) {
    image->color = colorLevel[0];
    return;
  }
  // Ratios past 1 keep the far colour; 0.5 gives a red of 0.9 - 0.8 * 0.5 = 0.5.
  const float t = std::min(ratio, 1.0f);
  const engine::Color& a = colorLevel[1];
  const engine::Color& b = colorLevel[2];
  image->color = {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, a.a + (b.a - a.a) * t};
}
