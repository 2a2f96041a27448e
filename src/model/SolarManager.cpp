/*
 * Maps slot numbers to record files and keeps the current slot number in the preferences. Saving a
 * system writes the slot's record first and then, through SaveSolarOrderIndex, adds the slot to
 * the order file. The current slot number and the order record are static: they are read on first
 * use and then served from memory until ResetRun clears them.
 */
#include "model/SolarManager.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "engine/os/Os.h"
#include "model/FileData.h"

namespace {
constexpr const char* kCurrentIndexKey = "CurrentSolarIndex";
}

void SolarManager::Awake() {
  share = this;
  LoadCurrentSolarParameter();
}

void SolarManager::OnDestroy() {
  // A newer instance may have taken over share by now, and its pointer must survive this one.
  if (share == this) share = nullptr;
}

void SolarManager::OnApplicationPause(bool paused) { isApplactionPause = paused; }

int SolarManager::currentIndex() {
  if (!isInitial) {
    const int stored = engine::Os::Get().preferences().GetInt(kCurrentIndexKey, 0);
    // A missing, zero or negative preference selects slot 1. The fallback is held in memory and
    // not written back.
    _currentIndex = stored <= 0 ? 1 : stored;
    isInitial = true;
  }
  return _currentIndex;
}

void SolarManager::currentIndex(int value) {
  if (value < 0) return;
  _currentIndex = value;
  isInitial = true;
  auto& prefs = engine::Os::Get().preferences();
  prefs.SetInt(kCurrentIndexKey, value);
  prefs.Flush();
}

std::string SolarManager::Filename(int index) {
  char digits[16];
  // Widened before the absolute value is taken, because the smallest int has no positive int
  // counterpart. 7 gives the digits 007, and -7 the same digits behind an extra minus sign.
  const long long v = index;
  std::snprintf(digits, sizeof digits, "%03lld", std::llabs(v));
  return baseFilename + (index < 0 ? "-" : "") + digits;
}

bool SolarManager::IsSolarFileExist(int index) { return FileData::IsFileExist(Filename(index)); }

std::shared_ptr<GameDefine::SolarParameter> SolarManager::LoadSolarParameter(int index) {
  if (!IsSolarFileExist(index)) return nullptr;
  return FileData::Load<GameDefine::SolarParameter>(Filename(index));
}

void SolarManager::LoadCurrentSolarParameter() { currentSolarParameter = LoadSolarParameter(currentIndex()); }

bool SolarManager::SaveSolarParameter(const std::shared_ptr<GameDefine::SolarParameter>& parameter, int index) {
  // The record goes first, so a failed write cannot put a new slot into the order.
  if (!FileData::Save(Filename(index == -1 ? currentIndex() : index), parameter)) return false;
  return SaveSolarOrderIndex(index);
}

void SolarManager::LoadSolarOrderIndex() {
  if (FileData::IsFileExist(orderFileName)) solarOrderIndex = FileData::Load<GameDefine::SolarIndex>(orderFileName);
  if (!solarOrderIndex) solarOrderIndex = std::make_shared<GameDefine::SolarIndex>();
}

bool SolarManager::SaveSolarOrderIndex(int index) {
  if (!solarOrderIndex) LoadSolarOrderIndex();
  const int slot = index == -1 ? currentIndex() : index;
  auto& order = solarOrderIndex->order;
  if (std::find(order.begin(), order.end(), slot) != order.end()) return true;
  order.push_back(slot);
  if (!FileData::Save(orderFileName, solarOrderIndex)) {
    order.pop_back();  // not on disk: the next save of this slot tries again
    return false;
  }
  return true;
}

void SolarManager::ResetRun() {
  share = nullptr;
  solarOrderIndex.reset();
  isInitial = false;
  _currentIndex = 0;
}
