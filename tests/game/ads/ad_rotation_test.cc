// Which entry each interstitial request tries, and how failures move on.
#include <gtest/gtest.h>

#include "tests/game/ads/ads_fixture.h"

namespace kelvora {
namespace {

BaseData WithInterstitials(std::vector<ADS> list, ADSHOWINGTYPE type, int backupCount = 0) {
  BaseData b;
  b.InterstitialAds = std::move(list);
  b.InterstitialAdsShowingType = type;
  b.BackupRotationalInterstitialAdsCount = backupCount;
  b.RewardVideoAds = {ADS::IRONSOURCE};
  return b;
}

TEST_F(AdsTest, RotationStartsAtEntryZeroAndAdvancesEvenWhenTheSlotIsBusy) {
  MakeHub(WithInterstitials({ADS::ADMOB, ADS::VUNGLE, ADS::FACEBOOK}, ADSHOWINGTYPE::ROTATIONAL));
  hub->RequestInterstitial();
  EXPECT_EQ(hub->RequestInterstitialIndex, 0);
  EXPECT_EQ(hub->LoadedAd, ADS::LOADING);  // a placeholder network holds the slot
  hub->RequestInterstitial();              // ignored: the slot is busy …
  EXPECT_EQ(PluginManager::RotationInterstitialAdsPreference(), 1);  // … but the rotation moved on
  hub->LoadedAd = ADS::NONE;
  hub->RequestInterstitial();
  EXPECT_EQ(hub->RequestInterstitialIndex, 2);
  hub->LoadedAd = ADS::NONE;
  hub->RequestInterstitial();  // wraps
  EXPECT_EQ(hub->RequestInterstitialIndex, 0);
}

TEST_F(AdsTest, BackupRotationTriesTheGroupThenTheBackups) {
  // Entries A B C D with a rotation group of two; no adapter answers, so each attempt just
  // holds the slot until the test fails it.
  MakeHub(WithInterstitials({ADS::ADMOB, ADS::ADMOB, ADS::ADMOB, ADS::ADMOB}, ADSHOWINGTYPE::BACKUP_ROTATIONAL, 2));
  hub->RequestInterstitial();  // first request of the run: A
  hub->LoadedAd = ADS::NONE;
  hub->RequestInterstitial();  // second: B
  std::vector<int> tried{hub->RequestInterstitialIndex};
  for (int i = 0; i < 4; ++i) {
    hub->InterstitialFailover();
    tried.push_back(hub->RequestInterstitialIndex);
  }
  EXPECT_EQ(tried, (std::vector<int>{1, 0, 2, 3, 0}));  // B, A, C, D, then A again
  EXPECT_EQ(hub->BackupRotationalInterstitialAdsCountInGame, 1);
}

TEST_F(AdsTest, ListEdgeCases) {
  struct Case {
    std::vector<ADS> list;
    ADS slotAfter;
  } cases[] = {
      {{}, ADS::NONE},                                      // nothing to request
      {{ADS::NONE, ADS::LOADING}, ADS::NEWREQUEST},         // skip values only: the restart is bounded
      {{ADS::VANTREL, ADS::IRONSOURCE}, ADS::NEWREQUEST},   // entry 0 is a skip value
      {{ADS::MOPUB}, ADS::LOADING},                         // a placeholder holds the slot
      {{ADS::IRONSOURCE}, ADS::LOADING},                    // the adapter's routine runs
  };
  for (const Case& c : cases) {
    LoadScene("Ads");
    MakeHub(WithInterstitials(c.list, ADSHOWINGTYPE::NORMAL));
    hub->RequestInterstitial();
    EXPECT_EQ(hub->LoadedAd, c.slotAfter) << c.list.size();
  }
}

TEST_F(AdsTest, InterstitialLoadsThroughTheAdapterAndFailsOverOnNoFill) {
  MakeHub(WithInterstitials(Ironsource(2), ADSHOWINGTYPE::ROTATIONAL), true, {.fillRate = 0.0, .loadLatency = 0.5});
  hub->RequestInterstitial();
  RunFor(0.6);
  EXPECT_TRUE(log.Contains("IronSource Request Failed"));
  EXPECT_EQ(hub->RequestInterstitialIndex, 1);  // failed over to the next entry at once
  EXPECT_EQ(hub->LoadedAd, ADS::LOADING);
  mediation->Settings().fillRate = 1.0;
  RunFor(0.6);
  EXPECT_TRUE(log.Contains("IronSource Request Loaded"));
  EXPECT_EQ(hub->LoadedAd, ADS::IRONSOURCE);
}

TEST_F(AdsTest, TheAdapterInitialisesTheServiceWithItsKeyAndTheThreeAdUnits) {
  MakeHub(WithInterstitials(Ironsource(1), ADSHOWINGTYPE::NORMAL), true);
  EXPECT_TRUE(mediation->Initialised());
  EXPECT_EQ(mediation->AppKey(), adapter->App_ID);
  using kel::sdk::AdUnit;
  EXPECT_EQ(mediation->Units(), (std::vector<AdUnit>{AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner}));
}

// An interstitial the service still holds (the slot was freed without showing it) is taken at
// once by the next request, without a new load.
TEST_F(AdsTest, AnInterstitialAlreadyReadyIsTakenWithoutANewLoad) {
  MakeHub(WithInterstitials(Ironsource(1), ADSHOWINGTYPE::NORMAL), true, {.loadLatency = 0.1});
  hub->RequestInterstitial();
  RunFor(0.2);
  ASSERT_EQ(hub->LoadedAd, ADS::IRONSOURCE);
  ASSERT_EQ(mediation->InterstitialLoads(), 1);
  hub->LoadedAd = ADS::NONE;
  hub->RequestInterstitial();
  Frames(2);
  EXPECT_EQ(hub->LoadedAd, ADS::IRONSOURCE);
  EXPECT_EQ(mediation->InterstitialLoads(), 1);
  EXPECT_TRUE(log.Contains("Ironsource interstial loaded"));
}

TEST_F(AdsTest, LevelCompletedDelayZeroShowsOnTheNextFrame) {
  MakeHub(WithInterstitials(Ironsource(1), ADSHOWINGTYPE::NORMAL), true, {.loadLatency = 0.1});
  hub->RequestInterstitial();
  RunFor(0.2);
  ASSERT_EQ(hub->LoadedAd, ADS::IRONSOURCE);
  hub->ShowLevelCompletedInterstitialAd();
  EXPECT_FALSE(mediation->Showing());
  Frames(1);
  ASSERT_TRUE(mediation->Showing());
  EXPECT_EQ(hub->LoadedAd, ADS::NONE);
}

TEST_F(AdsTest, OfflineRunShowsNoInterstitial) {
  MakeHub(WithInterstitials(Ironsource(1), ADSHOWINGTYPE::NORMAL), false, {.loadLatency = 0.1});
  hub->RequestInterstitial();
  RunFor(1.0);
  EXPECT_EQ(hub->LoadedAd, ADS::LOADING);  // the adapter gave up: the slot stays busy for the run
  EXPECT_EQ(mediation->InterstitialLoads(), 0);
}

TEST_F(AdsTest, AlternatingLevelFailAdsAskOnTheFirstAndThirdFailure) {
  BaseData b = WithInterstitials(Ironsource(1), ADSHOWINGTYPE::NORMAL);
  b.isalterAds = true;
  MakeHub(b);
  for (int i = 0; i < 4; ++i) hub->ShowLevelFailedInterstitialAd();
  EXPECT_EQ(log.Count("Level Failed Ad Called"), 2);
  EXPECT_EQ(PluginManager::LevelFailCount(), 4);
}

}  // namespace
}  // namespace kelvora
