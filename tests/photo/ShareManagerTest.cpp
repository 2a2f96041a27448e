/*
 * Checks how ShareManager hands a picture's path to its backend, first with a recording backend
 * and then with the platform's own. Backend and opener are set globally, so each test takes its
 * own out again before the locals they write to go out of scope.
 */
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/os/Log.h"
#include "platform/ShareManager.h"
#include "platform/UrlOpener.h"

namespace {

class RecordingShare : public ShareManager::Backend {
 public:
  // The vector is borrowed, not owned, and must outlive this backend.
  explicit RecordingShare(std::vector<std::string>* out) : out_(out) {}
  void ShareImage(const std::string& fileName) override { out_->push_back(fileName); }

 private:
  std::vector<std::string>* out_;
};

TEST(ShareManagerTest, PassesTheFullPathAndRefusesAnEmptyOne) {
  std::vector<std::string> shared;
  ShareManager::SetBackend(std::make_unique<RecordingShare>(&shared));
  ShareManager::ShareImage("/data/app/files/CapturedImage-000004.jpg");
  // Capturing begins after the valid share, so the message can only come from the empty path.
  engine::LogCapture log;
  ShareManager::ShareImage("");
  ShareManager::SetBackend(nullptr);
  EXPECT_EQ(shared, std::vector<std::string>{"/data/app/files/CapturedImage-000004.jpg"});
  EXPECT_TRUE(log.Contains("No picture to share"));
}

TEST(ShareManagerTest, DesktopOpensThePicturesFolder) {
  struct Case {
    std::string file;
    std::vector<std::string> opened;
  };
  const Case cases[] = {
      {"/home/p/.local/share/korvale/CapturedImage-000001.jpg", {"file:///home/p/.local/share/korvale"}},
      {"CapturedImage-000001.jpg", {}},  // no folder to show: only the log line
  };
  for (const Case& c : cases) {
    std::vector<std::string> opened;
    auto previous = UrlOpener::SetOpener([&](const std::string& url) {
      opened.push_back(url);
      return true;
    });
    ShareManager::SetBackend(MakePlatformShareBackend());
    engine::LogCapture log;
    ShareManager::ShareImage(c.file);
    ShareManager::SetBackend(nullptr);
    UrlOpener::SetOpener(previous);
    EXPECT_EQ(opened, c.opened) << c.file;
    EXPECT_TRUE(log.Contains(c.file)) << c.file;
  }
}

}  // namespace
