#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "engine/os/FakeClock.h"
#include "engine/os/FakeDeviceInfo.h"
#include "engine/os/Os.h"

namespace engine {

// For tests: while it lives, Os::Get() gives a fake clock, a fake device, a seeded random
// source and a fresh temporary data folder (deleted afterwards); the services installed before
// come back when it goes.
class TestOs {
 public:
  explicit TestOs(std::uint64_t seed = 12345);
  ~TestOs();
  TestOs(const TestOs&) = delete;
  TestOs& operator=(const TestOs&) = delete;

  FakeClock& clock() { return *clock_; }
  FakeDeviceInfo& device() { return *device_; }
  Os& os() { return *os_; }
  Random& random() { return os_->random(); }
  DataFolder& dataFolder() { return os_->dataFolder(); }
  Preferences& preferences() { return os_->preferences(); }
  const std::string& dir() const { return dir_; }

  // Forgets the unflushed preferences and reads the file again, as after a restart.
  void RestartPreferences() { os_->ReloadPreferences(); }

 private:
  std::string dir_;
  FakeClock* clock_ = nullptr;
  FakeDeviceInfo* device_ = nullptr;
  Os* os_ = nullptr;
  std::unique_ptr<Os> previous_;
};

}  // namespace engine
