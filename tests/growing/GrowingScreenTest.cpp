// The screen "PlanetGrowing" as the player uses it (its real layout): rooms, planting, growth
// over real time, paid and free help, unlocking, converting and sending to the gallery, and the
// room file.
#include <gtest/gtest.h>

#include "../shell/HubFixture.h"
#include "economy/CoinManager.h"
#include "engine/os/Log.h"
#include "growing/GrowingDetailMenu.h"
#include "growing/GrowingLayout.h"
#include "growing/GrowingManager.h"
#include "growing/GrowingPlanetMenu.h"
#include "growing/GrowingRoomButton.h"
#include "growing/GrowingRoomUnLock.h"
#include "simulation/InitialPlanetControl.h"
#include "model/FileData.h"
#include "model/GrowingPlanet.h"
#include "simulation/AsteroidBody.h"
#include "simulation/Creator.h"
#include "simulation/PlanetSystem.h"

namespace {

using GameDefine::InitialPlanetDetail;
using GameDefine::PlanetType;

// Drives the real growing screen in a test world with taps, frames and a clock the tests can move,
// then checks labels, seed records, coins, preferences and the two saved files. A test first puts
// stored state in place with PutRooms, LeftAgo or StoreCounter, then calls Open, then acts through
// room buttons and panels. The room buttons share one seed body and one detail panel, so selecting
// a room points both at that room's record. Growth goes into that record tick by tick, and the
// tests follow it through completion, conversion and the gallery.
class GrowingScreen : public HubTest {
 protected:
  GrowingScreen() {
    if (!engine::World::HasScreen("MainScene"))
      engine::World::RegisterScreen("MainScene", [](engine::World& w) { w.CreateNode("Hub stand-in"); });
  }

  // Builds the layout straight into the current world instead of loading it by name. A test that
  // opens the screen a second time loads MainScene first, so that menu() finds the new screen and
  // not the old one.
  void Open() {
    GrowingLayout::BuildPlanetGrowing(*world);
    Frames(2);
  }
  GrowingPlanetMenu* menu() const { return world->FindFirst<GrowingPlanetMenu>(true); }
  GrowingDetailMenu* detail() const { return menu()->detailMenu; }
  GrowingRoomButton* room(int i) const { return menu()->roomButtons[static_cast<std::size_t>(i)]; }
  std::string RoomText(int i) const { return room(i)->messageLabel->text(); }
  void Select(int i) { Tap(ButtonOf(room(i))); }
  // Looks for the kind's cell by node name, so the argument must match the layout's text, such as
  // "Gas Planet". ASSERT_NE returns from this helper only; the calling test goes on.
  void Plant(const char* kind) {
    engine::Node* cell = menu()->createMenu->FindDeep(kind);
    ASSERT_NE(cell, nullptr);
    Tap(ButtonNamed(cell, "Button"));
  }
  void Close(engine::Node* panel) { Tap(ButtonNamed(panel, "closeButton")); }
  std::string Message() const { return menu()->message->LabelMessage->text(); }
  // Reads the price as the player sees it, currency included, such as "180 GP". A free use shows
  // an empty text.
  std::string PriceOf(engine::Component* costButton) const {
    return costButton->node()->FindDeep("amountLabel")->GetComponent<engine::ui::Label>()->text();
  }
  // Counts only bodies below the menu's asteroidZone, so an asteroid anywhere else in the world
  // does not disturb the number.
  int FlyingAsteroids() const {
    int n = 0;
    for (auto* a : world->FindAll<AsteroidBody>()) n += a->node()->IsChildOf(menu()->asteroidZone.get()) ? 1 : 0;
    return n;
  }
  // Runs frames until the growth clock has ticked once more.
  void NextTick() {
    // Waits on the tick counter instead of a fixed number of frames, since a tick need not fall on
    // a given frame. The limit of 20 frames makes a stopped clock fail the test instead of hanging
    // it.
    const std::uint64_t before = menu()->clockTicks;
    for (int i = 0; i < 20 && menu()->clockTicks == before; ++i) Frames(1);
    ASSERT_GT(menu()->clockTicks, before);
  }
  // A room's seed as the record shows it.
  std::shared_ptr<InitialPlanetDetail> Seed(int i) const { return menu()->growingPlanetDetail[static_cast<std::size_t>(i)]; }

