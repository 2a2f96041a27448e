#pragma once
#include <string_view>
#include <vector>
#include <string>

namespace engine::gfx {

class Material;
class Shader;

// The built-in programs by name:
//   "Standard"  lit colour "_Color" times "_MainTex"            (satellites, rocks, generic)
//   "Satellite" same as Standard
//   "Gas"       bands from "_MainTex" between "_GroundColor" and "_Color", "_MainColorScale",
//               "_Brightness", rim "_Emission" x "_EmissionLevel"
//   "Rock"      continents from the land mask "_TopMask" ("_MainSize"), detail "_MainTex",
//               "_Color", "_GroundColor", "_ColorShift", emission "_Emission"/"_EmissionDeep"
//               x "_EmissionLevel"
//   "Ring"      translucent bands from "_MainTex" (u radial), "_Color", "_GroundColor",
//               "_MainColorScale", "_Brightness"
//   "Star"      unlit surface from a frame of the sheet "_MainTex" between "_Color2" and "_Color1"
//   "Beam"      additive glowing rod, "_Color" (alpha is the strength)
//   "Unlit", "Sprite", "BlackHole" alpha-blended "_MainTex" x "_Color" x vertex colour
//   "Additive", "Accretion"       additive "_MainTex" x "_Color" x vertex colour
//   "Line"      vertex colour x "_Color", alpha blended
//   "Particle"  "_MainTex" x vertex colour, additive unless the material says otherwise
// Lit programs take the light position "_Sun" (xyz), falling back to the renderer's default.
class ShaderLibrary {
 public:
  static Shader* Get(std::string_view name);  // nullptr for an unknown name
  // The same shader for two-sided faces, lit on the side in view (the one-sided one need not
  // ask which side it sees). nullptr for an unknown name.
  static Shader* GetTwoSided(std::string_view name);
  static std::vector<std::string> Names();
  // Sets the defaults a new material of that shader starts with (colours, scales, blend).
  static void ApplyDefaults(Material& m);
};

}  // namespace engine::gfx
