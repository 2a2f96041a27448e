/*
 * Holds the GLSL text of the built-in shaders and hands out one Shader per name and sidedness.
 * Sources() maps names to fragment bodies; Build() looks a name up there, puts the NORMAL macro
 * and the shared lighting block in front of the body, pairs it with the line or the general vertex
 * stage, and caches the result. Build() makes no GL call, since Shader compiles on its first
 * Use(). ApplyDefaults() gives a material starting values for uniforms those bodies read, so names
 * must match between the GLSL, Sources() and its branches.
 */
#include "engine/gfx/ShaderLibrary.h"

#include <map>
#include <memory>
#include <string>

#include "engine/gfx/Material.h"
#include "engine/gfx/Shader.h"
#include "engine/gfx/TextureLibrary.h"

namespace engine::gfx {

namespace {

// The model matrix and the sun come as vertex attributes: one value for a whole draw, or one per
// instance when the renderer draws many copies of a mesh at once.
const char* kVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_sun;
uniform mat4 u_viewProj;
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_sun;
void main() {
  mat4 u_model = mat4(a_model0, a_model1, a_model2, a_model3);
  v_sun = a_sun;
  vec4 wp = u_model * vec4(a_position, 1.0);
  v_worldPos = wp.xyz;
  v_normal = mat3(u_model) * a_normal;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProj * wp;
}
)";

// Lines: the ribbon is widened here, facing the camera, so a line's buffers change only when its
// points do. a_normal is the tangent, a_uv.x the half width, a_uv.y the side (-1 or +1).
const char* kLineVertex = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec2 a_uv;
layout(location = 3) in vec4 a_color;
layout(location = 4) in vec4 a_model0;
layout(location = 5) in vec4 a_model1;
layout(location = 6) in vec4 a_model2;
layout(location = 7) in vec4 a_model3;
layout(location = 8) in vec4 a_sun;
uniform mat4 u_viewProj;
uniform vec3 u_cameraPos;
uniform vec4 u_cameraForward;  // w = 1 for orthographic cameras
out vec3 v_worldPos;
out vec3 v_normal;
out vec2 v_uv;
out vec4 v_color;
flat out vec4 v_sun;
void main() {
  mat4 u_model = mat4(a_model0, a_model1, a_model2, a_model3);
  v_sun = a_sun;
  vec3 wp = (u_model * vec4(a_position, 1.0)).xyz;
  vec3 t = mat3(u_model) * a_normal;
  vec3 toCam = u_cameraForward.w > 0.5 ? -u_cameraForward.xyz : u_cameraPos - wp;
  vec3 side = cross(t, toCam);
  float len = length(side);
  side = len > 1e-12 ? side / len : vec3(0.0, 1.0, 0.0);
  wp += side * a_uv.x * a_uv.y;
  v_worldPos = wp;
  v_normal = -u_cameraForward.xyz;
  v_uv = a_uv;
  v_color = a_color;
  gl_Position = u_viewProj * vec4(wp, 1.0);
}
)";

const char* kLightCommon = R"(
in vec3 v_worldPos;
in vec3 v_normal;
in vec2 v_uv;
in vec4 v_color;
flat in vec4 v_sun;
out vec4 fragColor;
#define _Sun v_sun
uniform vec3 u_cameraPos;
uniform vec3 u_ambient;
uniform float u_time;
uniform int u_pointCount;
uniform vec4 u_pointPos[4];
uniform vec4 u_pointColor[4];
vec3 SunDir(vec3 wp) {
  vec3 d = _Sun.xyz - wp;
  return dot(d, d) > 1e-8 ? normalize(d) : normalize(u_cameraPos - wp);
}
vec3 PointLights(vec3 wp, vec3 n) {
  vec3 sum = vec3(0.0);
  for (int i = 0; i < 4; ++i) {
    if (i >= u_pointCount) break;
    vec3 d = u_pointPos[i].xyz - wp;
    float dist = length(d);
    float att = clamp(1.0 - dist / max(u_pointPos[i].w, 1e-4), 0.0, 1.0);
    sum += u_pointColor[i].rgb * att * att * (0.35 + 0.65 * max(dot(n, d / max(dist, 1e-4)), 0.0));
  }
  return sum;
}
float Wrap(float ndl) { return clamp((ndl + 0.12) / 1.12, 0.0, 1.0); }
)";

