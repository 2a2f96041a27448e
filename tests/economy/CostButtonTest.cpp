#include "EconomyFixture.h"
#include "economy/ButtonAP.h"
#include "economy/ButtonGP.h"
#include "economy/ButtonGPAP.h"

namespace {

// A menu that records the click messages its cost buttons send.
class RecordingMenu : public engine::Component {
 public:
  void Awake() override {
    OnMessage("ConfirmAddOrbit", &RecordingMenu::ConfirmAddOrbit);
    OnMessage("OnClickUnlock", &RecordingMenu::OnClickUnlock);
  }
  void ConfirmAddOrbit(int price) { prices.push_back(price); }
  void OnClickUnlock() { ++unlocks; }
  std::vector<int> prices;
  int unlocks = 0;
};

struct Notice {
  std::string text;
  float seconds = 0;
  int count = 0;
};

class CostButtonTest : public EconomyFixture {
 protected:
  void SetUp() override {
    coin = CoinManager::share();
    coin->AP = 0;
    coin->GP = 0;
  }
  template <class B>
  B* MakeButton() {
    auto* b = world->CreateNode("Button")->AddComponent<B>();
    b->message = [this](const std::string& t, float s) {
      notice.text = t;
      notice.seconds = s;
      ++notice.count;
    };
    return b;
  }
  CoinManager* coin = nullptr;
  Notice notice;
};

TEST_F(CostButtonTest, ButtonGPRefusesWithItsNoticeAndTakesNothing) {
  auto* b = MakeButton<ButtonGP>();
  b->ConfigAmount(10);
  coin->GP = 9;
  EXPECT_FALSE(b->IsEnoughGP());
  EXPECT_EQ(notice.text, "Not Enough GP");
  EXPECT_FLOAT_EQ(notice.seconds, 1.0f);
  EXPECT_EQ(coin->GP, 9);
  coin->GP = 10;
  EXPECT_TRUE(b->IsEnoughGP());
  EXPECT_EQ(notice.count, 1) << "no notice when the player can pay";
  b->ConsumeGP();
  EXPECT_EQ(coin->GP, 0);
}

TEST_F(CostButtonTest, ButtonAPRefusesWithItsNotice) {
  auto* b = MakeButton<ButtonAP>();
  b->ConfigAmount(35);
  coin->AP = 34;
  EXPECT_FALSE(b->IsEnoughAP());
  EXPECT_EQ(notice.text, "Not Enough AP");
  coin->AP = 40;
  ASSERT_TRUE(b->IsEnoughAP());
  b->ConsumeAP();
  EXPECT_EQ(coin->AP, 5);
}

TEST_F(CostButtonTest, RefusalWithoutAMessageLineIsSilent) {
  auto* b = world->CreateNode("Button")->AddComponent<ButtonAP>();
  b->ConfigAmount(1);
  EXPECT_FALSE(b->IsEnoughAP());
}

TEST_F(CostButtonTest, TheNoticeIsLocalised) {
  auto& loc = engine::ui::Localization::Instance();
  ASSERT_TRUE(loc.LoadTable("Chinese-T", R"({"Not Enough AP": "AP 不足", "Not Enough GP": "GP 不足"})"));
  loc.SetCurrentLanguage("Chinese-T");
  auto* ap = MakeButton<ButtonAP>();
  ap->ConfigAmount(1);
  EXPECT_FALSE(ap->IsEnoughAP());
  EXPECT_EQ(notice.text, "AP 不足");
  auto* both = MakeButton<ButtonGPAP>();
  both->ConfigAmount(1, 0);
  EXPECT_FALSE(both->IsEnoughGP());
  EXPECT_EQ(notice.text, "GP 不足");
}

TEST_F(CostButtonTest, PriceLabels) {
  std::string label = "unset";
  auto* ap = MakeButton<ButtonAP>();
  ap->amountLabel = [&](const std::string& t) { label = t; };
  ap->ConfigAmount(5);
  EXPECT_EQ(label, "5 AP");
  ap->ConfigAmount(0);
  EXPECT_EQ(label, "") << "a free use shows no price";
  EXPECT_TRUE(ap->IsEnoughAP()) << "a price of 0 is paid even at 0 AP";
  EXPECT_EQ(notice.count, 0);

  auto* gp = MakeButton<ButtonGP>();
  gp->amountLabel = [&](const std::string& t) { label = t; };
  gp->ConfigAmount(250);
  EXPECT_EQ(label, "250 GP");

  std::string apLabel = "unset", gpLabel = "unset";
  auto* both = MakeButton<ButtonGPAP>();
  both->amountAPLabel = [&](const std::string& t) { apLabel = t; };
  both->amountGPLabel = [&](const std::string& t) { gpLabel = t; };
  both->ConfigAmount(50, 0);
  EXPECT_EQ(gpLabel, "50 GP");
  EXPECT_EQ(apLabel, "");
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
  both->OnButtonClick();
  EXPECT_EQ(menu->unlocks, 1);
}

TEST_F(CostButtonTest, ClickOnADestroyedMenuIsIgnored) {
  engine::Node* menuNode = world->CreateNode("Menu");
  menuNode->AddComponent<RecordingMenu>();
  auto* ap = MakeButton<ButtonAP>();
  ap->target = menuNode;
  ap->func = "ConfirmAddOrbit";
  menuNode->Destroy();
  world->Step(0.016f);
  ap->OnButtonClick();  // must not reach freed memory (the sanitizers watch)
  EXPECT_FALSE(ap->target);
}

TEST_F(CostButtonTest, GPAPChecksEachPriceAndRefunds) {
  auto* b = MakeButton<ButtonGPAP>();
  b->ConfigAmount(30, 5);
  coin->GP = 30;
  coin->AP = 4;
  EXPECT_TRUE(b->IsEnoughGP());
  EXPECT_FALSE(b->IsEnoughAP());
  EXPECT_EQ(notice.text, "Not Enough AP");
  coin->AP = 5;
  b->Consume();
  EXPECT_EQ(coin->GP, 0);
  EXPECT_EQ(coin->AP, 0);
  b->Refund();
  EXPECT_EQ(coin->GP, 30);
  EXPECT_EQ(coin->AP, 5);
}

TEST_F(CostButtonTest, ClickEnableReachesTheToolkitButton) {
  std::vector<bool> states;
  auto* ap = MakeButton<ButtonAP>();
  ap->clickable = [&](bool s) { states.push_back(s); };
  ap->ClickEnable(false);
  ap->ClickEnable(true);
  EXPECT_EQ(states, (std::vector<bool>{false, true}));
  MakeButton<ButtonGP>()->ClickEnable(false);  // no toolkit button wired: nothing happens
}

}  // namespace
