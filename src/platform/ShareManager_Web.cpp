// The browser's form of sharing: the picture is downloaded as a file.
#include <emscripten.h>

#include <filesystem>

#include "engine/os/Log.h"
#include "platform/ShareManager.h"

namespace {
// Bounded: our photos are a few hundred kilobytes; anything far larger is not one of them.
constexpr int kMaxShareBytes = 32 * 1024 * 1024;

class DownloadShareBackend : public ShareManager::Backend {
 public:
  void ShareImage(const std::string& fileName) override {
    const std::string name = std::filesystem::path(fileName).filename().string();
    const int rc = EM_ASM_INT({
      try {
        var path = UTF8ToString($0);
        var st = FS.stat(path);
        if (st.size > $2) return 2;
        var bytes = FS.readFile(path);
        var url = URL.createObjectURL(new Blob([bytes], {type: 'image/jpeg'}));
        var a = document.createElement('a');
        a.href = url;
        a.download = UTF8ToString($1);
        document.body.appendChild(a);
        a.click();
        a.remove();
        setTimeout(function() { URL.revokeObjectURL(url); }, 10000);
        return 0;
      } catch (e) {
        return 1;
      }
    }, fileName.c_str(), name.c_str(), kMaxShareBytes);
    if (rc == 0) engine::LogInfo("Sharing picture " + fileName + " as the download " + name);
    else if (rc == 2) engine::LogWarning("Not sharing " + fileName + ": too large for a picture");
    else engine::LogWarning("Cannot share " + fileName + ": it cannot be read");
  }
};
}  // namespace

std::unique_ptr<ShareManager::Backend> MakePlatformShareBackend() { return std::make_unique<DownloadShareBackend>(); }