const char* kStandard = R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
void main() {
  vec3 n = normalize(NORMAL);
  vec3 L = SunDir(v_worldPos);
  vec4 albedo = texture(_MainTex, v_uv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * v_color;
  float diff = Wrap(dot(n, L));
  fragColor = vec4(albedo.rgb * (u_ambient + diff) + albedo.rgb * PointLights(v_worldPos, n), albedo.a);
}
)";

// The red channel of the band texture, scaled and clamped, mixes from _GroundColor to _Color;
// green varies the brightness from 0.8 to 1.2. rim is 0 where the surface faces the viewer and 1
// at the limb. With _EmissionLevel 0.3 a fully lit limb adds 0.3 * (1.75 + 0.08) = 0.549 of
// _Emission, an unlit one 0.3 * (0.35 + 0.08) = 0.129.
const char* kGas = R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform vec4 _GroundColor;
uniform vec4 _Emission;
uniform float _MainColorScale;
uniform float _Brightness;
uniform float _EmissionLevel;
void main() {
  vec3 n = normalize(NORMAL);
  vec3 L = SunDir(v_worldPos);
  vec3 V = normalize(u_cameraPos - v_worldPos);
  vec3 band = texture(_MainTex, v_uv * _MainTex_ST.xy + _MainTex_ST.zw).rgb;
  float b = clamp(band.r * _MainColorScale, 0.0, 1.0);
  vec3 base = mix(_GroundColor.rgb, _Color.rgb, b) * (0.8 + 0.4 * band.g) * _Brightness;
  float ndl = dot(n, L);
  float diff = Wrap(ndl);
  float rim = pow(1.0 - max(dot(n, V), 0.0), 3.0);
  vec3 col = base * (u_ambient + diff) + base * PointLights(v_worldPos, n);
  // Atmosphere: the lit limb glows in the emission colour, the night side keeps a faint glow.
  col += _Emission.rgb * _EmissionLevel * (rim * (0.35 + 1.4 * diff) + 0.08);
  fragColor = vec4(col, 1.0);
}
)";

// The mask is cut at t, which is 1 - 0.62 * 0.8 = 0.504 for _MainSize 0.8: land fades in between
// 0.474 and 0.534, and coast rises just below that, from 0.414 to 0.494. The max with 0.05 keeps
// the height division finite when _MainSize is 0 and t reaches 1. Emission is strongest in the
// dark: its factor runs from 1.7 * 1.5 = 2.55 without sun to 0.6 * 1.5 = 0.9 in full sun.
const char* kRock = R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform sampler2D _TopMask;
uniform vec4 _TopMask_ST;
uniform vec4 _Color;
uniform vec4 _GroundColor;
uniform vec4 _Emission;
uniform vec4 _EmissionDeep;
uniform float _MainSize;
uniform float _ColorShift;
uniform float _EmissionLevel;
void main() {
  vec3 n = normalize(NORMAL);
  vec3 L = SunDir(v_worldPos);
  vec3 V = normalize(u_cameraPos - v_worldPos);
  float detail = texture(_MainTex, v_uv * _MainTex_ST.xy + _MainTex_ST.zw).r;
  float mask = texture(_TopMask, v_uv * _TopMask_ST.xy + _TopMask_ST.zw).r;
  // A larger main size lowers the threshold: more of the mask becomes land.
  float t = 1.0 - 0.62 * _MainSize;
  float land = smoothstep(t - 0.03, t + 0.03, mask);
  float height = clamp((mask - t) / max(1.0 - t, 0.05), 0.0, 1.0);
  // Land: the main colour, turning to the ground colour on high ground (where is set by the shift).
  float highland = smoothstep(_ColorShift - 0.2, _ColorShift + 0.2, 0.65 * height + 0.35 * detail);
  vec3 landCol = mix(_Color.rgb, _GroundColor.rgb, highland) * (0.7 + 0.5 * detail);
  // Basins: a dark ground colour crossed by glowing fissures.
  vec3 lowCol = _GroundColor.rgb * (0.18 + 0.2 * detail);
  vec3 base = mix(lowCol, landCol, land);
  float ndl = dot(n, L);
  float diff = Wrap(ndl);
  float fissure = smoothstep(0.45, 0.85, detail);
  float coast = smoothstep(t - 0.09, t - 0.01, mask) * (1.0 - land);
  vec3 emisCol = mix(_EmissionDeep.rgb, _Emission.rgb, fissure);
  float glow = (1.0 - land) * (0.25 + 1.2 * fissure) + coast * 0.9;
  vec3 emis = emisCol * _EmissionLevel * glow * (1.7 - 1.1 * diff) * 1.5;
  float rim = pow(1.0 - max(dot(n, V), 0.0), 4.0);
  vec3 col = base * (u_ambient + diff) + base * PointLights(v_worldPos, n) + emis + _Color.rgb * rim * diff * 0.35;
  fragColor = vec4(col, 1.0);
}
)";

