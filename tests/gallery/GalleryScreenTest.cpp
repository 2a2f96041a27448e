// The screen "PlanetGallery" as the player uses it (its real layout): pages of live previews,
// the close-up, colour editing for GP with undo, and when the gallery file is written.
#include <gtest/gtest.h>

#include "../shell/HubFixture.h"
#include "economy/CoinManager.h"
#include "gallery/GalleryLayout.h"
#include "gallery/GalleryPlanetList.h"
#include "gallery/GalleryPlanetMenu.h"
#include "gallery/GalleryTopLight.h"
#include "gallery/GalleryZoomIn.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SunControl.h"
#include "engine/gfx/MeshRenderer.h"
#include "engine/gfx/Material.h"

namespace {

using GameDefine::PlanetDetail;
using GameDefine::PlanetType;

// A colour editor stand-in: it takes the body it is given and recolours its record in place,
// as the real editors do.
class StubColorEditor : public CCMenu {
 public:
  engine::Node* body = nullptr;
  int shows = 0;
  void Awake() override {
    OnMessage("ConfigColorTarget", &StubColorEditor::ConfigColorTarget);
    // Its way back, as the real editors have one.
    engine::Handle<engine::Component> self(this);
    // The listener holds a handle and not a bare pointer, so a click that arrives after the editor
    // is destroyed finds null and does nothing.
    node()->AddChild("Back")->AddComponent<engine::ui::Button>()->AddListener([self] {
      if (auto* e = static_cast<StubColorEditor*>(self.get())) e->Done();
    });
  }
  // Arrives as a message before painting. Until then body is null, and Paint fails its assertion.
  void ConfigColorTarget(engine::Node* n) { body = n; }
  void Show() override {
    ++shows;
    CCMenu::Show();
  }
  // Tries each concrete record in turn; the casts that do not match give null and are skipped. It
  // writes the record alone and leaves the visible material as it is.
  void Paint(float red) {
    auto* p = body ? body->GetComponent<PlanetSystem>() : nullptr;
    ASSERT_NE(p, nullptr);
    if (auto d = p->detailAs<GameDefine::SunDetail>()) d->mainColor.r = red;
    if (auto d = p->detailAs<GameDefine::GasPlanetDetail>()) d->mainColor.r = red;
    if (auto d = p->detailAs<GameDefine::RockPlanetDetail>()) d->mainColor.r = red;
  }
  // Leaves by the same route as the Back button, so tests can close the editor without a tap.
  void Done() { CallFunction("BackFromColorMenu"); }
};

class GalleryScreen : public HubTest {
 protected:
  GalleryScreen() {
    if (!engine::World::HasScreen("MainScene"))
      engine::World::RegisterScreen("MainScene", [](engine::World& w) { w.CreateNode("Hub stand-in"); });
  }
  // The builder is stored statically and captures this fixture. Left in place, it would be called
  // by a later test after the fixture is gone, and the test without colour editors would find
  // some.
  ~GalleryScreen() override { GalleryLayout::SetColorMenuBuilder({}); }

