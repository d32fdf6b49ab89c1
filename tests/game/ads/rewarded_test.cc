// Rewarded videos from request to reward, on the local mediation service.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/core/game_manager.h"
#include "game/menu/purchase_checr.h"
#include "tests/game/ads/ads_fixture.h"

namespace kelvora {
namespace {

BaseData Rewarded() {
  BaseData b;
  b.RewardVideoAds = {ADS::IRONSOURCE, ADS::IRONSOURCE};
  b.RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  b.InterstitialAds = {ADS::IRONSOURCE};
  return b;
}

constexpr kel::sdk::MediationSettings kAds{.loadLatency = 1.0, .rewardedAvailableAfter = 2.0, .videoLength = 5.0};

class RewardedTest : public AdsTest {
 protected:
  /// Requests until a video is loaded.
  void LoadVideo() {
    hub->RequestRewardedVideoAd();
    for (int i = 0; i < 600 && hub->LoadedRewardedAd != ADS::IRONSOURCE; ++i) Frames(1);
    ASSERT_EQ(hub->LoadedRewardedAd, ADS::IRONSOURCE);
  }
};

TEST_F(RewardedTest, WhileNoVideoIsAvailableTheAdapterAsksOncePerFrame) {
  MakeHub(Rewarded(), true, kAds);
  hub->RequestRewardedVideoAd();
  Frames(60);
  EXPECT_EQ(log.Count("Ironsource Rewarded Ad Failed"), 60);
  RunFor(1.5);
  EXPECT_EQ(hub->LoadedRewardedAd, ADS::IRONSOURCE);
  EXPECT_TRUE(log.Contains("Ironsource Rewarded Ad Loaded"));
}

TEST_F(RewardedTest, WatchedVideoPaysOnceAndRestoresTheClock) {
  MakeHub(Rewarded(), true, kAds);
  LoadVideo();
  kel::Time::SetTimeScale(0);  // a paused page asked for it
  hub->ShowRewardedVideoAd(RewardType_Vantrel::Coins);
  EXPECT_EQ(hub->LoadedRewardedAd, ADS::NONE);
  RunFor(5.2);
  EXPECT_EQ(GameManager::GetAvailableCash(), 500);
  EXPECT_EQ(kel::Time::TimeScale(), 1.f);
  EXPECT_TRUE(log.Contains("On Rewarded Video Finished:::Coins"));
  EXPECT_NE(hub->LoadedRewardedAd, ADS::NONE);  // the next video is already being asked for
  RunFor(5.0);
  EXPECT_EQ(GameManager::GetAvailableCash(), 500);
}

TEST_F(RewardedTest, VideoClosedEarlyPaysNothingAndAsksForTheNext) {
  MakeHub(Rewarded(), true, kAds);
  LoadVideo();
  kel::Time::SetTimeScale(0);
  hub->ShowRewardedVideoAd(RewardType_Vantrel::Coins);
  RunFor(1.0);
  mediation->CloseAd();
  RunFor(1.0);
  EXPECT_EQ(GameManager::GetAvailableCash(), 0);
  EXPECT_EQ(kel::Time::TimeScale(), 0.f);
  EXPECT_NE(hub->LoadedRewardedAd, ADS::NONE);
}

TEST_F(RewardedTest, UnlockCountsDownTheVehicleInView) {
  MakeHub(Rewarded(), true, kAds);
  LoadVideo();
  PurchaseChecr::vname = "C7";
  hub->ShowRewardedVideoAd(RewardType_Vantrel::Unlock);
  RunFor(5.2);
  EXPECT_EQ(GameManager::GetVideoCount("C7"), 2);
}

TEST_F(RewardedTest, ShowBeforeAVideoIsLoadedKeepsThePlacement) {
  MakeHub(Rewarded(), true, kAds);
  hub->RequestRewardedVideoAd();
  hub->ShowRewardedVideoAd(RewardType_Vantrel::DoubleReward);
  EXPECT_EQ(hub->RewardPlacement, RewardType_Vantrel::Revive);
  EXPECT_FALSE(mediation->Showing());
}

TEST_F(RewardedTest, OfflineRunRequestsNothing) {
  MakeHub(Rewarded(), false, kAds);
  hub->RequestRewardedVideoAd();
  EXPECT_EQ(hub->LoadedRewardedAd, ADS::NONE);
  hub->ShowRewardedVideoAd(RewardType_Vantrel::Coins);
  EXPECT_FALSE(mediation->Showing());
}

}  // namespace
}  // namespace kelvora
