// When a stunt level is complete: the entered vehicle coming to rest after the stunt start, once,
// never in the mission scene; and the real stunt course run over its first ramp.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "engine/core/time.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/result/level_complete.h"
#include "packages/vehicle/driving_camera.h"
#include "tests/game/gameplay/level_fixture.h"

namespace kelvora {
namespace {

// The result page, counting how often it is asked to open.
struct CountingPage : LevelComplete {
  // The override only counts and opens nothing, so a second request is seen even if a real page
  // would look the same.
  int shown = 0;
  void ShowCompletenFx() override { ++shown; }
};

CountingPage* MakePage() { return kel::GameObject::Create("LevelComplete")->AddComponent<CountingPage>(); }

struct CompletionCase {
  const char* name;
  const char* scene;
  // `started` goes to the static stunt flag and `entered` to the vehicle's isPlayerIn.
  bool started, entered;
  std::vector<kel::Vector3> path;  // the vehicle's position frame by frame
  int shown;
};

// The TEST_F tests on this fixture have no parameter, so they must not call GetParam.
class CompletionTest : public kel::test::EngineTest, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionTest, TheEnteredVehicleCompletesInTheFirstStillFrameAfterTheStart) {
  const CompletionCase& c = GetParam();
  CountingPage* page = nullptr;
  EnterExitCar* car = nullptr;
  LoadScene(c.scene, [&] {
    page = MakePage();
    car = kel::GameObject::Create("C1")->AddComponent<EnterExitCar>();
  });
  Frames(1);
  // Both flags are set after the start-up frame. Each path then begins at height 1, a change from
  // the new vehicle's 0, so its first step is not taken for rest.
  car->isPlayerIn = c.entered;
  EnterStartStunts::startedstunts = c.started;
  for (const kel::Vector3& p : c.path) {
    car->transform().SetPosition(p);
    Frames(1);
  }
  EXPECT_EQ(page->shown, c.shown);
  // The vehicle's own flag has to agree with the page, also in the cases where nothing opens.
  EXPECT_EQ(car->stundcompleted, c.shown == 1);
}

// Climbing: the height changes every frame.
const std::vector<kel::Vector3> kClimb{{0, 1, 1}, {0, 2, 2}, {0, 3, 3}, {0, 4, 4}};
// The height stays at 2 for two frames in a row, which must still open the page only once.
const std::vector<kel::Vector3> kClimbThenRest{{0, 1, 1}, {0, 2, 2}, {0, 2, 2}, {0, 2, 2}};
// Rest is judged by height alone: from the second to the third point z goes from 2 to 5 but y
// stays 2, so this completes. The later climb to 3 does not undo it.
const std::vector<kel::Vector3> kLevelGround{{0, 1, 1}, {0, 2, 2}, {0, 2, 5}, {0, 3, 6}};

// The three rows that rest but expect 0 each change one condition of the first row: the start
// flag, the entry or the scene.
INSTANTIATE_TEST_SUITE_P(
    Cases, CompletionTest,
    ::testing::Values(CompletionCase{"RestAfterTheStart", "KelvoraGame", true, true, kClimbThenRest, 1},
                      CompletionCase{"StillMovingUp", "KelvoraGame", true, true, kClimb, 0},
                      CompletionCase{"LevelGroundCompletesAtOnce", "KelvoraGame", true, true, kLevelGround, 1},
                      CompletionCase{"RestBeforeTheStart", "KelvoraGame", false, true, kClimbThenRest, 0},
                      CompletionCase{"ParkedCopyNeverCompletes", "KelvoraGame", true, false, kClimbThenRest, 0},
                      CompletionCase{"NeverInTaskMode", "KelvoraGame_TaskMode", true, true, kClimbThenRest, 0},
                      CompletionCase{"AvatarLevelToo", "Avatar1", true, true, kClimbThenRest, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// The pause page stops the game's time: a vehicle frozen in mid-air is not at rest.
TEST_F(CompletionTest, APausedRunDoesNotCompleteAndGoesOnAfterThePause) {
  CountingPage* page = nullptr;
  EnterExitCar* car = nullptr;
  LoadScene("KelvoraGame", [&] {
    page = MakePage();
    car = kel::GameObject::Create("C1")->AddComponent<EnterExitCar>();
  });
  Frames(1);
  car->isPlayerIn = true;
  EnterStartStunts::startedstunts = true;
  car->transform().SetPosition({0, 3, 10});
  Frames(1);
  kel::Time::SetTimeScale(0.f);
  // The position is the same for five frames, which would count as rest if stopped time were not
  // taken into account.
  Frames(5);
  EXPECT_EQ(page->shown, 0);
  kel::Time::SetTimeScale(1.f);
  // The height drops from 3 to 2 in the first running frame, so the vehicle is seen moving before
  // it is seen still.
  car->transform().SetPosition({0, 2, 11});
  Frames(1);
  EXPECT_EQ(page->shown, 0);
  Frames(1);  // then it lies still
  EXPECT_EQ(page->shown, 1);
}

TEST_F(CompletionTest, CompleteOpensThePageOnceForRepeatedCalls) {
  CountingPage* page = nullptr;
  EnterExitCar* car = nullptr;
  // Resting never completes in this scene, so whatever the page counts comes from the calls below.
  // They work without the start flag or a player inside.
  LoadScene("KelvoraGame_TaskMode", [&] {
    page = MakePage();
    car = kel::GameObject::Create("Thief Catcher")->AddComponent<EnterExitCar>();
  });
  Frames(1);
  car->CompleteOnMissions();
  // Both ways of completing share one guard, so mixing them still opens the page once.
  car->Complete();
  car->CompleteOnMissions();
  EXPECT_TRUE(car->stundcompleted);
  EXPECT_EQ(page->shown, 1);
}

struct PenaltyCase {
  const char* name;
  int cash;
  std::vector<const char*> touched;  // tags of what the sensor meets, in order
  // A fall-out picks one of several amounts, so a case lists all it accepts.
  std::vector<int> allowed;          // the cash left: one of these
};

class PenaltyTest : public kel::test::EngineTest, public ::testing::WithParamInterface<PenaltyCase> {};

TEST_P(PenaltyTest, RampsCostTwentyDownToTwoHundredAndAFallOutReplacesTheCash) {
  const PenaltyCase& c = GetParam();
  CountingPage* page = MakePage();
  auto* penalties = kel::GameObject::Create("C1")->AddComponent<PlayerCarReverseFall>();
  Frames(1);
  // Set after the first frame, so that nothing done at start-up replaces the case's amount.
  page->earnedStuntCash = c.cash;
  for (const char* tag : c.touched) {
    kel::GameObject* o = kel::GameObject::Create(tag);
    o->SetTag(tag);
    penalties->OnTriggerEnter(*o->AddComponent<kel::BoxCollider>());
  }
  EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), page->earnedStuntCash), c.allowed.end()) << page->earnedStuntCash;
}

// A ramp takes 20 only while the cash is above 200, and the check comes before the charge: 210
// becomes 190, while 200 stays. Three ramps take 800 to 740. A fall-out puts 100, 150 or 200 in
// place of the cash, so a ramp after it takes nothing more.
INSTANTIATE_TEST_SUITE_P(
    Cases, PenaltyTest,
    ::testing::Values(PenaltyCase{"ThreeRamps", 800, {"Ramp", "Ramp", "Ramp"}, {740}},
                      PenaltyCase{"JustAbove", 210, {"Ramp"}, {190}},
                      PenaltyCase{"AtTheFloor", 200, {"Ramp", "Ramp"}, {200}},
                      PenaltyCase{"FallOutReplaces", 700, {"Ramp", "FallOut"}, {100, 150, 200}},
                      PenaltyCase{"RampsAfterAFallOutStay", 800, {"FallOut", "Ramp"}, {100, 150, 200}},
                      PenaltyCase{"OtherObjectsCostNothing", 800, {"Untagged", "Home"}, {800}}),
    [](const auto& info) { return std::string(info.param.name); });

class TriggerTest : public kel::test::EngineTest {
 protected:
  // The scene owns the object; the reference is good until the next load.
  static kel::Collider& Body(const char* name, const char* tag) {
    kel::GameObject* o = kel::GameObject::Create(name);
    o->SetTag(tag);
    return *o->AddComponent<kel::BoxCollider>();
  }
};

TEST_F(TriggerTest, TheFollowDistanceClosesForThePlayerAndOpensTwoSecondsLater) {
  kel::vehicle::DrivingCamera* camera = nullptr;
  Triggerrrrrrr* in = nullptr;
  Exitttt* out = nullptr;
  LoadScene("KelvoraGame", [&] {
    camera = kel::GameObject::Create("Car Camera")->AddComponent<kel::vehicle::DrivingCamera>();
    in = kel::GameObject::Create("Close")->AddComponent<Triggerrrrrrr>();
    out = kel::GameObject::Create("Open")->AddComponent<Exitttt>();
    in->Camee = out->Cameee = &camera->gameObject();
  });
  Frames(1);
  // 7 is neither the close distance of 0.8 nor the open one of 6, so each write can be told apart.
  camera->tpsDistance = 7.f;
  in->OnTriggerEnter(Body("Walker", "Untagged"));
  EXPECT_EQ(camera->tpsDistance, 7.f);
  in->OnTriggerEnter(Body("C1", "Player"));
  EXPECT_EQ(camera->tpsDistance, 0.8f);
  out->OnTriggerEnter(Body("C1 Again", "Player"));
  // 1.9 seconds is before the two-second delay ends, and the further 0.2 takes it just past.
  RunFor(1.9);
  EXPECT_EQ(camera->tpsDistance, 0.8f);
  RunFor(0.2);
  EXPECT_EQ(camera->tpsDistance, 6.f);
  EXPECT_EQ(Exitttt::instance.Get(), out);
}

TEST_F(TriggerTest, AFallenCharacterRestartsTheLevelAsAFreshRun) {
  int builds = 0;
  charFail* fall = nullptr;
  LoadScene("Avatar1", [&] {
    // A reload runs this callback again, so the count tells how often the level was built.
    ++builds;
    fall = kel::GameObject::Create("Fall Zone")->AddComponent<charFail>();
  });
  Frames(1);
  // Set by hand, so that the restart is seen to clear it.
  EnterStartStunts::startedstunts = true;
  fall->OnTriggerEnter(Body("C1", "Player"));  // only the character on foot
  Frames(1);
  EXPECT_EQ(builds, 1);
  fall->OnTriggerEnter(Body("Player", "MyChar"));
  Frames(2);
  EXPECT_EQ(builds, 2);
  EXPECT_EQ(kel::SceneManager::GetActiveScene().name, "Avatar1");
  EXPECT_FALSE(EnterStartStunts::startedstunts);
}

// The real course: the driven vehicle sent up the first take-off through the stunt start.
class StuntRunTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    LoadStuntLevel();
    page = MakePage();
    FaceVehicle("C1");
    Tap(player->StartDriveBtn);
    Frames(2);
    car = EnterExitCar::obj.Get();
    // A fatal failure in the set-up skips the test body, so the tests can use `car` without
    // checking it.
    ASSERT_TRUE(car && car->isPlayerIn);
  }
  /// Puts the vehicle on the runway at `z`, facing the ramps at `speed` m/s, and lets it settle.
  void LaunchFrom(float z, float speed) {
    car->transform().SetPositionAndRotation({0, 0.6f, z}, kel::Quaternion::Identity());
    // The speed is given outright, with no throttle held, so the run goes on momentum.
    car->GetComponent<kel::Rigidbody>()->SetVelocity({0, 0, speed});
  }
  CountingPage* page = nullptr;
  EnterExitCar* car = nullptr;
};