  static std::shared_ptr<GameDefine::GasPlanetDetail> Gas(float radius) {
    auto g = std::make_shared<GameDefine::GasPlanetDetail>();
    g->type = PlanetType::gas;
    g->radius = radius;
    return g;
  }
  // Bodies of the three kinds in turn: star, gas planet, rock planet, ...
  std::vector<std::shared_ptr<PlanetDetail>> Bodies(int n) {
    std::vector<std::shared_ptr<PlanetDetail>> out;
    for (int i = 0; i < n; ++i) {
      // Each body gets its own radius, so it can be told apart from others of its kind: body 4 is
      // a gas planet of radius 0.7.
      const float r = 0.5f + 0.05f * i;
      if (i % 3 == 0) out.push_back(Star(r));
      else if (i % 3 == 1) out.push_back(Gas(r));
      else out.push_back(Rock(r));
    }
    return out;
  }
  // Call it before OpenGallery: the builder is used while the layout is being built, and setting
  // it afterwards would leave the open close-up without editors.
  void WithEditors() {
    GalleryLayout::SetColorMenuBuilder([this](engine::Node* overlay, GalleryZoomIn& zoom) {
      // Pointers to the close-up's three handles, so that the loop fills the close-up's own fields
      // with one editor per kind.
      engine::Handle<CCMenu>* slotsFor[] = {&zoom.sunColorMenu, &zoom.gasColorMenu, &zoom.rockColorMenu};
      for (auto* slot : slotsFor) {
        engine::Node* n = overlay->AddChild("ColorEditor");
        // Starts switched off; EditorShowing takes the first active editor to be the open one.
        n->SetActive(false);
        auto* e = n->AddComponent<StubColorEditor>();
        *slot = e;
        editors.push_back(e);
      }
    });
  }
  void OpenGallery() {
    GalleryLayout::BuildPlanetGallery(*world);
    Frames(2);
  }
  // The argument true includes nodes that are switched off. The tests need it, since the page is
  // inactive while the close-up is open and the other way round.
  GalleryPlanetMenu* screen() { return world->FindFirst<GalleryPlanetMenu>(true); }
  GalleryPlanetList* list() { return world->FindFirst<GalleryPlanetList>(true); }
  GalleryZoomIn* zoom() { return world->FindFirst<GalleryZoomIn>(true); }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (auto& b : list()->buttons) out.push_back(b->indexLabel->text());
    return out;
  }
  // The labels expected on a page: 19 to 20 with nine slots gives "19", "20" and seven dashes. A
  // range that ends before it starts, such as 1 to 0, gives dashes alone.
  static std::vector<std::string> Numbers(int from, int to, int slots) {
    std::vector<std::string> out;
    for (int i = from; i <= to; ++i) out.push_back(std::to_string(i));
    while (static_cast<int>(out.size()) < slots) out.push_back("-");
    return out;
  }
  // The slot is a position on the page now showing. It equals the gallery index on the first page
  // only.
  void Open(int slot) { Tap(ButtonOf(list()->buttons[slot].get())); }
  void Edit() { Tap(ButtonOf(zoom()->editButton.get())); }
  void Leave() { Tap(ButtonNamed(zoom()->mainUI.get(), "Back")); }
  // A gallery of this one body, its close-up open and its colour editor bought and showing.
  void EditOnly(std::shared_ptr<PlanetDetail> body) {
    // The order counts: the builder before the layout, the gallery before the screen that reads
    // it, and enough GP before the tap that pays.
    WithEditors();
    PutGallery({std::move(body)});
    OpenGallery();
    CoinManager::share()->GP = 100;
    Open(0);
    Edit();
  }
  // Null when no editor is open, which the tests also use to show that an edit was refused or has
  // ended.
  StubColorEditor* EditorShowing() {
    for (auto* e : editors)
      if (e->node()->activeSelf()) return e;
    return nullptr;
  }
  std::string GalleryBytes() { return os.dataFolder().Read("PlanetGallery.bytes").value_or(""); }
  // Replaces the file with bytes no save would write: a later write shows.
  void MarkFile() { ASSERT_TRUE(os.dataFolder().Write("PlanetGallery.bytes", "untouched")); }

  // Borrowed pointers: the nodes in the world own the editors, so these are good only as long as
  // the gallery screen's nodes exist.
  std::vector<StubColorEditor*> editors;
};

TEST_F(GalleryScreen, AnEmptyGalleryShowsZeroAndEmptySlots) {
  OpenGallery();
  EXPECT_EQ(list()->countLabel->text(), "Planets in Gallery : 0");
  EXPECT_EQ(Labels(), Numbers(1, 0, 9));
  EXPECT_FALSE(list()->prevButton->activeSelf());
  EXPECT_FALSE(list()->nextButton->activeSelf());
  EXPECT_EQ(world->FindAll<PlanetSystem>().size(), 0u);
}

// Twenty bodies at nine a page give 9, 9 and 2. The middle page is the one case where both paging
// buttons show.
TEST_F(GalleryScreen, PagesOfNineWithTheirPagingButtons) {
  PutGallery(Bodies(20));
  OpenGallery();
  ASSERT_EQ(list()->pageAmount, 9);
  EXPECT_EQ(list()->countLabel->text(), "Planets in Gallery : 20");
  const struct {
    int first, last;
    bool prev, next;
  } pages[] = {{1, 9, false, true}, {10, 18, true, true}, {19, 20, true, false}};
  for (int page = 0; page < 3; ++page) {
    SCOPED_TRACE(page);
    EXPECT_EQ(list()->pageIndex, page);
    EXPECT_EQ(Labels(), Numbers(pages[page].first, pages[page].last, 9));
    EXPECT_EQ(list()->prevButton->activeSelf(), pages[page].prev);
    EXPECT_EQ(list()->nextButton->activeSelf(), pages[page].next);
    int live = 0;
    // Counts the previews that still exist. The last page must have 20 - 19 + 1 = 2 of them, so
    // previews from the page before may not linger in the list.
    for (auto& h : list()->planets) live += h.get() ? 1 : 0;
    EXPECT_EQ(live, pages[page].last - pages[page].first + 1);
    if (pages[page].next) Tap(ButtonNamed(list()->node(), "Next"));
  }
  Tap(ButtonNamed(list()->node(), "Prev"));
  EXPECT_EQ(Labels(), Numbers(10, 18, 9));
}

