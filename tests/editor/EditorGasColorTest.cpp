// Recolouring a gas planet from the gallery's close-up, as the player does it.
#include "editor/EditorGasColor.h"

#include <gtest/gtest.h>

#include "ColorSubMenuFixture.h"
#include "simulation/GasPlanetControl.h"

namespace {

using GameDefine::GasPlanetDetail;

// Fixture with one gas planet in gallery slot 0 and its colour editor open on it. An edit shows in
// three places that the tests compare: the gallery's record, the material of the live body and the
// editor's swatch. Each test starts from the two colours painted in SetUp.
class EditorGasColorTest : public ColorEditorTest {
 protected:
  void SetUp() override {
    auto gas = Gas(0.9f);
    // The two colours differ in red, green and blue, so a swatch or material property wired to the
    // wrong one fails its comparison.
    Paint(gas->mainColor, 0.5f, 0.2f, 0.8f, 1);
    Paint(gas->groundColor, 0.1f, 0.6f, 0.3f, 1);
    PutGallery({gas});
    OpenGallery();
    EditSlot(0);
  }
  EditorGasColor* editor() { return dynamic_cast<EditorGasColor*>(zoom()->gasColorMenu.get()); }
  GasPlanetControl* control() { return body()->node()->GetComponent<GasPlanetControl>(); }
  // Looks the record up anew on every call. An undo puts another record in the gallery, so a
  // reference kept from before it would point at the dropped one.
  GasPlanetDetail& record() { return *std::dynamic_pointer_cast<GasPlanetDetail>(screen()->gallery->planets[0]); }
  // Reads the colour from the body's material, which is what gets drawn, so a change that stops at
  // the record is noticed.
  engine::Color Live(const char* property) {
    return control()->image->GetComponent<engine::gfx::MeshRenderer>()->material()->GetColor(property);
  }
};

TEST_F(EditorGasColorTest, TheEditorShowsTheBodysColoursAndIsAimedAtIt) {
  ASSERT_TRUE(editor()->node()->activeSelf());
  EXPECT_EQ(editor()->gasControl.get(), control());
  ExpectColor(editor()->mainColor->color, {0.5f, 0.2f, 0.8f, 1});
  ExpectColor(editor()->groundColor->color, {0.1f, 0.6f, 0.3f, 1});
  EXPECT_EQ(editor()->mainColorButton->label->DisplayText(), "Main Color");
  EXPECT_EQ(editor()->groundColorButton->label->DisplayText(), "Sub Color");
  EXPECT_FALSE(picker()->node()->activeSelf());
}

TEST_F(EditorGasColorTest, EachSwatchRecoloursItsOwnColourOfTheRecordAndTheLiveBody) {
  // Each row ties a button to the record field it must change, the field it must leave alone and
  // the material property that follows the edit. The lambdas take the editor as an argument
  // because they capture nothing and so convert to plain function pointers.
  const struct {
    ButtonSimple* (*button)(EditorGasColor*);
    const char* title;
    GameDefine::PlanetColor GasPlanetDetail::*field;
    GameDefine::PlanetColor GasPlanetDetail::*other;
    const char* property;
  } swatches[] = {
      {[](EditorGasColor* e) { return e->mainColorButton.get(); }, "Main Color", &GasPlanetDetail::mainColor,
       &GasPlanetDetail::groundColor, "_Color"},
      {[](EditorGasColor* e) { return e->groundColorButton.get(); }, "Sub Color", &GasPlanetDetail::groundColor,
       &GasPlanetDetail::mainColor, "_GroundColor"},
  };
  for (const auto& s : swatches) {
    SCOPED_TRACE(s.title);
    // A copy, not a reference, so the check after the drags compares with the value from before
    // them.
    const GameDefine::PlanetColor untouched = record().*s.other;
    TapSwatch(s.button(editor()));
    ASSERT_TRUE(picker()->node()->activeSelf());
    EXPECT_FALSE(editor()->mainMenu->activeSelf()) << "the swatches give way to the picker";
    EXPECT_EQ(picker()->title->text(), s.title);
    EXPECT_FALSE(picker()->aBar->node()->activeInHierarchy());
    Drag(picker()->rBar.get(), 255);
    Drag(picker()->bBar.get(), 0);
    // Only red and blue are dragged, so green is read back from the record: the main colour ends
    // near {1, 0.2, 0, 1} and the sub colour near {1, 0.6, 0, 1}.
    const engine::Color picked = {1, (record().*s.field).g, 0, 1};
    ExpectColor((record().*s.field).color(), picked, "the gallery's own record");
    ExpectColor(Live(s.property), picked, "the live body at once");
    EXPECT_EQ(record().*s.other, untouched);
    PickerBack();
    EXPECT_FALSE(picker()->node()->activeSelf());
    EXPECT_TRUE(editor()->mainMenu->activeSelf());
    // The table has no column for the swatch image, so the row's button decides which one to read.
    ExpectColor((s.button(editor()) == editor()->mainColorButton.get() ? editor()->mainColor : editor()->groundColor)->color,
                picked, "the swatch");
  }
}

TEST_F(EditorGasColorTest, OpeningThePickerWritesTheColourBackQuantised) {
  TapSwatch(editor()->mainColorButton.get());
  // 0.5 * 255 is 127.5, and the fraction is cut off. Opening the picker alone, with no drag,
  // therefore moves the record's red from 0.5 to 127 / 255, about 0.498.
  EXPECT_EQ(picker()->rBar->currentValue, 127);
  ExpectColor(record().mainColor.color(), Quantised(0.5f, 0.2f, 0.8f, 1));
  PickerBack();
  ExpectColor(record().mainColor.color(), Quantised(0.5f, 0.2f, 0.8f, 1), "backing out keeps the last colour sent");
}

TEST_F(EditorGasColorTest, DoneReturnsToTheCloseUpAndTheEditIsSavedOnLeaving) {
  TapSwatch(editor()->groundColorButton.get());
  Drag(picker()->gBar.get(), 51);
  PickerBack();
  EditorBack(editor());
  EXPECT_FALSE(editor()->node()->activeSelf());
  EXPECT_TRUE(zoom()->mainUI->activeSelf());
  LeaveCloseUp();
  // Reads the gallery back from storage, so this has to come after LeaveCloseUp. The cast gives
  // null if the planet returns as another type, and the assertion below stops the test before it
  // is used.
  auto stored = std::dynamic_pointer_cast<GasPlanetDetail>(GalleryManager::LoadGallery()->planets.at(0));
  ASSERT_NE(stored, nullptr);
  EXPECT_FLOAT_EQ(stored->groundColor.g, 51 / 255.0f);
  // Still exactly 0.5 and not 127 / 255: only the colour whose picker was opened is rounded to bar
  // steps.
  EXPECT_FLOAT_EQ(stored->mainColor.r, 0.5f) << "the colour not edited is kept as it was";
}

TEST_F(EditorGasColorTest, UndoWhileThePickerIsOpenClosesItAndShowsTheSavedColours) {
  TapSwatch(editor()->mainColorButton.get());
  Drag(picker()->rBar.get(), 0);
  // Shows that the drag reached the record; without this the return to 0.5 below could pass with
  // nothing undone.
  ASSERT_FLOAT_EQ(record().mainColor.r, 0);
  Undo();
  Frames(1);
  // The undo goes back past the opening of the picker too, or red would be the rounded 0.498.
  EXPECT_FLOAT_EQ(record().mainColor.r, 0.5f);
  ExpectColor(Live("_Color"), {0.5f, 0.2f, 0.8f, 1});
  EXPECT_FALSE(picker()->node()->activeSelf()) << "its bars held the colour of the record undone";
  EXPECT_TRUE(editor()->mainMenu->activeSelf());
  ExpectColor(editor()->mainColor->color, {0.5f, 0.2f, 0.8f, 1});
  // A later move goes into the restored record, not the dropped one.
  TapSwatch(editor()->mainColorButton.get());
  Drag(picker()->gBar.get(), 255);
  // The picker is now open for the second time, and both the record and the body must follow it.
  // If either were still tied to the record from before the undo, one of these two checks would
  // fail.
  EXPECT_FLOAT_EQ(record().mainColor.g, 1.0f);
  ExpectColor(Live("_Color"), record().mainColor.color());
}

TEST_F(EditorGasColorTest, AnEditMadeAfterAnUndoIsSavedOnLeaving) {
  TapSwatch(editor()->mainColorButton.get());
  Drag(picker()->rBar.get(), 0);
  Undo();
  Frames(1);
  TapSwatch(editor()->mainColorButton.get());
  Drag(picker()->rBar.get(), 255);
  PickerBack();
  EditorBack(editor());
  LeaveCloseUp();
  auto stored = std::dynamic_pointer_cast<GasPlanetDetail>(GalleryManager::LoadGallery()->planets.at(0));
  ASSERT_NE(stored, nullptr);
  // The three possible outcomes have different reds: 0 for the first edit, 0.5 for the undone
  // state and 1 for the edit made after the undo.
  EXPECT_FLOAT_EQ(stored->mainColor.r, 1.0f);
}

TEST_F(EditorGasColorTest, LeavingTheCloseUpWithThePickerOpenClosesBoth) {
  TapSwatch(editor()->mainColorButton.get());
  // Leaves directly, without PickerBack or EditorBack, so this one call has to close the picker
  // and the editor as well as show the list.
  zoom()->BackToMainListMenu();
  Frames(1);
  EXPECT_FALSE(editor()->node()->activeSelf());
  EXPECT_FALSE(picker()->node()->activeSelf());
  EXPECT_TRUE(list()->node()->activeSelf());
}

}  // namespace
