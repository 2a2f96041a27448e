// The slot list: ten pages of numbered slots, which slots hold a system, switching the current
// slot behind the open list, and the page kept in the preferences.
#include "shell/MainLoadingMenu.h"

#include <gtest/gtest.h>

#include "MainMenusFixture.h"
#include "simulation/SolarSystem.h"

namespace {

class SlotList : public MenusTest {
 protected:
  // Opens the list through the main menu's button, as a player would. The check is an EXPECT
  // because a gtest ASSERT cannot be used in a function that returns a value.
  MainLoadingMenu* OpenList() {
    OpenMenus();
    TapButton(mainMenu()->buttons[1].get());  // "Solar Systems"
    MainLoadingMenu* m = Menu<MainLoadingMenu>();
    EXPECT_EQ(hub()->currentMenu.get(), m);
    return m;
  }
  MainLoadingButton* Slot(MainLoadingMenu* m, int i) { return m->buttons[static_cast<std::size_t>(i)].get(); }
  // Asks for the state in the hierarchy, so a node that is switched on under a hidden parent does
  // not count as showing.
  bool Showing(const engine::Handle<engine::Node>& n) { return n->activeInHierarchy(); }
  void StorePage(int page) {
    os.preferences().SetInt("MainLoadingMenuPageIndex", page);
    os.preferences().Flush();
  }
};

TEST_F(SlotList, PagesNumberTheSlotsFromOneWithTwelveToAPage) {
  // Slot 2 lies on the first page and slot 110 on the last, where it is the second button (109 +
  // 1). The middle page of the cases has no system, so all its twelve marks must read "-".
  PutSlot(2);
  PutSlot(110);
  MainLoadingMenu* m = OpenList();
  ASSERT_EQ(m->buttons.size(), static_cast<std::size_t>(MainMenusLayout::kSlotsPerPage));
  // A page starts at page * 12 + 1, so page 9 runs from 109 to 120. The arrows are hidden at the
  // end they would lead past.
  const struct {
    int page;
    int first, last;
    bool prev, next;
  } cases[] = {{0, 1, 12, false, true}, {1, 13, 24, true, true}, {9, 109, 120, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.page);
    while (m->pageIndex < c.page) Tap(m->nextButton->GetComponent<engine::ui::Button>());
    while (m->pageIndex > c.page) Tap(m->prevButton->GetComponent<engine::ui::Button>());
    ASSERT_EQ(m->pageIndex, c.page);
    EXPECT_EQ(Text(Slot(m, 0)->indexLabel), std::to_string(c.first));
    EXPECT_EQ(Text(Slot(m, 11)->indexLabel), std::to_string(c.last));
    // The button's index is the slot number counted from one, not its place on the page: button 11
    // holds 12 on the first page.
    EXPECT_EQ(Slot(m, 11)->index, c.last);
    EXPECT_EQ(Showing(m->prevButton), c.prev);
    EXPECT_EQ(Showing(m->nextButton), c.next);
    for (int i = 0; i < 12; ++i) {
      const int n = c.first + i;
      EXPECT_EQ(Text(Slot(m, i)->stateLabel), (n == 2 || n == 110) ? "O" : "-") << "slot " << n;
    }
  }
  EXPECT_EQ(Text(m->pageLabel), "10 / 10");
  // Past the ends nothing moves.
  m->NextPage();
  // NextPage is called directly because the arrow is hidden on the last page; the index must stop
  // at 9 by itself.
  EXPECT_EQ(m->pageIndex, 9);
}

TEST_F(SlotList, ASlotSwitchesTheSystemBehindTheOpenList) {
  PutSlot(3);
  MainLoadingMenu* m = OpenList();
  EXPECT_EQ(slots()->currentSolar, nullptr);
  // Nothing was stored, so slot 1 is current and the mark sits on button 0 although that slot is
  // empty.
  EXPECT_TRUE(Showing(Slot(m, 0)->currentMark));

  TapButton(Slot(m, 2));  // slot 3
  EXPECT_EQ(SolarManager::currentIndex(), 3);
  EXPECT_EQ(hub()->title->text(), "SOLAR-003");
  ASSERT_NE(slots()->currentSolar, nullptr);
  EXPECT_EQ(slots()->currentSolar->orbits.size(), 3u);
  EXPECT_FALSE(hub()->initialSolar->activeSelf());
  EXPECT_EQ(hub()->currentMenu.get(), m) << "the list stays open";
  EXPECT_TRUE(Showing(Slot(m, 2)->currentMark));
  EXPECT_FALSE(Showing(Slot(m, 0)->currentMark));

  // The same slot again changes nothing: the live system is not rebuilt.
  SolarSystem* live = slots()->currentSolar;
  TapButton(Slot(m, 2));
  EXPECT_EQ(slots()->currentSolar, live);

  // An empty slot brings the placeholder back.
  TapButton(Slot(m, 4));
  Frames(1);
  EXPECT_EQ(hub()->title->text(), "SOLAR-005");
  EXPECT_EQ(slots()->currentSolar, nullptr);
  EXPECT_TRUE(hub()->initialSolar->activeSelf());

  TapButton(m->returnButton.get());
  EXPECT_EQ(hub()->currentMenu.get(), hub()->mainMenu.get());
  // The current slot is now the empty slot 5, so the main menu offers to create a system instead
  // of entering one.
  EXPECT_EQ(Text(mainMenu()->buttons[0]->label), "Create Solar System");
}

TEST_F(SlotList, ThePageIsKeptInThePreferences) {
  // A stored page outside 0 to 9 falls back to the first page and is not clamped to the nearest
  // one: 10 gives 0, not 9. A stored 4 is kept and its first slot is 4 * 12 + 1 = 49.
  const struct {
    int stored;
    int page;
  } cases[] = {{4, 4}, {9, 9}, {10, 0}, {-1, 0}, {123456, 0}};
  OpenMenus();
  MainLoadingMenu* m = Menu<MainLoadingMenu>();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.stored);
    // Leaving the list at the end of each round stores the page it showed, so the value under test
    // has to be written after that and before the list opens again.
    StorePage(c.stored);
    hub()->LoadLoadingMenu();
    EXPECT_EQ(m->pageIndex, c.page);
    EXPECT_EQ(Text(Slot(m, 0)->indexLabel), std::to_string(c.page * 12 + 1));
    hub()->LoadMainMenu();
  }
  // Leaving the list stores the page it showed, flushed.
  hub()->LoadLoadingMenu();
  // The last case left the list on page 0, so two steps forward make 2 the page to be stored.
  m->NextPage();
  m->NextPage();
  hub()->LoadMainMenu();
  os.RestartPreferences();
  EXPECT_EQ(os.preferences().GetInt("MainLoadingMenuPageIndex"), 2);
}

}  // namespace
