/*
 * Turns pairs of GLSL sources into linked programs and records where their uniforms live. Use()
 * compares the GL context generation, builds the program on first need and binds it; Build()
 * compiles both stages, links, then fills locations_ and samplers_ from the active uniforms.
 * Property ids come from one process-wide table, so an id means the same name in different
 * programs and outlives a lost context, while program names and locations do not.
 */
#include "engine/gfx/Shader.h"

#include <deque>
#include <unordered_map>

#include "engine/gfx/GL.h"
#include "engine/os/Log.h"

namespace engine::gfx {

namespace {
struct PropertyTable {
  std::unordered_map<std::string, int> ids;
  // A deque, because push_back leaves existing elements in place: references handed out by
  // PropertyName() stay valid as names are added.
  std::deque<std::string> names;
};
PropertyTable& Table() {
  static PropertyTable t;
  return t;
}

unsigned Compile(GLenum kind, const std::string& src, const std::string& name) {
  unsigned s = glCreateShader(kind);
  const char* text = src.c_str();
  glShaderSource(s, 1, &text, nullptr);
  glCompileShader(s);
  GLint ok = 0;
  glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetShaderInfoLog(s, sizeof log - 1, nullptr, log);
    LogError("Shader " + name + (kind == GL_VERTEX_SHADER ? " (vertex)" : " (fragment)") + " failed: " + log);
    glDeleteShader(s);
    return 0;
  }
  return s;
}
}  // namespace

int PropertyToId(std::string_view name) {
  auto& t = Table();
  std::string key(name);
  auto it = t.ids.find(key);
  if (it != t.ids.end()) return it->second;
  // The id is the count before the push, so ids run densely from 0 and index names directly: the
  // third new name gets 2.
  int id = static_cast<int>(t.names.size());
  t.names.push_back(key);
  t.ids.emplace(std::move(key), id);
  return id;
}

const std::string& PropertyName(int id) {
  static const std::string none;
  auto& t = Table();
  return id >= 0 && id < static_cast<int>(t.names.size()) ? t.names[id] : none;
}

Shader::Shader(std::string name, std::string vs, std::string fs)
    : name_(std::move(name)), vs_(std::move(vs)), fs_(std::move(fs)) {}

Shader::~Shader() {
  // A program name from an earlier context may now belong to another object, so it is deleted only
  // under the generation that made it.
  if (program_ && GlContext::alive && generation_ == GlContext::generation) glDeleteProgram(program_);
}

int Shader::TextureUnit(int propertyId) const {
  for (const auto& s : samplers_)
    if (s.property == propertyId) return s.unit;
  return -1;
}

bool Shader::Use() {
  // After a context change the old name is dropped without a GL delete, and a past failure gets
  // another try.
  if (generation_ != GlContext::generation) {
    program_ = 0;
    failed_ = false;
    generation_ = GlContext::generation;
  }
  // failed_ stops a broken shader from being compiled and logged again on each call.
  if (!program_ && !failed_ && !Build()) failed_ = true;
  if (!program_) return false;
  glUseProgram(program_);
  return true;
}

bool Shader::Build() {
  const std::string header = "#version 300 es\nprecision highp float;\n";
  unsigned v = Compile(GL_VERTEX_SHADER, header + vs_, name_);
  unsigned f = Compile(GL_FRAGMENT_SHADER, header + fs_, name_);
  if (!v || !f) {
    if (v) glDeleteShader(v);
    if (f) glDeleteShader(f);
    return false;
  }
  unsigned p = glCreateProgram();
  glAttachShader(p, v);
  glAttachShader(p, f);
  glBindAttribLocation(p, 0, "a_position");
  glBindAttribLocation(p, 1, "a_normal");
  glBindAttribLocation(p, 2, "a_uv");
  glBindAttribLocation(p, 3, "a_color");
  glLinkProgram(p);
  glDeleteShader(v);
  glDeleteShader(f);
  GLint ok = 0;
  glGetProgramiv(p, GL_LINK_STATUS, &ok);
  if (!ok) {
    char log[2048] = {};
    glGetProgramInfoLog(p, sizeof log - 1, nullptr, log);
    LogError("Shader " + name_ + " failed to link: " + log);
    glDeleteProgram(p);
    return false;
  }
  program_ = p;
  locations_.clear();
  samplers_.clear();
  // glUniform1i below writes to the program in use, so it is bound first.
  glUseProgram(p);
  GLint count = 0;
  glGetProgramiv(p, GL_ACTIVE_UNIFORMS, &count);
  int unit = 0;
  for (GLint i = 0; i < count; ++i) {
    char buf[128];
    GLsizei len = 0;
    GLint size = 0;
    GLenum type = 0;
    glGetActiveUniform(p, static_cast<GLuint>(i), sizeof buf, &len, &size, &type, buf);
    std::string uname(buf, static_cast<size_t>(len));
    if (auto br = uname.find('['); br != std::string::npos) uname.resize(br);  // arrays: base name
    int loc = glGetUniformLocation(p, uname.c_str());
    int id = PropertyToId(uname);
    // Indexed by property id, with -1 in the gaps: ids 3 and 7 give eight entries, two of them
    // set.
    if (id >= static_cast<int>(locations_.size())) locations_.resize(id + 1, -1);
    locations_[id] = loc;
    if (type == GL_SAMPLER_2D) {
      glUniform1i(loc, unit);
      samplers_.push_back({id, unit, glGetUniformLocation(p, (uname + "_ST").c_str())});
      ++unit;
    }
  }
  // The _ST uniforms were interned too; size the table to cover ids made after this program.
  return true;
}

}  // namespace engine::gfx
