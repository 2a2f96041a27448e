/*
 * Checks the platform settings file and the menu buttons that depend on settings and consent. The
 * first tests load or parse JSON directly and need no world; they show that a bad entry costs only
 * itself and a log line. The others build small menus in the fixture's world, where a button
 * decides whether to show itself when its menu is activated or in the next frame.
 */
#include <set>

#include "PlatformFixture.h"
#include "engine/os/Log.h"
#include "engine/ui/AssetDir.h"
#include "platform/GameCenterButton.h"
#include "platform/OtherGamesButton.h"
#include "platform/PrivacyButton.h"
#include "engine/ui/Button.h"

namespace {

TEST(PlatformSettingsTest, TheShippedSettingsAreComplete) {
  const auto dir = engine::ui::FindAssetDir();
  ASSERT_FALSE(dir.empty());
  engine::LogCapture log;
  const PlatformSettings s = PlatformSettings::Load(dir / PlatformSettings::kFileName);
  // The streamed part is evaluated only when the check fails, so front() is never called on an
  // empty list.
  EXPECT_TRUE(log.lines().empty()) << log.lines().front();
  EXPECT_FALSE(s.fullScreenAdUnit.empty());
  EXPECT_FALSE(s.rewardedAdUnit.empty());
  EXPECT_EQ(s.mediationKey24.size(), 24u);
  EXPECT_EQ(s.mediationKey40.size(), 40u);
  EXPECT_FALSE(s.privacyPolicy.empty());
  EXPECT_FALSE(s.storeWebPage.empty());
  EXPECT_EQ(s.otherGames.size(), 14u);
  std::set<std::string> packages;
  // Counts rows that are not the current game; without at least one, the other-games button would
  // have nothing to offer.
  int others = 0;
  for (const auto& row : s.otherGames) {
    packages.insert(row.package);
    others += row.icon != s.currentGameName;
  }
  // As many distinct packages as rows, so no package is listed twice.
  EXPECT_EQ(packages.size(), 14u);
  EXPECT_GE(others, 1);
}

// One kind of mistake per field. The 24-character key has the right length and fails on its final
// z, which is no hex digit, while the 40-character key is simply too short. Addresses with a
// javascript or file scheme are refused.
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
  // One line for each rejected entry: the ad unit, two keys, two addresses and three rows of
  // otherGames make 8. More lines are allowed, since other fields are absent from the text.
  EXPECT_GE(log.lines().size(), 8u);

  engine::LogCapture log2;
  EXPECT_TRUE(PlatformSettings::Parse("not json").otherGames.empty());
  EXPECT_TRUE(PlatformSettings::Load("/nonexistent/platform.json").privacyPolicy.empty());
  // One line for the unparsable text and one for the file that does not exist; both calls still
  // return usable, empty settings.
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
    engine::Node* menu = world->CreateNode("OptionMenu");
    // The menu stays inactive while it is put together, so the component has its button before the
    // activation below makes it decide.
    menu->SetActive(false);
    engine::Node* buttonNode = menu->AddChild("PrivacySprite");
    auto* b = menu->AddComponent<PrivacyButton>();
    b->button = buttonNode;
    menu->SetActive(true);  // the menu opens
    EXPECT_EQ(buttonNode->activeSelf(), c.shown);
  }
}

TEST_F(PlatformButtonTest, PrivacyButtonClickReopensTheConsentForm) {
  engine::Node* menu = world->CreateNode("OptionMenu");
  engine::Node* buttonNode = menu->AddChild("PrivacySprite");
  auto* toolkit = buttonNode->AddComponent<engine::ui::Button>();
  menu->AddComponent<PrivacyButton>()->button = buttonNode;
  // The menu was active from the start and the button was assigned after the component was added,
  // so a frame is run before the click is tried. Exactly one privacy change is expected.
  world->Step(0.016f);
  toolkit->Click();
  EXPECT_EQ(privacy->privacyChanges, 1);
}

