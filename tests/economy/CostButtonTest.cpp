/*
 * Tests the price buttons ButtonAP, ButtonGP and ButtonGPAP against the points in CoinManager.
 * ConfigAmount sets the price and its label, the IsEnough calls compare it with the points and put
 * a refusal on the shared message line, and the Consume calls take the points. A click does none
 * of this: it only sends the message named in func to target, so checking and paying are left to
 * the receiver.
 */
#include "EconomyFixture.h"
#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "economy/ButtonGPAP.h"
#include "engine/ui/Button.h"
#include "engine/ui/Label.h"
#include "menu/MessageLabel.h"

namespace {

// A menu that records the click messages its cost buttons send.
class RecordingMenu : public engine::Component {
 public:
  void Awake() override {
    // Messages are matched by name, so these strings must equal the func the tests give their
    // buttons. A name without a handler is ignored.
    OnMessage("ConfirmAddOrbit", &RecordingMenu::ConfirmAddOrbit);
    OnMessage("OnClickUnlock", &RecordingMenu::OnClickUnlock);
  }
  void ConfirmAddOrbit(int price) { prices.push_back(price); }
  void OnClickUnlock() { ++unlocks; }
  std::vector<int> prices;
  int unlocks = 0;
};

class CostButtonTest : public EconomyFixture {
 protected:
  // The first share() brings the start grant, so both amounts are cleared to give each test a
  // known balance.
  void SetUp() override {
    coin = CoinManager::share();
    coin->AP = 0;
    coin->GP = 0;
  }
  // The world owns what coin, noticeLabel and message_ point to, so none of them may be used after
  // this.
  void TearDown() override { world.reset(); }
  // A cost button on a node with a toolkit button, showing its refusals on the message line.
  template <class B>
  B* MakeButton() {
    engine::Node* n = world->CreateNode("Button");
    n->AddComponent<engine::ui::Button>();
    auto* b = n->AddComponent<B>();
    b->message = messageLine();
    return b;
  }
  // Built on first use and then shared by the buttons of a test, so notice() reads the latest
  // refusal whichever button made it.
  MessageLabel* messageLine() {
    if (!message_) {
      engine::Node* n = world->CreateNode("Message");
      noticeLabel = n->AddComponent<engine::ui::Label>();
      message_ = n->AddComponent<MessageLabel>();
      message_->LabelMessage = noticeLabel;
    }
    return message_;
  }
  engine::ui::Label* Label() { return world->CreateNode("Label")->AddComponent<engine::ui::Label>(); }
  std::string notice() const { return noticeLabel ? noticeLabel->text() : std::string(); }
  // The hidden routine runs for as long as the notice is on show or fading. The text alone cannot
  // tell, as it may still be set after the fade.
  bool noticeShowing() const { return message_ && message_->IsRunning(message_->hidden); }

