// The ad screen over the game: it shows while an ad plays, counts a rewarded video down, and
// its close button ends the ad; a video closed early pays nothing, one played out pays once.
#include "sdk/mediation/ad_screen.h"

#include <gtest/gtest.h>

#include "engine/ui/event_system.h"
#include "tests/support/engine_fixture.h"

namespace kel::sdk {
namespace {

// Runs the ad screen against a local mediation whose latencies and lengths are fixed, so that
// exact countdown texts can be expected. The fixture builds the event system, the mediation and
// the screen, which is handed the mediation, and then starts both ad units. A test asks the
// mediation to show an ad, runs frames so that the panel follows, and presses the close button
// through the event system. The mediation's events write into the shared journal, where both the
// kind and the order of outcomes are checked.
class AdScreenTest : public test::EngineTest {
 protected:
  AdScreenTest() {
    engine->AddSystem(std::make_unique<EventSystem>());
    mediation = &engine->AddSystem(std::make_unique<LocalMediation>(
        MediationSettings{.loadLatency = 1.0, .rewardedAvailableAfter = 1.0, .videoLength = 5.0, .interstitialLength = 5.0}));
    screen = &engine->AddSystem(std::make_unique<AdScreen>(*mediation));
    auto& e = mediation->Events();
    e.rewardedVideoRewarded.Add([this](const std::string&) { journal.push_back("rewarded"); });
    e.rewardedVideoClosed.Add([this] { journal.push_back("closed"); });
    e.interstitialClosed.Add([this] { journal.push_back("i-closed"); });
    LoadScene("Ads");
    mediation->Init("key", {AdUnit::RewardedVideo, AdUnit::Interstitial});
  }
  void ShowVideo() {
    // The video fills about one virtual second after the start. The limit of 300 frames, five
    // seconds at 1/60 s each, makes a video that never fills fail the test instead of hanging it.
    for (int i = 0; i < 300 && !mediation->IsRewardedVideoAvailable(); ++i) Frames(1);
    ASSERT_TRUE(mediation->IsRewardedVideoAvailable());
    mediation->ShowRewardedVideo();
    Frames(1);
  }
  bool On() const { return screen->Panel()->ActiveInHierarchy(); }

  LocalMediation* mediation = nullptr;
  AdScreen* screen = nullptr;
  std::vector<std::string> journal;
};

TEST_F(AdScreenTest, RewardedVideoClosedWithTheButtonPaysNothingAndOnePlayedOutPaysOnce) {
  ShowVideo();
  ASSERT_TRUE(On());
  // One frame into the 5 s video slightly less than 5 s is left, yet the text says 5, so the
  // fraction is not cut off.
  EXPECT_EQ(screen->Countdown()->text, "Reward in 5 s");
  RunFor(1.0);
  EXPECT_EQ(screen->Countdown()->text, "Reward in 4 s");
  ASSERT_TRUE(EventSystem::Current()->Click(screen->CloseButton()->gameObject()));
  // No frame has run since the click, so the closed event must be raised during the click itself.
  // The panel is only expected to go after the next frame.
  EXPECT_EQ(journal, std::vector<std::string>{"closed"});
  Frames(1);
  EXPECT_FALSE(On());

  journal.clear();
  ShowVideo();
  ASSERT_TRUE(On());
  RunFor(5.1);
  EXPECT_EQ(journal, (std::vector<std::string>{"rewarded", "closed"}));
  EXPECT_FALSE(On());
  // Two more seconds pass after the end so that a second reward or close would show up in the
  // journal.
  RunFor(2.0);
  EXPECT_EQ(journal, (std::vector<std::string>{"rewarded", "closed"}));
}

TEST_F(AdScreenTest, InterstitialShowsFullScreenUntilClosed) {
  mediation->LoadInterstitial();
  RunFor(1.1);
  ASSERT_TRUE(mediation->IsInterstitialReady());
  mediation->ShowInterstitial();
  Frames(1);
  ASSERT_TRUE(On());
  EXPECT_EQ(screen->Countdown()->text, "");
  // It covers the whole screen, so the game below takes no taps.
  EXPECT_EQ(screen->Panel()->GetComponent<RectTransform>()->ScreenRect(),
            (Rect{0, 0, static_cast<float>(Screen::Width()), static_cast<float>(Screen::Height())}));
  ASSERT_TRUE(EventSystem::Current()->Click(screen->CloseButton()->gameObject()));
  Frames(1);
  EXPECT_FALSE(On());
  EXPECT_EQ(journal, std::vector<std::string>{"i-closed"});
}

}  // namespace
}  // namespace kel::sdk
