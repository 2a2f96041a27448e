#pragma once
#include <memory>
#include <string>

#include "engine/gfx/GL.h"
#include "engine/gfx/Image.h"

namespace engine::gfx {

class PictureJob;

// A picture the GPU can sample; the CPU copy stays for pixel sampling (photo mode).
class Texture {
 public:
  enum class Wrap { Repeat, Clamp };
  enum class Filter { Nearest, Linear, Mipmap };

  Texture(std::string name, Image image, Wrap wrap = Wrap::Repeat, Filter filter = Filter::Mipmap);
  ~Texture();
  Texture(const Texture&) = delete;
  Texture& operator=(const Texture&) = delete;

  static std::shared_ptr<Texture> Create(std::string name, Image image, Wrap wrap = Wrap::Repeat,
                                         Filter filter = Filter::Mipmap) {
    return std::make_shared<Texture>(std::move(name), std::move(image), wrap, filter);
  }
  // A texture whose picture is still being made: the first use of its pixels or size takes it
  // from the job (waiting for it, or making it there and then).
  static std::shared_ptr<Texture> Create(std::string name, std::shared_ptr<PictureJob> job, Wrap wrap = Wrap::Repeat,
                                         Filter filter = Filter::Mipmap);

  const std::string& name() const { return name_; }
  Wrap wrap() const { return wrap_; }
  Filter filter() const { return filter_; }
  int width() const { return image().width(); }
  int height() const { return image().height(); }
  const Image& image() const {
    if (pending_) TakePicture();
    return image_;
  }
  // Changing the pixels re-uploads them on the next draw.
  Image& MutableImage() {
    image();
    dirty_ = true;
    return image_;
  }
  Color GetPixelBilinear(float u, float v) const { return image().Sample(u, v); }
  // The picture is there (not still being made).
  bool ready() const;

  // Binds to a texture unit, uploading first if needed (GL context required).
  void Bind(int unit);
  // The GL name when it is uploaded and current, else 0 (the renderer skips repeated binds).
  unsigned boundId() const { return !dirty_ && generation_ == GlContext::generation ? id_ : 0; }

 private:
  void TakePicture() const;

  std::string name_;
  mutable Image image_;
  mutable std::shared_ptr<PictureJob> pending_;
  Wrap wrap_;
  Filter filter_;
  unsigned id_ = 0;
  int generation_ = -1;
  bool dirty_ = true;
};

}  // namespace engine::gfx
