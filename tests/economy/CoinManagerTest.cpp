/*
 * Tests how the CoinManager singleton stores AP and GP, checks them on load and regenerates AP,
 * and how DisplayCoin counts its labels toward new amounts. A typical test stores amounts,
 * restarts, moves the test clock and calls share(), which loads the amounts and credits the time
 * away to APTimeCounting. AP itself rises only when RegenerationTick turns that counter into
 * points. Restart() destroys the singleton, so a pointer taken before it is dead and share() must
 * be called again.
 */
#include <filesystem>
#include <limits>
#include <vector>

#include <nlohmann/json.hpp>

#include "EconomyFixture.h"
#include "economy/DisplayCoin.h"
#include "engine/ui/Label.h"
#include "engine/os/Log.h"
#include "platform/IntegrityGuard.h"

namespace {

class CoinManagerTest : public EconomyFixture {
 protected:
  // A run that already had its grant, with these amounts stored.
  void StoreAmounts(int ap, int gp, int counting = 0) {
    // This first share() gives the grant and stores its marker, so the run after the restart loads
    // the amounts below instead of granting again.
    CoinManager* c = CoinManager::share();
    c->AP = ap;
    c->GP = gp;
    c->APTimeCounting = counting;
    c->SaveData();
    // No CoinManager exists after this. Clock changes made before the next share() therefore count
    // as time away.
    Restart();
  }
};

TEST_F(CoinManagerTest, FirstRunGrantIsGivenOnce) {
  CoinManager* c = CoinManager::share();
  EXPECT_EQ(c->AP, CoinManager::kStartAP);
  EXPECT_EQ(c->GP, CoinManager::kStartGP);
  EXPECT_EQ(prefs().GetInt("InitializeGameCoin"), 2020);

  // With both amounts at 0, a repeated grant would show up as kStartAP and kStartGP.
  c->AP = 0;
  c->GP = 0;
  c->SaveData();
  Restart();
  c = CoinManager::share();
  EXPECT_EQ(c->AP, 0) << "a second start must not repeat the grant, even at 0 points";
  EXPECT_EQ(c->GP, 0);
}

TEST_F(CoinManagerTest, GrantSurvivesACrashBeforeTheFirstSave) {
  CoinManager::share();
  Restart();  // no pause, no quit: the process died
  EXPECT_EQ(CoinManager::share()->AP, CoinManager::kStartAP);
  EXPECT_EQ(CoinManager::share()->GP, CoinManager::kStartGP);
}

TEST_F(CoinManagerTest, GrantKeepsAmountsThatAreAlreadyThere) {
  // An older install that stored points but never the marker keeps what it had.
  CoinManager::share()->SaveValue("GP_Value", 7, true);
  // The marker is deleted after share(), because that call writes it. What stays is GP_Value 7
  // with its check, which a blind grant would overwrite with kStartGP.
  prefs().DeleteKey("InitializeGameCoin");
  prefs().Flush();
  Restart();
  CoinManager* c = CoinManager::share();
  EXPECT_EQ(c->GP, 7);
  EXPECT_EQ(c->AP, CoinManager::kStartAP);
}

// With the install seed there but unreadable, the points cannot be checked: they read 0 for the
// run, and nothing this run does may replace the seed or the points on disk.
TEST_F(CoinManagerTest, AnUnreadableSeedKeepsThePointsOnDiskForALaterRun) {
  StoreAmounts(12, 345);
  const std::string seed = os.dataFolder().FullPath(IntegrityGuard::kSeedFileName);
  const std::string kept = seed + ".aside";
  std::filesystem::rename(seed, kept);
  // A directory under the seed's name makes the path exist while it cannot be read as a file,
  // which is a different case from a missing seed.
  std::filesystem::create_directory(seed);
  Restart();
  {
    engine::LogCapture log;
    CoinManager* c = CoinManager::share();
    EXPECT_EQ(c->GP, 0);
    EXPECT_TRUE(log.Contains(IntegrityGuard::kSeedFileName));
    // A changed amount goes through the normal save and a flush, so the last restart can tell
    // whether 999 reached the disk.
    c->GP = 999;
    c->SaveData();
    prefs().Flush();
  }
  Restart();
  EXPECT_TRUE(std::filesystem::is_directory(seed)) << "the seed must not be replaced";
  // remove() deletes a directory only when it is empty, and the rename then brings back the seed
  // that the stored checks were made with.
  std::filesystem::remove(seed);
  std::filesystem::rename(kept, seed);
  Restart();
  EXPECT_EQ(CoinManager::share()->GP, 345);
  EXPECT_EQ(CoinManager::share()->AP, 12);
}

TEST_F(CoinManagerTest, AmountsEditedInTheFileReadAsZero) {
  StoreAmounts(12, 345);
  // Edit the number in the file itself, as a player with a text editor would.
  const std::string path = os.dataFolder().FullPath(engine::Preferences::kFileName);
  auto doc = nlohmann::json::parse(*os.dataFolder().Read(engine::Preferences::kFileName));
  ASSERT_EQ(doc["GP_Value"], 345);
  // Only the number changes. Its check still belongs to 345, so the load finds a mismatch for GP,
  // while AP keeps a matching pair.
  doc["GP_Value"] = 99999;
  ASSERT_TRUE(os.dataFolder().Write(engine::Preferences::kFileName, doc.dump()));
  Restart();
  // The capture has to exist before share(), since the load is what logs the rejected key.
  engine::LogCapture log;
  CoinManager* c = CoinManager::share();
  EXPECT_EQ(c->GP, 0);
  EXPECT_EQ(c->AP, 12) << "the untouched value still reads";
  EXPECT_TRUE(log.Contains("GP_Value"));
}

TEST_F(CoinManagerTest, AValueWithoutItsCheckReadsAsZero) {
  StoreAmounts(12, 345);
  // A stored value has a companion key with the suffix "-check"; without it the 12 cannot be
  // confirmed. The level set next bypasses SaveValue, and had it been accepted, maxAP would be 20
  // + 50 * 10 = 520.
  prefs().DeleteKey("AP_Value-check");
  prefs().SetInt("AP_LEVEL", 50);  // a level written by hand
  prefs().Flush();
  Restart();
  CoinManager* c = CoinManager::share();
  EXPECT_EQ(c->AP, 0);
  EXPECT_EQ(c->apLevel, 0);
  EXPECT_EQ(c->maxAP, 20);
}

TEST_F(CoinManagerTest, TwoHoursAwayAreCreditedOnTheFirstTick) {
  struct Case {
    int ap;
    int expected;
  };
  // Level 0 gives 6 AP an hour, one per 600 s. The first tick raises 7200 to 7201, which is 12 AP
  // with 1 s left over; 15 + 12 = 27 is cut to the ceiling of 20.
  for (const Case c : {Case{0, 12}, Case{5, 17}, Case{15, 20}}) {
    SCOPED_TRACE(c.ap);
    StoreAmounts(c.ap, 0, 0);
    os.clock().AdvanceSeconds(2 * 3600);
    CoinManager* coin = CoinManager::share();
    EXPECT_EQ(coin->AP, c.ap) << "nothing before the first tick";
    EXPECT_EQ(coin->APTimeCounting, 7200);
    coin->RegenerationTick();
    EXPECT_EQ(coin->AP, c.expected);
    EXPECT_EQ(coin->APTimeCounting, 1);
    coin->SaveData();
    Restart();
  }
}

TEST_F(CoinManagerTest, TheLoopTicksOnScaledSecondsOfTheFrameLoop) {
  StoreAmounts(3, 0, 0);
  os.clock().AdvanceSeconds(2 * 3600);
  CoinManager* coin = CoinManager::share();
  world->RunFrames(3, 0.25f);  // 0.75 s: no tick yet
  EXPECT_EQ(coin->AP, 3);
  world->RunFrames(3, 0.25f);  // 1.5 s: exactly one tick
  EXPECT_EQ(coin->AP, 15);
  engine::Time::timeScale = 0;  // frozen time holds the tick back
  const int counting = coin->APTimeCounting;
  // At normal scale these 20 frames would be 5 s, enough for several ticks.
  world->RunFrames(20, 0.25f);
  EXPECT_EQ(coin->APTimeCounting, counting);
  // timeScale is static, so the frozen value would otherwise outlast this step.
  engine::Time::timeScale = 1;
  world->RunFrames(6, 0.25f);
  EXPECT_EQ(coin->APTimeCounting, counting + 1);
}

TEST_F(CoinManagerTest, RegenerationFollowsTheLevel) {
  struct Case {
    int level;
    int ticks;
    int gained;
    int counting;
  };
  // One AP takes 3600 / (level + 6) seconds. In the last case 515 ticks leave 1 on the counter, so
  // 514 more reach 515 again: a second AP, and 1 left.
  const Case cases[] = {
      {0, 599, 0, 599}, {0, 600, 1, 0}, {0, 1201, 2, 1},
      // 3600 / 7 = 514.2857 s: the 515th tick gives one AP and leaves 515 - 514 = 1.
      {1, 514, 0, 514}, {1, 515, 1, 1}, {1, 1029, 2, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "level " << c.level << " ticks " << c.ticks);
    CoinManager* coin = CoinManager::share();
    // The cases share one singleton, so each sets all the state it depends on. Writing apLevel
    // does not update maxAP; ConfigGetMaxAP does.
    coin->apLevel = c.level;
    coin->apPerHour = c.level + 6;
    coin->ConfigGetMaxAP();
    coin->AP = 0;
    coin->APTimeCounting = 0;
    for (int i = 0; i < c.ticks; ++i) coin->RegenerationTick();
    EXPECT_EQ(coin->AP, c.gained);
    EXPECT_EQ(coin->APTimeCounting, c.counting);
  }
}

TEST_F(CoinManagerTest, AmountsAboveTheCeilingAreCutOnlyWhenAPointRegenerates) {
  CoinManager* coin = CoinManager::share();
  coin->AP = 45;
  coin->APTimeCounting = 0;
  for (int i = 0; i < 599; ++i) coin->RegenerationTick();
  EXPECT_EQ(coin->AP, 45);
  // The 600th tick adds a point and only then applies the ceiling, so 45 drops to 20.
  coin->RegenerationTick();
  EXPECT_EQ(coin->AP, 20);
}

TEST_F(CoinManagerTest, LevelUpgradeCostsAndEffects) {
  CoinManager* coin = CoinManager::share();
  // The price is 50 * (level + 1)²: 50, 200, 450 and 800 for levels 0 to 3.
  EXPECT_EQ(coin->GetRequiredGPforAPLevelUpgrade(), 50);
  coin->IncreaseAPLevel();
  EXPECT_EQ(coin->apPerHour, 7);
  EXPECT_EQ(coin->maxAP, 30);
  EXPECT_EQ(coin->GetRequiredGPforAPLevelUpgrade(), 200);
  coin->IncreaseAPLevel();
  EXPECT_EQ(coin->GetRequiredGPforAPLevelUpgrade(), 450);
  coin->IncreaseAPLevel();
  EXPECT_EQ(coin->GetRequiredGPforAPLevelUpgrade(), 800);
  Restart();  // stored and flushed at once
  coin = CoinManager::share();
  EXPECT_EQ(coin->apLevel, 3);
  EXPECT_EQ(coin->apPerHour, 9);
  EXPECT_EQ(coin->maxAP, 50);
}

TEST_F(CoinManagerTest, AddGPIsStoredAtOnce) {
  StoreAmounts(0, 10);
  // The return value is the amount added, not the new total of 35.
  EXPECT_EQ(CoinManager::share()->AddGP(25), 25);
  Restart();
  EXPECT_EQ(CoinManager::share()->GP, 35);
}

TEST_F(CoinManagerTest, PauseSavesAndResumeCreditsTheTimeAway) {
  StoreAmounts(0, 0, 100);
  CoinManager* coin = CoinManager::share();
  coin->AP = 4;
  world->Pause(true);
  EXPECT_TRUE(coin->isApplactionPause);
  os.clock().AdvanceSeconds(3600);
  coin->RegenerationTick();  // a frame that still runs while paused adds nothing
  EXPECT_EQ(coin->APTimeCounting, 100);
  world->Pause(false);
  EXPECT_FALSE(coin->isApplactionPause);
  // The hour away is added to the counter stored at the pause: 100 + 3600. The next tick makes
  // 3701, worth 6 AP (4 + 6 = 10) with 101 left.
  EXPECT_EQ(coin->APTimeCounting, 3700);
  coin->RegenerationTick();
  EXPECT_EQ(coin->AP, 10);

  // The amounts written at the pause are on disk.
  os.RestartPreferences();
  // Only the preferences were reloaded; the same CoinManager lives on, so coin is still valid
  // below.
  EXPECT_TRUE(prefs().HasKey("AP_Value"));
  world->Pause(false);  // a resume without a pause credits nothing
  EXPECT_EQ(coin->APTimeCounting, 3701 - 3600);
}

TEST_F(CoinManagerTest, QuitSaves) {
  CoinManager* coin = CoinManager::share();
  coin->AP = 9;
  coin->GP = 77;
  world->Quit();
  Restart();
  EXPECT_EQ(CoinManager::share()->AP, 9);
  EXPECT_EQ(CoinManager::share()->GP, 77);
}

TEST_F(CoinManagerTest, ExitTimeProblems) {
  // Unparsable exit time: the counter starts again at 0.
  StoreAmounts(0, 0, 300);
  // The stored counter of 300 is dropped as well, because without an exit time the time away is
  // unknown.
  prefs().SetString("CoinManagerExitTime", "yesterday");
  prefs().Flush();
  Restart();
  EXPECT_EQ(CoinManager::share()->APTimeCounting, 0);

  // A clock set back an hour makes the counter negative; regeneration waits until it climbs back.
  StoreAmounts(5, 0, 100);
  os.clock().AdvanceSeconds(-3600);
  CoinManager* coin = CoinManager::share();
  EXPECT_EQ(coin->APTimeCounting, 100 - 3600);
  // From -3500, 3500 ticks reach 0 and 599 more stop one short of a point.
  for (int i = 0; i < 3500 + 599; ++i) coin->RegenerationTick();
  EXPECT_EQ(coin->AP, 5);
  coin->RegenerationTick();
  EXPECT_EQ(coin->AP, 6);

  // A clock set centuries ahead does not overflow the counter.
  StoreAmounts(5, 0, 100);
  // StoreAmounts saved under the clock as it stands now, so the earlier step back has no effect
  // here. The jump is about 9.46 billion seconds, beyond int32; 300.0 keeps the product itself in
  // floating point.
  os.clock().AdvanceSeconds(300.0 * 365 * 86400);
  coin = CoinManager::share();
  EXPECT_EQ(coin->APTimeCounting, std::numeric_limits<std::int32_t>::max());
  // Adding 1 to the int32 maximum would overflow, so this tick is the edge case for the counter.
  coin->RegenerationTick();
  EXPECT_EQ(coin->AP, 20);
  EXPECT_GE(coin->APTimeCounting, 0);
}

TEST(DisplayCoinTest, UpdateLabelStepsHalfTheGap) {
  struct Case {
    int from, to;
    std::vector<int> shown;
  };
  // The step is half the gap, rounded toward zero: 75 to 87 moves 12 of 25. A small gap is closed
  // in one go (7 here), since half of 1 would be 0 and the count would never arrive.
  const Case cases[] = {
      {0, 100, {50, 75, 87, 93, 100}},
      {100, 0, {50, 25, 13, 7, 0}},
      {10, 14, {14}},
      {10, 6, {6}},
  };
  for (const auto& c : cases) {
    engine::ui::Label label;
    std::vector<int> shown;
    int v = c.from;
    while (v != c.to) {
      v = DisplayCoin::UpdateLabel(&label, "AP", v, c.to);
      shown.push_back(v);
      ASSERT_EQ(label.text(), "AP : " + std::to_string(v));
      // Ends the loop if a step ever stops making progress.
      ASSERT_LE(shown.size(), 40u);
    }
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(CoinManagerTest, DisplayCoinShowsAtOnceThenCountsTowardChanges) {
  StoreAmounts(20, 200);
  engine::Node* n = world->CreateNode("Coins");
  auto* ap = n->AddChild("AP")->AddComponent<engine::ui::Label>();
  auto* gp = n->AddChild("GP")->AddComponent<engine::ui::Label>();
  auto* d = n->AddComponent<DisplayCoin>();
  // The labels are set before the first Step, in which the component writes the amounts without
  // counting up.
  d->LabelAP = ap;
  d->LabelGP = gp;
  world->Step(0.016f);
  EXPECT_EQ(ap->text(), "AP : 20");
  EXPECT_EQ(gp->text(), "GP : 200");
  CoinManager::share()->GP = 300;
  world->Step(0.016f);
  EXPECT_EQ(gp->text(), "GP : 250");
  EXPECT_EQ(ap->text(), "AP : 20");
  // Four steps are enough: 275, 287, 293, 300.
  for (int i = 0; i < 10; ++i) world->Step(0.016f);
  EXPECT_EQ(gp->text(), "GP : 300");
}

}  // namespace
