// Recolouring a rock planet from the gallery's close-up, as the player does it.
#include "editor/EditorRockColor.h"

#include <gtest/gtest.h>

#include "ColorSubMenuFixture.h"
#include "simulation/RockPlanetControl.h"

namespace {

using GameDefine::RockPlanetDetail;

// Fixture for a rock planet that sits behind a gas planet. Since the edited body is not the first,
// an index wrongly fixed at 0 would reach a record of another type, and the casts to
// RockPlanetDetail would give null.
class EditorRockColorTest : public ColorEditorTest {
 protected:
  void SetUp() override {
    // A gas planet first: the rock planet is in the second slot, gallery index 1.
    auto rock = Rock(0.7f);
    Paint(rock->mainColor, 0.3f, 0.3f, 0.3f, 1);
    // The ground colour is half transparent while the main colour is opaque, which lets the tests
    // tell a kept alpha from one reset to 1.
    Paint(rock->groundColor, 0.7f, 0.5f, 0.2f, 0.5f);
    PutGallery({Gas(0.8f), rock});
    OpenGallery();
    EditSlot(1);
  }
  EditorRockColor* editor() { return dynamic_cast<EditorRockColor*>(zoom()->rockColorMenu.get()); }
  RockPlanetControl* control() { return body()->node()->GetComponent<RockPlanetControl>(); }
  RockPlanetDetail& record() { return *std::dynamic_pointer_cast<RockPlanetDetail>(screen()->gallery->planets[1]); }
  engine::Color Live(const char* property) {
    return control()->image->GetComponent<engine::gfx::MeshRenderer>()->material()->GetColor(property);
  }
};

TEST_F(EditorRockColorTest, OnlyTheRockEditorOpensAndItShowsTheRecordsColours) {
  EXPECT_TRUE(editor()->node()->activeSelf());
  // The close-up holds one colour editor per kind of body, and only the one that fits the edited
  // body may be active.
  EXPECT_FALSE(zoom()->gasColorMenu->node()->activeSelf());
  EXPECT_FALSE(zoom()->sunColorMenu->node()->activeSelf());
  EXPECT_EQ(editor()->rockControl.get(), control());
  ExpectColor(editor()->mainColor->color, {0.3f, 0.3f, 0.3f, 1});
  ExpectColor(editor()->groundColor->color, {0.7f, 0.5f, 0.2f, 1}, "the swatch shows the colour without alpha");
}

TEST_F(EditorRockColorTest, BothSwatchesRecolourTheRecordAndTheLiveBodyAndKeepTheirAlpha) {
  const struct {
    ButtonSimple* (*button)(EditorRockColor*);
    const char* title;
    GameDefine::PlanetColor RockPlanetDetail::*field;
    const char* property;
    // The expected position of the hidden alpha bar: 1 * 255 gives 255, and 0.5 * 255 gives 127.5,
    // cut to 127.
    int alphaBar;
  } swatches[] = {
      {[](EditorRockColor* e) { return e->mainColorButton.get(); }, "Main Color", &RockPlanetDetail::mainColor, "_Color",
       255},
      {[](EditorRockColor* e) { return e->groundColorButton.get(); }, "Sub Color", &RockPlanetDetail::groundColor,
       "_GroundColor", 127},
  };
  for (const auto& s : swatches) {
    SCOPED_TRACE(s.title);
    TapSwatch(s.button(editor()));
    EXPECT_EQ(picker()->title->text(), s.title);
    EXPECT_EQ(picker()->aBar->currentValue, s.alphaBar);
    for (int green : {0, 128, 255}) {
      Drag(picker()->gBar.get(), green);
      // The middle step gives 128 / 255, about 0.502. The last step leaves green at 1, which is
      // the value later saved for both colours.
      EXPECT_FLOAT_EQ((record().*s.field).g, green / 255.0f);
      EXPECT_FLOAT_EQ((record().*s.field).a, s.alphaBar / 255.0f) << "the alpha, hidden here, is kept";
      ExpectColor(Live(s.property), (record().*s.field).color());
    }
    PickerBack();
  }
  EditorBack(editor());
  LeaveCloseUp();
  auto stored = std::dynamic_pointer_cast<RockPlanetDetail>(GalleryManager::LoadGallery()->planets.at(1));
  ASSERT_NE(stored, nullptr);
  // The record already holds whole bar steps, such as an alpha of 127 / 255, and these must come
  // through saving and loading exactly equal.
  EXPECT_EQ(stored->mainColor, record().mainColor);
  EXPECT_EQ(stored->groundColor, record().groundColor);
}

TEST_F(EditorRockColorTest, UndoAfterTheEditorClosedBringsBackTheSavedColours) {
  TapSwatch(editor()->mainColorButton.get());
  Drag(picker()->rBar.get(), 255);
  PickerBack();
  EditorBack(editor());
  Undo();
  // No frame runs after Undo, so both the record and the live body must have their old colours by
  // the time the call returns, even with the editor closed.
  EXPECT_FLOAT_EQ(record().mainColor.r, 0.3f);
  ExpectColor(Live("_Color"), {0.3f, 0.3f, 0.3f, 1});
}

}  // namespace
