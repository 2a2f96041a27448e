// The star picker: pages of live star previews, the pick, and founding the first solar system
// on the picked star.
#include "shell/MainSelectPlanetMenu.h"

#include <gtest/gtest.h>

#include "HubFixture.h"
#include "engine/Layers.h"
#include "engine/os/Log.h"
#include "menu/MessageLabel.h"
#include "simulation/CircleOrbit.h"
#include "simulation/PlanetSystem.h"
#include "simulation/SolarSystem.h"

namespace {

using GameDefine::PlanetDetail;
using GameDefine::PlanetType;

// The fixture for the star picker. Its helpers build galleries in which each star can be told by
// its radius, and read back what the picker shows, so a wrong star or a wrong order is noticed.
class StarPicker : public HubTest {
 protected:
  // n stars of radius 1.0, 1.1, 1.2 ..., with a rock planet after every second star.
  std::vector<std::shared_ptr<PlanetDetail>> Mixed(int n) {
    std::vector<std::shared_ptr<PlanetDetail>> out;
    for (int i = 0; i < n; ++i) {
      out.push_back(Star(1.0f + 0.1f * i, i));
      // The rocks shift the stars' places in the gallery: Mixed(7) has ten entries, and the third
      // star is the fourth of them. Mixing up gallery place and star number therefore shows from
      // the third star on.
      if (i % 2 == 1) out.push_back(Rock(0.5f));
    }
    return out;
  }
  // This helper returns nothing, so it may use an ASSERT. It needs a gallery with at least one
  // star and an empty current slot, or button 0 will not lead to the picker.
  void OpenPicker() {
    OpenHub();
    Tap(ButtonOf(mainMenu()->buttons[0].get()));
    ASSERT_EQ(hub()->currentMenu.get(), hub()->selectPlanetMenu.get());
  }
  std::vector<std::string> Labels() {
    std::vector<std::string> out;
    for (auto& b : picker()->buttons) out.push_back(b->indexLabel->text());
    return out;
  }
  // Slots without a star may hold an empty handle. They are left out here, so an index into this
  // list is not always a slot number.
  std::vector<PlanetSystem*> Previews() {
    std::vector<PlanetSystem*> out;
    for (auto& h : picker()->planets)
      if (h.get()) out.push_back(h.get());
    return out;
  }
  bool Shown(engine::Handle<engine::Node>& n) { return n.get() && n->activeSelf(); }
};

TEST_F(StarPicker, PagesShowTheStarsInGalleryOrder) {
  // Seven stars are one more than a page holds, so the second page has a single star and five
  // empty slots.
  PutGallery(Mixed(7));
  OpenPicker();
  MainSelectPlanetMenu* p = picker();
  ASSERT_EQ(p->pageAmount, 6);
  ASSERT_EQ(p->stars.size(), 7u);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"1", "2", "3", "4", "5", "6"}));
  EXPECT_FALSE(Shown(p->prevButton));
  EXPECT_TRUE(Shown(p->nextButton));
  ASSERT_EQ(Previews().size(), 6u);
  const int gallery = engine::Layers::NameToLayer("Gallery");
  for (int i = 0; i < 6; ++i) {
    PlanetSystem* preview = p->planets[i].get();
    EXPECT_FLOAT_EQ(preview->detail()->radius, 1.0f + 0.1f * i) << "slot " << i << " holds star " << i + 1;
    EXPECT_EQ(preview->node()->layer(), gallery);
    // The previews live on a layer of their own that only the picker's camera draws; otherwise
    // they would also appear in the hub's view of the system.
    EXPECT_FALSE(cam()->cam->IncludesLayer(gallery)) << "the hub's camera does not see the previews";
    EXPECT_TRUE(p->galleryCam->IncludesLayer(gallery));
  }

  Tap(ButtonNamed(p->node(), "Next"));
  EXPECT_EQ(p->pageIndex, 1);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"7", "-", "-", "-", "-", "-"}));
  EXPECT_TRUE(Shown(p->prevButton));
  EXPECT_FALSE(Shown(p->nextButton));
  ASSERT_EQ(Previews().size(), 1u);
  // Star 7 has the radius 1.0 + 0.1 * 6 = 1.6, so the first preview of the second page is the star
  // that follows the last one of the first page.
  EXPECT_FLOAT_EQ(Previews()[0]->detail()->radius, 1.6f);
  Frames(1);
  EXPECT_EQ(world->FindAll<PlanetSystem>().size(), 1u + 1u) << "the first page's previews are gone (plus the placeholder)";
}

