// The mediation stand-in on the virtual clock: fills, failures, and rewarded videos that pay
// only when played to their end.
#include <gtest/gtest.h>

#include "engine/core/time.h"
#include "sdk/mediation/local_mediation.h"
#include "tests/support/engine_fixture.h"

namespace kel::sdk {
namespace {

// Drives the local mediation by itself, with no screen, and checks when ads become available and
// which events they raise. Each test calls Start with its own settings, which adds the mediation
// to the engine, subscribes the journal before Init so that no event is missed, and starts all
// three ad units. RunFor then moves the virtual clock to just before and just after a configured
// moment. The journal holds the events in the order they came, so it also proves that a reward
// precedes the close.
class LocalMediationTest : public test::EngineTest {
 protected:
  LocalMediation& Start(MediationSettings settings) {
    auto& m = engine->AddSystem(std::make_unique<LocalMediation>(settings));
    auto& e = m.Events();
    e.rewardedVideoRewarded.Add([this](const std::string&) { journal.push_back("rewarded"); });
    e.rewardedVideoClosed.Add([this] { journal.push_back("closed"); });
    e.interstitialReady.Add([this] { journal.push_back("ready"); });
    e.interstitialLoadFailed.Add([this](const AdError&) { journal.push_back("failed"); });
    e.interstitialClosed.Add([this] { journal.push_back("i-closed"); });
    m.Init("key", {AdUnit::RewardedVideo, AdUnit::Interstitial, AdUnit::Banner});
    return m;
  }
  std::vector<std::string> journal;
};

TEST_F(LocalMediationTest, InterstitialLoadsAfterLatencyAndClosesAfterItsLength) {
  auto& m = Start({.loadLatency = 1.0, .interstitialLength = 2.0});
  m.LoadInterstitial();
  // The 1.0 s latency is bracketed: nothing is ready after 0.9 s, and the ad is there after 1.1 s.
  RunFor(0.9);
  EXPECT_FALSE(m.IsInterstitialReady());
  RunFor(0.2);
  EXPECT_TRUE(m.IsInterstitialReady());
  m.ShowInterstitial();
  // Showing uses the loaded ad up, so another one would need a new load.
  EXPECT_FALSE(m.IsInterstitialReady());
  RunFor(2.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"ready", "i-closed"}));
}

TEST_F(LocalMediationTest, NoFillFailsEveryLoad) {
  auto& m = Start({.fillRate = 0.0, .loadLatency = 0.5});
  m.LoadInterstitial();
  RunFor(0.6);
  EXPECT_EQ(journal, (std::vector<std::string>{"failed"}));
  EXPECT_FALSE(m.IsRewardedVideoAvailable());
  // Ten more seconds give the rewarded video, which fills without a load call, time to turn up if
  // the zero fill rate did not hold for it.
  RunFor(10);
  EXPECT_FALSE(m.IsRewardedVideoAvailable());
}

TEST_F(LocalMediationTest, RewardedVideoPaysBeforeClosingOnlyWhenWatchedToTheEnd) {
  auto& m = Start({.loadLatency = 1.0, .rewardedAvailableAfter = 3.0, .videoLength = 5.0});
  RunFor(2.9);
  EXPECT_FALSE(m.IsRewardedVideoAvailable());
  RunFor(0.2);
  ASSERT_TRUE(m.IsRewardedVideoAvailable());
  m.ShowRewardedVideo();
  Time::SetTimeScale(0);  // the game pauses under the ad; the ad plays on real time
  RunFor(5.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"rewarded", "closed"}));

  journal.clear();
  // The time scale is still 0 here, so the refill has to run on real time as well. The 1.1 s cover
  // the 1.0 s latency but not the 3.0 s that the first video took.
  RunFor(1.1);  // refilled after the load latency
  ASSERT_TRUE(m.IsRewardedVideoAvailable());
  m.ShowRewardedVideo();
  RunFor(1.0);
  m.CloseAd();  // closed early: no reward
  // Read without running another frame, so CloseAd has to raise the event before it returns.
  EXPECT_EQ(journal, (std::vector<std::string>{"closed"}));
}

TEST_F(LocalMediationTest, ShowingWithoutAnAdFails) {
  auto& m = Start({});
  int failures = 0;
  m.Events().rewardedVideoShowFailed.Add([&](const AdError&) { ++failures; });
  m.Events().interstitialShowFailed.Add([&](const AdError&) { ++failures; });
  m.ShowRewardedVideo();
  m.ShowInterstitial();
  // Both failures are counted with no frame in between, so each show call reports its failure
  // directly.
  EXPECT_EQ(failures, 2);
  EXPECT_FALSE(m.Showing());
}

}  // namespace
}  // namespace kel::sdk
