// The stunt courses as scenes: the "Course" line a driver follows from beside a free vehicle
// through the stunt start to the run-out, and the jumps driven for real on the engine's
// virtual clock — each free vehicle, driven along the line at a jumping pace, clears the
// first gap and touches down on its landing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/render/render.h"
#include "game/autoplay/stunt_autoplay.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/result/level_complete.h"
#include "tests/game/gameplay/level_fixture.h"

namespace kelvora {
namespace {

// The result page, counting how often it is asked to open.
struct CountingPage : LevelComplete {
  int shown = 0;
  void ShowCompletenFx() override { ++shown; }
};

// The pace the jumps are built for: about 80 km/h on the run-up and over the jumps.
constexpr float kPace = 22.5f;

float Flat(kel::Vector3 a, kel::Vector3 b) {
  a.y = b.y = 0.f;
  return (a - b).Magnitude();
}

class CourseTest : public LevelTest, public ::testing::WithParamInterface<const char*> {
 protected:
  void Load(const std::string& scene) {
    LoadScene(scene, [scene] {
      kel::GameObject* hubObject = kel::GameObject::Create("PluginManager");
      auto* hub = hubObject->AddComponent<PluginManager>();
      hub->SetEnabled(false);
      hub->toastPopUp = kel::GameObject::Create("ToastPopUp");
      if (scene == "Avatar1")
        BuildAvatarLevel();
      else
        BuildStuntLevel();
      kel::GameObject::Create("LevelComplete")->AddComponent<CountingPage>();
    });
    Frames(1);
    player = kel::GameObject::Find("Player")->GetComponent<EnterExitPlayer>();
    page = static_cast<CountingPage*>(LevelComplete::obj.Get());
  }
  /// Gets into the parked `vehicle` through its lock panel's start-drive button.
  void Enter(const std::string& vehicle) {
    FaceVehicle(vehicle);
    Tap(player->StartDriveBtn);
    Frames(2);
    car = EnterExitCar::obj.Get();
    ASSERT_TRUE(car && car->isPlayerIn);
  }

  /// One frame of a driver following `points` from `next` on: steers at the next point,
  /// holds `pace` m/s (slower in the lot's turns), through the gamepad's stick and triggers.
  void DriveFrame(const std::vector<kel::Vector3>& points, std::size_t& next, float pace) {
    const kel::Transform& t = car->transform();
    const kel::Vector3 at = t.Position();
    while (next + 1 < points.size()) {
      const kel::Vector3 along = points[next] - (next > 0 ? points[next - 1] : at);
      const bool behind = kel::Vector3::Dot(points[next] - at, {along.x, 0, along.z}) <= 0.f;
      if (Flat(points[next], at) > 4.f && !behind) break;
      ++next;
    }
    const kel::Vector3 local = t.Rotation().Inverse() * (points[next] - at);
    const float angle = std::atan2(local.x, local.z);
    const float speed = car->GetComponent<kel::Rigidbody>()->Velocity().Magnitude();
    // Slow for a turn ahead: the sharper the angle to the next point, the lower the pace.
    const float want = std::fabs(angle) > 0.35f ? 7.f : pace;
    auto& in = engine->Input();
    in.QueueGamepadAxis(kel::GamepadAxis::LeftX, std::clamp(angle / 0.3f, -1.f, 1.f));
    in.QueueGamepadAxis(kel::GamepadAxis::RightTrigger, speed < want ? std::clamp((want - speed) * 0.5f, 0.2f, 1.f) : 0.f);
    in.QueueGamepadAxis(kel::GamepadAxis::LeftTrigger, speed > want + 2.f ? 0.6f : 0.f);
    Frames(1);
  }

