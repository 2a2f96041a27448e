// Recolouring a star from the gallery's close-up, as the player does it: surface, dark and
// flare colours, and stars whose colours come from a palette row.
#include "editor/EditorSunColor.h"

#include <gtest/gtest.h>

#include "ColorSubMenuFixture.h"
#include "simulation/Creator.h"
#include "simulation/SunControl.h"

namespace {

using GameDefine::SunDetail;

// Fixture without a SetUp of its own: each test first puts its star in the gallery and opens slot
// 0, and only then can it use editor(), control() or record(). Stars come in two kinds, those with
// their own colours and those that take them from a row of SunControl's palette.
class EditorSunColorTest : public ColorEditorTest {
 protected:
  void Open(std::shared_ptr<SunDetail> star) {
    PutGallery({star});
    OpenGallery();
    EditSlot(0);
  }
  // A star with -1 in place of a palette row, so the three colours painted here are the ones
  // shown.
  static std::shared_ptr<SunDetail> OwnColours() {
    auto s = Star(0.8f, -1);
    Paint(s->mainColor, 0.9f, 0.6f, 0.2f, 1);
    Paint(s->subColor, 0.2f, 0.1f, 0.0f, 1);
    Paint(s->effectColor, 1.0f, 0.4f, 0.1f, 1);
    return s;
  }
  EditorSunColor* editor() { return dynamic_cast<EditorSunColor*>(zoom()->sunColorMenu.get()); }
  SunControl* control() { return body()->node()->GetComponent<SunControl>(); }
  SunDetail& record() { return *std::dynamic_pointer_cast<SunDetail>(screen()->gallery->planets[0]); }
};

TEST_F(EditorSunColorTest, EachSwatchRecoloursItsPartOfTheLiveStar) {
  Open(OwnColours());
  ASSERT_TRUE(editor()->node()->activeSelf());
  using Live = engine::Color (*)(SunControl*);
  // The live getters differ by part: the main and dark colours are read from the surface material,
  // the flare colour from the start colour of the flares.
  const struct {
    ButtonSimple* (*button)(EditorSunColor*);
    engine::ui::Image* (*swatch)(EditorSunColor*);
    const char* title;
    GameDefine::PlanetColor SunDetail::*field;
    Live live;
  } swatches[] = {
      {[](EditorSunColor* e) { return e->mainColorButton.get(); }, [](EditorSunColor* e) { return e->mainColor.get(); },
       "Main Color", &SunDetail::mainColor, [](SunControl* s) { return s->image->material()->GetColor("_Color1"); }},
      {[](EditorSunColor* e) { return e->darkColorButton.get(); }, [](EditorSunColor* e) { return e->darkColor.get(); },
       "Dark Color", &SunDetail::subColor, [](SunControl* s) { return s->image->material()->GetColor("_Color2"); }},
      {[](EditorSunColor* e) { return e->flareColorButton.get(); }, [](EditorSunColor* e) { return e->flareColor.get(); },
       "Flare Color", &SunDetail::effectColor, [](SunControl* s) { return s->flares->main.startColor; }},
  };
  for (const auto& s : swatches) {
    SCOPED_TRACE(s.title);
    // Has to run before the tap, because opening the picker rounds the record's colour to bar
    // steps.
    ExpectColor(s.swatch(editor())->color, (record().*s.field).color(), "the swatch shows the record");
    TapSwatch(s.button(editor()));
    EXPECT_EQ(picker()->title->text(), s.title);
    Drag(picker()->rBar.get(), 10);
    Drag(picker()->gBar.get(), 20);
    Drag(picker()->bBar.get(), 30);
    // A different value for each channel, so bars that are mixed up show in the result. Alpha
    // stays 1, as painted in OwnColours.
    const engine::Color picked{10 / 255.0f, 20 / 255.0f, 30 / 255.0f, 1};
    ExpectColor((record().*s.field).color(), picked);
    ExpectColor(s.live(control()), picked, "the live star at once");
    PickerBack();
    ExpectColor(s.swatch(editor())->color, picked);
  }
  // The glow has no swatch; it must follow the effect colour, which the last row of the table set
  // to 10, 20 and 30 over 255.
  ExpectColor(control()->glow->main.startColor, record().effectColor.color(), "the glow takes the flare colour");
}

TEST_F(EditorSunColorTest, APaletteStarShowsItsRowAndAnEditOutlastsTheNextBuild) {
  // Written by the growing screen: a palette row and no colours of its own.
  auto palette = Star(0.8f, 3);
  PutGallery({palette});
  OpenGallery();
  EditSlot(0);
  const SunControl::PaletteRow& row = SunControl::mainColor[3];
  // The record has only the row number 3, so the swatches must be filled from the row itself.
  // Alpha is expected to be 1 whatever the row holds.
  ExpectColor(editor()->mainColor->color, {row.main.r, row.main.g, row.main.b, 1});
  ExpectColor(editor()->flareColor->color, {row.effect.r, row.effect.g, row.effect.b, 1});
  TapSwatch(editor()->mainColorButton.get());
  Drag(picker()->rBar.get(), 255);
  PickerBack();
  EditorBack(editor());
  LeaveCloseUp();
  auto stored = std::dynamic_pointer_cast<SunDetail>(GalleryManager::LoadGallery()->planets.at(0));
  ASSERT_NE(stored, nullptr);
  // One edited channel is enough to turn the star into one with its own colours. If the row number
  // stayed, the star would still count as a palette star.
  EXPECT_EQ(stored->color, -1) << "its own colours now, not the row's";
  EXPECT_FLOAT_EQ(stored->mainColor.r, 1.0f);
  // Green was not dragged, so it must be the row's green, cut to a whole bar step: a row value of
  // 0.5 would give 127 / 255. A zero here would mean that the row was not copied into the record
  // before the edit.
  EXPECT_FLOAT_EQ(stored->mainColor.g, static_cast<int>(row.main.g * 255) / 255.0f);
  // A star built again from the saved record shows the edit, not the palette row.
  auto* rebuilt = Creator::share->CreatePlanet(stored);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_FLOAT_EQ(rebuilt->node()->GetComponent<SunControl>()->image->material()->GetColor("_Color1").r, 1.0f);
}

TEST_F(EditorSunColorTest, UndoToAPaletteRecordShowsTheRowNotBlack) {
  // The saved record has row 5 and no colours of its own, so the undo must bring back the row
  // number and the look that goes with it.
  PutGallery({Star(0.8f, 5)});
  OpenGallery();
  EditSlot(0);
  TapSwatch(editor()->mainColorButton.get());
  // All three bars go to 0, so the edited star is black. A body or swatch not refreshed by the
  // undo would stay black and fail the checks below.
  Drag(picker()->rBar.get(), 0);
  Drag(picker()->gBar.get(), 0);
  Drag(picker()->bBar.get(), 0);
  Undo();
  Frames(1);
  const SunControl::PaletteRow& row = SunControl::mainColor[5];
  // The live material is compared with the row's colour including its alpha, while the swatch
  // below is compared with alpha 1.
  ExpectColor(control()->image->material()->GetColor("_Color1"), row.main);
  ExpectColor(editor()->mainColor->color, {row.main.r, row.main.g, row.main.b, 1});
  EXPECT_FALSE(picker()->node()->activeSelf());
}

}  // namespace
