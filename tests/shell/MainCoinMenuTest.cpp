// The points menu as the player taps it: the level card, raising the level, both exchanges and
// their refusals, and that every change is stored at once.
#include "shell/MainCoinMenu.h"

#include <gtest/gtest.h>

#include "MainMenusFixture.h"

namespace {

// These tests open the points menu through the hub, tap its buttons and compare labels, notices
// and the coin manager's values. Most set the points first, either through StorePoints before the
// menus open or directly on the manager just before a tap. Where storage matters, the preferences
// are restarted and read again, so a change that lived only in memory would fail.
class CoinMenu : public MenusTest {
 protected:
  MainCoinMenu* OpenCoinMenu() {
    OpenMenus();
    hub()->LoadCoinMenu();
    MainCoinMenu* m = Menu<MainCoinMenu>();
    EXPECT_EQ(hub()->currentMenu.get(), m);
    return m;
  }
  std::string Notice(MainCoinMenu* m) { return m->message->LabelMessage->text(); }
  // What a restart would read back.
  void ExpectStored(int ap, int gp) {
    // Restarting drops what was not stored, so the values read next come from storage and not from
    // the manager's fields.
    os.RestartPreferences();
    EXPECT_EQ(coins()->LoadValue("AP_Value"), ap);
    EXPECT_EQ(coins()->LoadValue("GP_Value"), gp);
  }
};

TEST_F(CoinMenu, ShowsTheLevelItsCeilingAndRate) {
  // The arguments are AP, GP and level. The expected numbers fit a ceiling of 20 + 10 a level, a
  // rate of 6 + 1 a level and a price of 50 * (level + 1) squared: 40, 8 and 450 at level 2.
  StorePoints(5, 100, 2);
  MainCoinMenu* m = OpenCoinMenu();
  EXPECT_EQ(Text(m->apLevelLabel), "AP Level : 2");
  EXPECT_EQ(Text(m->apMaxLabel), "Max AP : 40");
  EXPECT_EQ(Text(m->apStepLabel), "AP : +8 / hr");
  EXPECT_TRUE(m->apLevelupButton->node()->activeInHierarchy());
  EXPECT_EQ(Text(m->apLevelupButton), "AP Level Up ( 450 GP )");
}

TEST_F(CoinMenu, AtTheTopLevelTheLevelReadsMaxAndCannotBeRaised) {
  StorePoints(0, 1000000, 995);  // 1001 AP an hour
  MainCoinMenu* m = OpenCoinMenu();
  EXPECT_EQ(Text(m->apLevelLabel), "AP Level : Max");
  EXPECT_FALSE(m->apLevelupButton->node()->activeInHierarchy());
  // The button is hidden and cannot be tapped, so the handler is called directly to show that it
  // refuses by itself.
  m->OnClickAPLevelup();
  EXPECT_EQ(coins()->apLevel, 995);
  EXPECT_EQ(coins()->GP, 1000000);

  // One level below the top the button is back on the next showing.
  coins()->apLevel = 994;
  // The fields are set by hand, so the rate must be kept in step with the level: 994 + 6 = 1000.
  coins()->apPerHour = 1000;
  // Going to the main menu and back makes the points menu refresh its card, which direct field
  // changes do not do.
  hub()->LoadMainMenu();
  hub()->LoadCoinMenu();
  EXPECT_EQ(Text(m->apLevelLabel), "AP Level : 994");
  EXPECT_TRUE(m->apLevelupButton->node()->activeInHierarchy());
}

TEST_F(CoinMenu, RaisingTheLevelTakesItsPriceOrRefuses) {
  // 49 GP is one short of the first price of 50, so the tap must change nothing; with 60 below, 10
  // are left.
  StorePoints(3, 49);
  MainCoinMenu* m = OpenCoinMenu();
  TapButton(m->apLevelupButton.get());
  EXPECT_EQ(Notice(m), "Not Enough GP");
  EXPECT_EQ(coins()->apLevel, 0);
  EXPECT_EQ(coins()->GP, 49);

  coins()->GP = 60;
  TapButton(m->apLevelupButton.get());
  EXPECT_EQ(coins()->apLevel, 1);
  EXPECT_EQ(coins()->GP, 10);
  EXPECT_EQ(coins()->maxAP, 30);
  EXPECT_EQ(Text(m->apLevelLabel), "AP Level : 1");
  EXPECT_EQ(Text(m->apStepLabel), "AP : +7 / hr");
  EXPECT_EQ(Text(m->apLevelupButton), "AP Level Up ( 200 GP )");
  // The level and the GP it cost are stored together.
  os.RestartPreferences();
  EXPECT_EQ(coins()->LoadValue("AP_LEVEL"), 1);
  EXPECT_EQ(coins()->LoadValue("GP_Value"), 10);
}

TEST_F(CoinMenu, APExchangeGivesNineTenthsAndAtLeastOneGP) {
  // The gain is nine tenths rounded down but at least 1: 25 AP give 22 GP, and 1 AP would give 0
  // but is raised to 1. Zero and negative AP are refused.
  const struct {
    int ap, gp;
    int gained;  // 0: refused
  } cases[] = {{1, 0, 1}, {2, 5, 1}, {10, 0, 9}, {25, 7, 22}, {0, 4, 0}, {-3, 4, 0}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "AP " << c.ap);
    // The menus are opened in the first pass only; later cases reuse the same hub.
    if (!hub()) OpenMenus();
    hub()->LoadCoinMenu();
    MainCoinMenu* m = Menu<MainCoinMenu>();
    coins()->AP = c.ap;
    coins()->GP = c.gp;
    TapButton(m->apExchangeButton.get());
    if (c.gained == 0) {
      EXPECT_EQ(Notice(m), "No AP can use");
      EXPECT_EQ(coins()->AP, c.ap);
      EXPECT_EQ(coins()->GP, c.gp);
      continue;
    }
    EXPECT_EQ(Notice(m), "Add " + std::to_string(c.gained) + " GP");
    EXPECT_EQ(coins()->AP, 0);
    EXPECT_EQ(coins()->GP, c.gp + c.gained);
    ExpectStored(0, c.gp + c.gained);
  }
}

