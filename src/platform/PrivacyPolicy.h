#pragma once

// Opens the game's privacy-policy page (its address comes from the platform settings).
class PrivacyPolicy {
 public:
  static bool Open();
};
