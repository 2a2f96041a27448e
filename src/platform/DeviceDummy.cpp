/*
 * Answers device calls without a plug-in, sending the reward result straight to the
 * DeviceCallManager and opening store pages through UrlOpener.
 */
#include "platform/DeviceDummy.h"

#include "engine/os/Log.h"
#include "platform/DeviceCallManager.h"
#include "platform/PlatformSettings.h"
#include "platform/UrlOpener.h"

void DeviceDummy::PrintLog(const std::string& data) { engine::LogInfo(data); }

void DeviceDummy::PlayRewardAd(int) {
  // Without an existing singleton nothing is reported, and none is created for it.
  if (DeviceCallManager* m = DeviceCallManager::shareIfExists()) m->CompletedViewAd();
}

void DeviceDummy::OpenOtherGameLink(const std::string& linkAddress) {
  const std::string& web = PlatformSettings::Get().storeWebPage;
  // The address is joined from both parts, so either one being empty leaves nothing to open.
  if (web.empty() || linkAddress.empty()) {
    engine::LogWarning("No store page to open for \"" + linkAddress + "\"");
    return;
  }
  UrlOpener::Open(web + linkAddress);
}

void DeviceDummy::OpenAllOtherGameLinks() { UrlOpener::Open(PlatformSettings::Get().developerPageWeb); }

#ifndef __ANDROID__
std::unique_ptr<DeviceInterface> MakePlatformDevice() { return std::make_unique<DeviceDummy>(); }
#endif
