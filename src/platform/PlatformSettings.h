#pragma once
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// Product settings of the platform bridge, read from "platform.json" in the assets: advert
// units, mediation keys, store and privacy addresses, and the table of the maker's other apps.
// Nothing of this is written in the code.
class PlatformSettings {
 public:
  static constexpr const char* kFileName = "platform.json";

  struct GameLink {
    std::string icon;     // name of the icon sprite
    std::string package;  // store package identifier
  };

  std::string fullScreenAdUnit;
  std::string rewardedAdUnit;
  std::string mediationKey24;  // 24 hex digits
  std::string mediationKey40;  // 40 hex digits
  std::string storeWebPage;    // web form of a store page; the package identifier is appended
  std::string developerPageMarket;
  std::string developerPageWeb;
  std::string privacyPolicy;
  std::string currentGameName;
  std::vector<GameLink> otherGames;

  // The settings of the run: read once from the asset folder (empty settings and a log line
  // when the file is missing or damaged).
  static const PlatformSettings& Get();
  // Replaces the settings of the run (tests).
  static void Set(PlatformSettings settings);

  // Reads settings from JSON text; entries of the wrong type or form are logged and left empty.
  static PlatformSettings Parse(std::string_view json);
  static PlatformSettings Load(const std::filesystem::path& file);
};
