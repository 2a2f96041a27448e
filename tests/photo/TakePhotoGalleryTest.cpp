/*
 * Checks the photo album: which pictures its six slots show, how paging, selecting, deleting,
 * enlarging and sharing change it, and how the back key unwinds its views. Tests first put photos
 * and a counter into the data folder and preferences, then open the screen and its album, because
 * a page is built when the album opens. Changes made on disk later show up after closing and
 * reopening it. The folder decides which photos exist; the stored start index decides where the
 * page begins.
 */
#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "PhotoFixture.h"
#include "engine/os/Log.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "photo/TakePhotoEnlarge.h"
#include "photo/TakePhotoGalleryButton.h"

namespace {

class TakePhotoGalleryTest : public PhotoScreenTest {
 protected:
  // Leaves the screen closed, so that each test can arrange its photos and preferences before
  // opening it.
  void SetUp() override { PutCurrentSlot(); }
  // Photos 0 .. count-1 taken, then `deleted` removed.
  void Taken(int count, std::vector<int> deleted = {}) {
    for (int i = 0; i < count; ++i) PutPhoto(i);
    for (int i : deleted) ASSERT_TRUE(os.dataFolder().Delete(TakePhotoControl::GetFilename(i)));
    // The counter stays at `count` even when photos were deleted, just as the album itself leaves
    // it.
    os.preferences().SetInt(TakePhotoControl::kCountKey, count);
  }
  // Opens a whole new screen, so it is meant for one use per screen. To reopen the album on the
  // same screen, tests go through control().
  void OpenAlbum() {
    Open();
    Tap(ButtonNamed(control()->wholeMenu.get(), "Album"));
    ASSERT_TRUE(album()->node()->activeSelf());
  }
  // The labels of the six slots, in page order ("" for an empty slot).
  std::vector<std::string> Page() {
    std::vector<std::string> out;
    for (TakePhotoGalleryButton* b : album()->buttons) out.push_back(b->indexlabel->text());
    return out;
  }
  // A null handle counts as not shown. Only the node's own switch is read, so a node under a
  // hidden parent can still count as shown.
  bool Shown(const engine::Handle<engine::Node>& n) { return n.get() && n->activeSelf(); }
  using P = std::vector<std::string>;
};

TEST_F(TakePhotoGalleryTest, PagesSkipDeletedPhotosBothWays) {
  Taken(14, {3, 4});
  OpenAlbum();
  // A page is six existing photos, not six indices: with 3 and 4 gone, the first page reaches up
  // to 7 and the next one starts at 8.
  EXPECT_EQ(Page(), (P{"0", "1", "2", "5", "6", "7"}));
  EXPECT_FALSE(Shown(album()->prevButton));
  EXPECT_TRUE(Shown(album()->nextButton));
  Tap(ButtonNamed(album()->node(), "nextButton"));
  EXPECT_EQ(Page(), (P{"8", "9", "10", "11", "12", "13"}));
  EXPECT_TRUE(Shown(album()->prevButton));
  EXPECT_FALSE(Shown(album()->nextButton));
  // Going back must collect six existing photos below 8, which are 7, 6, 5, 2, 1 and 0. Simply
  // subtracting six would start the page at 2.
  Tap(ButtonNamed(album()->node(), "prevButton"));
  EXPECT_EQ(Page(), (P{"0", "1", "2", "5", "6", "7"}));
  EXPECT_EQ(album()->startIndex, 0);

  // The page is remembered across openings.
  Tap(ButtonNamed(album()->node(), "nextButton"));
  Tap(ButtonNamed(album()->node(), "closeButton"));
  // What is stored is the index of the first photo on the page, not a page number.
  EXPECT_EQ(os.preferences().GetInt(TakePhotoGallery::kStartIndexKey), 8);
  Tap(ButtonNamed(control()->wholeMenu.get(), "Album"));
  EXPECT_EQ(Page(), (P{"8", "9", "10", "11", "12", "13"}));
}

TEST_F(TakePhotoGalleryTest, StoredStartIndexIsReadSafely) {
  struct Case {
    int stored;
    P page;
    bool prev;
  };
  const Case cases[] = {
      {-5, {"0", "1", "2", "3", "4", "5"}, false},  // negative reads as 0
      {40, {"", "", "", "", "", ""}, true},         // beyond the last photo: empty, but a way back
      {4, {"4", "5", "6", "7", "", ""}, true},
  };
  Taken(8);
  Open();
  for (const Case& c : cases) {
    // Written before each opening, because the album reads its start index then. Closing it at the
    // end of the loop lets the next case load its own value.
    os.preferences().SetInt(TakePhotoGallery::kStartIndexKey, c.stored);
    control()->OnClickGalleryButton();
    EXPECT_EQ(Page(), c.page) << c.stored;
    EXPECT_EQ(Shown(album()->prevButton), c.prev) << c.stored;
    control()->ReturnFromGalleryMenu();
  }
}

TEST_F(TakePhotoGalleryTest, FirstPhotoIsLabelledZero) {
  OpenAlbum();
  EXPECT_EQ(Page(), (P{"", "", "", "", "", ""}));
  EXPECT_TRUE(Shown(album()->emptyNotice));
  EXPECT_FALSE(Shown(album()->prevButton) || Shown(album()->nextButton));
  control()->ReturnFromGalleryMenu();
  // The photo is added while the album is closed; opening it again on the same screen must find
  // it.
  Taken(1);
  control()->OnClickGalleryButton();
  EXPECT_FALSE(Shown(album()->emptyNotice));
  EXPECT_EQ(Page(), (P{"0", "", "", "", "", ""}));
  EXPECT_NE(album()->buttons[0]->fullImage, nullptr);
  EXPECT_EQ(album()->buttons[0]->filename, os.dataFolder().FullPath("CapturedImage-000000.jpg"));
  EXPECT_FALSE(album()->buttons[1]->image->node()->activeSelf()) << "an empty slot shows no picture";
}

TEST_F(TakePhotoGalleryTest, DamagedPicturesShowAsMissingWithOneLogLine) {
  Taken(4);
  // Photo 0 is never overwritten, so its bytes serve as the valid JPEG that the truncated case is
  // cut from.
  const std::string good = *os.dataFolder().Read(TakePhotoControl::GetFilename(0));
  struct Case {
    const char* what;
    std::string bytes;
  };
  const Case cases[] = {
      {"truncated", good.substr(0, good.size() / 3)},
      {"not a picture", "this is not a JPEG at all"},
      {"empty", ""},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(os.dataFolder().Write(TakePhotoControl::GetFilename(1), c.bytes));
    engine::LogCapture log;
    // Every round needs a new screen. In the first round there are no nodes yet, hence the check
    // before destroying.
    if (!world->roots().empty()) world->DestroyAllNow(false);
    SolarManager::ResetRun();
    OpenAlbum();
    // The unreadable photo takes no slot: 2 and 3 move up behind 0, as if file 1 had been deleted.
    EXPECT_EQ(Page(), (P{"0", "2", "3", "", "", ""})) << c.what;
    int lines = 0;
    for (const auto& l : log.lines())
      if (l.find("CapturedImage-000001.jpg") != std::string::npos) ++lines;
    // Exactly one line per damaged file: silence would hide the damage, and repeats would flood
    // the log.
    EXPECT_EQ(lines, 1) << c.what;
  }
}

// A lost or reset counter (damaged preferences) must not hide the photos on disk; something other
// than a file under a photo's name says so and shows as missing.
TEST_F(TakePhotoGalleryTest, TheAlbumFindsItsPicturesInTheFolder) {
  Taken(3);
  // With the key gone, the counter can no longer say that three photos exist; only the files
  // themselves can.
  os.preferences().DeleteKey(TakePhotoControl::kCountKey);
  std::filesystem::create_directory(os.dataFolder().FullPath(TakePhotoControl::GetFilename(3)));
  engine::LogCapture log;
  OpenAlbum();
  EXPECT_EQ(Page(), (P{"0", "1", "2", "", "", ""}));
  // On failure the first captured log line is printed, provided there is one, to show what was
  // logged instead.
  EXPECT_TRUE(log.Contains("CapturedImage-000003.jpg is a directory")) << (log.lines().empty() ? "" : log.lines()[0]);
}

TEST_F(TakePhotoGalleryTest, AHugeCounterDoesNotStallTheAlbum) {
  PutPhoto(0);
  PutPhoto(9);
  os.preferences().SetInt(TakePhotoControl::kCountKey, INT_MAX);
  OpenAlbum();
  // Trying every index below INT_MAX would mean about two billion file checks, so the page has to
  // come from the files that exist.
  EXPECT_EQ(Page(), (P{"0", "9", "", "", "", ""}));
  // Photo 9 is the last one on disk, so there is no next page, however far the counter reaches
  // beyond it.
  EXPECT_FALSE(Shown(album()->nextButton));
  // A look-alike name is no photo of that index.
  ASSERT_TRUE(os.dataFolder().Write("CapturedImage-3.jpg", *os.dataFolder().Read(TakePhotoControl::GetFilename(0))));
  control()->ReturnFromGalleryMenu();
  control()->OnClickGalleryButton();
  // Index 3 is spelled 000003 in a file name, so the unpadded file must not appear between 0 and
  // 9.
  EXPECT_EQ(Page(), (P{"0", "9", "", "", "", ""}));
}

TEST_F(TakePhotoGalleryTest, SelectingDeletingAndTheEmptySlot) {
  Taken(5);
  OpenAlbum();
  TakePhotoGallery* a = album();
  // An empty slot selects nothing.
  Tap(a->buttons[5]->node()->FindDeep("Tap")->GetComponent<engine::ui::Button>());
  // Five photos fill slots 0 to 4, so slot 5 is empty and tapping it must leave the selection
  // alone.
  EXPECT_EQ(a->currentButton, nullptr);
  EXPECT_FALSE(Shown(a->deleteButton));

  Tap(a->buttons[2]->node()->FindDeep("Tap")->GetComponent<engine::ui::Button>());
  ASSERT_EQ(a->currentButton, a->buttons[2]);
  EXPECT_TRUE(Shown(a->selectSquare));
  EXPECT_EQ(a->selectSquare->LocalPosition(), a->buttons[2]->node()->LocalPosition());
  EXPECT_TRUE(Shown(a->deleteButton));
  EXPECT_TRUE(Shown(a->enlargeButton));
  EXPECT_FALSE(Shown(a->shareButton)) << "no sharing menu on this screen";

  // This button only asks. The file is removed by Yes in the confirmation, which replaces the
  // bottom buttons and the close button while it is open.
  Tap(ButtonNamed(a->bottomButtons.get(), "deleteButton"));
  EXPECT_TRUE(Shown(a->deleteMenu));
  EXPECT_FALSE(Shown(a->bottomButtons));
  EXPECT_FALSE(Shown(a->closeButton));
  // While the confirmation is open another slot cannot be picked.
  a->OnClickImageButton(a->buttons[0]);
  EXPECT_EQ(a->currentButton, a->buttons[2]);
  Tap(ButtonNamed(a->deleteMenu.get(), "No"));
  EXPECT_TRUE(PhotoExists(2));
  EXPECT_TRUE(Shown(a->bottomButtons));

  Tap(ButtonNamed(a->bottomButtons.get(), "deleteButton"));
  Tap(ButtonNamed(a->deleteMenu.get(), "Yes"));
  EXPECT_FALSE(PhotoExists(2));
  EXPECT_EQ(Page(), (P{"0", "1", "", "3", "4", ""})) << "the page does not re-flow";
  EXPECT_FALSE(Shown(a->selectSquare));
  EXPECT_FALSE(Shown(a->deleteMenu));
  EXPECT_TRUE(Shown(a->closeButton));
  // Had the deletion lowered the counter to 4, it would point at photo 4, which still exists.
  EXPECT_EQ(TakePhotoControl::FileIndexCount(), 5) << "the counter is never lowered";
  // Rebuilt, the page closes the gap.
  control()->ReturnFromGalleryMenu();
  control()->OnClickGalleryButton();
  EXPECT_EQ(Page(), (P{"0", "1", "3", "4", "", ""}));
}

TEST_F(TakePhotoGalleryTest, TheAlbumStopsTheCameraAndTheEnlargedViewShowsTheFile) {
  Taken(2);
  OpenAlbum();
  // While the album covers the scene, finger movements must not turn the camera behind it.
  EXPECT_TRUE(cam()->stopTouchMove);
  EXPECT_FALSE(control()->wholeMenu->activeSelf());
  TakePhotoGallery* a = album();
  a->OnClickImageButton(a->buttons[1]);
  Tap(ButtonNamed(a->bottomButtons.get(), "enlargeButton"));
  ASSERT_TRUE(a->enlargeMenu->node()->activeSelf());
  EXPECT_FALSE(Shown(a->mainMenu));
  EXPECT_EQ(a->enlargeMenu->shareTitle->text(), "CapturedImage-000001.jpg");
  // The large view uses the same texture as the slot instead of loading the file a second time.
  EXPECT_EQ(a->enlargeMenu->shareImage->texture, a->buttons[1]->fullImage);
  Tap(ButtonNamed(a->enlargeMenu->node(), "Ok"));
  EXPECT_FALSE(a->enlargeMenu->node()->activeSelf());
  EXPECT_TRUE(Shown(a->mainMenu));

  Tap(ButtonNamed(a->node(), "closeButton"));
  EXPECT_FALSE(cam()->stopTouchMove);
  EXPECT_TRUE(control()->wholeMenu->activeSelf());
  EXPECT_FALSE(a->node()->activeSelf());
}

TEST_F(TakePhotoGalleryTest, SharingHandsOverThePhotoAndComesBack) {
  Taken(3);
  std::vector<TakePhotoGallery::ShareRequest> requests;
  // The builder runs while the screen is being opened, so it must be set before OpenAlbum. It
  // gives the album its share callback and returns the node that becomes the control's share menu.
  PhotoLayout::SetShareMenuBuilder([&](engine::Node* overlay, TakePhotoGallery& album) {
    album.shareMenu = [&](const TakePhotoGallery::ShareRequest& r) { requests.push_back(r); };
    return overlay->AddChild("ShareMenu");
  });
  OpenAlbum();
  // The builder is a static setting and would reach later tests. It can go now because this album
  // already holds its callback.
  PhotoLayout::SetShareMenuBuilder({});
  TakePhotoGallery* a = album();
  EXPECT_NE(control()->shareMenu.get(), nullptr);
  a->OnClickImageButton(a->buttons[2]);
  ASSERT_TRUE(Shown(a->shareButton));
  Tap(ButtonNamed(a->mainMenu.get(), "shareButton"));
  ASSERT_EQ(requests.size(), 1u);
  EXPECT_EQ(requests[0].capturedImageFileName, os.dataFolder().FullPath("CapturedImage-000002.jpg"));
  EXPECT_EQ(requests[0].capturedImage, a->buttons[2]->fullImage);
  // The request carries the album's own node and a message name, so the sharing menu can report
  // back without knowing the album.
  EXPECT_EQ(requests[0].callBackTarget, a->node());
  EXPECT_FALSE(Shown(a->mainMenu));
  // The sharing menu's return message brings the album back.
  engine::Send(requests[0].callBackTarget, requests[0].callBackFunction);
  EXPECT_TRUE(Shown(a->mainMenu));
}

}  // namespace

