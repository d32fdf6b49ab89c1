// The result pages as a player uses them: buttons pressed through the event system on the
// level's real pages, with the hub, the local mediation service, the record and the back stack,
// on the virtual clock, and the player's state in a real SQLite store in a temporary folder.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/menu/purchase_checr.h"
#include "game/native/stack_manager.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/result/level_complete.h"
#include "game/scenes/result_pages.h"
#include "game/scenes/scene_list.h"
#include "game/native/toast_popup_script.h"
#include "game/scenes/ui_kit.h"
#include "tests/game/ads/ads_fixture.h"

namespace kelvora {
namespace {

// Times are in seconds of the virtual clock. Tests run for videoLength plus half a second to be
// sure a video has ended and its reward has been paid.
constexpr kel::sdk::MediationSettings kAds{.loadLatency = 0.5, .rewardedAvailableAfter = 1.0, .videoLength = 3.0};

// The level lists hold completed-level counts at which a pop-up is due. Empty lists and a disabled
// rating give a run without offers.
BaseData WithOffers(std::vector<int> shareLevels, bool rateEnabled, std::vector<int> rateLevels) {
  BaseData b;
  b.RewardVideoAds = {ADS::IRONSOURCE};
  b.InterstitialAds = {ADS::IRONSOURCE};
  b.SharePopUp.levelNumbers = std::move(shareLevels);
  b.SharePopUp.message = "Jump the ramps with me!";
  b.RatePopUp.isEnabled = rateEnabled;
  b.RatePopUp.levelNumbers = std::move(rateLevels);
  b.RatePopUp.isNotNowButton = true;
  return b;
}

// Runs the level's real result pages with the ads hub, a file-backed preference store, the event
// system and tweens. A test calls Open first, which leaves `page` pointing at the live controller.
// Any later reload makes that pointer stale.
class ResultPagesTest : public AdsTest {
 protected:
  void SetUp() override {
    AdsTest::SetUp();
    auto file = kel::PreferenceStore::Open(dir / "prefs.db");
    // Made current before ownership moves into the member, so the current store is already the new
    // one when the member lets go of what it held. The move does not change the object's address.
    kel::PreferenceStore::SetCurrent(file.get());
    store = std::move(file);
    engine->AddSystem(std::make_unique<kel::EventSystem>());
    engine->AddSystem(std::make_unique<kel::TweenSystem>());
    // An empty Menu scene gives the home button somewhere to land.
    kel::SceneManager::AddToBuild("Menu", [] {});
  }

  // The hub and its companions, then the level scene with its result pages.
  void Open(BaseData config = WithOffers({}, false, {})) {
    // The hub has to exist before the level, whose pages use its ads, configuration and back
    // stack.
    MakeHub(std::move(config), true, kAds);
    hub->gameObject().AddComponent<StackManager>();
    hub->gameObject().AddComponent<VantrelLibHandler_Vantrel>();
    OpenLevel();
  }
  void OpenLevel(ResultPagesDef def = {}) {
    // The definition is captured by value because the builder runs again on each reload, long
    // after this call has returned. Each run adds to `builds`, which is how the tests see that a
    // level started afresh.
    LoadScene("KelvoraGame", [this, def] {
      ++builds;
      kel::GameObject* canvas = ui_kit::MakeCanvas("Level Canvas", 10);
      BuildResultPages(canvas->transform(), def);
    });
    Frames(1);
    EXPECT_TRUE(Shown("loading"));
    RunFor(1.0);  // the loading overlay goes after a second
    EXPECT_FALSE(Shown("loading"));
    // Taken again after each load, since every build of the scene makes a new controller.
    page = LevelComplete::obj.Get();
    ASSERT_NE(page, nullptr);
  }
  // Shown or hidden, by its path under the level canvas.
  kel::GameObject& Find(const std::string& path) {
    kel::Transform* t = kel::GameObject::Find("Level Canvas")->transform().Find(path);
    if (!t) ADD_FAILURE() << path;
    return t->gameObject();
  }
  // Presses the button through the event system and fails if nothing there accepts the click. The
  // extra frame lets the handler's effects, such as a scene load, take place.
  void Tap(const std::string& path) {
    ASSERT_TRUE(kel::EventSystem::Current()->Click(Find(path))) << path;
    Frames(1);
  }
  // Waits until the hub reports a loaded video, for at most 600 frames. A reward button tapped
  // before that would have no video to play.
  void LoadVideo() {
    hub->RequestRewardedVideoAd();
    for (int i = 0; i < 600 && hub->LoadedRewardedAd != ADS::IRONSOURCE; ++i) Frames(1);
    ASSERT_EQ(hub->LoadedRewardedAd, ADS::IRONSOURCE);
  }
  // Looks only at the object's own flag, so a child of a hidden page can still count as shown.
  bool Shown(const std::string& path) { return Find(path).ActiveSelf(); }
  // Press and release each get their own frame, so a second call is seen as a new press and not as
  // a key still held.
  void PressBack() {
    engine->Input().QueueKey(kel::Key::Escape, true);
    Frames(1);
    engine->Input().QueueKey(kel::Key::Escape, false);
    Frames(1);
  }