// Bands are read along u at a fixed v of 0.5, so v has no effect on the colour. The absolute dot
// product lights both faces alike, from 0.5 with the sun edge-on to 1 with it overhead.
const char* kRing = R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
uniform vec4 _GroundColor;
uniform float _MainColorScale;
uniform float _Brightness;
void main() {
  vec3 n = normalize(NORMAL);
  vec3 L = SunDir(v_worldPos);
  vec4 t = texture(_MainTex, vec2(v_uv.x, 0.5) * _MainTex_ST.xy + _MainTex_ST.zw);
  vec3 col = mix(_GroundColor.rgb, _Color.rgb, clamp(t.r * _MainColorScale, 0.0, 1.0)) * _Brightness;
  float lit = 0.5 + 0.5 * abs(dot(n, L));
  float edge = smoothstep(0.0, 0.05, v_uv.x) * smoothstep(1.0, 0.95, v_uv.x);
  col = col * (u_ambient + lit) + col * PointLights(v_worldPos, n);
  fragColor = vec4(col, clamp(t.a * edge * _Color.a, 0.0, 1.0));
}
)";

// Takes no sun or point light: brightness depends on the angle to the viewer, with a factor of
// 0.55 at the limb and 1.4 at the centre, plus highlights there. fract() folds v_uv into one cell,
// which _MainTex_ST then scales and moves onto a frame of the sheet.
const char* kStar = R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color1;
uniform vec4 _Color2;
void main() {
  vec3 n = normalize(NORMAL);
  vec3 V = normalize(u_cameraPos - v_worldPos);
  // Stay inside the frame's cell so neighbouring frames never bleed in.
  vec2 cell = clamp(fract(v_uv), vec2(0.004), vec2(0.996));
  float s = texture(_MainTex, cell * _MainTex_ST.xy + _MainTex_ST.zw).r;
  float ndv = max(dot(n, V), 0.0);
  vec3 col = mix(_Color2.rgb, _Color1.rgb, smoothstep(0.15, 0.85, s));
  col = col * (0.55 + 0.85 * ndv) + _Color1.rgb * pow(ndv, 3.0) * 0.45 + vec3(0.12) * pow(ndv, 6.0);
  fragColor = vec4(col, 1.0);
}
)";

// Fades in over the first 2 percent of v, then out to 0 at v = 1. edge is 1 where the surface
// faces the viewer and 0 at the silhouette, so the rod is bright down its middle. _Color.a is
// tripled and clamped, so strength stops growing above an alpha of 1/3; the white core ignores
// alpha and shimmer.
const char* kBeam = R"(
uniform vec4 _Color;
void main() {
  vec3 n = normalize(NORMAL);
  vec3 V = normalize(u_cameraPos - v_worldPos);
  float along = clamp(v_uv.y, 0.0, 1.0);
  float edge = pow(abs(dot(n, V)), 1.6);
  float fade = pow(1.0 - along, 1.3) * smoothstep(0.0, 0.02, along);
  float shimmer = 0.85 + 0.15 * sin(u_time * 18.0 - along * 40.0);
  float strength = clamp(_Color.a * 3.0, 0.0, 1.0) * edge * fade * shimmer;
  vec3 col = _Color.rgb * strength + vec3(1.0) * pow(edge, 8.0) * fade * 0.6;
  fragColor = vec4(col, 1.0);
}
)";