TEST_F(StuntRunTest, OnLevelGroundBeforeTheStartTheLevelGoesOn) {
  // At a standstill the vehicle is at rest for the whole three seconds, and only the missing stunt
  // start keeps the level open.
  LaunchFrom(30.f, 0.f);
  RunFor(3.0);
  EXPECT_FALSE(EnterStartStunts::startedstunts);
  EXPECT_TRUE(car->carController->canControl);
  EXPECT_EQ(page->shown, 0);
}

TEST_F(StuntRunTest, ARunOverTheFirstRampEndsUncontrolledAndCompletesOnceAtRest) {
  LaunchFrom(100.f, 22.f);
  float highest = 0.f;
  bool startedBeforeTheTop = false;
  int cashAfterTheFirstJump = -1;  // as the vehicle rolls off the first landing
  const float firstLandingEnd = kel::GameObject::Find("Landing 1")->transform().Position().z + 15.f;
  // At most a minute of game time, so a run that never completes fails the checks below instead of
  // hanging.
  for (int i = 0; i < 60 * 60 && page->shown == 0; ++i) {
    Frames(1);
    highest = std::max(highest, car->transform().Position().y);
    // Taken once, in the first frame past the landing, because later ramps would cost cash as
    // well.
    if (cashAfterTheFirstJump < 0 && car->transform().Position().z > firstLandingEnd) cashAfterTheFirstJump = page->earnedStuntCash;
    // `highest` is a running maximum, so this holds only if the start was crossed before the
    // vehicle had ever climbed to 1.5 metres.
    if (EnterStartStunts::startedstunts && highest < 1.5f) startedBeforeTheTop = true;
  }
  EXPECT_TRUE(startedBeforeTheTop);
  EXPECT_GT(highest, 2.f);  // it went over the take-off, not to rest at its foot
  EXPECT_EQ(page->shown, 1);
  EXPECT_FALSE(car->carController->canControl);
  EXPECT_FALSE(kel::vehicle::VehicleSettings::Get().autoReset);
  // The first take-off and its landing cost cash, 20 a contact.
  EXPECT_LT(cashAfterTheFirstJump, 800);
  // With 800 at the start, one to four contacts fit: 780, 760, 740 or 720. If the vehicle never
  // passed the landing, the -1 fails here.
  EXPECT_GT(cashAfterTheFirstJump, 700);
  EXPECT_EQ(cashAfterTheFirstJump % 20, 0);
  // The vehicle goes on lying still, and those frames must not open the page again.
  RunFor(2.0);
  EXPECT_EQ(page->shown, 1);
}

}  // namespace
}  // namespace kelvora
