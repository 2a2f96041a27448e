/*
 * Holds the one current set of services and fills in those a caller leaves out. Get installs the
 * system set on first use, and Install swaps sets and hands the old one to the caller.
 * InstallSystem settles the data folder and has leftover temporaries removed before the new set
 * loads its preferences from there.
 */
#include "engine/os/Os.h"

#include "engine/os/Log.h"
#include "engine/os/SystemClock.h"
#include "engine/os/SystemDeviceInfo.h"

namespace engine {
namespace {
std::unique_ptr<Os>& Current() {
  static std::unique_ptr<Os> os;
  return os;
}
}  // namespace

Os::Os(std::unique_ptr<Clock> clock, std::unique_ptr<Random> random, std::unique_ptr<DeviceInfo> device,
       std::unique_ptr<DataFolder> dataFolder, std::unique_ptr<Preferences> preferences)
    : clock_(std::move(clock)),
      random_(std::move(random)),
      device_(std::move(device)),
      dataFolder_(std::move(dataFolder)),
      preferences_(std::move(preferences)) {
  if (!clock_) clock_ = std::make_unique<SystemClock>();
  if (!random_) random_ = std::make_unique<Random>();
  if (!device_) device_ = std::make_unique<SystemDeviceInfo>();
  // The folder must be settled before the next step, which takes the preferences path from it.
  if (!dataFolder_) dataFolder_ = std::make_unique<DataFolder>(DataFolder::ResolvePath(""));
  if (!preferences_) preferences_ = std::make_unique<Preferences>(dataFolder_->FullPath(Preferences::kFileName));
}

Os& Os::Get() {
  if (!Current()) InstallSystem("");
  return *Current();
}

std::unique_ptr<Os> Os::Install(std::unique_ptr<Os> os) {
  std::unique_ptr<Os> old = std::move(Current());
  Current() = std::move(os);
  return old;
}

void Os::InstallSystem(const std::string& dataDirArg, std::unique_ptr<Clock> clock) {
  auto folder = std::make_unique<DataFolder>(DataFolder::ResolvePath(dataDirArg));
  LogInfo("Data folder: " + folder->Path());
  folder->RemoveLeftoverTemporaries();
  Install(std::make_unique<Os>(std::move(clock), nullptr, nullptr, std::move(folder)));
}

void Os::ReloadPreferences() {
  // FilePath returns a reference into the object that reset destroys, so the path is copied first.
  const std::string path = preferences_->FilePath();
  preferences_.reset();
  preferences_ = std::make_unique<Preferences>(path);
}

}  // namespace engine