// Shared by five names; whether the result is blended or added is decided by the material, as
// ApplyDefaults() sets it.
const char* kUnlit = R"(
uniform sampler2D _MainTex;
uniform vec4 _MainTex_ST;
uniform vec4 _Color;
void main() {
  fragColor = texture(_MainTex, v_uv * _MainTex_ST.xy + _MainTex_ST.zw) * _Color * v_color;
}
)";

// Full opacity is reached at e = 0.35, so the inner 65 percent of the half width is solid and the
// rest fades to 0.
const char* kLine = R"(
uniform vec4 _Color;
void main() {
  // v_uv.y runs across the ribbon from -1 to 1: soften both edges.
  float e = 1.0 - abs(v_uv.y);
  fragColor = v_color * _Color * vec4(1.0, 1.0, 1.0, smoothstep(0.0, 0.35, e));
}
)";

// Reads neither _Color nor _MainTex_ST, so the tint comes from the vertex colours and setting
// those two on the material changes nothing in this program.
const char* kParticle = R"(
uniform sampler2D _MainTex;
void main() {
  fragColor = texture(_MainTex, v_uv) * v_color;
}
)";

struct Entry {
  const char* fragment;
  bool lit;
};

// std::less<> lets find() take a string_view without making a string. Iteration is in name order,
// which is the order Names() returns.
const std::map<std::string, Entry, std::less<>>& Sources() {
  static const std::map<std::string, Entry, std::less<>> s = {
      {"Standard", {kStandard, true}}, {"Satellite", {kStandard, true}}, {"Gas", {kGas, true}},
      {"Rock", {kRock, true}},         {"Ring", {kRing, true}},          {"Star", {kStar, true}},
      {"Beam", {kBeam, true}},         {"Unlit", {kUnlit, true}},        {"Sprite", {kUnlit, true}},
      {"BlackHole", {kUnlit, true}},   {"Additive", {kUnlit, true}},     {"Accretion", {kUnlit, true}},
      {"Line", {kLine, true}},         {"Particle", {kParticle, true}},
  };
  return s;
}

}  // namespace

namespace {
// The cache owns the shaders until the process exits, so returned pointers stay valid and equal
// for repeated calls. An unknown name is not stored and gives nullptr. Names sharing a body, such
// as Standard and Satellite, still get separate programs.
Shader* Build(std::string_view name, bool twoSided) {
  static std::map<std::string, std::unique_ptr<Shader>, std::less<>> built[2];
  auto& cache = built[twoSided ? 1 : 0];
  auto it = cache.find(name);
  if (it != cache.end()) return it->second.get();
  auto src = Sources().find(name);
  if (src == Sources().end()) return nullptr;
  const char* vertex = name == "Line" ? kLineVertex : kVertex;
  // NORMAL: the interpolated normal, turned to the viewer on the back of a two-sided face.
  const char* normal = twoSided ? "#define NORMAL (gl_FrontFacing ? v_normal : -v_normal)\n" : "#define NORMAL v_normal\n";
  // Shader::Build() puts the #version line in front of this text, where GLSL requires it. Uniforms
  // of the shared block that a body does not use are normally dropped at link time, and their
  // Location() is then -1.
  auto sh = std::make_unique<Shader>(std::string(name), vertex, normal + std::string(kLightCommon) + src->second.fragment);
  Shader* raw = sh.get();
  cache.emplace(std::string(name), std::move(sh));
  return raw;
}
}  // namespace

Shader* ShaderLibrary::Get(std::string_view name) { return Build(name, false); }

Shader* ShaderLibrary::GetTwoSided(std::string_view name) { return Build(name, true); }

std::vector<std::string> ShaderLibrary::Names() {
  std::vector<std::string> out;
  for (const auto& [k, v] : Sources()) out.push_back(k);
  return out;
}