  int builds = 0;
  LevelComplete* page = nullptr;
};

// --- Pay ---

struct PayCase {
  // `paid` is what the level adds to the balance in total, including the repeat for a watched
  // video.
  const char* name;
  bool watchDoubled;
  int paid;
};

class PayTest : public ResultPagesTest, public ::testing::WithParamInterface<PayCase> {};

TEST_P(PayTest, TheLevelPaysItsCashAndADoubledRewardPaysItAgain) {
  const PayCase& c = GetParam();
  Open();
  GameManager::AddCash(300);
  // Loaded in both cases, so the tap on the doubled reward is the only difference between them.
  LoadVideo();
  page->ShowCompletenFx();
  Frames(1);
  if (c.watchDoubled) Tap("LCPage/Card/doubleRewardbtn/DoubleReward");
  // Runs the full video time in the undoubled case too, to show that nothing more is paid later
  // on.
  RunFor(kAds.videoLength + 0.5);
  EXPECT_EQ(GameManager::GetAvailableCash(), 300 + c.paid);
  // The bonus line keeps the level's own 800 even after doubling. Only the balance moves: from 300
  // to 1100, or to 1900 with the video.
  EXPECT_EQ(page->bonuscash->text, "800");
  EXPECT_EQ(page->totalcash->text, std::to_string(300 + c.paid));
  EXPECT_EQ(page->availablecash->text, std::to_string(300 + c.paid));
  EXPECT_EQ(page->_isplayeed, c.watchDoubled);
}

INSTANTIATE_TEST_SUITE_P(Runs, PayTest,
                         ::testing::Values(PayCase{"CleanRun", false, 800}, PayCase{"WatchedDoubledReward", true, 1600}),
                         [](const auto& info) { return std::string(info.param.name); });

// The store starts empty, so the balance is the level's 800 plus the video's 500.
TEST_F(ResultPagesTest, AWatchedFreeCashVideoPays500AndTheTotalShowsIt) {
  Open();
  LoadVideo();
  page->ShowCompletenFx();
  Tap("LCPage/Card/FreeCash");
  RunFor(kAds.videoLength + 0.5);
  EXPECT_EQ(GameManager::GetAvailableCash(), 1300);
  EXPECT_EQ(page->totalcash->text, "1300");
}

// --- The doubled-reward button and focus changes ---

struct FocusCase {
  // The button is turned off by a focus change only if a doubled-reward video was requested
  // earlier.
  const char* name;
  bool requested;  // the doubled-reward video was asked for before the focus change
  bool interactable;
};

class FocusTest : public ResultPagesTest, public ::testing::WithParamInterface<FocusCase> {};

TEST_P(FocusTest, AFocusChangeLeavesTheButtonOnlyUntilAVideoWasAskedForAndRefreshesTheCashLater) {
  const FocusCase& c = GetParam();
  Open();
  page->ShowCompletenFx();
  Frames(1);
  // Called directly, with no video loaded, so no ad plays and no reward changes the cash checked
  // below.
  if (c.requested) page->Reward2X();  // offline of videos: only the request is recorded
  EXPECT_TRUE(page->doublereward->Interactable());
  GameManager::AddCash(50);  // paid elsewhere while away
  engine->PostApplicationFocus(false);
  Frames(1);
  EXPECT_EQ(page->doublereward->Interactable(), c.interactable);
  RunFor(0.4);
  // The texts are refreshed with a delay: still the old 800 after 0.4 seconds, and 850 once 0.2
  // more have passed.
  EXPECT_EQ(page->totalcash->text, "800");
  RunFor(0.2);
  EXPECT_EQ(page->totalcash->text, "850");
  EXPECT_EQ(page->availablecash->text, "850");
  engine->PostApplicationFocus(true);
  Frames(1);
  // Regaining focus does not turn the button back on once it was turned off.
  EXPECT_EQ(page->doublereward->Interactable(), c.interactable);
}

INSTANTIATE_TEST_SUITE_P(Cases, FocusTest,
                         ::testing::Values(FocusCase{"NoVideoAskedFor", false, true}, FocusCase{"VideoAskedFor", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Next and retry with the share and rate pop-ups ---

struct OfferCase {
  // The expected outcome is either one or both pop-ups or a move straight to a new level, so
  // `movedOn` is true exactly where share and rate are both false.
  const char* name;
  std::vector<int> shareLevels;
  bool rateEnabled;
  std::vector<int> rateLevels;
  bool rated;
  const char* button;  // under LCPage/Card/nxtbtns
  bool share, rate, movedOn;
};

class OfferTest : public ResultPagesTest, public ::testing::WithParamInterface<OfferCase> {};

TEST_P(OfferTest, NextAndRetryOfferThePopUpsOnTheConfiguredCounts) {
  const OfferCase& c = GetParam();
  Open(WithOffers(c.shareLevels, c.rateEnabled, c.rateLevels));
  // Set on the record in memory, which is what the page consults; no save is needed.
  GameDataHandler::Instance->GameData->isRated = c.rated;
  // ShowCompletenFx raises the count before the button is pressed, so a stored 2 is compared with
  // the lists as 3.
  store->SetInt(kKeyStuntCount, 2);  // this level is the third
  page->ShowCompletenFx();
  Frames(1);
  ASSERT_EQ(LevelComplete::GetLCCount(), 3);
  Tap(std::string("LCPage/Card/nxtbtns/") + c.button);
  if (!c.movedOn) {
    // The offers open half a second later.
    EXPECT_FALSE(Shown("sharepopup") || Shown("ratepopup"));
    RunFor(0.5);
  }
  EXPECT_EQ(builds, c.movedOn ? 2 : 1);
  // After a reload `page` belongs to the old scene and the lookups would find the new level's
  // pages, so the pop-up checks must not run.
  if (c.movedOn) return;
  EXPECT_EQ(Shown("sharepopup"), c.share);
  EXPECT_EQ(Shown("ratepopup"), c.rate);
  if (c.share) {
    EXPECT_EQ(page->sharetext->text, "Jump the ramps with me!");
  }
}

// The lists are matched by membership, not as a threshold: with 2 and 4 listed, a count of 3
// offers nothing. A player who has rated loses only the rating, and both pop-ups may be due at
// once.
INSTANTIATE_TEST_SUITE_P(
    Counts, OfferTest,
    ::testing::Values(OfferCase{"NothingListed", {}, true, {}, false, "Next", false, false, true},
                      OfferCase{"ShareOnNext", {3}, false, {}, false, "Next", true, false, false},
                      OfferCase{"ShareOnRetry", {3}, false, {}, false, "Retry", true, false, false},
                      OfferCase{"ShareOnAnotherLevel", {2, 4}, false, {}, false, "Next", false, false, true},
                      OfferCase{"RateOnNext", {}, true, {3}, false, "Next", false, true, false},
                      OfferCase{"RateOnRetry", {}, true, {3}, false, "Retry", false, true, false},
                      OfferCase{"RateDisabled", {}, false, {3}, false, "Next", false, false, true},
                      OfferCase{"AlreadyRatedNeverOffersRate", {}, true, {3}, true, "Next", false, false, true},
                      OfferCase{"AlreadyRatedStillShares", {3}, true, {3}, true, "Retry", true, false, false},
                      OfferCase{"BothDue", {3}, true, {3}, false, "Next", true, true, false}),
    [](const auto& info) { return std::string(info.param.name); });

// Each way of closing gets a level of its own, because a close reloads the scene.
TEST_F(ResultPagesTest, ClosingEitherPopUpOrPressingBackClosesBothAndStartsTheLevelAfresh) {
  Open(WithOffers({1}, true, {1}));
  for (const std::string close :
       {"sharepopup/Card/LaterButton", "ratepopup/Card/LaterButton", "sharepopup/Card/ShareButton", "back"}) {
    SCOPED_TRACE(close);
    // Reset before OpenLevel, so the counter is 1 while the pop-ups are up and 2 once closing them
    // has reloaded the level.
    builds = 0;
    OpenLevel();
    // Puts the counter back, so that every round completes level 1, the count listed for both
    // offers.
    store->SetInt(kKeyStuntCount, 0);
    EnterStartStunts::startedstunts = true;
    page->ShowCompletenFx();
    Tap("LCPage/Card/nxtbtns/Next");
    RunFor(0.6);
    ASSERT_TRUE(Shown("sharepopup") && Shown("ratepopup"));
    if (close == "back") PressBack();
    else Tap(close);
    Frames(1);
    EXPECT_EQ(builds, 2);
    // Nothing the pop-ups put on the back stack outlives them.
    EXPECT_TRUE(StackManager::Registered->pages.empty());
    EXPECT_FALSE(EnterStartStunts::startedstunts);
    // Read through the static pointer, because `page` still refers to the level that was just
    // replaced.
    EXPECT_FALSE(LevelComplete::obj->LCPage->ActiveSelf());
  }
}

// --- Pause, home and retry ---

// A toast over the page's bottom row ("Internet Not Available" after a video) leaves its buttons
// pressable.
TEST_F(ResultPagesTest, AToastOverThePageLetsItsButtonsBePressed) {
  Open();
  page->ShowCompletenFx();
  Frames(1);
  kel::GameObject* toast = BuildToastPanel();
  toast->GetComponent<kel::RectTransform>()->SetAnchoredPosition({0, ToastPopupScript::kShownY});
  toast->GetComponentInChildren<kel::Text>()->text = "Internet Not Available";
  Frames(1);
  // A real tap at the retry button's place, which the toast's strip covers.
  kel::GameObject& retry = Find("LCPage/Card/nxtbtns/Retry");
  const kel::Vector2 at = retry.GetComponent<kel::RectTransform>()->ScreenRect().Center();
  // Makes sure the toast really covers the button; without the overlap the press below would prove
  // nothing.
  ASSERT_TRUE(toast->GetComponent<kel::RectTransform>()->ContainsScreenPoint(at));
  const int before = builds;
  // The press goes in as a screen position rather than through Tap, which names its target. The
  // hit test itself has to look past the toast and pick the button.
  engine->Input().QueueMouseMove(at);
  engine->Input().QueueMouseButton(0, true);
  Frames(1);
  engine->Input().QueueMouseButton(0, false);
  Frames(1);
  RunFor(1.0);
  EXPECT_EQ(builds, before + 1) << "the level starts afresh";
}

// Three ways out of the pause are tried in turn: the same button, the back key and the page's
// Resume. Each must hide the page and bring the time scale back to 1.
TEST_F(ResultPagesTest, ThePauseButtonTogglesThePauseAndTheBackButtonResumes) {
  Open();
  page->pausebtn->SetActive(true);  // driving
  Tap("pausebtn");
  EXPECT_TRUE(Shown("pausePage"));
  EXPECT_EQ(kel::Time::TimeScale(), 0.f);
  Tap("pausebtn");
  EXPECT_FALSE(Shown("pausePage"));
  EXPECT_EQ(kel::Time::TimeScale(), 1.f);
  // Escape (the back button) pauses a drive, and resumes it from the pause page.
  PressBack();
  EXPECT_TRUE(Shown("pausePage"));
  EXPECT_EQ(kel::Time::TimeScale(), 0.f);
  PressBack();
  EXPECT_FALSE(Shown("pausePage"));
  EXPECT_EQ(kel::Time::TimeScale(), 1.f);
  Tap("pausebtn");
  Tap("pausePage/Card/Resume");
  EXPECT_FALSE(Shown("pausePage"));
  EXPECT_EQ(kel::Time::TimeScale(), 1.f);
}

// The time scale and the stunt flag are global and survive the scene change, so leaving from a
// pause must reset both or the menu would open frozen.
TEST_F(ResultPagesTest, HomeFromThePauseLandsInTheMenuUnpausedWithTheRunCleared) {
  Open();
  EnterStartStunts::startedstunts = true;
  page->pausebtn->SetActive(true);
  Tap("pausebtn");
  ASSERT_EQ(kel::Time::TimeScale(), 0.f);
  Tap("pausePage/Card/Home");
  Frames(1);
  EXPECT_EQ(kel::SceneManager::GetActiveScene().name, "Menu");
  EXPECT_EQ(kel::Time::TimeScale(), 1.f);
  EXPECT_FALSE(EnterStartStunts::startedstunts);
}

// As with home, the paused clock and the stunt flag have to be undone by the retry itself. The new
// level must also come up with its pause page hidden.
TEST_F(ResultPagesTest, RetryFromThePauseReloadsTheLevelUnpausedWithTheRunCleared) {
  Open();
  EnterStartStunts::startedstunts = true;
  page->pausebtn->SetActive(true);
  Tap("pausebtn");
  Tap("pausePage/Card/Retry");
  Frames(1);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(kel::SceneManager::GetActiveScene().name, "KelvoraGame");
  EXPECT_EQ(kel::Time::TimeScale(), 1.f);
  EXPECT_FALSE(EnterStartStunts::startedstunts);
  EXPECT_FALSE(LevelComplete::obj->pausePage->ActiveSelf());
}

// The pages are opened one after another without closing the one before, so each has to take the
// focus away from a button that is still on screen.
TEST_F(ResultPagesTest, EachPageGivesItsFirstButtonTheFocusWhenItOpens) {
  Open();
  kel::EventSystem* events = kel::EventSystem::Current();
  // Waits a frame before looking, then compares the selected object itself, not just its name:
  // several pages have a button called Retry.
  const auto expectFocus = [&](const std::string& first) {
    Frames(1);
    EXPECT_EQ(events->CurrentSelectedGameObject(), &Find(first)) << first;
    EXPECT_TRUE(events->sendNavigationEvents);
  };
  page->ShowLevelFail();
  expectFocus("LevelFailBg/Card/Retry");
  page->ShowCompletenFx();
  expectFocus("LCPage/Card/nxtbtns/Next");
  page->OnPauseClick();
  expectFocus("pausePage/Card/Resume");
  page->ShowSharePopup();
  expectFocus("sharepopup/Card/ShareButton");
  // Enter presses the selected button: the share pop-up's share moves on.
  engine->Input().QueueKey(kel::Key::Return, true);
  Frames(2);
  // Open built the level once; the share button reached by Enter makes it two.
  EXPECT_EQ(builds, 2);
}

TEST_F(ResultPagesTest, ASceneMayGiveTheNextButtonItsOwnHandler) {
  Open();
  int ownNext = 0;
  builds = 0;
  // The handler replaces the page's own next action and does not run beside it. With no offers
  // configured, the page's own action would have reloaded the level and made `builds` 2.
  OpenLevel({.onNext = [&ownNext] { ++ownNext; }});
  page->ShowCompletenFx();
  Tap("LCPage/Card/nxtbtns/Next");
  RunFor(0.6);
  EXPECT_EQ(ownNext, 1);
  EXPECT_EQ(builds, 1);  // the page's own next did not run
}

TEST_F(ResultPagesTest, TheSmallButtonsOpenThePublishersPages) {
  std::vector<std::string> opened;
  // Both routes out of the application write to the same list, so web links and market links are
  // checked in the order they were pressed.
  kel::Application::SetUrlOpener([&opened](std::string_view url) { opened.emplace_back(url); });
  kel::Application::SetSchemeHandler("market", [&opened](std::string_view url) { opened.emplace_back(url); });
  Open();
  page->ShowCompletenFx();
  Tap("LCPage/Card/flikeBtn/Like");
  Tap("LCPage/Card/TryMoreBtn/MoreGames");
  page->LCPage->SetActive(false);
  page->OnPauseClick();
  Tap("pausePage/Card/MoreGames");
  page->pauseClose();
  page->ShowLevelFail();
  Tap("LevelFailBg/Card/MoreGames");
  // The result, pause and fail pages all lead to the same publisher search, which is why it is
  // expected three times.
  const std::string store = "market://search?q=pub:" + data->CommonData->MoreGames;
  EXPECT_EQ(opened, (std::vector<std::string>{page->likePageURL, store, store, store}));
}

TEST_F(ResultPagesTest, TheFailPageAsksForTheLevelFailedInterstitialEachTime) {
  BaseData config = WithOffers({}, false, {});
  config.isalterAds = true;
  Open(std::move(config));
  // The failure count is static and may already be above zero from earlier work, so only the
  // difference is checked.
  const int before = PluginManager::LevelFailCount();
  page->ShowLevelFail();
  // A repeat call while the page is already open still counts as a failure and asks for an ad
  // again. The hub then decides whether to show one.
  page->ShowLevelFail();  // a second fail volume
  EXPECT_TRUE(Shown("LevelFailBg"));
  EXPECT_EQ(PluginManager::LevelFailCount(), before + 2);
  EXPECT_EQ(log.Count("Level Failed Ad Called"), 1);  // the hub's pacing: every other failure
  // Play goes on underneath: the fail page neither pauses nor hides the driving controls.
  EXPECT_EQ(kel::Time::TimeScale(), 1.f);
}

struct DisplayCase {
  const char* name;
  bool damageDisplay;
  // With the gauge, the damage depends on the random draw and is worked out in the test, so the -1
  // in that row is never compared.
  int damage, rampJumps;  // after one level with 10 % damage before
};

class DamageDisplayTest : public ResultPagesTest, public ::testing::WithParamInterface<DisplayCase> {};

TEST_P(DamageDisplayTest, OnlyAPageWithTheGaugeAssessesDamageAndCountsARampJump) {
  const DisplayCase& c = GetParam();
  Open();
  builds = 0;
  OpenLevel({.damageDisplay = c.damageDisplay});
  PurchaseChecr::vname = "C2";
  GameManager::SetVehDamage("C2", 10);
  // Seeded twice with the same value: the first draw tells the test what the page will roll, and
  // the second seeding makes the page roll it.
  kel::Random::InitState(4);
  const int r = kel::Random::Range(20, 50);
  kel::Random::InitState(4);
  page->ShowCompletenFx();
  // With 10 stored before, the gauge page leaves 2 × 10 plus a draw of 20 to 49, so 40 to 69, well
  // below the cap of 100. Without the gauge the 10 stays.
  EXPECT_EQ(GameManager::GetVehDamage("C2"), c.damageDisplay ? 20 + r : c.damage);
  EXPECT_EQ(GameManager::RampJumpCount(), c.rampJumps);
  EXPECT_EQ(LevelComplete::GetLCCount(), 1);  // counted either way
  // The gauge's panel follows the same setting, so what the page displays and what it assesses
  // stay in step.
  EXPECT_EQ(Find("LCPage/Card/damageSet").ActiveSelf(), c.damageDisplay);
}

INSTANTIATE_TEST_SUITE_P(Pages, DamageDisplayTest,
                         ::testing::Values(DisplayCase{"WithTheGauge", true, -1, 1}, DisplayCase{"WithoutIt", false, 10, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kelvora
