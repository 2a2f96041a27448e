/*
 * Converts between a signed turning speed and what the editors show: a period, a sense and a bar
 * position. The bar holds only the size, so the sense travels separately.
 */
#include "editor/SpinText.h"

#include <algorithm>
#include <cmath>

#include "menu/ValueLabel.h"

void SpinText::ShowRevolution(ValueLabel* label, float speed) {
  if (!label) return;
  const float s = std::fabs(speed);
  if (s == 0.0f || !std::isfinite(s))
    label->ConfigText("-");
  else
    label->ConfigValueDigit2(1.0f / s);
}

GameDefine::Direction SpinText::DirectionOf(float speed) {
  return speed >= 0.0f ? GameDefine::Direction::CLOCK_WISE : GameDefine::Direction::ANTI_CLOCK_WISE;
}

const char* SpinText::DirectionKey(float speed) {
  return DirectionOf(speed) == GameDefine::Direction::CLOCK_WISE ? "Clockwise" : "Anti-Clockwise";
}

// A speed of -0.25 gives 250, and anything above one turn per second stops at 1000.
std::int32_t SpinText::SpeedBarValue(float speed) {
  const double v = std::fabs(static_cast<double>(speed)) * 1000.0;
  if (!std::isfinite(v)) return 0;
  return static_cast<std::int32_t>(std::min(v, 1000.0));
}

// The direction's numeric value serves as the sign factor.
float SpinText::SpeedFromBar(GameDefine::Direction direction, std::int32_t barValue) {
  return static_cast<float>(static_cast<int>(direction)) * static_cast<float>(barValue) / 1000.0f;
}