TEST_F(GalleryScreen, TheCloseUpShowsOneBodyWithItsOwnCamera) {
  PutGallery(Bodies(4));
  OpenGallery();
  Open(1);
  EXPECT_FALSE(list()->node()->activeSelf());
  EXPECT_TRUE(zoom()->node()->activeSelf());
  EXPECT_FALSE(screen()->cam->node()->activeSelf());
  ASSERT_NE(screen()->camManager, nullptr);
  EXPECT_TRUE(screen()->camManager->cam->node()->activeInHierarchy());
  PlanetSystem* shown = zoom()->planet.get();
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(shown->type(), PlanetType::gas);
  // The other previews are switched off, not destroyed, so the page can come back as it was when
  // the close-up is left.
  for (auto& h : list()->planets)
    if (h.get()) {
      EXPECT_EQ(h->node()->activeSelf(), h.get() == shown);
    }
  // The close-up camera's rig must stand on the body itself, wherever the page had placed that
  // preview.
  EXPECT_LT(glm::distance(screen()->camManager->node()->Position(), shown->node()->Position()), 1e-4f);

  Leave();
  EXPECT_TRUE(list()->node()->activeSelf());
  EXPECT_FALSE(zoom()->node()->activeSelf());
  EXPECT_TRUE(screen()->cam->node()->activeSelf());
  EXPECT_FALSE(screen()->camManager->cam->node()->activeInHierarchy());
  for (auto& h : list()->planets)
    if (h.get()) {
      EXPECT_TRUE(h->node()->activeSelf());
    }
}

// The balance runs 100, 70, 45, 25. It is checked after opening, after entering the editor and
// after leaving, so a charge at the wrong moment shows up, and so does a double one.
TEST_F(GalleryScreen, EditingCostsByKindAndIsPaidOnEnteringTheEditor) {
  WithEditors();
  PutGallery(Bodies(3));
  OpenGallery();
  CoinManager::share()->GP = 100;
  const struct {
    int slot;
    const char* label;
    int price;
  } kinds[] = {{0, "Edit Star Color", 30}, {1, "Edit Gas Planet Color", 25}, {2, "Edit Rock Planet Color", 20}};
  int gp = 100;
  for (const auto& k : kinds) {
    SCOPED_TRACE(k.label);
    Open(k.slot);
    EXPECT_EQ(zoom()->planetLabel->text(), k.label);
    EXPECT_EQ(zoom()->editButton->amount, k.price);
    EXPECT_EQ(CoinManager::share()->GP, gp) << "opening costs nothing";
    Edit();
    gp -= k.price;
    EXPECT_EQ(CoinManager::share()->GP, gp);
    ASSERT_NE(EditorShowing(), nullptr);
    EXPECT_FALSE(zoom()->mainUI->activeSelf());
    EXPECT_TRUE(zoom()->undoButton->activeSelf());
    EditorShowing()->Done();
    EXPECT_TRUE(zoom()->mainUI->activeSelf());
    EXPECT_EQ(EditorShowing(), nullptr);
    Leave();
    EXPECT_EQ(CoinManager::share()->GP, gp) << "saving costs nothing";
  }
}

TEST_F(GalleryScreen, TooLittleGPShowsTheNoticeAndChangesNothing) {
  WithEditors();
  PutGallery(Bodies(1));
  OpenGallery();
  // One short of the 30 that a star costs, which tests the edge of the price check.
  CoinManager::share()->GP = 29;
  Open(0);
  Edit();
  EXPECT_EQ(CoinManager::share()->GP, 29);
  EXPECT_EQ(EditorShowing(), nullptr);
  EXPECT_TRUE(zoom()->mainUI->activeSelf());
  EXPECT_EQ(screen()->message->LabelMessage->text(), "Not Enough GP");
  EXPECT_FALSE(zoom()->needSave);
}

TEST_F(GalleryScreen, WithoutAColourEditorNothingIsOfferedOrCharged) {
  PutGallery(Bodies(1));
  OpenGallery();
  CoinManager::share()->GP = 100;
  Open(0);
  EXPECT_FALSE(zoom()->editButton->node()->activeSelf());
  EXPECT_EQ(zoom()->planetLabel->text(), "Star");
  // The button is hidden and cannot be tapped, so the handler is called directly: it must refuse
  // by itself and not rely on the button being out of sight.
  zoom()->OnClickEditButton();
  EXPECT_EQ(CoinManager::share()->GP, 100);
}

