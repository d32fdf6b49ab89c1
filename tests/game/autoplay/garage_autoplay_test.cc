// The garage autoplay on the stunt level: on foot to a free vehicle and back out, then a
// locked vehicle bought with cash and driven — all through the player's inputs.
#include <gtest/gtest.h>

#include "game/autoplay/garage_autoplay.h"
#include "tests/game/gameplay/level_fixture.h"

namespace kelvora {
namespace {

class GarageAutoplayTest : public LevelTest {
 protected:
  /// Runs the autoplay until it is over, for at most `seconds` of game time.
  GarageAutoplay& Play(double seconds = 120) {
    LoadStuntLevel();
    kel::GameObject* go = kel::GameObject::Create("Autoplay");
    autoplay = go->AddComponent<GarageAutoplay>();
    for (int i = 0; i < static_cast<int>(seconds * 60) && autoplay->CurrentStep() != GarageAutoplay::Step::Done; ++i) Frames(1);
    return *autoplay;
  }
  GarageAutoplay* autoplay = nullptr;
};

TEST_F(GarageAutoplayTest, DrivesAFreeVehicleThenBuysOneAndDrivesIt) {
  GameManager::AddCash(6000);
  Play();
  ASSERT_EQ(autoplay->Outcome(), "done");
  const auto& purchases = autoplay->purchases;
  ASSERT_EQ(purchases.size(), 1u);
  const std::string bought = purchases[0]["vehicle"];
  EXPECT_EQ(purchases[0]["by"], "cash");
  EXPECT_TRUE(GameManager::IsVUnLocked(bought));
  EXPECT_EQ(GameManager::GetAvailableCash(), 6000 - GameManager::GetCost(bought));
  // The panels as first read: the free vehicle's, then the locked one's before buying.
  const auto& panels = autoplay->panelStates;
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0]["offered"], nlohmann::json::array({"drive"}));
  EXPECT_EQ(panels[1]["vehicle"], bought);
  EXPECT_EQ(panels[1]["offered"][0], "buy");
  // It sits in the vehicle it bought, which has left its bay.
  EnterExitCar* car = EnterExitCar::obj.Get();
  ASSERT_TRUE(car && car->isPlayerIn);
  EXPECT_EQ(GameManager::SelectedVehicle, bought);
  for (ParkedLockSign* sign : kel::GameObject::FindObjectsOfType<ParkedLockSign>(true))
    if (sign->transform().Parent()->gameObject().Name() == bought) {
      EXPECT_FALSE(sign->gameObject().ActiveInHierarchy());
    }
}

TEST_F(GarageAutoplayTest, WithoutCashOrANetworkTheVideoButtonSaysSo) {
  Play();
  EXPECT_EQ(autoplay->Outcome(), GarageAutoplay::kOffline);
  ASSERT_EQ(autoplay->panelStates.size(), 2u);
  EXPECT_EQ(autoplay->panelStates[1]["vehicle"], "C21");  // the one videos unlock
  EXPECT_EQ(Toasts(), std::vector<std::string>{"Internet Not Available"});
  EXPECT_TRUE(autoplay->purchases.empty());
  EXPECT_TRUE(player->gameObject().ActiveSelf());
}

}  // namespace
}  // namespace kelvora
