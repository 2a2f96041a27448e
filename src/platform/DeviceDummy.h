#pragma once
#include "platform/DeviceInterface.h"

// The bridge where there is no plug-in: logs locally, opens the web form of store pages, and
// reports every rewarded video as watched at once, so that the reward flow can be played.
class DeviceDummy : public DeviceInterface {
 public:
  void PrintLog(const std::string& data) override;
  void InitParamater(const std::string&) override {}
  void SendGameObjectName(const std::string&) override {}
  void InitSetup() override {}
  void LoadRewardAd(int) override {}
  bool isRewardAdAvailable(int) override { return false; }
  void PlayRewardAd(int number) override;
  void OpenStoreReview() override {}
  void OpenOtherGameLink(const std::string& linkAddress) override;
  void OpenAllOtherGameLinks() override;
  std::string GetPackageName() override { return "com.tivmora.korvale"; }
};
