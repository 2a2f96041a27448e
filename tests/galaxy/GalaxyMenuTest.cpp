// The galaxy menu as the player gets it: its real layout over the real controller.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include <SDL_keycode.h>
#include <glm/glm.hpp>

#include "GalaxyFixture.h"
#include "economy/ButtonGPAP.h"
#include "economy/CoinManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "engine/ui/ProgressBar.h"
#include "galaxy/GalaxyEnemyRadarPoint.h"
#include "galaxy/GalaxyMenu.h"
#include "galaxy/GalaxyPlanetLifeLabel.h"
#include "galaxy/GalaxyRadar.h"
#include "galaxy/GalaxyScreenPoint.h"
#include "menu/MessageLabel.h"
#include "model/SolarParameter.h"
#include "simulation/CircleOrbit.h"
#include "simulation/SolarSlots.h"

using GameDefine::Planet;

namespace {

// Runs the inherited fixture with the real menu instead of the recording one, so presses go
// through prices, purse and controller together. The inherited recorder stays unused here.
class GalaxyMenuTest : public GalaxyScreenTest {
 protected:
  void SetUp() override {
    // The total is static and outlives a test, so it is cleared before the menu is built and again
    // in the teardown.
    Planet::earnedMass = 0;
    OpenWithMenu();
    coin = CoinManager::share();
    // Equal, round amounts in both currencies let a test read a price straight from what is left,
    // and cover all the presses made here.
    coin->AP = 100;
    coin->GP = 100;
  }
  void TearDown() override { Planet::earnedMass = 0; }

  GalaxyMenu* menu() const { return world->FindFirst<GalaxyMenu>(); }
  // The named controls are searched from the menu's parent, because the layout places them beside
  // or below the menu's own node.
  engine::Node* overlay() const { return menu()->node()->parent(); }
  engine::Node* Named(const char* name) const { return overlay()->FindDeep(name); }
  // Presses a control by its node name, as a tap on it does.
  void Press(const char* name) {
    engine::Node* n = Named(name);
    // A failed assertion leaves only this helper, not the calling test, and it works only because
    // the helper returns void.
    ASSERT_NE(n, nullptr) << name;
    auto* b = n->GetComponent<engine::ui::Button>();
    ASSERT_NE(b, nullptr) << name;
    // Clicks the component directly without a pointer position, so the place and size of a control
    // play no part in these tests.
    b->Click();
  }
  // Keeps GP before AP, the order used in all the tables below, so {3, 2} means 3 GP and 2 AP.
  struct Price {
    int gp, ap;
    bool operator==(const Price&) const = default;
  };
  static Price PriceOf(const ButtonGPAP* b) { return {b->amountGP, b->amountAP}; }
  std::string Notice() const { return menu()->message->LabelMessage->text(); }

