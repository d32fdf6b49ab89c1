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
    autoplay->quitWhenDone = false;
    for (int i = 0; i < static_cast<int>(seconds * 60) && autoplay->CurrentStep() != GarageAutoplay::Step::Done; ++i) Frames(1);
    return *autoplay;
  }
  GarageAutoplay* autoplay = nullptr;
};

TEST_F(GarageAutoplayTest, DrivesAFreeVehicleThenBuysOneAndDrivesIt) {
  GameManager::AddCash(6000);
  Play();
  ASSERT_EQ(autoplay->Outcome(), "done");
  const auto& report = RunReport::Get();
  ASSERT_EQ(report["purchases"].size(), 1u);
  const std::string bought = report["purchases"][0]["vehicle"];
  EXPECT_EQ(report["purchases"][0]["by"], "cash");
  EXPECT_TRUE(GameManager::IsVUnLocked(bought));
  EXPECT_EQ(GameManager::GetAvailableCash(), 6000 - GameManager::GetCost(bought));
  // The panels as first read: the free vehicle's, then the locked one's before buying.
  ASSERT_EQ(report["panelStates"].size(), 2u);
  EXPECT_EQ(report["panelStates"][0]["offered"], nlohmann::json::array({"drive"}));
  EXPECT_EQ(report["panelStates"][1]["vehicle"], bought);
  EXPECT_EQ(report["panelStates"][1]["offered"][0], "buy");
  // It sits in the vehicle it bought, which has left its bay.
  EnterExitCar* car = EnterExitCar::obj.Get();
  ASSERT_TRUE(car && car->isPlayerIn);
  EXPECT_EQ(GameManager::SelectedVehicle, bought);
  for (ParkedLockSign* sign : kel::GameObject::FindObjectsOfType<ParkedLockSign>(true))
    if (sign->transform().Parent()->gameObject().Name() == bought) {
      EXPECT_FALSE(sign->gameObject().ActiveInHierarchy());
    }
}

TEST_F(GarageAutoplayTest, WithoutCashOrANetworkItStopsAfterTheFreeVehicle) {
  Play();
  EXPECT_EQ(autoplay->Outcome(), "no locked vehicle the cash or a video unlocks");
  EXPECT_EQ(RunReport::Get()["panelStates"].size(), 1u);
  EXPECT_TRUE(player->gameObject().ActiveSelf());  // out of the free vehicle again
  EXPECT_FALSE(RunReport::Get().contains("purchases"));
}

}  // namespace
}  // namespace kelvora
