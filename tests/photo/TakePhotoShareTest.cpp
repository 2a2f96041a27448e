/*
 * Tests the share dialog that opens from the album: its square preview, its texts, and what
 * reaches the device when the user agrees or declines. The fixture installs the dialog and a
 * recording backend before the screen opens, then walks through album, selection and Share button.
 * Whichever way the dialog is answered, it must close and bring the album's main menu back.
 */
#include <memory>
#include <string>
#include <vector>

#include "PhotoFixture.h"
#include "engine/os/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "photo/TakePhotoShare.h"
#include "platform/ShareManager.h"

namespace {

using engine::Color;
using engine::gfx::Image;
using engine::gfx::Texture;

// Allows 0.02 per channel, about 5 steps of 255, for rounding in scaling. Alpha is not compared.
bool Near(Color a, Color b) {
  const float e = 0.02f;
  return std::abs(a.r - b.r) < e && std::abs(a.g - b.g) < e && std::abs(a.b - b.b) < e;
}

TEST(TakePhotoSharePreviewTest, AnyPhotoBecomesTheFullSquare) {
  const Color red(1, 0, 0), blue(0, 0, 1), green(0, 1, 0), white(1, 1, 1);
  struct Case {
    const char* what;
    int w, h;
  };
  // Left half red, right half blue, except the top row white and the bottom row green: the
  // preview must keep the corners where they are, whatever the shape.
  const Case cases[] = {{"square", 16, 16}, {"wide", 40, 10}, {"tall", 6, 30}, {"tiny", 2, 3}};
  for (const Case& c : cases) {
    Image img(c.w, c.h);
    for (int y = 0; y < c.h; ++y)
      for (int x = 0; x < c.w; ++x)
        img.Set(x, y, y == 0 ? white : y == c.h - 1 ? green : x < c.w / 2 ? red : blue);
    // The image is moved into the texture, so `img` must not be used after this line.
    auto photo = Texture::Create("photo", std::move(img));
    auto preview = TakePhotoShare::MakePreview(photo.get());
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->name(), "tmpImage");
    ASSERT_EQ(preview->width(), 700) << c.what;
    ASSERT_EQ(preview->height(), 700) << c.what;
    const Image& p = preview->image();
    EXPECT_TRUE(Near(p.Get(0, 0), white)) << c.what;      // top left
    EXPECT_TRUE(Near(p.Get(699, 0), white)) << c.what;    // the edges do not wrap to the bottom row
    // Top and bottom rows have different colours, so an upside-down preview would fail at the
    // corners.
    EXPECT_TRUE(Near(p.Get(0, 699), green)) << c.what;    // bottom left
    EXPECT_TRUE(Near(p.Get(699, 699), green)) << c.what;  // bottom right
    // The middle is checked only on photos with enough rows. With 10 rows each one covers 70
    // preview rows, so row 350 lies far from the white and green edges.
    if (c.h >= 10) {
      EXPECT_TRUE(Near(p.Get(0, 350), red)) << c.what;
      EXPECT_TRUE(Near(p.Get(699, 350), blue)) << c.what;  // the right edge does not wrap to red
    }
  }
}

TEST(TakePhotoSharePreviewTest, MissingPhotoGivesABlackSquare) {
  auto empty = Texture::Create("empty", Image());
  // Both a null photo and one without pixels must give a full-size preview. The casts give the two
  // list entries one common type, which the loop needs.
  for (const Texture* photo : {static_cast<const Texture*>(nullptr), static_cast<const Texture*>(empty.get())}) {
    auto preview = TakePhotoShare::MakePreview(photo);
    ASSERT_EQ(preview->width(), 700);
    ASSERT_EQ(preview->height(), 700);
    EXPECT_TRUE(Near(preview->image().Get(350, 350), Color(0, 0, 0)));
  }
}

// Records file names instead of sharing them. It does not own the vector, which must therefore
// outlive the backend.
class RecordingShare : public ShareManager::Backend {
 public:
  explicit RecordingShare(std::vector<std::string>* out) : out_(out) {}
  void ShareImage(const std::string& fileName) override { out_->push_back(fileName); }

 private:
  std::vector<std::string>* out_;
};

