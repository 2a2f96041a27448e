/*
 * Answers the DeviceInfo questions from public fields, so a test can change a field at any time
 * and the next call returns it.
 */
#pragma once
#include "engine/os/DeviceInfo.h"

namespace engine {

// A device of the test's choosing.
class FakeDeviceInfo : public DeviceInfo {
 public:
  std::string name = "Test Device";
  std::string model = "Test Model";
  SystemLanguage language = SystemLanguage::English;

  std::string DeviceName() const override { return name; }
  std::string DeviceModel() const override { return model; }
  SystemLanguage Language() const override { return language; }
};

}  // namespace engine
