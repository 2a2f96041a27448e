#pragma once
#include <memory>
#include <string>

#include "engine/os/Clock.h"
#include "engine/os/DataFolder.h"
#include "engine/os/DeviceInfo.h"
#include "engine/os/Preferences.h"
#include "engine/os/Random.h"

namespace engine {

// The operating-system services the game is given: clock, random source, device identity, data
// folder and preferences. The game reaches them through Os::Get(); the app installs the system
// ones at start and tests install fakes (see TestOs).
class Os {
 public:
  // Any service left empty is filled with the system one; the preferences live in the data
  // folder's "preferences.json".
  Os(std::unique_ptr<Clock> clock, std::unique_ptr<Random> random, std::unique_ptr<DeviceInfo> device,
     std::unique_ptr<DataFolder> dataFolder, std::unique_ptr<Preferences> preferences = nullptr);

  // The services in use. When none were installed, the system services on the default data
  // folder are installed first (with a log line), so the game always finds them.
  static Os& Get();
  // Installs services; returns the ones replaced (may be empty).
  static std::unique_ptr<Os> Install(std::unique_ptr<Os> os);
  // Installs the system services; dataDirArg is the command line's --data-dir or empty. A clock
  // given replaces the system clock (a scripted run's).
  static void InstallSystem(const std::string& dataDirArg, std::unique_ptr<Clock> clock = nullptr);

  Clock& clock() { return *clock_; }
  Random& random() { return *random_; }
  DeviceInfo& device() { return *device_; }
  DataFolder& dataFolder() { return *dataFolder_; }
  Preferences& preferences() { return *preferences_; }

  // Drops the preferences in memory and reads them again from the file, as a restart would.
  void ReloadPreferences();

 private:
  std::unique_ptr<Clock> clock_;
  std::unique_ptr<Random> random_;
  std::unique_ptr<DeviceInfo> device_;
  std::unique_ptr<DataFolder> dataFolder_;
  std::unique_ptr<Preferences> preferences_;
};

}  // namespace engine