TEST_F(StarPicker, ExactlyOnePageShowsNoPagingButtons) {
  // Six stars fill the page exactly, which must not open an empty second page.
  PutGallery(Mixed(6));
  OpenPicker();
  EXPECT_FALSE(Shown(picker()->prevButton));
  EXPECT_FALSE(Shown(picker()->nextButton));
  EXPECT_EQ(Previews().size(), 6u);
}

TEST_F(StarPicker, PreviewsSitOnTheirSlotsOnEveryScreenShape) {
  PutGallery(Mixed(6));
  const glm::ivec2 shapes[] = {{720, 1280}, {900, 1200} /* a tablet */, {1080, 2400} /* a tall phone */};
  for (glm::ivec2 shape : shapes) {
    SCOPED_TRACE(testing::Message() << shape.x << "x" << shape.y);
    // The hub is built again for each shape, with the screen size set first, so nothing laid out
    // for the shape before is left.
    world->DestroyAllNow(false);
    ui.SetScreenSize(shape);
    OpenPicker();
    MainSelectPlanetMenu* p = picker();
    p->galleryCam->SetTargetSize(shape.x, shape.y);  // the window is this shape too
    // Showing the picker again places the previews for the target size that was just set.
    p->Show();
    // The same overlay units per world unit on every shape, so previews fit their slots.
    EXPECT_NEAR(p->galleryCam->orthographicSize * 2.0f / ui.canvasSize().y, 1.0f / 40.0f, 1e-5f);
    for (int i = 0; i < 6; ++i) {
      SCOPED_TRACE(i);
      const glm::vec3 screen = p->galleryCam->WorldToScreenPoint(p->planets[i]->node()->Position());
      // The same point is reached in two ways: the camera projects the preview, and the button's
      // overlay position is scaled to pixels. The two must meet within half a pixel.
      const glm::vec2 pixel = ui.ToCanvas(glm::vec2(p->buttons[i]->node()->Position())) * ui.pixelsPerUnit();
      EXPECT_NEAR(screen.x, pixel.x, 0.5f);
      // The camera counts y from the bottom and the overlay from the top. On a screen 1280 high, a
      // button 300 pixels from the top must have its preview at 980.
      EXPECT_NEAR(screen.y, shape.y - pixel.y, 0.5f);
      // A preview closer than the near plane would have the right position and still not be drawn.
      EXPECT_GT(screen.z, p->galleryCam->nearClipPlane);
    }
  }
}

TEST_F(StarPicker, APickLeavesOnlyThatStarAndCancelBringsThePageBack) {
  PutGallery(Mixed(9));
  OpenPicker();
  MainSelectPlanetMenu* p = picker();
  Tap(ButtonNamed(p->node(), "Next"));
  ASSERT_TRUE(p->planets.size() > 1 && p->planets[1].get());
  // The scale is noted before the pick, because the enlargement is relative to it: a preview shown
  // at 0.5 in its slot grows to 2.4 * 0.5 = 1.2.
  const float inSlotScale = p->planets[1]->node()->LocalScale().x;
  Tap(ButtonOf(p->buttons[1].get()));  // star 8
  // The index counts through all stars from zero: page 1 * 6 + button 1 = 7, which is star 8.
  EXPECT_EQ(p->currentIndex, 7);
  EXPECT_FLOAT_EQ(p->galleryCam->depth, -1);
  EXPECT_FALSE(p->menu->activeSelf());
  EXPECT_TRUE(p->subMenu->activeSelf());
  for (int i = 0; i < static_cast<int>(p->planets.size()); ++i)
    if (PlanetSystem* s = p->planets[i].get()) {
      // The other previews are hidden and not destroyed, so that cancelling can show the same page
      // again.
      EXPECT_EQ(s->node()->activeSelf(), i == 1) << i;
    }

  PlanetSystem* picked = p->planets[1].get();
  // The slot's place in the world is worked out from its button, so the return after the cancel is
  // compared with the layout and not with a remembered position.
  const glm::vec3 inSlot = p->WorldPosition(glm::vec2(p->buttons[1]->node()->Position()));
  EXPECT_LT(glm::distance(picked->node()->Position(), p->WorldPosition(p->pickedUiPosition)), 1e-3f)
      << "the pick is shown on its own, enlarged";
  EXPECT_NEAR(picked->node()->LocalScale().x, 2.4f * inSlotScale, 1e-4f);

  Tap(ButtonNamed(p->subMenu.get(), "No"));
  EXPECT_FLOAT_EQ(p->galleryCam->depth, 10);
  EXPECT_TRUE(p->menu->activeSelf());
  EXPECT_FALSE(p->subMenu->activeSelf());
  for (PlanetSystem* s : Previews()) EXPECT_TRUE(s->node()->activeSelf());
  EXPECT_LT(glm::distance(picked->node()->Position(), inSlot), 1e-3f) << "back in its slot";
  // In a slot a preview is shown at its own size or smaller, so the enlargement has to be fully
  // undone.
  EXPECT_LE(picked->node()->LocalScale().x, 1.0f);
}

