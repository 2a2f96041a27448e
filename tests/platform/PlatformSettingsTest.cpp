#include <set>

#include "PlatformFixture.h"
#include "engine/os/Log.h"
#include "engine/ui/AssetDir.h"
#include "platform/GameCenterButton.h"
#include "platform/OtherGamesButton.h"
#include "platform/PrivacyButton.h"

namespace {

TEST(PlatformSettingsTest, TheShippedSettingsAreComplete) {
  const auto dir = engine::ui::FindAssetDir();
  ASSERT_FALSE(dir.empty());
  engine::LogCapture log;
  const PlatformSettings s = PlatformSettings::Load(dir / PlatformSettings::kFileName);
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_FALSE(s.fullScreenAdUnit.empty());
  EXPECT_FALSE(s.rewardedAdUnit.empty());
  EXPECT_EQ(s.mediationKey24.size(), 24u);
  EXPECT_EQ(s.mediationKey40.size(), 40u);
  EXPECT_FALSE(s.privacyPolicy.empty());
  EXPECT_FALSE(s.storeWebPage.empty());
  EXPECT_EQ(s.otherGames.size(), 14u);
  std::set<std::string> packages;
  int others = 0;
  for (const auto& row : s.otherGames) {
    packages.insert(row.package);
    others += row.icon != s.currentGameName;
  }
  EXPECT_EQ(packages.size(), 14u);
  EXPECT_GE(others, 1);
}

TEST(PlatformSettingsTest, BadEntriesAreLoggedAndLeftEmpty) {
  engine::LogCapture log;
  const PlatformSettings s = PlatformSettings::Parse(R"json({
    "fullScreenAdUnit": 5,
    "rewardedAdUnit": "unit",
    "mediationKey24": "0123456789abcdef0123456z",
    "mediationKey40": "0123",
    "storeWebPage": "javascript:alert(1)",
    "developerPageWeb": "file:///etc/passwd",
    "privacyPolicy": "https://example.org/p",
    "otherGames": [{"icon": "A", "package": "a"}, {"icon": 3}, "x", {"icon": "", "package": "b"}]
  })json");
  EXPECT_EQ(s.fullScreenAdUnit, "");
  EXPECT_EQ(s.rewardedAdUnit, "unit");
  EXPECT_EQ(s.mediationKey24, "");
  EXPECT_EQ(s.mediationKey40, "");
  EXPECT_EQ(s.storeWebPage, "");
  EXPECT_EQ(s.developerPageWeb, "");
  EXPECT_EQ(s.privacyPolicy, "https://example.org/p");
  ASSERT_EQ(s.otherGames.size(), 1u);
  EXPECT_EQ(s.otherGames[0].package, "a");
  EXPECT_GE(log.lines().size(), 8u);

  engine::LogCapture log2;
  EXPECT_TRUE(PlatformSettings::Parse("not json").otherGames.empty());
  EXPECT_TRUE(PlatformSettings::Load("/nonexistent/platform.json").privacyPolicy.empty());
  EXPECT_EQ(log2.lines().size(), 2u);
}

class PlatformButtonTest : public PlatformFixture {};

TEST_F(PlatformButtonTest, PrivacyButtonShowsOnlyForConsentedEuPlayers) {
  struct Case {
    bool initialized, eu, shown;
  };
  for (const Case c : {Case{true, true, true}, Case{true, false, false}, Case{false, true, false}, Case{false, false, false}}) {
    privacy->initialized = c.initialized;
    privacy->eu = c.eu;
    engine::Node* n = world->CreateNode("Privacy");
    n->SetActive(false);
    auto* b = n->AddComponent<PrivacyButton>();
    std::optional<bool> shown;
    b->button = [&](bool s) { shown = s; };
    n->SetActive(true);
    ASSERT_TRUE(shown);
    EXPECT_EQ(*shown, c.shown);
  }
  auto* b = world->CreateNode("Privacy")->AddComponent<PrivacyButton>();
  b->OnClick();
  EXPECT_EQ(privacy->privacyChanges, 1);
}

TEST_F(PlatformButtonTest, OtherGamesButtonNeverOffersThisGame) {
  PlatformSettings s;
  s.storeWebPage = "https://store.example/details?id=";
  s.currentGameName = "Icon-Korvale";
  s.otherGames = {{"Icon-Korvale", "com.tivmora.korvale"}, {"Icon-A", "com.tivmora.a"}, {"Icon-B", "com.tivmora.b"}};
  PlatformSettings::Set(s);
  engine::Node* n = world->CreateNode("OtherGames");
  n->SetActive(false);
  auto* b = n->AddComponent<OtherGamesButton>();
  std::string sprite;
  std::vector<bool> visible;
  b->setSprite = [&](const std::string& name) { sprite = name; };
  b->button = [&](bool v) { visible.push_back(v); };
  std::set<std::string> offered;
  for (int i = 0; i < 60; ++i) {
    n->SetActive(true);
    ASSERT_NE(sprite, "Icon-Korvale");
    offered.insert(sprite);
    ASSERT_EQ(s.otherGames[static_cast<std::size_t>(b->index)].icon, sprite);
    n->SetActive(false);
  }
  EXPECT_EQ(offered, (std::set<std::string>{"Icon-A", "Icon-B"}));
  EXPECT_EQ(visible.back(), false) << "hidden with its node";

  n->SetActive(true);
  b->OnClick();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://store.example/details?id=" + s.otherGames[static_cast<std::size_t>(b->index)].package);
  world.reset();  // before the hooks' captured locals go
}

TEST_F(PlatformButtonTest, OtherGamesButtonWithoutOtherGames) {
  PlatformSettings s;
  s.currentGameName = "Icon-Korvale";
  PlatformSettings::Set(s);
  engine::Node* empty = world->CreateNode("Empty");
  empty->AddComponent<OtherGamesButton>();
  world->Step(0.016f);
  EXPECT_FALSE(empty->activeSelf()) << "an empty table hides the whole button";

  s.otherGames = {{"Icon-Korvale", "com.tivmora.korvale"}};
  PlatformSettings::Set(s);
  engine::Node* n = world->CreateNode("OnlyThisGame");
  n->SetActive(false);
  auto* b = n->AddComponent<OtherGamesButton>();
  std::optional<bool> shown;
  b->button = [&](bool v) { shown = v; };
  n->SetActive(true);  // must not loop for ever looking for another game
  EXPECT_EQ(shown, false);
  b->OnClick();
  EXPECT_TRUE(opened.empty());
  world.reset();
}

TEST_F(PlatformButtonTest, GameCenterButtonHidesItself) {
  engine::Node* n = world->CreateNode("GameCenter");
  auto* b = n->AddComponent<GameCenterButton>();
  std::optional<bool> shown;
  b->button = [&](bool v) { shown = v; };
  world->Step(0.016f);
  EXPECT_EQ(shown, false);
  world.reset();
}

}  // namespace
