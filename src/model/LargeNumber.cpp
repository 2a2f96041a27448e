/*
 * Counts decimal digits by repeated division and builds random numbers digit by digit from the
 * place values in digits. Zero counts as one digit.
 */
#include "model/LargeNumber.h"

#include <algorithm>

#include "engine/os/Os.h"

int LargeNumber::GetDigit(std::uint64_t number) {
  int count = 1;
  while (number >= 10) {
    number /= 10;
    ++count;
  }
  return count;
}

int LargeNumber::GetFirstDigit(std::uint64_t number) {
  while (number >= 10) number /= 10;
  return static_cast<int>(number);
}

std::uint64_t LargeNumber::GetRandom(int digitCount) {
  if (digitCount < 1) return 0;
  const int d = std::min(digitCount, maxDigit);
  engine::Random& random = engine::Os::Get().random();
  // The leading digit is drawn from 1 upward to keep the length: draws 4, 0, 7 for three digits
  // give 407.
  std::uint64_t value = static_cast<std::uint64_t>(random.Range(1, 10)) * digits[d];
  for (int k = d - 1; k >= 1; --k) value += static_cast<std::uint64_t>(random.Range(0, 10)) * digits[k];
  return value;
}