  // Makes a seed as the room file stores it. displayMass is what the seed already shows; pending
  // goes to earningMass, which is mass gained but not yet shown. A room that is not selected
  // gathers its growth there.
  static std::shared_ptr<InitialPlanetDetail> Record(int type, int target, int display, std::uint64_t pending = 0) {
    auto d = std::make_shared<InitialPlanetDetail>();
    d->type = PlanetType::initialPlanet;
    d->radius = 0.3f;
    d->targetType = type;
    d->targetMass = target;
    d->displayMass = display;
    d->earningMass = pending;
    return d;
  }
  // The seeds are packed: one for each true flag, in room order, with no entry for an idle room.
  // Flags {true, false, true} therefore take two seeds, for rooms 0 and 2. Some tests break this
  // rule on purpose.
  void PutRooms(std::vector<bool> flags, std::vector<std::shared_ptr<InitialPlanetDetail>> seeds) {
    auto r = std::make_shared<GameDefine::GrowingPlanet>();
    r->roomState = std::move(flags);
    r->detail = std::move(seeds);
    ASSERT_TRUE(FileData::Save("GrowingPlanet", r));
  }
  // Stores the present time as the exit time and then moves the clock on, so the screen sees an
  // absence of that length. Call it before Open.
  void LeftAgo(double seconds) {
    os.preferences().SetString(GrowingManager::kExitTimeKey, os.clock().UtcNowText());
    os.preferences().Flush();
    os.clock().AdvanceSeconds(seconds);
  }
  std::shared_ptr<GameDefine::GrowingPlanet> SavedRooms() { return FileData::Load<GameDefine::GrowingPlanet>("GrowingPlanet"); }
  // Goes through a manager so that the counter's check entry is written with it; a bare SetInt on
  // the preferences would make the counter read as zero. Call it before Open, so the screen starts
  // from the stored count.
  void StoreCounter(const char* key, int value) {
    GrowingManager* m = world->CreateNode("Writer")->AddComponent<GrowingManager>();
    m->SaveValue(key, value, true);
  }
};

TEST_F(GrowingScreen, FirstStartHasRoomZeroOpenAndTheOthersLocked) {
  Open();
  ASSERT_EQ(menu()->roomCount(), GrowingLayout::kRooms);
  for (int i = 0; i < menu()->roomCount(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(room(i)->slotLabel->text(), "Slot " + std::to_string(i + 1));
    EXPECT_EQ(room(i)->isLocked, i != 0);
    EXPECT_EQ(room(i)->LockImage->activeSelf(), i != 0);
    EXPECT_EQ(RoomText(i), i == 0 ? "Empty" : "Unlock");
    EXPECT_FALSE(menu()->isGrowing[static_cast<std::size_t>(i)]);
  }
  EXPECT_EQ(menu()->galleryLabel->text(), "Planets in Gallery : 0");
  EXPECT_TRUE(menu()->exitButton->activeSelf());
  EXPECT_FALSE(os.dataFolder().Exists("GrowingPlanet.bytes")) << "nothing is written before leaving";
}

TEST_F(GrowingScreen, PlantingAStarShowsItsPanelAndTheRoomCountsDown) {
  Open();
  Select(0);
  EXPECT_FALSE(menu()->exitButton->activeSelf());
  EXPECT_TRUE(room(0)->selectImage->activeSelf());
  ASSERT_TRUE(menu()->createMenu->activeSelf());
  Plant("Star");
  EXPECT_FALSE(menu()->createMenu->activeSelf());
  ASSERT_TRUE(detail()->node()->activeSelf());
  EXPECT_EQ(detail()->slotLabel->text(), "Slot 1");
  ASSERT_TRUE(menu()->isGrowing[0]);
  EXPECT_EQ(Seed(0)->targetType, 0);
  EXPECT_EQ(Seed(0)->targetMass, 18000);
  // Compares pointers: the body must work on the room's own record, not a copy, or growth on
  // screen would not reach the saved room.
  EXPECT_EQ(menu()->initialPlanet->detail, Seed(0)) << "the screen's seed body shows this room's record";
  Frames(1);
  EXPECT_EQ(PriceOf(detail()->instantButton.get()), "") << "the first hurries are free";
  EXPECT_EQ(PriceOf(detail()->addMassButton.get()), "");
  // The seed collects 1 mass per tick and shows it at once.
  for (int i = 0; i < 10; ++i) NextTick();
  Frames(1);
  // Ten ticks have passed; a difference of one is accepted.
  EXPECT_GE(Seed(0)->displayMass, 9);
  EXPECT_EQ(Seed(0)->earningMass, 0u);
  // rfind with position 0 matches only at the start, so this checks the prefix and leaves the
  // changing seconds open.
  EXPECT_EQ(RoomText(0).rfind("Growing\n\nStar\n\n", 0), 0u) << RoomText(0);
  EXPECT_FALSE(os.dataFolder().Exists("GrowingPlanet.bytes")) << "planting alone writes nothing";
}

TEST_F(GrowingScreen, TimeAwayIsCreditedOnTheFirstTick) {
  PutRooms({true}, {Record(0, 18000, 0)});
  LeftAgo(100);
  Open();
  NextTick();
  // Growth is 10 mass a second: 100 s away gives 1000, and the tick itself adds 1. No room is
  // selected, so all of it stays pending.
  EXPECT_EQ(Seed(0)->earningMass, 1001u);
  // (18000 - 1001) / 10 = 1699.9 s still to go.
  EXPECT_EQ(RoomText(0), "Growing\n\nStar\n\n1699.9 s");
  EXPECT_EQ(menu()->manager->timeDifferent, 0) << "credited once";
  NextTick();
  EXPECT_EQ(Seed(0)->earningMass, 1002u);
}

TEST_F(GrowingScreen, ALongAbsenceFillsTheSeedButNeverOverflowsItsPendingMass) {
  // Ten years: 3 * 10^9 mass would not fit the 32 bits the pending mass is read through.
  PutRooms({true, false, true}, {Record(1, 10000, 2500), Record(2, 5000, 4990, 8)});
  LeftAgo(10.0 * 365 * 24 * 3600);
  Open();
  NextTick();
  // The credit is cut to the room left in the seed, shown and pending mass together: 10000 - 2500
  // = 7500 here. Room 2 has 5000 - 4990 = 10 left in all, so its 8 pending rise only to 10.
  EXPECT_EQ(Seed(0)->earningMass, 7500u);
  EXPECT_EQ(Seed(2)->earningMass, 10u);
  EXPECT_EQ(RoomText(0), "Gas Planet\n\nCompleted");
  EXPECT_EQ(RoomText(2), "Rock Planet\n\nCompleted");
  NextTick();
  EXPECT_EQ(Seed(0)->earningMass, 7500u) << "a full seed gets no more";
}

TEST_F(GrowingScreen, TheRoomFileMapsRecordsToTheRoomsThatGrow) {
  PutRooms({true, false, true}, {Record(0, 18000, 100), Record(2, 5000, 200)});
  Open();
  EXPECT_TRUE(menu()->isGrowing[0]);
  EXPECT_FALSE(menu()->isGrowing[1]);
  EXPECT_TRUE(menu()->isGrowing[2]);
  EXPECT_EQ(Seed(0)->targetType, 0);
  // The second record belongs to room 2, because room 1 is idle and has no record of its own.
  EXPECT_EQ(Seed(2)->targetType, 2);
  EXPECT_EQ(Seed(2)->displayMass, 200);
}

TEST_F(GrowingScreen, ADamagedRoomFileReadsAsEmptyRoomsAndLeavesTheGalleryAlone) {
  PutGallery({Star(1.5f), Rock(0.75f)});
  // The raw bytes are kept, so that even a rewrite of the gallery with equal contents but
  // different bytes would show.
  const std::string gallery = os.dataFolder().Read("PlanetGallery.bytes").value_or("");
  const struct {
    const char* name;
    std::function<void()> put;
  } cases[] = {
      {"not a record at all", [&] { ASSERT_TRUE(os.dataFolder().Write("GrowingPlanet.bytes", "garbage")); }},
      {"more flags than rooms", [&] { PutRooms({false, false, false, false, true}, {Record(0, 18000, 0)}); }},
      {"fewer seeds than flags", [&] { PutRooms({true, true}, {Record(0, 18000, 0)}); }},
      {"a seed of no known kind", [&] { PutRooms({true}, {Record(7, 18000, 0)}); }},
      {"an empty seed entry", [&] { PutRooms({true}, {nullptr}); }},
      {"a seed of negative mass", [&] { PutRooms({true}, {Record(1, 10000, -5)}); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    c.put();
    // The capture must exist before Open, which reads the room file and logs the failure. Either
    // message will do, as the cases fail at different stages of reading.
    engine::LogCapture log;
    world->LoadScreenNow("MainScene");
    Open();
    for (bool g : menu()->isGrowing) EXPECT_FALSE(g);
    EXPECT_TRUE(log.Contains("Load Data Error!") || log.Contains("Data format changed!"));
    EXPECT_EQ(menu()->galleryLabel->text(), "Planets in Gallery : 2");
    EXPECT_EQ(os.dataFolder().Read("PlanetGallery.bytes").value_or(""), gallery);
    EXPECT_EQ(RoomText(0), "Empty");
  }
}

TEST_F(GrowingScreen, LeavingAndPausingWriteTheRoomsAndTheExitTime) {
  Open();
  Select(0);
  Plant("Rock Planet");
  world->Pause(true);
  auto saved = SavedRooms();
  ASSERT_NE(saved, nullptr);
  ASSERT_TRUE(saved->roomState && saved->detail);
  EXPECT_EQ(saved->roomState->size(), static_cast<std::size_t>(GrowingLayout::kRooms));
  EXPECT_TRUE((*saved->roomState)[0]);
  // There is a flag for every room but a record only for the one that grows.
  ASSERT_EQ(saved->detail->size(), 1u);
  EXPECT_EQ((*saved->detail)[0]->targetMass, 5000);
  EXPECT_TRUE(os.preferences().HasKey(GrowingManager::kExitTimeKey));

  // Back after 30 s: the next tick credits them.
  const std::int64_t before = Seed(0)->displayMass + static_cast<std::int64_t>(Seed(0)->earningMass);
  os.clock().AdvanceSeconds(30);
  world->Pause(false);
  NextTick();
  Frames(1);
  // 30 s at 10 mass a second is 300, plus 1 for the tick. Shown and pending mass are added up
  // because the selected seed moves mass from one to the other.
  EXPECT_GE(Seed(0)->displayMass + static_cast<std::int64_t>(Seed(0)->earningMass), before + 301);

  // The exit button is hidden while a room is selected, so the panel has to be closed first.
  Close(detail()->node());
  ASSERT_TRUE(menu()->exitButton->activeSelf());
  // Pausing has already written this file. With it deleted, finding it again below proves that
  // leaving writes it too.
  ASSERT_TRUE(os.dataFolder().Delete("GrowingPlanet.bytes"));
  Tap(ButtonOf(menu()->exitButton->GetComponent<engine::ui::Button>()));
  Frames(1);
  EXPECT_EQ(world->currentScreen(), "MainScene");
  EXPECT_TRUE(os.dataFolder().Exists("GrowingPlanet.bytes"));
}

TEST_F(GrowingScreen, AnInstantCompletionPausesTheClockUntilItEnds) {
  PutRooms({true, true}, {Record(0, 18000, 0), Record(1, 10000, 0)});
  Open();
  menu()->isBusy = true;
  menu()->manager->timeDifferent = 50;
  const std::uint64_t pending = Seed(1)->earningMass;
  // The tick is called directly, so no frames run and the numbers are exact. While busy it must
  // leave both the seed and the waiting credit alone; afterwards the 50 s give 500 mass and the
  // tick 1 more.
  menu()->GrowthTick();
  EXPECT_EQ(Seed(1)->earningMass, pending);
  EXPECT_EQ(menu()->manager->timeDifferent, 50) << "the credit waits";
  menu()->isBusy = false;
  menu()->GrowthTick();
  EXPECT_EQ(Seed(1)->earningMass, pending + 501);
}

TEST_F(GrowingScreen, TheRemainingTimeText) {
  const struct {
    int target;
    std::int64_t mass;
    const char* text;
  } cases[] = {{18000, 18000, ".0 s"}, {18000, 1001, "1699.9 s"}, {5000, 4995, ".5 s"},
               {100, 250, ".0 s"},     {10000, 0, "1000.0 s"}};
  for (const auto& c : cases) EXPECT_EQ(GrowingPlanetMenu::GetRequireTime(c.target, c.mass), c.text) << c.mass;
}

TEST_F(GrowingScreen, HurryPricesShowAfterTheFreeUses) {
  StoreCounter("HurryCount", 3);
  Open();
  const struct {
    const char* kind;
    int room;
    // Prices come to 1 GP for each 100 of target mass, so 18000 gives 180.
    const char* price;
  } kinds[] = {{"Star", 0, "180 GP"}, {"Gas Planet", 1, "100 GP"}, {"Rock Planet", 2, "50 GP"}};
  for (int r = 1; r < 3; ++r) menu()->manager->UnlockPlanetRoom(r);
  // The rooms were unlocked behind the buttons' backs, through the manager. Building the screen
  // again lets the buttons pick up the stored unlocks.
  world->LoadScreenNow("MainScene");
  Open();
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.kind);
    Select(k.room);
    Plant(k.kind);
    Frames(1);
    EXPECT_EQ(PriceOf(detail()->instantButton.get()), k.price);
  }
}

TEST_F(GrowingScreen, APaidHurryFillsTheSeedThenItBecomesAStarInTheGallery) {
  StoreCounter("HurryCount", 3);
  PutGallery({Rock(0.75f)});
  Open();
  CoinManager::share()->GP = 500;
  Select(0);
  Plant("Star");
  Frames(1);
  Tap(ButtonOf(detail()->instantButton.get()));
  // The price is taken at the tap, before the filling starts, and the raised counter is stored at
  // once as well.
  EXPECT_EQ(CoinManager::share()->GP, 500 - 180);
  EXPECT_TRUE(menu()->isBusy);
  // With the room buttons and the close button hidden, the player cannot switch rooms or close the
  // panel while the seed fills.
  EXPECT_FALSE(menu()->roomButtonMenu->activeSelf());
  EXPECT_FALSE(detail()->closeButton->activeSelf());
  EXPECT_EQ(detail()->hurryMessage->text(), "Completing ....");
  EXPECT_EQ(os.preferences().GetInt("HurryCount"), 4);

  int frames = 0;
  // The limit is ten seconds of frames, so a filling that does not end fails the checks below
  // instead of looping forever.
  while (menu()->isBusy && frames < 60 * 10) {
    Frames(1);
    ++frames;
  }
  EXPECT_FALSE(menu()->isBusy);
  EXPECT_NEAR(frames / 60.0, 6.0, 0.7) << "about six seconds";
  EXPECT_TRUE(menu()->initialPlanet->isCompleted());
  EXPECT_TRUE(detail()->convertButton->activeSelf());
  EXPECT_FALSE(detail()->instantButton->node()->activeSelf());
  EXPECT_FALSE(detail()->addMassButton->node()->activeSelf());
  EXPECT_TRUE(menu()->roomButtonMenu->activeSelf());
  EXPECT_EQ(detail()->massBar->valueLabel->text(), "Full");

  // Converting swaps the seed for a finished body on screen. The gallery changes only when that
  // body is sent.
  Tap(ButtonOf(detail()->convertButton->GetComponent<engine::ui::Button>()));
  PlanetSystem* body = menu()->targetPlanet.get();
  ASSERT_NE(body, nullptr);
  EXPECT_EQ(body->type(), PlanetType::sun);
  EXPECT_FLOAT_EQ(body->detail()->radius, 1.5f);
  EXPECT_EQ(body->detail()->mass, 18000u);
  EXPECT_EQ(body->detail()->level, 0);
  EXPECT_FALSE(menu()->initialPlanet->node()->activeSelf());
  ASSERT_TRUE(menu()->planetMenu->activeSelf());

  Tap(ButtonNamed(menu()->planetMenu.get(), "Send"));
  EXPECT_EQ(menu()->galleryLabel->text(), "Planets in Gallery : 2");
  auto gallery = GalleryManager::LoadGallery();
  ASSERT_EQ(gallery->NumberOfPlanet(), 2);
  EXPECT_EQ(gallery->planets[1]->type, PlanetType::sun);
  EXPECT_EQ(gallery->planets[1]->mass, 18000u);
  EXPECT_FALSE(menu()->isGrowing[0]);
  EXPECT_EQ(RoomText(0), "Empty");
  auto saved = SavedRooms();
  ASSERT_NE(saved, nullptr);
  EXPECT_FALSE((*saved->roomState)[0]) << "the room file is written after a body is sent";
  EXPECT_TRUE(menu()->exitButton->activeSelf());
  EXPECT_TRUE(menu()->initialPlanet->node()->activeSelf());
  // The sent body is gone only after another frame, so the pointer is checked after one has run.
  Frames(1);
  EXPECT_EQ(menu()->targetPlanet.get(), nullptr);
}

TEST_F(GrowingScreen, AFailedGalleryWriteKeepsTheFullSeedInItsRoom) {
  // A seed that is already full offers conversion as soon as its room is selected, without a
  // hurry.
  PutRooms({true}, {Record(2, 5000, 5000)});
  Open();
  Select(0);
  Frames(1);
  ASSERT_TRUE(detail()->convertButton->activeSelf());
  Tap(ButtonOf(detail()->convertButton->GetComponent<engine::ui::Button>()));
  // Blocked only now, so that the conversion succeeds and the write made by Send is what fails.
  // The room must stay occupied, or the player would lose the body.
  Block("PlanetGallery.bytes");
  engine::LogCapture log;
  Tap(ButtonNamed(menu()->planetMenu.get(), "Send"));
  EXPECT_TRUE(menu()->isGrowing[0]);
  EXPECT_EQ(Message(), "Something Error!");
  EXPECT_EQ(menu()->galleryLabel->text(), "Planets in Gallery : 0");
  EXPECT_FALSE(menu()->isBusy);
}

TEST_F(GrowingScreen, AddingMassSendsAsteroidsAndCostsAPAfterTwentyFreeUses) {
  StoreCounter("AddMassCount", 20);
  Open();
  Select(0);
  Plant("Gas Planet");
  Frames(1);
  EXPECT_EQ(PriceOf(detail()->addMassButton.get()), "1 AP");
  CoinManager::share()->AP = 0;
  Tap(ButtonOf(detail()->addMassButton.get()));
  // A refused purchase changes nothing: no asteroid starts and the use is not counted.
  EXPECT_EQ(Message(), "Not Enough AP");
  EXPECT_EQ(FlyingAsteroids(), 0);
  EXPECT_EQ(os.preferences().GetInt("AddMassCount"), 20);

  CoinManager::share()->AP = 3;
  Tap(ButtonOf(detail()->addMassButton.get()));
  EXPECT_EQ(CoinManager::share()->AP, 2);
  EXPECT_EQ(FlyingAsteroids(), 5);
  EXPECT_EQ(os.preferences().GetInt("AddMassCount"), 21);

  // The asteroids are pulled in and their mass reaches the seed.
  const std::int32_t before = Seed(0)->displayMass;
  // Waits until no asteroid is left, for at most 30 seconds of frames.
  for (int i = 0; i < 60 * 30 && FlyingAsteroids() > 0; ++i) Frames(1);
  EXPECT_EQ(FlyingAsteroids(), 0);
  EXPECT_GE(Seed(0)->displayMass - before, 50) << "most of the 100 mass arrives";
}

TEST_F(GrowingScreen, SelectingAnotherRoomClearsAsteroidsAndRebuildsTheSeed) {
  PutRooms({true, true}, {Record(0, 18000, 3000), Record(2, 5000, 100)});
  Open();
  menu()->manager->UnlockPlanetRoom(1);
  world->LoadScreenNow("MainScene");
  Open();
  Select(0);
  EXPECT_EQ(menu()->initialPlanet->currentLevel, 2);
  Tap(ButtonOf(detail()->addMassButton.get()));
  EXPECT_EQ(FlyingAsteroids(), 5);
  Select(1);
  Frames(2);
  EXPECT_EQ(FlyingAsteroids(), 0);
  EXPECT_EQ(menu()->initialPlanet->detail, Seed(1));
  // The seed body is shared between rooms, so its level and count must be worked out afresh from
  // the new record: 3000 mass stood at level 2, while 100 mass gives level 0 and count 10.
  EXPECT_EQ(menu()->initialPlanet->currentLevel, 0);
  EXPECT_EQ(menu()->initialPlanet->currentCount, 10);
}

TEST_F(GrowingScreen, UnlockingARoomCostsGPAndIsKept) {
  Open();
  Select(2);
  ASSERT_TRUE(menu()->unlockMenu->node()->activeSelf());
  EXPECT_EQ(menu()->unlockMenu->title->text(), "Unlock Slot 3");
  EXPECT_EQ(PriceOf(menu()->unlockMenu->unlockButton.get()), "150 GP");
  CoinManager::share()->GP = 100;
  Tap(ButtonOf(menu()->unlockMenu->unlockButton.get()));
  EXPECT_EQ(Message(), "Not Enough GP");
  EXPECT_TRUE(room(2)->isLocked);
  // 100 GP does not cover the price of 150, so the coins stay as they were. With 200 the purchase
  // below leaves 50.
  EXPECT_EQ(CoinManager::share()->GP, 100);

  CoinManager::share()->GP = 200;
  Tap(ButtonOf(menu()->unlockMenu->unlockButton.get()));
  EXPECT_EQ(CoinManager::share()->GP, 50);
  EXPECT_FALSE(room(2)->isLocked);
  EXPECT_FALSE(room(2)->LockImage->activeSelf());
  EXPECT_EQ(RoomText(2), "Empty");
  EXPECT_FALSE(menu()->unlockMenu->node()->activeSelf());
  EXPECT_TRUE(menu()->createMenu->activeSelf()) << "the room opens as if selected";

  // Reading the preferences back from disk and building the screen anew shows that the unlock was
  // stored, and for room 2 alone.
  os.RestartPreferences();
  world->LoadScreenNow("MainScene");
  Open();
  EXPECT_FALSE(room(2)->isLocked);
  EXPECT_TRUE(room(1)->isLocked);
}

TEST_F(GrowingScreen, ClicksWhileBusyOrOnTheSelectedRoomAreIgnored) {
  PutRooms({true}, {Record(0, 18000, 17000)});
  Open();
  Select(0);
  GrowingRoomButton* selected = menu()->currentindex;
  // The handler is called directly, so its own guards are tested and not whether the button can be
  // tapped. A second click on the selected room must neither close its panel nor select it anew.
  menu()->OnClickRoomButton(room(0));
  EXPECT_EQ(menu()->currentindex, selected);
  EXPECT_TRUE(detail()->node()->activeSelf());
  menu()->isBusy = true;
  menu()->OnClickRoomButton(room(1));
  EXPECT_EQ(menu()->currentindex, selected);
  menu()->isBusy = false;
}

TEST_F(GrowingScreen, TheBackKeyClosesTheSelectionThenLeaves) {
  Open();
  Select(0);
  Plant("Star");
  PressBack();
  EXPECT_EQ(menu()->currentindex, nullptr);
  EXPECT_FALSE(detail()->node()->activeSelf());
  EXPECT_TRUE(menu()->exitButton->activeSelf());
  // The first press only drops the selection and writes nothing; the second leaves the screen, and
  // that is what saves the planted room.
  EXPECT_FALSE(os.dataFolder().Exists("GrowingPlanet.bytes"));
  PressBack();
  EXPECT_EQ(world->currentScreen(), "MainScene");
  auto saved = SavedRooms();
  ASSERT_NE(saved, nullptr);
  EXPECT_TRUE((*saved->roomState)[0]);
}

}  // namespace