TEST_F(StarPicker, EmptySlotsIgnoreTaps) {
  PutGallery(Mixed(2));
  OpenPicker();
  // Two stars fill slots 0 and 1, so slot 4 has a button but no star behind it.
  Tap(ButtonOf(picker()->buttons[4].get()));
  EXPECT_FALSE(picker()->subMenu->activeSelf());
  EXPECT_EQ(picker()->LoadPlanetDetal(4), nullptr);
  // An index below zero gives null as well, just like an empty slot.
  EXPECT_EQ(picker()->LoadPlanetDetal(-1), nullptr);
}

TEST_F(StarPicker, BackReturnsToTheMainMenuAndThePageIsKept) {
  PutGallery(Mixed(8));
  OpenPicker();
  MainSelectPlanetMenu* p = picker();
  Tap(ButtonNamed(p->node(), "Next"));
  Tap(ButtonNamed(p->node(), "Back"));
  EXPECT_EQ(hub()->currentMenu.get(), hub()->mainMenu.get());
  EXPECT_FALSE(p->node()->activeSelf());
  EXPECT_FALSE(p->galleryCam->node()->activeSelf());
  // Leaving drops the previews and switches their camera off, but the page index stays with the
  // menu, so the next visit starts on page 1 with star 7.
  EXPECT_TRUE(p->planets.empty());
  Frames(1);
  // Hidden bodies are counted here too, so previews that were only switched off would be found.
  EXPECT_EQ(world->FindAll<PlanetSystem>(true).size(), 1u) << "only the placeholder's body is left";

  Tap(ButtonOf(mainMenu()->buttons[0].get()));
  EXPECT_EQ(p->pageIndex, 1);
  EXPECT_EQ(Labels()[0], "7");
}

TEST_F(StarPicker, ConfirmFoundsTheSystemAndTakesExactlyThatStarFromTheGallery) {
  // Two stars with equal values: the picked one is found by identity, not by value.
  auto twinA = Star(1.3f, 5), twinB = Star(1.3f, 5);
  // The equal stars stand at places 1 and 3, with rocks of different radii around them, so the
  // stored order shows which of the two was taken.
  PutGallery({Rock(0.4f), twinA, Rock(0.6f), twinB, Rock(0.8f)});
  OpenPicker();
  MainSelectPlanetMenu* p = picker();
  Tap(ButtonOf(p->buttons[1].get()));  // the second star
  Tap(ButtonNamed(p->subMenu.get(), "Yes"));
  Frames(1);

  // The gallery is loaded again from its file, so the check covers what was saved and not the
  // picker's copy in memory.
  auto stored = GalleryManager::LoadGallery();
  ASSERT_EQ(stored->NumberOfPlanet(), 4);
  // Taking the second twin leaves rock, sun, rock, rock. Taking the first one by mistake would
  // leave rock, rock, sun, rock.
  const PlanetType kinds[] = {PlanetType::rock, PlanetType::sun, PlanetType::rock, PlanetType::rock};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(stored->planets[i]->type, kinds[i]) << i;
  EXPECT_FLOAT_EQ(stored->planets[2]->radius, 0.6f);
  EXPECT_FLOAT_EQ(stored->planets[3]->radius, 0.8f);

  // The system is saved before the main menu returns.
  ASSERT_TRUE(os.dataFolder().Exists("SolorSystem-001.bytes"));
  ASSERT_NE(slots()->currentSolarParameter, nullptr);
  const auto& centre = slots()->currentSolarParameter->mainOrbit->planets;
  ASSERT_EQ(centre.size(), 1u);
  EXPECT_EQ(centre[0]->type, PlanetType::sun);
  EXPECT_FLOAT_EQ(centre[0]->radius, 1.3f);
  ASSERT_NE(slots()->currentSolar, nullptr);
  EXPECT_EQ(slots()->currentSolar->mainOrbit->NumberOfPlanet(), 1);
  EXPECT_FALSE(hub()->initialSolar->activeSelf());
  EXPECT_FALSE(cam()->cannotManualZoom);

  EXPECT_EQ(hub()->currentMenu.get(), hub()->mainMenu.get());
  EXPECT_EQ(mainMenu()->buttons[0]->label->text(), "Enter Solar System");
  EXPECT_TRUE(mainMenu()->buttons[8]->node()->activeSelf());
  EXPECT_TRUE(p->planets.empty());
  // Only active bodies are counted here, so the hidden placeholder does not add to the one star of
  // the new system.
  EXPECT_EQ(world->FindAll<PlanetSystem>().size(), 1u) << "the previews are gone; the new star remains";
}