TEST_F(GalleryScreen, LeavingWithoutAnEditWritesNothing) {
  WithEditors();
  PutGallery(Bodies(2));
  OpenGallery();
  // Marked after opening, when the gallery has already been read into memory. Any write on leaving
  // would replace the marker.
  MarkFile();
  Open(0);
  Leave();
  EXPECT_EQ(GalleryBytes(), "untouched");
}

// Checks the two stages apart: painting changes the record in memory at once, while the file is
// read after the close-up is left. The neighbours are checked too, because the whole list is
// written.
TEST_F(GalleryScreen, AnEditIsSavedWhenTheCloseUpIsLeft) {
  WithEditors();
  PutGallery(Bodies(3));
  OpenGallery();
  CoinManager::share()->GP = 100;
  Open(1);
  Edit();
  EditorShowing()->Paint(0.75f);
  EditorShowing()->Done();
  EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<GameDefine::GasPlanetDetail>(screen()->gallery->planets[1])->mainColor.r, 0.75f)
      << "the editor changed the gallery's own record";
  Leave();
  auto stored = GalleryManager::LoadGallery();
  ASSERT_EQ(stored->NumberOfPlanet(), 3);
  EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<GameDefine::GasPlanetDetail>(stored->planets[1])->mainColor.r, 0.75f);
  EXPECT_EQ(stored->planets[0]->type, PlanetType::sun);
  EXPECT_EQ(stored->planets[2]->type, PlanetType::rock);
}

TEST_F(GalleryScreen, UndoRestoresTheColoursLastSavedAndThenNothingIsWritten) {
  WithEditors();
  auto star = Star(0.8f, -1);  // custom colours
  star->mainColor.r = 0.1f;
  PutGallery({star});
  OpenGallery();
  CoinManager::share()->GP = 100;
  Open(0);
  Edit();
  EditorShowing()->Paint(0.5f);
  // Two steps in one edit make a difference visible: going back a single step would give 0.5,
  // going back to the saved state gives 0.1.
  EditorShowing()->Paint(0.9f);  // a second step of the same edit
  EditorShowing()->Done();
  Tap(zoom()->undoButton->GetComponent<engine::ui::Button>());
  auto* sun = zoom()->planet->node()->GetComponent<SunControl>();
  ASSERT_NE(sun, nullptr);
  EXPECT_FLOAT_EQ(sun->detail->mainColor.r, 0.1f) << "the saved colours, not the previous step";
  // After undo the star's control, the planet system and the gallery list must share one record.
  // If one kept the old object, a later edit would be shown but not saved, or saved but not shown.
  EXPECT_EQ(sun->detail, screen()->gallery->planets[0]);
  EXPECT_EQ(zoom()->planet->detail(), screen()->gallery->planets[0]);
  EXPECT_FALSE(zoom()->needSave);
  EXPECT_EQ(CoinManager::share()->GP, 70) << "the GP paid is not returned";
  // The marker goes in after the undo, because undo reads the saved body from this same file.
  MarkFile();
  Leave();
  EXPECT_EQ(GalleryBytes(), "untouched");
}

// Files from elsewhere name a palette row and leave the custom colours empty: undo shows the
// row, as opening the gallery does, not the empty (black) colours.
TEST_F(GalleryScreen, UndoOfAStarSavedWithAPaletteRowShowsThatRow) {
  WithEditors();
  PutGallery({Star(0.8f, 7)});
  OpenGallery();
  CoinManager::share()->GP = 100;
  Open(0);
  auto* sun = zoom()->planet->node()->GetComponent<SunControl>();
  ASSERT_TRUE(sun && sun->image && sun->image->material());
  // Taken as a copy before the edit, so it can be compared with the colour after the undo.
  const engine::Color row = sun->image->material()->GetColor("_Color1");
  EXPECT_NEAR(row.r, 0.882f, 1e-3f);
  Edit();
  EditorShowing()->Paint(0.2f);
  EditorShowing()->Done();
  Tap(zoom()->undoButton->GetComponent<engine::ui::Button>());
  // Looked up again, so the checks do not depend on the earlier component having outlived the
  // undo.
  sun = zoom()->planet->node()->GetComponent<SunControl>();
  EXPECT_EQ(sun->image->material()->GetColor("_Color1"), row);
  const engine::Color sub = sun->image->material()->GetColor("_Color2");
  EXPECT_NEAR(sub.r, 0.339f, 1e-3f) << "the row's sub colour, not black";
  EXPECT_NEAR(sub.b, 0.566f, 1e-3f);
  // The row's colour must be in the record as well as on the material, so the editor next starts
  // from what the player sees.
  EXPECT_NEAR(sun->detail->mainColor.r, 0.882f, 1e-3f);
}

