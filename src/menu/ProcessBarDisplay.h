#pragma once
#include <cstdint>
#include <string>
#include <type_traits>

#include "engine/Component.h"
#include "engine/Node.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"

// A progress bar with a number read-out for a value in a range.
class ProcessBarDisplay : public engine::Component {
 public:
  engine::Handle<engine::ui::ProgressBar> bar;
  engine::Handle<engine::ui::Label> nameLabel;  // layout only
  engine::Handle<engine::ui::Label> valueLabel;
  std::string symbol;
  float distance = 0;  // unused

  void Config(std::int64_t minValue, std::int64_t maxValue);
  // The bar at (number - min) / (max - min); the read-out is the number, then the symbol.
  template <class T>
    requires std::is_arithmetic_v<T>
  void DisplayValue(T number) {
    if constexpr (std::is_integral_v<T>) {
      Show(static_cast<double>(number), std::is_signed_v<T> ? std::to_string(static_cast<std::int64_t>(number))
                                                              : std::to_string(static_cast<std::uint64_t>(number)));
    } else {
      ShowFloat(static_cast<double>(number));
    }
  }

  std::int64_t minValue() const { return minValue_; }
  std::int64_t maxValue() const { return maxValue_; }

 private:
  void Show(double number, const std::string& text);
  void ShowFloat(double number);
  std::int64_t maxValue_ = 1;
  std::int64_t minValue_ = 0;
};