TEST_F(StarPicker, AGalleryThatCannotBeWrittenKeepsTheStarAndFoundsNothing) {
  PutGallery(Mixed(3));
  OpenPicker();
  MainSelectPlanetMenu* p = picker();
  Tap(ButtonOf(p->buttons[2].get()));
  auto picked = p->stars[2];
  // This copies the list of shared pointers, and comparing it later compares the pointers, so the
  // very same objects must be back in the same order.
  const auto before = p->gallery->planets;
  // The file is blocked only after the pick, so the picker opens normally and the failure falls on
  // the write that the confirmation makes.
  Block("PlanetGallery.bytes");
  engine::LogCapture log;
  Tap(ButtonNamed(p->subMenu.get(), "Yes"));
  EXPECT_EQ(p->gallery->planets, before) << "the star is back in its place";
  EXPECT_EQ(slots()->currentSolar, nullptr);
  // With the star still in the gallery no system may be saved, or the same star would exist in
  // both places.
  EXPECT_FALSE(os.dataFolder().Exists("SolorSystem-001.bytes"));
  EXPECT_TRUE(p->menu->activeSelf()) << "back on the page";
  EXPECT_FALSE(log.lines().empty());
}

TEST_F(StarPicker, ASlotThatCannotBeWrittenGivesTheStarBack) {
  PutGallery({Star(1.2f)});
  OpenPicker();
  // Here the gallery can be written and only the slot's file fails, so the star that was taken out
  // has to be put back.
  Block("SolorSystem-001.bytes");
  Tap(ButtonOf(picker()->buttons[0].get()));
  engine::LogCapture log;
  Tap(ButtonNamed(picker()->subMenu.get(), "Yes"));
  Frames(1);
  // Reading the file again proves that the star was returned on disk, where it would survive the
  // end of the game.
  auto stored = GalleryManager::LoadGallery();
  ASSERT_EQ(stored->NumberOfPlanet(), 1) << "the star is not lost";
  EXPECT_FLOAT_EQ(stored->planets[0]->radius, 1.2f);
  EXPECT_EQ(slots()->currentSolar, nullptr);
  EXPECT_TRUE(hub()->initialSolar->activeSelf());
  // Unlike a gallery that cannot be written, which leads back to the page, this failure ends on
  // the main menu with a notice.
  EXPECT_EQ(hub()->currentMenu.get(), hub()->mainMenu.get());
  EXPECT_EQ(mainMenu()->message->LabelMessage->text(), "Something Error!");
  EXPECT_TRUE(log.Contains("no solar system founded"));
}

TEST_F(StarPicker, AStarIsNeverFoundedOverASavedSystem) {
  PutSlot(1);
  PutGallery({Star(1.2f)});
  OpenHub();
  const std::string before = os.dataFolder().Read("SolorSystem-001.bytes").value_or("");
  // The star is loaded first and the gallery emptied afterwards, as if the picker had already
  // taken it. The single star counted at the end can then only be the one given back.
  auto star = GalleryManager::LoadGallery()->planets[0];
  PutGallery({});
  engine::LogCapture log;
  // The message goes straight to the controller, because with a saved system button 0 enters it
  // and the picker cannot be reached that way.
  engine::Send(hub()->node(), "CreateSolar", engine::ObjectArg(star));
  EXPECT_EQ(os.dataFolder().Read("SolorSystem-001.bytes").value_or(""), before);
  EXPECT_EQ(GalleryManager::LoadNumberOfPlanetInGallery(), 1) << "the star went back to the gallery";
}

}  // namespace