// An "other games" button on a menu: the toolkit button on a child node.
struct OtherGamesSetup {
  engine::Node* menu;
  OtherGamesButton* other;
  engine::ui::Button* button;
  engine::Node* caption;
};

// Returns the menu inactive and fully wired; the caller activates it after choosing the settings.
// The caption starts hidden so a test can see the component reveal it.
OtherGamesSetup MakeOtherGames(engine::World& world) {
  OtherGamesSetup s;
  s.menu = world.CreateNode("LoadingMenu");
  s.menu->SetActive(false);
  s.button = s.menu->AddChild("Icon")->AddComponent<engine::ui::Button>();
  s.caption = s.menu->AddChild("Caption");
  s.caption->SetActive(false);
  s.other = s.menu->AddComponent<OtherGamesButton>();
  s.other->button = s.button;
  s.other->label = s.caption;
  return s;
}

TEST_F(PlatformButtonTest, OtherGamesButtonNeverOffersThisGame) {
  PlatformSettings st;
  st.storeWebPage = "https://store.example/details?id=";
  st.currentGameName = "Icon-Korvale";
  st.otherGames = {{"Icon-Korvale", "com.tivmora.korvale"}, {"Icon-A", "com.tivmora.a"}, {"Icon-B", "com.tivmora.b"}};
  PlatformSettings::Set(st);
  OtherGamesSetup s = MakeOtherGames(*world);
  std::set<std::string> offered;
  // Each opening picks again. If the two other games had equal chances, missing one of them in 60
  // rounds would have a probability of about 2 to the power of -59.
  for (int i = 0; i < 60; ++i) {
    s.menu->SetActive(true);
    ASSERT_TRUE(s.button->enabled());
    ASSERT_NE(s.button->icon, "Icon-Korvale");
    // The index counts rows of the full table, this game included: Icon-A is 1 and Icon-B is 2,
    // never 0.
    ASSERT_EQ(st.otherGames[static_cast<std::size_t>(s.other->index)].icon, s.button->icon);
    offered.insert(s.button->icon);
    s.menu->SetActive(false);
    ASSERT_FALSE(s.button->enabled()) << "hidden with its menu";
  }
  EXPECT_EQ(offered, (std::set<std::string>{"Icon-A", "Icon-B"}));

  s.menu->SetActive(true);
  world->Step(0.016f);
  EXPECT_TRUE(s.caption->activeSelf());
  s.button->Click();
  ASSERT_EQ(opened.size(), 1u);
  EXPECT_EQ(opened[0], "https://store.example/details?id=" + st.otherGames[static_cast<std::size_t>(s.other->index)].package);
}

// Two ways of having nothing to offer. An empty table hides the whole menu node after a frame; a
// table holding only this game leaves the node but disables the button.
TEST_F(PlatformButtonTest, OtherGamesButtonWithoutOtherGames) {
  PlatformSettings st;
  st.currentGameName = "Icon-Korvale";
  PlatformSettings::Set(st);
  OtherGamesSetup empty = MakeOtherGames(*world);
  empty.menu->SetActive(true);
  world->Step(0.016f);
  EXPECT_FALSE(empty.menu->activeSelf()) << "an empty table hides the whole button";

  st.otherGames = {{"Icon-Korvale", "com.tivmora.korvale"}};
  PlatformSettings::Set(st);
  OtherGamesSetup only = MakeOtherGames(*world);
  only.menu->SetActive(true);  // must not loop for ever looking for another game
  EXPECT_FALSE(only.button->enabled());
  // Called directly, so the result does not depend on how a disabled toolkit button treats a
  // click.
  only.other->OnClick();
  EXPECT_TRUE(opened.empty());
}

TEST_F(PlatformButtonTest, GameCenterButtonHidesItself) {
  engine::Node* menu = world->CreateNode("Menu");
  engine::Node* buttonNode = menu->AddChild("GameCenter");
  menu->AddComponent<GameCenterButton>()->button = buttonNode;
  world->Step(0.016f);
  EXPECT_FALSE(buttonNode->activeSelf());
}

}  // namespace