namespace {

TEST_F(TakePhotoGalleryTest, TheBackKeyClosesTheInnermostViewThenLeaves) {
  engine::World::RegisterScreen("MainScene", [](engine::World& w) { w.CreateNode("HubStandIn"); });
  // One full key press: down in one input frame and up in the next, with a world step after each,
  // so every call closes at most one view.
  auto back = [&] {
    input.BeginFrame();
    input.PressKey(SDLK_ESCAPE);
    input.EndFrame();
    world->Step(kDt);
    input.BeginFrame();
    input.ReleaseKey(SDLK_ESCAPE);
    input.EndFrame();
    world->Step(kDt);
  };
  Taken(2);
  OpenAlbum();
  TakePhotoGallery* a = album();
  a->OnClickImageButton(a->buttons[0]);
  a->LoadEnlargeMenu();
  back();
  EXPECT_FALSE(a->enlargeMenu->node()->activeSelf());
  EXPECT_TRUE(a->node()->activeSelf());
  a->OnClickImageButton(a->buttons[0]);
  a->OnClickDeleteButton();
  back();
  EXPECT_FALSE(Shown(a->deleteMenu));
  EXPECT_TRUE(PhotoExists(0)) << "the key cancels, it never confirms";
  // With the confirmation gone, the album itself is now the innermost view and closes.
  back();
  EXPECT_FALSE(a->node()->activeSelf());
  EXPECT_FALSE(cam()->stopTouchMove);

  control()->OnClickStopButton();
  // Lets the delayed stop take effect first, so the next key press has a frozen clock to restart.
  Frames(5);
  back();
  EXPECT_FALSE(menu()->node()->activeSelf());
  EXPECT_EQ(engine::Time::timeScale, 1.0f);
  // Nothing is open any more, so this press leaves the photo screen for the registered MainScene.
  back();
  EXPECT_EQ(world->currentScreen(), "MainScene");
  EXPECT_NE(world->Find("HubStandIn"), nullptr);
}

}  // namespace
