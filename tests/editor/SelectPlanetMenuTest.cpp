// The editor's planet picker through the editor's layout: pages of live previews, the pick and
// its confirmation, and what the opener receives.
#include <gtest/gtest.h>

#include "EditorFixture.h"
#include "engine/Layers.h"

namespace {

// Receives the picker's result and back messages.
class PickReceiver : public engine::Component {
 public:
  // Keeps every index received, so a message sent twice is noticed as well as a wrong index.
  std::vector<int> picked;
  int backs = 0;
  void Awake() override {
    OnMessage("Picked", [this](const engine::MessageArg& a) {
      // No gallery index is -1, so a value left unread cannot pass for a pick.
      int i = -1;
      engine::detail::ArgAs(a, i);
      picked.push_back(i);
    });
    OnMessage("Back", [this](const engine::MessageArg&) { ++backs; });
  }
};

// Fixture for the picker in the editor's own layout. The order matters: a test stores the system
// and the gallery, opens the editor, and then calls OpenPicker, which loads the gallery file.
class PickerTest : public EditorTest {
 protected:
  std::vector<std::shared_ptr<GameDefine::PlanetDetail>> Bodies(int n) {
    std::vector<std::shared_ptr<GameDefine::PlanetDetail>> out;
    // Even places get stars and odd places get rocks, each 0.05 larger than the one before, so
    // body 13 has radius 1.15. The casts give both branches of the conditional the same pointer
    // type.
    for (int i = 0; i < n; ++i) out.push_back(i % 2 ? std::shared_ptr<GameDefine::PlanetDetail>(Rock(0.5f + 0.05f * i))
                                                    : std::shared_ptr<GameDefine::PlanetDetail>(Star(0.5f + 0.05f * i)));
    return out;
  }
  // Opens the picker on the gallery file for a receiver of its own.
  void OpenPicker() {
    // Each call makes a new receiver and points the picker at it before showing it, so `receiver`
    // is the one that gets later messages.
    receiver = world->CreateNode("Receiver")->AddComponent<PickReceiver>();
    planetPicker()->ConfigMenuCallback(receiver->node(), "Picked", "Back");
    planetPicker()->ConfigGallery(GalleryManager::LoadGallery());
    planetPicker()->Show();
    Frames(1);
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (auto& b : planetPicker()->buttons) out.push_back(b->indexLabel->text());
    return out;
  }
  int LivePreviews() {
    int live = 0;
    // A handle may be empty, and a preview may exist but be hidden; neither counts as live.
    for (auto& h : planetPicker()->planets) live += h.get() && h->node()->activeInHierarchy() ? 1 : 0;
    return live;
  }
  PickReceiver* receiver = nullptr;
};

TEST_F(PickerTest, PagesOfSixWithLivePreviewsOnTheGalleryLayer) {
  PutCentre({Star(1.5f)});
  PutGallery(Bodies(14));
  OpenEditor();
  OpenPicker();
  SelectPlanetMenu* p = planetPicker();
  ASSERT_EQ(p->pageAmount, 6);
  // Fourteen bodies at six to a page make three pages, the last with two bodies and four empty
  // slots. A label is the gallery index plus one.
  const struct {
    std::vector<std::string> labels;
    bool prev, next;
  } pages[] = {{{"1", "2", "3", "4", "5", "6"}, false, true},
               {{"7", "8", "9", "10", "11", "12"}, true, true},
               {{"13", "14", "-", "-", "-", "-"}, true, false}};
  const int galleryLayer = engine::Layers::NameToLayer(SelectPlanetMenu::kGalleryLayer);
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(p->pageIndex, page);
    EXPECT_EQ(Labels(), pages[page].labels);
    EXPECT_EQ(Showing(p->prevButton.get()), pages[page].prev);
    EXPECT_EQ(Showing(p->nextButton.get()), pages[page].next);
    EXPECT_EQ(LivePreviews(), page == 2 ? 2 : 6);
    // Handles can be empty, so each is tested before its node is used. Previews must be on the
    // gallery layer on every page, including those made after a page turn.
    for (auto& h : p->planets) {
      if (h.get()) {
        EXPECT_EQ(h->node()->layer(), galleryLayer);
      }
    }
    // The last page has no next button, so the loop ends on page index 2 and the tap on the
    // previous button leads to index 1.
    if (pages[page].next) Tap(ButtonNamed(p->menu.get(), "nextButton"));
  }
  Tap(ButtonNamed(p->menu.get(), "prevButton"));
  EXPECT_EQ(p->pageIndex, 1);
  EXPECT_EQ(Labels(), pages[1].labels);
  // Hidden: the previews are gone and the page is kept for the next showing.
  p->Hidden();
  Frames(1);
  EXPECT_TRUE(p->planets.empty());
  // Counts the planet systems in the whole world, so previews that were merely hidden or dropped
  // from the list would still be found.
  EXPECT_EQ(world->FindAll<PlanetSystem>().size(), 1u);  // the system's own star
  OpenPicker();
  // Opening again sets new callbacks and loads the gallery anew, yet neither resets the page.
  EXPECT_EQ(p->pageIndex, 1);
  EXPECT_EQ(Labels(), pages[1].labels);
}

