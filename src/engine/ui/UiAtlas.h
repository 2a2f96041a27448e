#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

namespace engine::ui {

// The toolkit's own sprite sheet, drawn by code (no art files): white, circle, glow, ring, star,
// arrow (pointing right), check, plus, minus, cross, lock, planet, coin, home, camera, gear.
// Shapes are white with soft edges, tinted by the widget colour.
class UiAtlas {
 public:
  static constexpr int kCell = 64;
  static constexpr int kColumns = 8;
  static constexpr int kRows = 2;

  UiAtlas();
  // The program's one sheet (it is the same picture wherever it is used), drawn on first use;
  // any thread may ask.
  static std::shared_ptr<const UiAtlas> Shared();

  struct Sprite {
    glm::vec2 uv0, uv1;
  };
  std::optional<Sprite> Find(std::string_view name) const;
  std::vector<std::string> Names() const;

  int width() const { return kCell * kColumns; }
  int height() const { return kCell * kRows; }
  const std::vector<std::uint8_t>& pixels() const { return pixels_; }  // RGBA, top row first
  // Alpha of sprite `name` at cell pixel (x, y); 0 for an unknown name.
  std::uint8_t AlphaAt(std::string_view name, int x, int y) const;

 private:
  std::map<std::string, int, std::less<>> cells_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace engine::ui