class TakePhotoShareTest : public PhotoScreenTest {
 protected:
  void SetUp() override {
    PutCurrentSlot();
    ShareManager::SetBackend(std::make_unique<RecordingShare>(&shared));
    // Must come before the screen opens, because the share menu is built along with the screen.
    TakePhotoShare::Install();
  }
  // Both settings are static and would carry over to other tests. The backend also points at
  // `shared`, which is destroyed with this fixture, so it has to be removed first.
  void TearDown() override {
    PhotoLayout::SetShareMenuBuilder({});
    ShareManager::SetBackend(nullptr);
  }
  // The album open on three photos, the third one selected, and its Share button pressed.
  void OpenShareOnThirdPhoto() {
    for (int i = 0; i < 3; ++i) PutPhoto(i);
    // The counter is the index after the last photo, so photos 0 to 2 need a 3.
    os.preferences().SetInt(TakePhotoControl::kCountKey, 3);
    Open();
    Tap(ButtonNamed(control()->wholeMenu.get(), "Album"));
    album()->OnClickImageButton(album()->buttons[2]);
    Tap(ButtonNamed(album()->mainMenu.get(), "shareButton"));
  }
  TakePhotoShare* dialog() const { return world->FindFirst<TakePhotoShare>(true); }
  // A dialog that does not exist counts as closed, and so does one whose parent is hidden.
  bool Open_() const { return dialog() && dialog()->node()->activeInHierarchy(); }
  // A missing label reads as an empty string, so the comparison fails instead of dereferencing
  // null.
  std::string Shown(const engine::Handle<engine::ui::Label>& l) { return l.get() ? l->DisplayText() : ""; }

  std::vector<std::string> shared;
};

TEST_F(TakePhotoShareTest, SharingHandsThePathToTheDeviceAndReturnsToTheAlbum) {
  OpenShareOnThirdPhoto();
  ASSERT_TRUE(Open_());
  EXPECT_FALSE(album()->mainMenu->activeSelf());
  EXPECT_EQ(Shown(dialog()->shareTitle), "Share Image");
  EXPECT_EQ(Shown(dialog()->shareLabel), "Share");
  EXPECT_EQ(Shown(dialog()->notShareLabel), "No");
  ASSERT_NE(dialog()->shareImage->texture, nullptr);
  // 700 is the width MakePreview produces, so the dialog shows the scaled preview.
  EXPECT_EQ(dialog()->shareImage->texture->width(), 700);

  Tap(ButtonNamed(dialog()->node(), "Share"));
  Frames(3);
  // Comparing the whole list checks both the full path and that it was handed over exactly once.
  EXPECT_EQ(shared, std::vector<std::string>{os.dataFolder().FullPath("CapturedImage-000002.jpg")});
  EXPECT_FALSE(Open_());
  EXPECT_TRUE(album()->mainMenu->activeSelf());
}

TEST_F(TakePhotoShareTest, DecliningSharesNothingButStillReturns) {
  OpenShareOnThirdPhoto();
  ASSERT_TRUE(Open_());
  Tap(ButtonNamed(dialog()->node(), "No"));
  Frames(2);
  // The way back to the album is the same as after sharing; only the hand-over to the device is
  // left out.
  EXPECT_TRUE(shared.empty());
  EXPECT_FALSE(Open_());
  EXPECT_TRUE(album()->mainMenu->activeSelf());
}

TEST_F(TakePhotoShareTest, BackKeyDeclinesWithoutClosingTheAlbum) {
  OpenShareOnThirdPhoto();
  ASSERT_TRUE(Open_());
  input.BeginFrame();
  input.PressKey(SDLK_ESCAPE);
  input.EndFrame();
  world->Step(kDt);
  input.BeginFrame();
  input.ReleaseKey(SDLK_ESCAPE);
  input.EndFrame();
  world->Step(kDt);
  Frames(1);
  EXPECT_TRUE(shared.empty());
  EXPECT_FALSE(Open_());
  // The dialog has to use up the key press. If the album reacted to the same press, it would close
  // as well.
  EXPECT_TRUE(album()->node()->activeSelf());
  EXPECT_TRUE(album()->mainMenu->activeSelf());
}

TEST_F(TakePhotoShareTest, TextsFollowTheLanguage) {
  struct Case {
    const char* language;
    const char* title;
    const char* share;
    const char* no;
  };
  // The language is a global setting, and English comes last, so the tests that expect English
  // texts are not disturbed afterwards.
  const Case cases[] = {
      {"Chinese-S", "分享图片", "分享", "否"},
      {"Chinese-T", "分享圖片", "分享", "否"},
      {"English", "Share Image", "Share", "No"},
  };
  OpenShareOnThirdPhoto();
  for (const Case& c : cases) {
    engine::ui::Localization::Instance().SetCurrentLanguage(c.language);
    // Loading the menu again refreshes the texts of the dialog that is already open, so one dialog
    // serves all languages.
    dialog()->LoadShareMenu();
    EXPECT_EQ(Shown(dialog()->shareTitle), c.title) << c.language;
    EXPECT_EQ(Shown(dialog()->shareLabel), c.share) << c.language;
    EXPECT_EQ(Shown(dialog()->notShareLabel), c.no) << c.language;
  }
}

TEST_F(TakePhotoShareTest, ADoubleTapSharesOnce) {
  OpenShareOnThirdPhoto();
  // Three answers arrive with no frame between them. The first one wins; the second share and the
  // refusal must change nothing.
  dialog()->OnClickShareButton();
  dialog()->OnClickShareButton();
  dialog()->OnClickNotShareButton();
  Frames(3);
  EXPECT_EQ(shared.size(), 1u);
  EXPECT_TRUE(album()->mainMenu->activeSelf());
}

}  // namespace
