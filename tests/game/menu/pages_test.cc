// The small page components: the mode pop-up's staggered entrance, the attention punch, the
// page switcher and the cash display.
#include <gtest/gtest.h>

#include "engine/tween/tween.h"
#include "game/core/game_manager.h"
#include "game/menu/menu_pages.h"
#include "tests/game/menu/menu_fixture.h"

namespace kelvora {
namespace {

// Tests small components in bare scenes built by the tests themselves, with the menu fixture
// supplying the tween system and the store. PagesTest adds nothing of its own to that fixture.
// Timed behaviour is sampled by stepping frames and reading the scale or text, and where a
// component needs references, the scene code fills its public fields by hand before the first
// check.
class PagesTest : public MenuTest {};

TEST_F(PagesTest, TheModePopUpsFourButtonsStartAtTenthsOfASecond) {
  std::vector<kel::GameObject*> buttons;
  ModesPopUp* modes = nullptr;
  LoadScene("Pop", [&] {
    auto* popup = kel::GameObject::Create("Modes");
    // The pop-up stays inactive until anims is filled, so that its entrance starts with the later
    // SetActive call and frame 1 is the first after it.
    popup->SetActive(false);
    modes = popup->AddComponent<ModesPopUp>();
    for (int i = 0; i < 4; ++i) {
      auto* b = kel::GameObject::Create("B" + std::to_string(i));
      b->transform().SetParent(&popup->transform());
      modes->anims.push_back(b);
      buttons.push_back(b);
    }
  });
  modes->gameObject().SetActive(true);
  // A scale-from tween holds its object at zero until it starts, then grows it: sample each
  // button's scale just before and just after its start (frames of 1/60 s).
  auto scaleX = [&](int i) { return buttons[static_cast<std::size_t>(i)]->transform().LocalScale().x; };
  // A tenth of a second is 6 frames at 60 per second, which gives 0, 6, 12 and 18.
  const int startFrame[] = {0, 6, 12, 18};
  for (int frame = 1; frame <= 40; ++frame) {
    Frames(1);
    for (int i = 0; i < 4; ++i) {
      if (frame <= startFrame[i]) {
        EXPECT_FLOAT_EQ(scaleX(i), 0.f) << "button " << i << " frame " << frame;
      }
      // The frame right after the start is left open: button 1 must be zero up to frame 6 and
      // above zero from 8, with 7 unchecked.
      if (frame >= startFrame[i] + 2) {
        EXPECT_GT(scaleX(i), 0.f) << "button " << i << " frame " << frame;
      }
    }
  }
  RunFor(1);
  for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(scaleX(i), 1.f);
}

TEST_F(PagesTest, UIManagerShowsOneExclusivePageAndLeavesOverlaysAlone) {
  UIManager* ui = nullptr;
  LoadScene("Pages", [&] {
    ui = kel::GameObject::Create("UIManager")->AddComponent<UIManager>();
    for (auto* slot : {&ui->Menu, &ui->SelectLevel, &ui->Upgrade, &ui->Settings, &ui->Pause, &ui->LevelComplete, &ui->LevelFail})
      *slot = kel::GameObject::Create("Page");
  });
  EXPECT_EQ(UIManager::obj.Get(), ui);
  // Pause is off and LevelComplete on before the switch, so a change in either direction would be
  // seen.
  ui->Pause->SetActive(false);
  ui->ShowSettings();
  EXPECT_EQ(std::vector<bool>({ui->Menu->ActiveSelf(), ui->SelectLevel->ActiveSelf(), ui->Upgrade->ActiveSelf(), ui->Settings->ActiveSelf()}),
            std::vector<bool>({false, false, false, true}));
  EXPECT_TRUE(ui->LevelComplete->ActiveSelf());
  EXPECT_FALSE(ui->Pause->ActiveSelf());
  ui->ShowPause();
  ui->ShowLevels();
  EXPECT_EQ(std::vector<bool>({ui->Menu->ActiveSelf(), ui->SelectLevel->ActiveSelf(), ui->Upgrade->ActiveSelf(), ui->Settings->ActiveSelf()}),
            std::vector<bool>({false, true, false, false}));
  EXPECT_TRUE(ui->Pause->ActiveSelf());
}

TEST_F(PagesTest, TheCashDisplayFollowsTheBalanceInTheFrameItChanges) {
  kel::Text* text = nullptr;
  LoadScene("Level", [&] {
    auto* go = kel::GameObject::Create("Cash");
    auto* cash = go->AddComponent<CashInGame>();
    text = go->AddComponent<kel::Text>();
    cash->TotalCash = text;
  });
  GameManager::AddCash(12340);
  Frames(1);
  EXPECT_EQ(text->text, "12,340");
  GameManager::AddCash(-12000);
  Frames(1);
  EXPECT_EQ(text->text, "340");
  // The rows include the grouping edge, 999 against 1,000, and a negative amount, whose minus sign
  // takes no place in a group.
  struct Case {
    int cash;
    const char* shown;
  } cases[] = {{0, "0"}, {999, "999"}, {1000, "1,000"}, {150000, "150,000"}, {1234567, "1,234,567"}, {-2500, "-2,500"}};
  for (const Case& c : cases) EXPECT_EQ(CashInGame::FormatCash(c.cash), c.shown);
}

TEST_F(PagesTest, ButtonAnimPunchPunchesFromPointEightSecondsEveryHalfSecond) {
  kel::GameObject* button = nullptr;
  LoadScene("Punch", [&] {
    button = kel::GameObject::Create("Button");
    button->AddComponent<ButtonAnimPunch>();
  });
  auto wobbling = [&] { return std::abs(button->transform().LocalScale().x - 1.f) > 1e-4f; };
  RunFor(0.75);
  EXPECT_FALSE(wobbling());
  // This reaches 0.9 s, a tenth into the first punch due at 0.8 s.
  RunFor(0.15);
  EXPECT_TRUE(wobbling());
  RunFor(5);
  // The scale may be at rest at any one instant, so the repeat is checked by a tween still being
  // active after 5.9 s.
  EXPECT_EQ(kel::TweenSystem::Current()->ActiveCount() > 0, true);
}

}  // namespace
}  // namespace kelvora
