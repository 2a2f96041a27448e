/*
 * Sends a picture's file name to a single replaceable backend, built when the first picture is
 * shared. Empty names stop before the backend is reached. The desktop backend here opens the
 * picture's folder through UrlOpener.
 */
#include "platform/ShareManager.h"

#include <filesystem>

#include "engine/os/Log.h"
#include "platform/UrlOpener.h"

namespace {
std::unique_ptr<ShareManager::Backend>& Current() {
  static std::unique_ptr<ShareManager::Backend> backend;
  return backend;
}

#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// A desktop has no share sheet: say where the picture is and open its folder.
class FolderShareBackend : public ShareManager::Backend {
 public:
  void ShareImage(const std::string& fileName) override {
    engine::LogInfo("Sharing picture " + fileName);
    const std::filesystem::path folder = std::filesystem::path(fileName).parent_path();
    // A bare name such as "photo.jpg" has no parent folder, so it is only logged.
    if (folder.empty()) return;
    UrlOpener::Open("file://" + folder.generic_string());
  }
};
#endif
}  // namespace

#if !defined(__ANDROID__) && !defined(__EMSCRIPTEN__)
// Android and the browser define this function in their own sources; the condition leaves one
// definition per build.
std::unique_ptr<ShareManager::Backend> MakePlatformShareBackend() { return std::make_unique<FolderShareBackend>(); }
#endif

void ShareManager::ShareImage(const std::string& fileName) { _shareImage(fileName); }

void ShareManager::_shareImage(const std::string& filename) {
  if (filename.empty()) {
    engine::LogWarning("No picture to share");
    return;
  }
  if (!Current()) Current() = MakePlatformShareBackend();
  Current()->ShareImage(filename);
}

std::unique_ptr<ShareManager::Backend> ShareManager::SetBackend(std::unique_ptr<Backend> backend) {
  auto old = std::move(Current());
  // A null backend is allowed: the next share then builds the platform's own.
  Current() = std::move(backend);
  return old;
}
