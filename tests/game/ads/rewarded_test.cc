// Rewarded videos from request to reward, on the local mediation service.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "game/core/game_manager.h"
#include "game/menu/purchase_checr.h"
#include "game/result/level_complete.h"
#include "tests/game/ads/ads_fixture.h"

namespace kelvora {
namespace {

// Both rotation slots name the same network, so a test can wait for one fixed value in
// LoadedRewardedAd whichever slot is in turn.
BaseData Rewarded() {
  BaseData b;
  b.RewardVideoAds = {ADS::IRONSOURCE, ADS::IRONSOURCE};
  b.RewardedAdsShowingType = ADSHOWINGTYPE::ROTATIONAL;
  b.InterstitialAds = {ADS::IRONSOURCE};
  return b;
}

// The waits below follow from these times: RunFor(5.2) outlasts the 5-second video, while
// RunFor(1.0) ends inside it.
constexpr kel::sdk::MediationSettings kAds{.loadLatency = 1.0, .rewardedAvailableAfter = 2.0, .videoLength = 5.0};

class RewardedTest : public AdsTest {
 protected:
  /// Requests until a video is loaded.
  void LoadVideo() {
    hub->RequestRewardedVideoAd();
    // Stops as soon as the video is loaded. The cap of 600 frames turns a video that never loads
    // into a failed assertion instead of an endless loop.
    for (int i = 0; i < 600 && hub->LoadedRewardedAd != ADS::IRONSOURCE; ++i) Frames(1);
    ASSERT_EQ(hub->LoadedRewardedAd, ADS::IRONSOURCE);
  }
};

TEST_F(RewardedTest, WhileNoVideoIsAvailableTheAdapterAsksOncePerFrame) {
  MakeHub(Rewarded(), true, kAds);
  hub->RequestRewardedVideoAd();
  Frames(60);
  // The exact count catches a skipped frame as well as a doubled request: 60 frames must log 60
  // failures.
  EXPECT_EQ(log.Count("Ironsource Rewarded Ad Failed"), 60);
  // No second request is made here, so the video that loads comes from the retries started by the
  // single call above.
  RunFor(1.5);
  EXPECT_EQ(hub->LoadedRewardedAd, ADS::IRONSOURCE);
  EXPECT_TRUE(log.Contains("Ironsource Rewarded Ad Loaded"));
}

TEST_F(RewardedTest, WatchedVideoPaysOnceAndRestoresTheClock) {
  MakeHub(Rewarded(), true, kAds);
  LoadVideo();
  kel::Time::SetTimeScale(0);  // a paused page asked for it
  hub->ShowRewardedVideoAd(RewardType_Vantrel::Coins);
  // Showing uses up the loaded video at once, before a frame has passed.
  EXPECT_EQ(hub->LoadedRewardedAd, ADS::NONE);
  // The scale is still 0 here, so the video has to play to its end without the game clock.
  RunFor(5.2);
  EXPECT_EQ(GameManager::GetAvailableCash(), 500);
  EXPECT_EQ(kel::Time::TimeScale(), 1.f);
  EXPECT_TRUE(log.Contains("On Rewarded Video Finished:::Coins"));
  EXPECT_NE(hub->LoadedRewardedAd, ADS::NONE);  // the next video is already being asked for
  // A second payout in this extra time would show as 1000 instead of 500.
  RunFor(5.0);
  EXPECT_EQ(GameManager::GetAvailableCash(), 500);
}

TEST_F(RewardedTest, VideoClosedEarlyPaysNothingAndAsksForTheNext) {
  MakeHub(Rewarded(), true, kAds);
  LoadVideo();
  kel::Time::SetTimeScale(0);
  hub->ShowRewardedVideoAd(RewardType_Vantrel::Coins);
  RunFor(1.0);
  // Closes the video after about 1 of its 5 seconds, before the reward is earned.
  mediation->CloseAd();
  RunFor(1.0);
  EXPECT_EQ(GameManager::GetAvailableCash(), 0);
  // The scale stays at the 0 set above; only a video watched to the end puts it back to 1.
  EXPECT_EQ(kel::Time::TimeScale(), 0.f);
  EXPECT_NE(hub->LoadedRewardedAd, ADS::NONE);
}

TEST_F(RewardedTest, UnlockCountsDownTheVehicleInView) {
  MakeHub(Rewarded(), true, kAds);
  LoadVideo();
  // The Unlock reward takes no vehicle argument. It finds its target through this static name,
  // which must be set before the video finishes.
  PurchaseChecr::vname = "C7";
  hub->ShowRewardedVideoAd(RewardType_Vantrel::Unlock);
  RunFor(5.2);
  EXPECT_EQ(GameManager::GetVideoCount("C7"), 2);
}

TEST_F(RewardedTest, ShowBeforeAVideoIsLoadedKeepsThePlacement) {
  MakeHub(Rewarded(), true, kAds);
  hub->RequestRewardedVideoAd();
  // No frame runs between request and show, so nothing can have loaded yet. The placement must
  // stay at Revive and not take the DoubleReward passed here.
  hub->ShowRewardedVideoAd(RewardType_Vantrel::DoubleReward);
  EXPECT_EQ(hub->RewardPlacement, RewardType_Vantrel::Revive);
  EXPECT_FALSE(mediation->Showing());
}

TEST_F(RewardedTest, OfflineRunRequestsNothing) {
  MakeHub(Rewarded(), false, kAds);
  hub->RequestRewardedVideoAd();
  EXPECT_EQ(hub->LoadedRewardedAd, ADS::NONE);
  // With nothing loaded, the show call must open no video either.
  hub->ShowRewardedVideoAd(RewardType_Vantrel::Coins);
  EXPECT_FALSE(mediation->Showing());
}

// The result page and the garage as the rewards reach them.
struct ResultPage : LevelComplete {
  // Counts the calls to UpdateCash in place of the page's own refresh.
  int refreshed = 0;
  void UpdateCash() override { ++refreshed; }
};
// The empty OnEnable and Update keep the page's own work out of the test, leaving only the repair
// callback to count.
struct Garage : PurchaseChecr {
  int repaired = 0;
  void OnEnable() override {}
  void Update() override {}
  void OnRepairCarSuccess() override { ++repaired; }
};

// One row of the table: the reward to ask for, which pages exist in the scene, and the cash and
// callback counts expected afterwards. The name becomes the test's suffix, so it must be unique
// and hold only letters, digits or underscores.
struct OutcomeCase {
  const char* name;
  RewardType_Vantrel placement;
  bool resultPage, garage;
  int cash, refreshed, repaired;
};

class RewardOutcomeTest : public RewardedTest, public ::testing::WithParamInterface<OutcomeCase> {};

TEST_P(RewardOutcomeTest, AWatchedVideoPaysTheRewardOfItsType) {
  const OutcomeCase& c = GetParam();
  MakeHub(Rewarded(), true, kAds);
  // Both pointers stay null when the case leaves the page out, and the checks below then read its
  // count as 0.
  ResultPage* page = nullptr;
  Garage* garage = nullptr;
  if (c.resultPage) {
    page = kel::GameObject::Create("LevelComplete")->AddComponent<ResultPage>();
    // DoubleReward pays this amount once more, so a case with the page expects 350 in cash and one
    // without it expects 0.
    page->earnedStuntCash = 350;
  }
  if (c.garage) garage = kel::GameObject::Create("PurchaseChecr")->AddComponent<Garage>();
  Frames(1);
  LoadVideo();
  hub->ShowRewardedVideoAd(c.placement);
  RunFor(5.2);
  EXPECT_TRUE(log.Contains("On Rewarded Video Finished:::" + std::string(RewardTypeName(c.placement))));
  EXPECT_EQ(GameManager::GetAvailableCash(), c.cash);
  EXPECT_EQ(page ? page->refreshed : 0, c.refreshed);
  EXPECT_EQ(garage ? garage->repaired : 0, c.repaired);
  EXPECT_NE(hub->LoadedRewardedAd, ADS::NONE);  // the next video is asked for in every case
}

// Each reward that needs a page is also run without it: the video still finishes, but nothing is
// paid or repaired. Revive runs with both pages present to show that it touches neither.
INSTANTIATE_TEST_SUITE_P(
    Outcomes, RewardOutcomeTest,
    ::testing::Values(OutcomeCase{"DoubleReward", RewardType_Vantrel::DoubleReward, true, false, 350, 1, 0},
                      OutcomeCase{"DoubleRewardWithNoPage", RewardType_Vantrel::DoubleReward, false, false, 0, 0, 0},
                      OutcomeCase{"WatchToRepair", RewardType_Vantrel::WatchToRepair, false, true, 0, 0, 1},
                      OutcomeCase{"WatchToRepairWithNoGarage", RewardType_Vantrel::WatchToRepair, false, false, 0, 0, 0},
                      OutcomeCase{"Revive", RewardType_Vantrel::Revive, true, true, 0, 0, 0}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvora
