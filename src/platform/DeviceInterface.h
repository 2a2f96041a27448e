#pragma once
#include <memory>
#include <string>

// The operations of the Android-side plug-in that the game uses. Device_Android forwards them
// to the plug-in; DeviceDummy answers locally everywhere else.
class DeviceInterface {
 public:
  virtual ~DeviceInterface() = default;
  virtual void PrintLog(const std::string& data) = 0;
  virtual void InitParamater(const std::string& data) = 0;
  virtual void SendGameObjectName(const std::string& data) = 0;
  virtual void InitSetup() = 0;
  virtual void LoadRewardAd(int number) = 0;
  virtual bool isRewardAdAvailable(int number) = 0;
  virtual void PlayRewardAd(int number) = 0;
  virtual void OpenStoreReview() = 0;
  virtual void OpenOtherGameLink(const std::string& linkAddress) = 0;
  virtual void OpenAllOtherGameLinks() = 0;
  virtual std::string GetPackageName() = 0;
};

// The implementation of this platform: Device_Android on Android, DeviceDummy elsewhere.
std::unique_ptr<DeviceInterface> MakePlatformDevice();
