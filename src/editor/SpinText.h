#pragma once
#include <cstdint>

#include "model/Direction.h"

class ValueLabel;

// The read-outs every spin and revolution editor shares: a turning speed in turns per second
// whose sign gives the sense.
struct SpinText {
  // "-" for no turn, else the seconds of one turn with two decimals.
  static void ShowRevolution(ValueLabel* label, float speed);
  // Clockwise for zero and up.
  static GameDefine::Direction DirectionOf(float speed);
  static const char* DirectionKey(float speed);
  // The speed bar's position: thousandths of a turn per second, truncated, 0..1000.
  static std::int32_t SpeedBarValue(float speed);
  // The speed a bar value stands for in the given sense.
  static float SpeedFromBar(GameDefine::Direction direction, std::int32_t barValue);
};
