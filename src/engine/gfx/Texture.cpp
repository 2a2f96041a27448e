#include "engine/gfx/Texture.h"

#include "engine/gfx/GL.h"
#include "engine/gfx/PictureJobs.h"

namespace engine::gfx {

Texture::Texture(std::string name, Image image, Wrap wrap, Filter filter)
    : name_(std::move(name)), image_(std::move(image)), wrap_(wrap), filter_(filter) {}

std::shared_ptr<Texture> Texture::Create(std::string name, std::shared_ptr<PictureJob> job, Wrap wrap, Filter filter) {
  auto t = std::make_shared<Texture>(std::move(name), Image(), wrap, filter);
  t->pending_ = std::move(job);
  return t;
}

void Texture::TakePicture() const {
  image_ = pending_->Take();
  pending_.reset();
}

bool Texture::ready() const { return !pending_ || pending_->done(); }

Texture::~Texture() {
  if (id_ && GlContext::alive && generation_ == GlContext::generation) glDeleteTextures(1, &id_);
}

void Texture::Bind(int unit) {
  glActiveTexture(GL_TEXTURE0 + unit);
  if (generation_ != GlContext::generation) {
    id_ = 0;
    generation_ = GlContext::generation;
    dirty_ = true;
  }
  if (!id_) glGenTextures(1, &id_);
  glBindTexture(GL_TEXTURE_2D, id_);
  if (!dirty_) return;
  dirty_ = false;
  image();
  if (image_.empty()) image_ = Image(1, 1, Color(1, 1, 1, 1));
  // Rows are stored top first; GL's t = 0 is the first row uploaded, so upload flipped
  // to keep v = 0 at the bottom of the picture.
  Image flipped = image_;
  flipped.FlipVertically();
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, image_.width(), image_.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
               flipped.pixels().data());
  GLint wrap = wrap_ == Wrap::Repeat ? GL_REPEAT : GL_CLAMP_TO_EDGE;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, wrap);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, wrap);
  GLint mag = filter_ == Filter::Nearest ? GL_NEAREST : GL_LINEAR;
  GLint min = filter_ == Filter::Mipmap ? GL_LINEAR_MIPMAP_LINEAR : mag;
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, mag);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, min);
  if (filter_ == Filter::Mipmap) {
    // The smaller levels are made here rather than by glGenerateMipmap: llvmpipe makes them by
    // drawing, and the first such draw compiles its shaders, which cost the first frame more
    // than all the levels of every texture on it.
    Image level = std::move(flipped);
    for (int i = 1; level.width() > 1 || level.height() > 1; ++i) {
      level = level.HalfSize();
      glTexImage2D(GL_TEXTURE_2D, i, GL_RGBA8, level.width(), level.height(), 0, GL_RGBA, GL_UNSIGNED_BYTE,
                   level.pixels().data());
    }
  }
}

}  // namespace engine::gfx
