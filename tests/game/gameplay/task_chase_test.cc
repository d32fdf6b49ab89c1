// Whole chases in the real task scene on the virtual clock: into a vehicle, to the start beacon,
// the pop-up's OK, then a catch that ends on the result page (whose next button brings the next
// theme), or no catch and the fail page when the 61 seconds are up.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/tasks.h"
#include "game/gameplay/thief.h"
#include "game/result/level_complete.h"
#include "tests/game/gameplay/level_fixture.h"

namespace kelvora {
namespace {

class TaskChaseTest : public LevelTest {
 protected:
  void LoadTaskLevel(int theme, std::uint32_t seed) {
    store->SetInt(kKeyLevelNo, theme);
    kel::Random::InitState(seed);
    LoadScene("KelvoraGame_TaskMode", BuildTaskLevelWithHub);
    Frames(1);
    player = kel::GameObject::Find("Player")->GetComponent<EnterExitPlayer>();
    panel = PurchaseChecr::obj.Get();
  }

  EnterExitCar* Drive() {
    GameManager::ResetDamage("C1");  // each chase in a sound vehicle (a catch assesses damage)
    FaceVehicle("C1");
    Tap(panel->drivebutton);
    Frames(2);
    EnterExitCar* car = EnterExitCar::obj.Get();
    return car && car->isPlayerIn ? car : nullptr;
  }

  static void Place(EnterExitCar& car, kel::Vector3 at, kel::Vector3 facing) {
    facing.y = 0;
    car.transform().SetPositionAndRotation(at + kel::Vector3{0, 0.8f, 0}, kel::Quaternion::LookRotation(facing));
  }

  // The chosen task's start beacon and its thief.
  static kel::GameObject* Active(const char* name) {
    for (TaskTrigger* t : kel::GameObject::FindObjectsOfType<TaskTrigger>())
      if (kel::Transform* task = t->transform().Parent())
        if (kel::Transform* part = task->Find(name)) return &part->gameObject();
    return nullptr;
  }

  // Drives into the start beacon and confirms the task: the count-down runs.
  void StartTask(EnterExitCar& car) {
    kel::GameObject* start = Active("Task Start");
    ASSERT_NE(start, nullptr);
    Place(car, start->transform().Position(), car.transform().Forward());
    Frames(3);
    ASSERT_TRUE(kel::GameObject::Find("Level Canvas/Minimap")) << "the map shows at the beacon";
    RunFor(2.6);
    kel::GameObject* ok = kel::GameObject::Find("Task Canvas/TaskBg/Card/OK");
    ASSERT_NE(ok, nullptr) << "the pop-up shows 2.5 s after the beacon";
    Tap(ok);
    Frames(1);
    ASSERT_TRUE(kel::GameObject::Find("Task Canvas/TimerCanvas"));
  }

  LevelComplete* Page() { return LevelComplete::obj.Get(); }
};

TEST_F(TaskChaseTest, CatchingTheThiefCompletesThroughTheResultPageAndNextBringsTheNextTheme) {
  std::set<std::string> kinds;
  for (std::uint32_t seed = 1; seed <= 12 && kinds.size() < 2; ++seed) {
    LoadTaskLevel(1, seed);
    EnterExitCar* car = Drive();
    ASSERT_NE(car, nullptr);
    StartTask(*car);
    RunFor(3.0);  // the thief is off
    kel::GameObject* thief = Active("Thief");
    if (!thief) thief = Active("Thief Car");
    ASSERT_NE(thief, nullptr);
    kinds.insert(thief->Name());
    const auto* runner = thief->GetComponent<ThiefRunner>();
    ASSERT_TRUE(runner->Fleeing());
    EXPECT_GT(runner->CurrentSpeed(), 3.f);
    // Rammed from behind.
    const kel::Vector3 behind = thief->transform().Position() - thief->transform().Forward() * 1.5f;
    Place(*car, behind, thief->transform().Forward());
    RunFor(1.0);
    EXPECT_FALSE(runner->Enabled()) << "a caught thief stops";
    EXPECT_FALSE(Page()->LCPage->ActiveSelf()) << "the page waits two seconds";
    RunFor(1.5);
    ASSERT_TRUE(Page()->LCPage->ActiveSelf()) << thief->Name();
    EXPECT_FALSE(Page()->LevelFailBg->ActiveSelf());
    RunFor(60.0);
    EXPECT_FALSE(Page()->LevelFailBg->ActiveSelf()) << "time up after the catch fails nothing";
    kel::Transform* next = Page()->LCPage->transform().Find("Card/nxtbtns/Next");
    ASSERT_NE(next, nullptr);
    Tap(&next->gameObject());
    Frames(2);
    EXPECT_EQ(store->GetInt(kKeyLevelNo, -1), 2);
    EXPECT_TRUE(kel::GameObject::Find("Task Set 2")) << "the next theme's tasks are on";
  }
  EXPECT_EQ(kinds.size(), 2u) << "both a runner and a getaway car were caught";
}

TEST_F(TaskChaseTest, WithoutACatchTheLevelFailsWhenTheSixtyOneSecondsAreUp) {
  LoadTaskLevel(0, 3);
  EnterExitCar* car = Drive();
  ASSERT_NE(car, nullptr);
  StartTask(*car);
  // Parked out on the grass, far from the thief's streets.
  Place(*car, {220.f, 0.f, 220.f}, {1, 0, 0});
  RunFor(60.9);
  EXPECT_FALSE(Page()->LevelFailBg->ActiveSelf());
  EXPECT_FALSE(Page()->LCPage->ActiveSelf());
  RunFor(0.2);
  EXPECT_TRUE(Page()->LevelFailBg->ActiveSelf());
  EXPECT_FALSE(Page()->LCPage->ActiveSelf());
}

}  // namespace
}  // namespace kelvora