  CoinManager* coin = nullptr;
  engine::ui::Label* noticeLabel = nullptr;
  MessageLabel* message_ = nullptr;
};

TEST_F(CostButtonTest, ButtonGPRefusesWithItsNoticeAndTakesNothing) {
  auto* b = MakeButton<ButtonGP>();
  b->ConfigAmount(10);
  coin->GP = 9;
  EXPECT_FALSE(b->IsEnoughGP());
  EXPECT_EQ(notice(), "Not Enough GP");
  EXPECT_TRUE(noticeShowing());
  EXPECT_EQ(coin->GP, 9);
  // 40 frames of 0.05 s are 2 s.
  world->RunFrames(40, 0.05f);  // one second on show, then the fade
  EXPECT_FALSE(noticeShowing());
  // Cleared by hand so that the empty text checked below proves no new notice was written.
  noticeLabel->SetText("");
  coin->GP = 10;
  EXPECT_TRUE(b->IsEnoughGP());
  EXPECT_EQ(notice(), "") << "no notice when the player can pay";
  b->ConsumeGP();
  EXPECT_EQ(coin->GP, 0);
}

TEST_F(CostButtonTest, ButtonAPRefusesWithItsNotice) {
  auto* b = MakeButton<ButtonAP>();
  b->ConfigAmount(35);
  coin->AP = 34;
  EXPECT_FALSE(b->IsEnoughAP());
  EXPECT_EQ(notice(), "Not Enough AP");
  coin->AP = 40;
  ASSERT_TRUE(b->IsEnoughAP());
  b->ConsumeAP();
  EXPECT_EQ(coin->AP, 5);
}

TEST_F(CostButtonTest, RefusalWithoutAMessageLineIsSilent) {
  // Made without MakeButton, so message stays unset and the refusal has nowhere to go.
  auto* b = world->CreateNode("Button")->AddComponent<ButtonAP>();
  b->ConfigAmount(1);
  EXPECT_FALSE(b->IsEnoughAP());
}

TEST_F(CostButtonTest, TheNoticeIsLocalised) {
  auto& loc = engine::ui::Localization::Instance();
  // The English notice is the lookup key of the table.
  ASSERT_TRUE(loc.LoadTable("Chinese-T", R"({"Not Enough AP": "AP 不足", "Not Enough GP": "GP 不足"})"));
  loc.SetCurrentLanguage("Chinese-T");
  auto* ap = MakeButton<ButtonAP>();
  ap->ConfigAmount(1);
  EXPECT_FALSE(ap->IsEnoughAP());
  EXPECT_EQ(notice(), "AP 不足");
  auto* both = MakeButton<ButtonGPAP>();
  // GP comes first and AP second, so this costs 1 GP and no AP.
  both->ConfigAmount(1, 0);
  EXPECT_FALSE(both->IsEnoughGP());
  EXPECT_EQ(notice(), "GP 不足");
}

TEST_F(CostButtonTest, PriceLabels) {
  auto* ap = MakeButton<ButtonAP>();
  ap->amountLabel = Label();
  ap->ConfigAmount(5);
  EXPECT_EQ(ap->amountLabel->text(), "5 AP");
  ap->ConfigAmount(0);
  EXPECT_EQ(ap->amountLabel->text(), "") << "a free use shows no price";
  EXPECT_TRUE(ap->IsEnoughAP()) << "a price of 0 is paid even at 0 AP";
  EXPECT_EQ(notice(), "");

  auto* gp = MakeButton<ButtonGP>();
  gp->amountLabel = Label();
  gp->ConfigAmount(250);
  EXPECT_EQ(gp->amountLabel->text(), "250 GP");

  auto* both = MakeButton<ButtonGPAP>();
  both->amountAPLabel = Label();
  both->amountGPLabel = Label();
  // Starting from a non-empty text shows that a price of 0 blanks the label rather than leaving it
  // alone.
  both->amountAPLabel->SetText("unset");
  both->ConfigAmount(50, 0);
  EXPECT_EQ(both->amountGPLabel->text(), "50 GP");
  EXPECT_EQ(both->amountAPLabel->text(), "");
}

TEST_F(CostButtonTest, ClickSendsTheMessageToTheMenuAndTakesNoPoints) {
  engine::Node* menuNode = world->CreateNode("Menu");
  auto* menu = menuNode->AddComponent<RecordingMenu>();
  coin->AP = 50;

  auto* ap = MakeButton<ButtonAP>();
  ap->target = menuNode;
  ap->func = "ConfirmAddOrbit";
  ap->ConfigAmount(15);
  ap->OnButtonClick();
  // The price travels as the message's argument, and the 50 AP stay because a click never pays.
  EXPECT_EQ(menu->prices, std::vector<int>{15});
  EXPECT_EQ(coin->AP, 50);

  ap->func = "NoSuchHandler";  // ignored by the receiver
  ap->OnButtonClick();
  ap->target.reset();  // no receiver
  ap->OnButtonClick();
  EXPECT_EQ(menu->prices.size(), 1u);

  auto* both = MakeButton<ButtonGPAP>();
  both->target = menuNode;
  both->func = "OnClickUnlock";
  // ButtonGPAP reaches a handler that takes no argument.
  both->OnButtonClick();
  EXPECT_EQ(menu->unlocks, 1);
}

TEST_F(CostButtonTest, ClickOnADestroyedMenuIsIgnored) {
  engine::Node* menuNode = world->CreateNode("Menu");
  menuNode->AddComponent<RecordingMenu>();
  auto* ap = MakeButton<ButtonAP>();
  ap->target = menuNode;
  ap->func = "ConfirmAddOrbit";
  // The node is gone after the next Step. target does not keep it alive and tests false from then
  // on.
  menuNode->Destroy();
  world->Step(0.016f);
  ap->OnButtonClick();  // must not reach freed memory (the sanitizers watch)
  EXPECT_FALSE(ap->target);
}

TEST_F(CostButtonTest, GPAPChecksEachPriceAndRefunds) {
  auto* b = MakeButton<ButtonGPAP>();
  b->ConfigAmount(30, 5);
  // A balance equal to the price is enough, while 4 AP against 5 is one short.
  coin->GP = 30;
  coin->AP = 4;
  EXPECT_TRUE(b->IsEnoughGP());
  EXPECT_FALSE(b->IsEnoughAP());
  EXPECT_EQ(notice(), "Not Enough AP");
  coin->AP = 5;
  // Takes both prices in one call, and Refund gives both back. Neither is tied to a click.
  b->Consume();
  EXPECT_EQ(coin->GP, 0);
  EXPECT_EQ(coin->AP, 0);
  b->Refund();
  EXPECT_EQ(coin->GP, 30);
  EXPECT_EQ(coin->AP, 5);
}

TEST_F(CostButtonTest, ClickEnableSwitchesTheToolkitButtonAtOnce) {
  auto* ap = MakeButton<ButtonAP>();
  auto* tb = ap->node()->GetComponent<engine::ui::Button>();
  ap->ClickEnable(false);
  EXPECT_FALSE(tb->interactable());
  // No frame runs in between, so a blended transition would still read below 1 here.
  EXPECT_FLOAT_EQ(tb->disabledBlend(), 1.0f) << "the disabled look without a transition";
  ap->ClickEnable(true);
  EXPECT_TRUE(tb->interactable());
  EXPECT_FLOAT_EQ(tb->disabledBlend(), 0.0f);
  world->CreateNode("Bare")->AddComponent<ButtonGP>()->ClickEnable(false);  // no toolkit button: nothing
}

TEST_F(CostButtonTest, TheToolkitClickReachesTheMenuOnlyWhenEnabled) {
  engine::Node* menuNode = world->CreateNode("Menu");
  auto* menu = menuNode->AddComponent<RecordingMenu>();
  auto* ap = MakeButton<ButtonAP>();
  ap->target = menuNode;
  ap->func = "ConfirmAddOrbit";
  ap->ConfigAmount(7);
  // Without this frame the click below would not be forwarded, because the hook-up happens when
  // the component starts.
  world->Step(0.016f);  // the cost button starts and takes the toolkit button's clicks
  auto* tb = ap->node()->GetComponent<engine::ui::Button>();
  tb->Click();
  EXPECT_EQ(menu->prices, std::vector<int>{7});
  ap->ClickEnable(false);
  // The disabled toolkit button swallows the click, so the menu still holds only the first price.
  tb->Click();
  EXPECT_EQ(menu->prices.size(), 1u);
}

}  // namespace