TEST_F(PickerTest, ThePickOnALaterPageReportsItsGalleryIndex) {
  PutCentre({Star(1.5f)});
  PutGallery(Bodies(10));
  OpenEditor();
  OpenPicker();
  Tap(ButtonNamed(planetPicker()->menu.get(), "nextButton"));
  PickSlot(2);
  // The index counts through the whole gallery: page 1 * 6 slots + slot 2 = 8, the body labelled
  // "9".
  EXPECT_EQ(planetPicker()->currentIndex, 8);
  EXPECT_FALSE(Showing(planetPicker()->menu.get()));
  EXPECT_TRUE(Showing(planetPicker()->subMenu.get()));
  // While the pick waits for confirmation only the picked body stays visible, and the camera has
  // another depth until the pick is confirmed.
  EXPECT_EQ(LivePreviews(), 1);
  EXPECT_EQ(planetPicker()->galleryCam->depth, SelectPlanetMenu::kPickedDepth);
  ConfirmPick();
  // Comparing the whole list requires exactly one message.
  EXPECT_EQ(receiver->picked, std::vector<int>{8});
  EXPECT_EQ(planetPicker()->galleryCam->depth, SelectPlanetMenu::kPageDepth);
  // The picker takes nothing out of the gallery: the opener does.
  EXPECT_EQ(GalleryCount(), 10);
}

TEST_F(PickerTest, CancellingThePickReturnsToTheSamePageWithEveryPreview) {
  PutCentre({Star(1.5f)});
  PutGallery(Bodies(10));
  OpenEditor();
  OpenPicker();
  Tap(ButtonNamed(planetPicker()->menu.get(), "nextButton"));
  PickSlot(1);
  Tap(ButtonNamed(planetPicker()->subMenu.get(), "No"));
  EXPECT_TRUE(Showing(planetPicker()->menu.get()));
  EXPECT_FALSE(Showing(planetPicker()->subMenu.get()));
  EXPECT_EQ(planetPicker()->pageIndex, 1);
  // The second page holds bodies 7 to 10, so all four previews must be back, not just the one that
  // was picked.
  EXPECT_EQ(LivePreviews(), 4);
  EXPECT_TRUE(receiver->picked.empty());
}

TEST_F(PickerTest, AnEmptyGalleryShowsEmptySlotsAndNoPaging) {
  PutCentre({Star(1.5f)});
  OpenEditor();
  OpenPicker();
  // PutGallery is not called in this test; the picker still shows its six slots, each marked as
  // empty.
  EXPECT_EQ(Labels(), std::vector<std::string>(6, "-"));
  EXPECT_FALSE(Showing(planetPicker()->prevButton.get()));
  EXPECT_FALSE(Showing(planetPicker()->nextButton.get()));
  EXPECT_EQ(LivePreviews(), 0);
  // An empty slot does not react.
  Tap(ButtonOf(planetPicker()->buttons[0].get()));
  EXPECT_FALSE(Showing(planetPicker()->subMenu.get()));
  // Back tells the opener and hides.
  Tap(ButtonNamed(planetPicker()->menu.get(), "Back"));
  // The receiver only counts the message, so the picker must hide itself.
  EXPECT_EQ(receiver->backs, 1);
  EXPECT_FALSE(Showing(planetPicker()));
}

}  // namespace