  CoinManager* coin = nullptr;
};

TEST_F(GalaxyMenuTest, TheHudShowsTheSlotAndItsControlsByName) {
  GalaxyMenu* m = menu();
  EXPECT_EQ(m->title->text(), "SOLAR-001");
  // The search also finds nodes that are switched off, such as the quit dialog, so a hidden
  // control can be looked up by name.
  for (const char* name : {"title", "earnedMassLabel", "mainMessage", "message", "randomButton", "asteroidButton",
                           "mySolarButton", "homeZoomButton", "quitMenu", "hpArea", "radar", "hpButton"})
    EXPECT_NE(Named(name), nullptr) << name;
  EXPECT_FALSE(m->homeZoomButton->activeSelf()) << "shown only once the zoom changes";
  EXPECT_FALSE(m->quitMenu->activeSelf());
  EXPECT_EQ(m->randomButton->amountGPLabel->text(), "1 GP");
  EXPECT_EQ(m->mySolarButton->amountAPLabel->text(), "2 AP");
}

// The prices by the player's level, and the asteroid price that grows with every paid press.
TEST_F(GalaxyMenuTest, PricesFollowTheLevelAndThePressCount) {
  struct Case {
    int level, pressCount;
    Price random, asteroid, mine;
  };
  // Prices step up between level 10 and level 11. The asteroid button ignores the level; its GP
  // price is the press count plus one, so 4 presses give 5 GP, while its AP price stays at 1.
  const Case cases[] = {
      {0, 0, {1, 1}, {1, 1}, {3, 2}},
      {10, 0, {1, 1}, {1, 1}, {3, 2}},
      {11, 0, {2, 2}, {1, 1}, {5, 3}},
      {11, 4, {2, 2}, {5, 1}, {5, 3}},
  };
  GalaxyMenu* m = menu();
  for (const Case& c : cases) {
    control()->currentLevel = c.level;
    m->pressCount = c.pressCount;
    // Level and press count are written directly, so the prices have to be worked out again by
    // hand before they are read.
    m->UpdateButtons();
    EXPECT_EQ(PriceOf(m->randomButton), c.random) << "level " << c.level;
    EXPECT_EQ(PriceOf(m->asteroidButton), c.asteroid) << "level " << c.level << ", " << c.pressCount << " presses";
    EXPECT_EQ(PriceOf(m->mySolarButton), c.mine) << "level " << c.level;
  }
}

TEST_F(GalaxyMenuTest, EachPaidPressTakesItsPriceBringsItsArrivalAndRaisesTheAsteroidPrice) {
  GalaxyMenu* m = menu();
  GalaxyControl* c = control();
  Press("randomButton");
  EXPECT_EQ(coin->GP, 99);
  // At the fixture's level 3 the first press costs 1 GP and 1 AP.
  EXPECT_EQ(coin->AP, 99);
  ASSERT_EQ(c->enemys.size(), 1u) << "a generated system arrives";
  EXPECT_EQ(m->radar->enemyPoint.count(c->enemys[0]), 1u);
  for (PlanetSystem* p : c->enemys[0]->AllPlanets()) EXPECT_EQ(m->hpLabels.count(p), 1u);
  // A press on any paid button raises the asteroid price, not just one on the asteroid button
  // itself.
  EXPECT_EQ(PriceOf(m->asteroidButton), (Price{2, 1}));
  Press("asteroidButton");
  // The raised price of 2 GP and 1 AP is charged: 99 - 2 = 97 and 99 - 1 = 98.
  EXPECT_EQ(coin->GP, 97);
  EXPECT_EQ(coin->AP, 98);
  EXPECT_EQ(m->pressCount, 2);
  EXPECT_EQ(PriceOf(m->asteroidButton), (Price{3, 1}));
  EXPECT_EQ(m->asteroidButton->amountGPLabel->text(), "3 GP");
}

TEST_F(GalaxyMenuTest, TheOwnSystemButtonWithNoOtherSlotGivesThePointsBack) {
  GalaxyMenu* m = menu();
  Press("mySolarButton");
  // The press costs 3 GP and 2 AP, so 100 in both shows that the refund returns the full price in
  // each currency.
  EXPECT_EQ(coin->GP, 100);
  EXPECT_EQ(coin->AP, 100);
  EXPECT_EQ(m->pressCount, 0);
  EXPECT_EQ(PriceOf(m->asteroidButton), (Price{1, 1})) << "the refund takes the press back";
  EXPECT_EQ(Notice(), "You don't have others solar");
  EXPECT_TRUE(control()->enemys.empty());
}

TEST_F(GalaxyMenuTest, TheOwnSystemButtonBringsInAnotherSlot) {
  // The screen is already open at this point, so the button must read the slot file and the order
  // list at the press and not when the screen is built.
  PutSlot(2);
  ASSERT_TRUE(SolarManager::solarOrderIndex);
  SolarManager::solarOrderIndex->order = {1, 2};
  Press("mySolarButton");
  EXPECT_EQ(coin->GP, 97);
  EXPECT_EQ(coin->AP, 98);
  ASSERT_EQ(control()->enemys.size(), 1u);
  EXPECT_EQ(control()->enemys[0]->AllPlanets().size(), 4u) << "the fixture system of slot 2";
}

// A short purse refuses the press with one notice and changes nothing; AP is asked first.
TEST_F(GalaxyMenuTest, APressThePlayerCannotPayIsRefused) {
  struct Case {
    int ap, gp;
    const char* notice;
  };
  // With both at zero only the AP notice appears, which shows the order of the checks. The last
  // row has enough AP and so gets as far as the GP check.
  const Case cases[] = {{0, 0, "Not Enough AP"}, {0, 100, "Not Enough AP"}, {100, 0, "Not Enough GP"}};
  GalaxyMenu* m = menu();
  for (const Case& c : cases) {
    coin->AP = c.ap;
    coin->GP = c.gp;
    // The first two rows expect the same notice, so the text left by the row before is replaced;
    // otherwise it could pass for the answer to this press.
    m->message->LabelMessage->SetText("");
    Press("randomButton");
    EXPECT_EQ(Notice(), c.notice) << c.ap << " AP, " << c.gp << " GP";
    EXPECT_EQ(coin->AP, c.ap);
    EXPECT_EQ(coin->GP, c.gp);
    EXPECT_EQ(m->pressCount, 0);
    EXPECT_TRUE(control()->enemys.empty());
  }
}

TEST(GalaxyMenuCounter, RollsUpByFifthsAndLandsExactly) {
  std::vector<std::uint64_t> shown;
  std::uint64_t d = 0;
  while (d != 1000) shown.push_back(d = GalaxyMenu::RollUp(d, 1000));
  ASSERT_GE(shown.size(), 4u);
  // Each step adds a fifth of the remaining gap in whole numbers: 1000 / 5 = 200, 800 / 5 = 160,
  // 640 / 5 = 128 and 512 / 5 = 102, which leads to 590.
  EXPECT_EQ((std::vector<std::uint64_t>(shown.begin(), shown.begin() + 4)), (std::vector<std::uint64_t>{200, 360, 488, 590}));
  for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_GT(shown[i], shown[i - 1]);
  EXPECT_LE(1000 - shown[shown.size() - 2], 9u) << "the last step is the exact landing on a gap of 9 or less";
  // A fifth of a gap of 5 is only 1, yet the counter jumps the whole way, so the slow tail of tiny
  // steps is left out.
  EXPECT_EQ(GalaxyMenu::RollUp(995, 1000), 1000u);
  // The first step towards the largest mass must be the exact whole-number fifth, without overflow
  // or rounding.
  EXPECT_EQ(GalaxyMenu::RollUp(0, Planet::maxMass), Planet::maxMass / 5);
}

TEST_F(GalaxyMenuTest, TheCounterNeverShowsMoreThanIsEarned) {
  GalaxyMenu* m = menu();
  // The total grows while the counter rolls; what is shown never runs ahead of it.
  for (int frame = 0; frame < 120; ++frame) {
    // Large and small gains are mixed, 18 times 1000 and 102 times 3, so the goal moves by 18306
    // in all while the counter is still rolling.
    Planet::earnedMass += frame % 7 == 0 ? 1000 : 3;
    Frames(1);
    const std::uint64_t shown = std::stoull(m->earnedMassLabel->text());
    EXPECT_LE(shown, Planet::earnedMass);
    EXPECT_EQ(shown, m->displayedEarnedMass);
  }
  // Nothing is earned any more, so one second of frames must be enough for the shown number to
  // catch up completely.
  Frames(60);
  EXPECT_EQ(m->earnedMassLabel->text(), std::to_string(Planet::earnedMass));
}

TEST(GalaxyRadarRules, SpeedTextAngleAndDistance) {
  struct Speed {
    float length;
    const char* text;
  };
  // The text is the speed times 100 with three significant digits: 0.05 gives 5.00, 0.5 gives 50.0
  // and 1.5 gives 150. The last row is the speed cap of the controller.
  for (const Speed& s : {Speed{1.5f, "150"}, Speed{0.5f, "50.0"}, Speed{0.05f, "5.00"}, Speed{0, "0.00"},
                         Speed{99.9f, "9990"}})
    EXPECT_EQ(GalaxyRadar::SpeedText(s.length), s.text) << s.length;
  // Angles are in degrees, counted from world +x towards world +z, which is up on the screen.
  EXPECT_FLOAT_EQ(GalaxyRadar::FindArrowAngle({1, 0, 0}), 0);
  EXPECT_FLOAT_EQ(GalaxyRadar::FindArrowAngle({0, 0, 1}), 90);
  EXPECT_FLOAT_EQ(GalaxyRadar::FindArrowAngle({-1, 0, 0}), 180);
  EXPECT_FLOAT_EQ(GalaxyRadar::DistanceRatio(10, 10), 0) << "at the view's edge";
  EXPECT_FLOAT_EQ(GalaxyRadar::DistanceRatio(5, 10), 0);
  // The ratio runs from one view radius to four, so (25 - 10) / (40 - 10) = 0.5. Anything nearer
  // or farther is held at 0 or 1.
  EXPECT_FLOAT_EQ(GalaxyRadar::DistanceRatio(25, 10), 0.5f);
  EXPECT_FLOAT_EQ(GalaxyRadar::DistanceRatio(40, 10), 1);
  // A radius of zero must give a plain 0 and not a division by zero.
  EXPECT_FLOAT_EQ(GalaxyRadar::DistanceRatio(40, 0), 0) << "no view yet";
}

TEST_F(GalaxyMenuTest, RadarMarkersPointAtSystemsColouredByDistanceAndDanger) {
  GalaxyControl* c = control();
  GalaxyRadar* radar = menu()->radar;
  const float r = cam()->CamRadius;
  ASSERT_GT(r, 0);
  // One unit of mass separates the two systems: with the fixture's limit of 30300, a mass of 30299
  // is still safe and 30300 already counts as dangerous.
  SolarSystem* light = OneStar(1, c->currentSafeyMass - 1);
  SolarSystem* heavy = OneStar(1, c->currentSafeyMass);
  c->AddToEnemySolar(light);
  c->AddToEnemySolar(heavy);
  GalaxyEnemyRadarPoint* lightPoint = radar->enemyPoint.at(light);
  GalaxyEnemyRadarPoint* heavyPoint = radar->enemyPoint.at(heavy);
  EXPECT_TRUE(lightPoint->isSafe);
  EXPECT_FALSE(heavyPoint->isSafe) << "1.5 times the player's largest body is dangerous";
  const glm::vec3 home = MinePosition();
  struct Case {
    float distance;
    engine::Color safe;
  };
  const engine::Color mid{0.5f, 0.55f, 0.655f, 1};  // halfway from colorLevel[1] to colorLevel[2]
  // The distances are multiples of the view radius: 1 gives a ratio of 0, 2.5 gives 0.5 and 4
  // gives 1. The last row, at 9, shows that the colour stays at the far end of the scale.
  for (const Case& k : {Case{r, GalaxyEnemyRadarPoint::colorLevel[0]}, Case{2.5f * r, mid},
                        Case{4 * r, GalaxyEnemyRadarPoint::colorLevel[2]},
                        Case{9 * r, GalaxyEnemyRadarPoint::colorLevel[2]}}) {
    // Straight up the screen (world +z), the heavy one to the left (world -x).
    light->node()->SetPosition(home + glm::vec3(0, 0, k.distance));
    heavy->node()->SetPosition(home + glm::vec3(-k.distance, 0, 0));
    Frames(1);
    const engine::Color got = lightPoint->image->color;
    EXPECT_NEAR(got.r, k.safe.r, 1e-3f) << k.distance / r << " view radii";
    EXPECT_NEAR(got.g, k.safe.g, 1e-3f) << k.distance / r << " view radii";
    EXPECT_NEAR(got.b, k.safe.b, 1e-3f) << k.distance / r << " view radii";
    // The danger colour is the same in every row, so for a dangerous system the distance does not
    // matter.
    EXPECT_EQ(heavyPoint->image->color, GalaxyEnemyRadarPoint::kDangerColor);
    EXPECT_NEAR(lightPoint->node()->LocalEulerAngles().z, 90, 1e-3f);
    EXPECT_NEAR(heavyPoint->node()->LocalEulerAngles().z, 180, 1e-3f);
  }
  // A dead system's marker goes back to the pool.
  for (PlanetSystem* p : light->AllPlanets()) p->DamageByOthers(p->detail()->HP);
  // Removal is not immediate after the last body dies; these 2.5 seconds leave time for the
  // controller's pass to find the system.
  Seconds(2.5f);
  EXPECT_EQ(radar->enemyPoint.count(light), 0u);
  EXPECT_FALSE(lightPoint->node()->activeSelf());
}

TEST_F(GalaxyMenuTest, TheRadarShowsThePlayersSpeedAndHeading) {
  GalaxyRadar* radar = menu()->radar;
  Frames(1);
  EXPECT_EQ(radar->speedLabel->text(), "0.00");
  EXPECT_FALSE(radar->arrow->activeSelf()) << "no heading while standing still";
  control()->speed = {0, 0, -1.5f};
  Frames(1);
  // One frame of decay may already have lowered 1.5 to 1.4975, but times 100 that still rounds to
  // 150.
  EXPECT_EQ(radar->speedLabel->text(), "150");
  EXPECT_TRUE(radar->arrow->activeSelf());
  // The angle may be stored as -90 or 270. Adding 360 and taking the remainder turns both into
  // 270.
  EXPECT_NEAR(std::fmod(radar->arrow->LocalEulerAngles().z + 360.0f, 360.0f), 270, 1e-3f) << "down the screen";
}

TEST(GalaxyLifeLabel, ShowValueBarBandAndText) {
  // Builds the label by hand in a bare world, so the rules are tested without a layout, a body or
  // a running frame.
  engine::World world;
  world.MakeCurrent();
  engine::Node* n = world.CreateNode("GalaxyPlanetLifeLabel");
  auto* life = n->AddComponent<GalaxyPlanetLifeLabel>();
  life->label = n->AddChild("label")->AddComponent<engine::ui::Label>();
  life->image = n->AddChild("image")->AddComponent<engine::ui::Image>();
  life->bar = n->AddChild("bar")->AddComponent<engine::ui::ProgressBar>();
  struct Case {
    std::uint64_t hp, full;
    float ratio;
    int band;
  };
  // The bands change at exactly 0.5 and 0.25, and both limits belong to the better band. At 300 of
  // 100 the bar stops at 1 while the text still shows 300; a full value of 0 gives an empty bar
  // and a mass of 0 instead of a division by zero.
  const Case cases[] = {{100, 100, 1, 0},  {50, 100, 0.5f, 0}, {49, 100, 0.49f, 1}, {25, 100, 0.25f, 1},
                        {24, 100, 0.24f, 2}, {0, 100, 0, 2},     {300, 100, 1, 0},    {7, 0, 0, 2}};
  for (const Case& c : cases) {
    life->ShowValue(c.hp, c.full);
    EXPECT_NEAR(life->bar->value(), c.ratio, 1e-6f) << c.hp << "/" << c.full;
    EXPECT_EQ(life->image->color, GalaxyPlanetLifeLabel::colorLevel[c.band]) << c.hp << "/" << c.full;
    EXPECT_EQ(life->label->text(), Planet::GetMassLabel(c.full == 0 ? 0 : c.hp)) << c.hp << "/" << c.full;
  }
  life->ShowValue(20200, 20200);
  EXPECT_EQ(life->label->text(), "20.2k");
}

TEST_F(GalaxyMenuTest, HpLabelsFollowTheirBodiesAndGoWhenTheyDie) {
  GalaxyMenu* m = menu();
  const auto bodies = mine()->AllPlanets();
  ASSERT_EQ(m->hpLabels.size(), bodies.size());
  // The last body in the list is one on an orbit, away from the middle of the view, so its label
  // has to follow a real offset.
  PlanetSystem* planet = bodies.back();
  GalaxyPlanetLifeLabel* label = m->hpLabels.at(planet);
  Frames(1);
  EXPECT_TRUE(label->isShowing);
  EXPECT_EQ(label->node()->parent(), m->hpArea);
  const glm::vec3 ui = GalaxyScreenPoint::share->WorldToUI(planet->node()->Position());
  EXPECT_NEAR(label->node()->Position().x, ui.x, 1e-3f);
  EXPECT_NEAR(label->node()->Position().y, ui.y, 1e-3f);
  // The body at the centre of the view is at the centre of the canvas.
  EXPECT_NEAR(GalaxyScreenPoint::share->WorldToUI(cam()->node()->Position()).x, 0, 1e-2f);
  // Damage shows within a tenth of a second.
  planet->DamageByOthers(planet->detail()->mass * 4 / 5);
  // Nine frames, a little more than the tenth of a second between two updates of a label.
  Seconds(0.15f);
  EXPECT_EQ(label->image->color, GalaxyPlanetLifeLabel::colorLevel[2]);
  EXPECT_EQ(label->label->text(), Planet::GetMassLabel(planet->detail()->HP));
  // Switched off: the label hides on its next tick.
  planet->DamageByOthers(planet->detail()->HP);
  Seconds(0.15f);
  EXPECT_FALSE(label->isShowing);
  EXPECT_FALSE(label->node()->activeSelf());
}

TEST_F(GalaxyMenuTest, ADeadSystemGivesItsHpLabelsBack) {
  GalaxyMenu* m = menu();
  GalaxyControl* c = control();
  SolarSystem* e = OneStar(1, 10);
  c->AddToEnemySolar(e);
  PlanetSystem* star = e->AllPlanets().front();
  GalaxyPlanetLifeLabel* label = m->hpLabels.at(star);
  // Taken before the star dies, so the later comparison shows that only the enemy's label went and
  // the player's own labels stayed.
  const std::size_t mineCount = mine()->AllPlanets().size();
  star->DamageByOthers(star->detail()->HP);
  Seconds(2.5f);
  EXPECT_EQ(m->hpLabels.count(star), 0u);
  EXPECT_EQ(m->hpLabels.size(), mineCount);
  // The label lets go of its body on return, so that a pooled label keeps no pointer to a system
  // that is gone.
  EXPECT_FALSE(label->planet);
  EXPECT_NE(label->node()->parent(), m->hpArea) << "back in the pool";
  // The pooled label serves the next arrival.
  SolarSystem* next = OneStar(1, 10);
  c->AddToEnemySolar(next);
  // The same object must come back, which proves that labels are reused and not created for each
  // arrival.
  EXPECT_EQ(m->hpLabels.at(next->AllPlanets().front()), label);
}

TEST_F(GalaxyMenuTest, TheHpToggleHidesAndShowsEveryLabelAndLightsTheRing) {
  GalaxyMenu* m = menu();
  ASSERT_TRUE(m->isShowHP);
  Frames(1);
  const engine::Color lit{1, 1, 100.0f / 255, 200.0f / 255};
  // The lit ring differs from the plain one only in its blue part, 100 instead of 255; the opacity
  // is the same in both states.
  EXPECT_EQ(m->radar->image->color, lit);
  Press("hpButton");
  EXPECT_FALSE(m->isShowHP);
  EXPECT_EQ(m->radar->image->color, (engine::Color{1, 1, 1, 200.0f / 255}));
  Seconds(0.15f);
  for (auto& [p, label] : m->hpLabels) EXPECT_FALSE(label->node()->activeSelf());
  // An arrival while hidden starts hidden.
  SolarSystem* e = OneStar(1, 10);
  control()->AddToEnemySolar(e);
  // Checked without running a frame, so the label has to be hidden on arrival and may not flash up
  // until its first update.
  EXPECT_FALSE(m->hpLabels.at(e->AllPlanets().front())->node()->activeSelf());
  // The space key and the ring itself toggle too.
  Key(SDLK_SPACE);
  EXPECT_TRUE(m->isShowHP);
  Frames(1);
  for (auto& [p, label] : m->hpLabels) EXPECT_TRUE(label->node()->activeSelf());
  // The state alternates with each control: off by the button, on by the key and off again by the
  // ring, so a control that did nothing would show at once.
  Press("radar");
  EXPECT_FALSE(m->isShowHP);
}

TEST_F(GalaxyMenuTest, TheHomeZoomButtonComesWithAZoomAndGoesWithTheGlideHome) {
  GalaxyMenu* m = menu();
  cam()->ChangeZoom(0.1f);
  // No frame has run since the zoom changed, so the camera must tell the menu directly.
  EXPECT_TRUE(m->homeZoomButton->activeSelf());
  Press("homeZoomButton");
  Frames(1);
  EXPECT_FALSE(m->homeZoomButton->activeSelf());
  // Leaves 0.7 seconds for the glide to finish. The view then has to match the home value closely,
  // not just have stopped moving.
  Seconds(0.7f);
  EXPECT_FALSE(cam()->isHomeZooming);
  EXPECT_NEAR(cam()->fieldOfView(), cam()->homeViewValue, 1e-4f);
}

TEST_F(GalaxyMenuTest, TheBackKeyOpensAndClosesTheQuitDialog) {
  GalaxyMenu* m = menu();
  // The key helper runs one frame with the key down and one with it up, so a dialog that reacted
  // to the held key or to the release as well would flip back.
  Key(SDLK_ESCAPE);
  EXPECT_TRUE(m->quitMenu->activeSelf()) << "the back key no longer leaves at once";
  EXPECT_NE(control(), nullptr);
  Key(SDLK_ESCAPE);
  EXPECT_FALSE(m->quitMenu->activeSelf());
  Press("quitButton");
  EXPECT_TRUE(m->quitMenu->activeSelf());
  Press("No");
  EXPECT_FALSE(m->quitMenu->activeSelf());
  EXPECT_NE(control(), nullptr) << "still in the galaxy";
}

TEST_F(GalaxyMenuTest, YesInTheQuitDialogSavesTheEarnedMassAndLeaves) {
  // The hub is not part of this program: a stand-in screen takes its name.
  if (!engine::World::HasScreen("MainScene"))
    engine::World::RegisterScreen("MainScene", [](engine::World& w) { w.CreateNode("Hub"); });
  PlanetSystem* star = mine()->mainOrbit->planets.front();
  star->detail()->earningMass = 777;
  Press("quitButton");
  Press("Yes");
  // The slot is read before the next frame, which shows that the press itself saves. The star
  // belongs to the screen being left and is not used after this.
  auto saved = SolarManager::LoadSolarParameter(SolarManager::currentIndex());
  ASSERT_NE(saved, nullptr);
  ASSERT_FALSE(saved->mainOrbit->planets.empty());
  EXPECT_EQ(saved->mainOrbit->planets[0]->earningMass, 777u);
  // The change of screen is complete after the next frame, so the controller is looked for only
  // now.
  Frames(1);
  EXPECT_EQ(world->currentScreen(), "MainScene");
  EXPECT_EQ(control(), nullptr) << "the galaxy screen is gone";
}

}  // namespace

namespace {

// The slot is saved however the visit ends: the app sent to the background, or closed.
TEST_F(GalaxyMenuTest, PauseAndQuitSaveTheGainToTheSlot) {
  // Pause comes first because the world must still be running for the second round; quitting ends
  // the visit.
  for (const bool quit : {false, true}) {
    PlanetSystem* star = mine()->mainOrbit->planets.front();
    // The two rounds use different values, so the record left by the pause cannot pass for the one
    // written on quitting.
    star->detail()->earningMass = quit ? 4242 : 31;
    if (quit) world->Quit();
    else world->Pause(true);
    auto saved = SolarManager::LoadSolarParameter(SolarManager::currentIndex());
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->mainOrbit->planets[0]->earningMass, quit ? 4242u : 31u) << (quit ? "quit" : "pause");
    // Resumes the world, so that quitting is tested from a running state and not from a paused
    // one.
    if (!quit) world->Pause(false);
  }
}

}  // namespace