TEST_F(CoinMenu, GPExchangeFillsTheRoomLeftUnderTheCeiling) {
  // The amount moved is the smaller of the GP held and the room under the level 0 ceiling of 20.
  // With 17 AP and 5 GP there is room for 3, so 2 GP stay.
  const struct {
    int ap, gp;
    const char* notice;
    int ap2, gp2;
  } cases[] = {
      {17, 5, "Add 3 AP", 20, 2},     // room for 3
      {10, 2, "Add 2 AP", 12, 0},     // all the GP
      {0, 0, "No GP can use", 0, 0},  // nothing to give
      {20, 9, "AP is full", 20, 9},   // at the ceiling
      {25, 9, "AP is full", 25, 9},   // above it (a start grant or an exchange)
  };
  OpenMenus();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.notice);
    hub()->LoadCoinMenu();
    MainCoinMenu* m = Menu<MainCoinMenu>();
    coins()->AP = c.ap;
    coins()->GP = c.gp;
    TapButton(m->gpExchangeButton.get());
    EXPECT_EQ(Notice(m), c.notice);
    EXPECT_EQ(coins()->AP, c.ap2);
    EXPECT_EQ(coins()->GP, c.gp2);
  }
  // The refused cases changed the fields in memory but stored nothing, so storage still holds 12
  // and 0, not the 25 and 9 set last.
  ExpectStored(12, 0);  // the last exchange that moved points
}

TEST_F(CoinMenu, NoticesFadeAfterASecond) {
  StorePoints(0, 0);
  MainCoinMenu* m = OpenCoinMenu();
  TapButton(m->apExchangeButton.get());
  Frames(2);
  EXPECT_GT(m->message->LabelMessage->color.a, 0.9f);
  // 150 frames are 2.5 s, well past the end of the fade.
  Frames(150);
  EXPECT_EQ(m->message->LabelMessage->color.a, 0.0f);
}

TEST_F(CoinMenu, FreeGPAndReturnLeadOn) {
  MainCoinMenu* m = OpenCoinMenu();
  TapButton(m->freeGPButton.get());
  EXPECT_EQ(hub()->currentMenu.get(), Menu<MainFreeCoinMenu>());
  EXPECT_FALSE(m->node()->activeSelf());
  hub()->LoadCoinMenu();
  TapButton(m->retrunButton.get());
  EXPECT_EQ(hub()->currentMenu.get(), hub()->mainMenu.get());
}

TEST_F(CoinMenu, TextsFollowTheLanguage) {
  StorePoints(10, 0);
  OpenMenus();
  // The language is saved before the menu is shown, because showing it is what sets the texts.
  state()->SaveGameLanguage(1);
  hub()->LoadCoinMenu();
  MainCoinMenu* m = Menu<MainCoinMenu>();
  EXPECT_EQ(Text(m->apLevelLabel), "AP等級 : 0");
  EXPECT_EQ(Text(m->apStepLabel), "AP : +6 / 小時");
  TapButton(m->apExchangeButton.get());
  EXPECT_EQ(Notice(m), "增加 9 GP");
}

}  // namespace