  CountingPage* page = nullptr;
  EnterExitCar* car = nullptr;
};

TEST_F(CourseTest, EachLevelsLineRunsFromBesideAFreeVehicleThroughTheStartToTheRunOut) {
  for (const char* scene : {"KelvoraGame", "Avatar1"}) {
    SCOPED_TRACE(scene);
    Load(scene);
    const std::vector<kel::Vector3> points = CoursePoints();
    ASSERT_GE(points.size(), 10u);
    // Beside a vehicle every player may drive.
    float nearest = 1e9f;
    for (std::string_view name : GameManager::AlwaysUnlocked)
      if (kel::GameObject* v = kel::GameObject::Find(std::string(name))) nearest = std::min(nearest, Flat(v->transform().Position(), points[0]));
    EXPECT_LT(nearest, 8.f);
    // The line crosses the stunt start, and the ramps stand on it after the start.
    kel::GameObject* start = kel::GameObject::Find("Stunt Start");
    ASSERT_NE(start, nullptr);
    const kel::Vector3 s = start->transform().Position();
    const kel::Vector3 fwd = start->transform().Forward();
    std::size_t crossing = points.size();
    for (std::size_t i = 1; i < points.size() && crossing == points.size(); ++i)
      if (kel::Vector3::Dot(points[i - 1] - s, fwd) < 0.f && kel::Vector3::Dot(points[i] - s, fwd) >= 0.f) crossing = i;
    ASSERT_LT(crossing, points.size());
    const std::vector<kel::GameObject*> ramps = kel::GameObject::FindGameObjectsWithTag("Ramp");
    ASSERT_GE(ramps.size(), 4u);
    for (kel::GameObject* ramp : ramps) {
      EXPECT_NE(ramp->GetComponent<kel::MeshRenderer>(), nullptr) << "a ramp draws itself, to be repainted";
      EXPECT_GT(kel::Vector3::Dot(ramp->transform().Position() - s, fwd), -10.f);
    }
    // It ends on the flat run-out, well past the last ramp, short of the tyre wall.
    float lastRamp = 0.f;
    for (kel::GameObject* ramp : ramps) lastRamp = std::max(lastRamp, kel::Vector3::Dot(ramp->transform().Position() - s, fwd));
    EXPECT_GT(kel::Vector3::Dot(points.back() - s, fwd), lastRamp + 50.f);
    EXPECT_EQ(points.back().y, 0.f);
    // The named and tagged pieces the level's components look for.
    EXPECT_NE(kel::GameObject::FindWithTag("Home"), nullptr);
    EXPECT_NE(kel::GameObject::Find("CamChange2"), nullptr);
    EXPECT_FALSE(kel::GameObject::FindGameObjectsWithTag("CamChange3").empty());
    EXPECT_FALSE(kel::GameObject::FindGameObjectsWithTag("FallOut").empty());
    EXPECT_NE(kel::GameObject::FindObjectOfType<FailCheck>(), nullptr);
    EXPECT_NE(kel::GameObject::FindObjectOfType<Triggerrrrrrr>(), nullptr);
    EXPECT_NE(kel::GameObject::FindObjectOfType<Exitttt>(), nullptr);
    EXPECT_NE(kel::GameObject::FindObjectOfType<Re>(), nullptr);
  }
}

// Each free vehicle, set on the run-up and driven along the line at a jumping pace.
TEST_P(CourseTest, AFreeVehicleDrivenAtPaceClearsTheFirstGapAndLandsOnTheLanding) {
  Load("KelvoraGame");
  Enter(GetParam());
  const std::vector<kel::Vector3> points = CoursePoints();
  kel::GameObject* kicker = kel::GameObject::Find("Kicker 1");
  kel::GameObject* landing = kel::GameObject::Find("Landing 1");
  ASSERT_TRUE(kicker && landing);
  const auto halfLength = [](kel::GameObject* ramp) { return ramp->GetComponent<kel::MeshRenderer>()->mesh->GetBounds().extents.z; };
  const float lip = kicker->transform().Position().z + halfLength(kicker);
  const float landingTop = landing->transform().Position().z - halfLength(landing);
  const float landingEnd = landing->transform().Position().z + halfLength(landing);
  // On the run-up, facing the ramps, at a standstill.
  std::size_t next = 0;
  while (next < points.size() && points[next].z < 60.f) ++next;
  car->transform().SetPositionAndRotation(points[next] + kel::Vector3{0, 0.6f, -4.f}, kel::Quaternion::Identity());
  Frames(30);
  float touchdown = -1.f, highest = 0.f;
  bool flying = false;
  for (int i = 0; i < 60 * 30 && touchdown < 0.f; ++i) {
    DriveFrame(points, next, kPace);
    const kel::Vector3 p = car->transform().Position();
    highest = std::max(highest, p.y);
    int grounded = 0;
    for (int w = 0; w < car->carController->WheelCount(); ++w) grounded += car->carController->Wheel(w).grounded ? 1 : 0;
    if (p.z > lip && grounded == 0) flying = true;
    if (flying && grounded > 0) touchdown = p.z;
  }
  EXPECT_TRUE(EnterStartStunts::startedstunts);
  EXPECT_GT(highest, 3.f);
  EXPECT_GT(touchdown, landingTop) << "fell short into the gap";
  EXPECT_LT(touchdown, landingEnd) << "overshot the landing";
  EXPECT_GT(page->earnedStuntCash, 600) << "no fall-out";
}

// The vehicles free to every player (the others in the catalogue's free list wait for a
// social action): a hatchback, a coupé, a saloon and an SUV.
INSTANTIATE_TEST_SUITE_P(FreeVehicles, CourseTest, ::testing::Values("C1", "C15", "C19", "C22"),
                         [](const auto& info) { return std::string(info.param); });

class WholeCourseTest : public CourseTest {};

// The whole run as a player drives it: from beside "C1" along the line, over the jumps, to
// rest on the run-out; the level completes once, past the last landing.
TEST_P(WholeCourseTest, FromBesideAFreeVehicleToRestEndsInOneCompletion) {
  Load(GetParam());
  Enter("C1");
  const std::vector<kel::Vector3> points = CoursePoints();
  kel::GameObject* start = kel::GameObject::Find("Stunt Start");
  const kel::Vector3 s = start->transform().Position(), fwd = start->transform().Forward();
  std::size_t next = 0;
  float highest = 0.f;
  for (int i = 0; i < 60 * 90 && page->shown == 0; ++i) {
    DriveFrame(points, next, kel::Vector3::Dot(car->transform().Position() - s, fwd) < -150.f ? 12.f : kPace);
    highest = std::max(highest, car->transform().Position().y);
  }
  EXPECT_EQ(page->shown, 1);
  EXPECT_GT(highest, 4.f);
  float lastRampEnd = 0.f;
  for (kel::GameObject* ramp : kel::GameObject::FindGameObjectsWithTag("Ramp"))
    lastRampEnd = std::max(lastRampEnd, kel::Vector3::Dot(ramp->transform().Position() - s, fwd) +
                                            ramp->GetComponent<kel::MeshRenderer>()->mesh->GetBounds().extents.z);
  EXPECT_GT(kel::Vector3::Dot(car->transform().Position() - s, fwd), lastRampEnd) << "at rest on the run-out";
  RunFor(2.0);
  EXPECT_EQ(page->shown, 1);
}

INSTANTIATE_TEST_SUITE_P(Levels, WholeCourseTest, ::testing::Values("KelvoraGame", "Avatar1"),
                         [](const auto& info) { return std::string(info.param); });

// A fail volume fails the level for the player's body only, and never once the run is over.
struct FailCase {
  const char* name;
  const char* rootTag;
  bool completed;  // the driven vehicle has reported completion
  bool pageShown;  // the level-complete page is open
  bool fails;
};

class FailCheckTest : public kel::test::EngineTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(FailCheckTest, OpensTheFailPageForThePlayerUnlessTheRunIsOver) {
  const FailCase& c = GetParam();
  LevelComplete* page = nullptr;
  FailCheck* water = nullptr;
  EnterExitCar* car = nullptr;
  LoadScene("KelvoraGame", [&] {
    page = kel::GameObject::Create("LevelComplete")->AddComponent<LevelComplete>();
    page->LevelFailBg = kel::GameObject::Create("LevelFailBg");
    page->LCPage = kel::GameObject::Create("LCPage");
    water = kel::GameObject::Create("Water")->AddComponent<FailCheck>();
    car = kel::GameObject::Create("C1")->AddComponent<EnterExitCar>();
  });
  Frames(1);
  page->LevelFailBg->SetActive(false);
  page->LCPage->SetActive(c.pageShown);
  car->alreadyShownLevelComplete = c.completed;
  kel::GameObject* root = kel::GameObject::Create("Body Root");
  root->SetTag(c.rootTag);
  kel::GameObject* body = kel::GameObject::Create("Body");
  body->transform().SetParent(&root->transform(), false);
  water->OnTriggerEnter(*body->AddComponent<kel::BoxCollider>());
  EXPECT_EQ(page->LevelFailBg->ActiveSelf(), c.fails);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailCheckTest,
                         ::testing::Values(FailCase{"ThePlayersVehicleFails", "Player", false, false, true},
                                           FailCase{"AnyOtherBodyDoesNot", "Untagged", false, false, false},
                                           FailCase{"NotAfterCompletion", "Player", true, false, false},
                                           FailCase{"NotWithTheResultPageOpen", "Player", false, true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The real level: the vehicle dropped into the water fails; the character walked off the end
// of the world starts the level again as a fresh run.
TEST_F(CourseTest, TheWaterFailsTheVehicleAndTheWorldsEdgeRestartsTheCharacter) {
  int builds = 0;
  LoadScene("KelvoraGame", [&] {
    ++builds;
    BuildStuntLevelWithHub();
  });
  Frames(1);
  player = kel::GameObject::Find("Player")->GetComponent<EnterExitPlayer>();
  kel::GameObject* myChar = kel::GameObject::FindWithTag("MyChar");
  ASSERT_NE(myChar, nullptr);
  EXPECT_EQ(&myChar->transform().Root(), &player->transform());
  EXPECT_TRUE(player->gameObject().CompareTag("Player"));

  LevelComplete* result = LevelComplete::obj.Get();
  ASSERT_TRUE(result && result->LevelFailBg);
  Enter("C1");
  kel::GameObject* water = nullptr;
  for (FailCheck* f : kel::GameObject::FindObjectsOfType<FailCheck>())
    if (f->gameObject().Name() == "Water") water = &f->gameObject();
  ASSERT_NE(water, nullptr);
  car->transform().SetPositionAndRotation(water->transform().Position() + kel::Vector3{0, 3.f, 0}, kel::Quaternion::Identity());
  EXPECT_FALSE(result->LevelFailBg->ActiveSelf());
  RunFor(1.5);
  EXPECT_TRUE(result->LevelFailBg->ActiveSelf());

  // Out of the vehicle, off the end of the ground: the fall zone below restarts the level.
  kel::SceneManager::LoadScene("KelvoraGame");
  Frames(2);
  EXPECT_EQ(builds, 2);
  EnterStartStunts::startedstunts = true;
  player = kel::GameObject::Find("Player")->GetComponent<EnterExitPlayer>();
  player->transform().SetPosition({600.f, 1.f, 0.f});
  RunFor(4.0);
  EXPECT_EQ(builds, 3);
  EXPECT_FALSE(EnterStartStunts::startedstunts);
}

}  // namespace
}  // namespace kelvora