// Picks a branch by the material's shader name; an unlisted name leaves the material untouched.
// The branches that call MakeTransparent() also turn culling off, so both sides of those surfaces
// are drawn; the others leave blending and culling as they were.
void ShaderLibrary::ApplyDefaults(Material& m) {
  const std::string& s = m.shaderName();
  auto white = TextureLibrary::White();
  if (s == "Standard" || s == "Satellite") {
    m.SetColor("_Color", Color(1, 1, 1, 1));
    m.SetTexture("_MainTex", white);
  } else if (s == "Gas") {
    m.SetColor("_Color", Color(0.9f, 0.75f, 0.55f));
    m.SetColor("_GroundColor", Color(0.55f, 0.35f, 0.25f));
    m.SetColor("_Emission", Color(0.4f, 0.5f, 0.8f));
    m.SetFloat("_MainColorScale", 1.0f);
    m.SetFloat("_Brightness", 1.0f);
    m.SetFloat("_EmissionLevel", 0.3f);
    m.SetTexture("_MainTex", TextureLibrary::Get().gas(0));
  } else if (s == "Rock") {
    m.SetColor("_Color", Color(0.55f, 0.7f, 0.4f));
    m.SetColor("_GroundColor", Color(0.25f, 0.35f, 0.6f));
    m.SetColor("_Emission", Color(1.0f, 0.5f, 0.1f));
    m.SetColor("_EmissionDeep", Color(0.6f, 0.1f, 0.05f));
    m.SetFloat("_MainSize", 0.8f);
    m.SetFloat("_ColorShift", 0.5f);
    m.SetFloat("_EmissionLevel", 0.3f);
    m.SetTexture("_MainTex", TextureLibrary::Get().rock(0));
    m.SetTexture("_TopMask", TextureLibrary::Get().rockMask(0));
  } else if (s == "Ring") {
    m.SetColor("_Color", Color(0.9f, 0.85f, 0.7f));
    m.SetColor("_GroundColor", Color(0.5f, 0.45f, 0.4f));
    m.SetFloat("_MainColorScale", 1.0f);
    m.SetFloat("_Brightness", 0.7f);
    m.SetTexture("_MainTex", TextureLibrary::Get().ringBands());
    m.MakeTransparent(BlendMode::Alpha);
    m.cull = CullMode::None;
  } else if (s == "Star") {
    m.SetColor("_Color1", Color(1, 0.9f, 0.6f));
    m.SetColor("_Color2", Color(0.8f, 0.3f, 0.05f));
    m.SetTexture("_MainTex", TextureLibrary::Get().starSheet());
    m.SetTextureScale("_MainTex", {1.0f / TextureLibrary::kStarSheetColumns, 1.0f / TextureLibrary::kStarSheetRows});
    // v = 0 is the bottom of the picture, so the top row starts at 1 - 1/rows: with 4 rows that
    // would be 0.75. Together with the scale this selects the first column of the top row.
    m.SetTextureOffset("_MainTex", {0.0f, 1.0f - 1.0f / TextureLibrary::kStarSheetRows});
  } else if (s == "Beam") {
    // Alpha 0.3 becomes a strength of 0.9 after the shader's tripling, just short of the clamp.
    m.SetColor("_Color", Color(0.9f, 0.9f, 1.0f, 0.3f));
    m.MakeTransparent(BlendMode::Additive);
    m.cull = CullMode::None;
  } else if (s == "Unlit" || s == "Sprite" || s == "BlackHole") {
    m.SetColor("_Color", Color(1, 1, 1, 1));
    m.SetTexture("_MainTex", white);
    m.MakeTransparent(BlendMode::Alpha);
    m.cull = CullMode::None;
  } else if (s == "Additive" || s == "Accretion") {
    m.SetColor("_Color", Color(1, 1, 1, 1));
    m.SetTexture("_MainTex", white);
    m.MakeTransparent(BlendMode::Additive);
    m.cull = CullMode::None;
  } else if (s == "Line") {
    m.SetColor("_Color", Color(1, 1, 1, 1));
    m.MakeTransparent(BlendMode::Alpha);
    m.cull = CullMode::None;
  } else if (s == "Particle") {
    m.SetTexture("_MainTex", TextureLibrary::Get().glow());
    m.MakeTransparent(BlendMode::Additive);
    m.cull = CullMode::None;
  }
}

}  // namespace engine::gfx