TEST_F(GalleryScreen, UndoThatCannotTakeTheSavedBodyKeepsTheEdit) {
  EditOnly(Star(0.8f));
  EditorShowing()->Paint(0.6f);
  EditorShowing()->Done();
  // Swaps the file while the close-up is open. Undo then finds a rock planet where a star is being
  // edited and must refuse.
  PutGallery({Rock(0.8f)});  // the saved body at that index is of another kind now
  Tap(zoom()->undoButton->GetComponent<engine::ui::Button>());
  EXPECT_EQ(screen()->message->LabelMessage->text(), "Cannot undo");
  EXPECT_FLOAT_EQ(zoom()->planet->detailAs<GameDefine::SunDetail>()->mainColor.r, 0.6f);
  // The edit is still unsaved, so the flag has to stay set for leaving to write it.
  EXPECT_TRUE(zoom()->needSave);
}

// The back key goes one step at a time: the open colour editor to the close-up, the close-up to
// the page, the page to the hub.
TEST_F(GalleryScreen, TheBackKeyStepsBackFromTheColourEditorToTheHub) {
  EditOnly(Star(0.8f));
  ASSERT_NE(EditorShowing(), nullptr);
  // The first press must close the editor and nothing more; the close-up stays open with its
  // buttons back, ready for the second.
  PressBack();
  EXPECT_EQ(EditorShowing(), nullptr);
  EXPECT_TRUE(zoom()->node()->activeSelf());
  EXPECT_TRUE(zoom()->mainUI->activeSelf()) << "the close-up's own buttons are back";
  PressBack();
  EXPECT_FALSE(zoom()->node()->activeSelf());
  EXPECT_TRUE(list()->node()->activeSelf());
  EXPECT_NE(world->currentScreen(), "MainScene") << "one step only";
  PressBack();
  Frames(1);
  EXPECT_EQ(world->currentScreen(), "MainScene");
}

TEST_F(GalleryScreen, BackLeavesForTheHub) {
  OpenGallery();
  Tap(ButtonNamed(list()->node(), "Back"));
  Frames(1);
  EXPECT_EQ(world->currentScreen(), "MainScene");

  world->DestroyAllNow(false);
  OpenGallery();
  PressBack();
  EXPECT_EQ(world->currentScreen(), "MainScene");
  EXPECT_NE(world->Find("Hub stand-in"), nullptr);
}

// The factor 5.625 is 10 * 9 / 16, so a 16:9 portrait screen gives exactly 10. 1080x2400 and
// 720x1600 have the same ratio and both give 12.5. Wider screens keep 10, and so does a size of
// zero, which must not lead to a division by zero.
TEST(GalleryPageCamera, OnlyScreensTallerThanSixteenToNineWidenThePage) {
  const struct {
    float w, h, expected;
  } cases[] = {{1080, 1920, 10}, {1920, 1080, 10}, {1080, 2400, 2400.0f / 1080.0f * 5.625f}, {720, 1600, 12.5f}, {0, 0, 10}};
  for (const auto& c : cases) EXPECT_NEAR(GalleryPlanetMenu::PageCameraSize(10, c.w, c.h), c.expected, 1e-4) << c.w << "x" << c.h;
}

TEST(GalleryTopLightTest, CirclesTheOriginAtThirtyDegreesPerSecond) {
  engine::World world;
  engine::Time::Reset();
  engine::Node* n = world.CreateNode("Light");
  n->SetPosition({10, 5, 0});
  n->AddComponent<GalleryTopLight>();
  // Sixty steps of 1/60 second make one second, so the light should have turned 30 degrees.
  world.RunFrames(60, 1.0f / 60);  // one second
  const glm::vec3 p = n->Position();
  EXPECT_NEAR(p.y, 5, 1e-4);
  // Height and distance are checked apart from the angle: the light must stay at y = 5 and 10
  // units from the vertical axis.
  EXPECT_NEAR(glm::length(glm::vec2(p.x, p.z)), 10, 1e-3);
  // The start is on the x axis, so x / 10 is the cosine of the angle, about 0.866 at 30 degrees.
  // One frame turns half a degree, and the tolerance of 0.6 allows for one frame more or less. The
  // cosine does not tell the direction of turning.
  EXPECT_NEAR(glm::degrees(std::acos(p.x / 10)), 30, 0.6);
  // The clock is shared by the whole program, so it is put back for the tests that follow.
  engine::Time::Reset();
}

}  // namespace
