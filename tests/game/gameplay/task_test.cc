// Task mode: the count-down's display and its time-up, the choice of task, the move to the next
// theme, the thief contacts, and whole chases in the real task scene on the virtual clock.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/gameplay/tasks.h"
#include "game/gameplay/thief.h"
#include "game/result/level_complete.h"
#include "game/scenes/task_level.h"
#include "game/scenes/vehicle_models.h"
#include "tests/game/gameplay/level_fixture.h"

namespace kelvora {
namespace {

// Checks the rules of task mode piece by piece, mostly in small scenes built by hand rather than
// in the full level. A test passes LoadScene a lambda that creates the objects and hands their
// pointers out through captured locals, steps the virtual clock with Frames or RunFor, then reads
// the pages, the timer or the store. MakePages, MakeTimer and MakeChase are the shared building
// blocks, and thief contacts are made by calling OnTriggerEnter directly instead of moving
// vehicles. The display, street map and speed tests need no scene.
struct DisplayCase {
  float seconds;
  const char* shown;
};

// Minutes are cut to a whole number before the seconds are rounded, and a rounded 60 is not
// carried over: 59.7 gives 0 minutes and 60 seconds, so 00:60, and 119.6 gives 01:60. Times below
// zero read 00:00, which matters because the last frame of a count-down overshoots.
TEST(TimerDisplay, MinutesAndRoundedSecondsOfTwoDigits) {
  const DisplayCase cases[] = {
      {61.f, "01:01"}, {59.7f, "00:60"}, {0.4f, "00:00"}, {0.6f, "00:01"}, {30.f, "00:30"},
      {60.5f, "01:01"}, {119.6f, "01:60"}, {600.f, "10:00"}, {-0.01f, "00:00"}, {-3.f, "00:00"},
  };
  for (const DisplayCase& c : cases) EXPECT_EQ(Timer::Display(c.seconds), c.shown) << c.seconds;
}

// The level's pages as the timer and the thief contacts see them.
struct Pages {
  LevelComplete* page = nullptr;
  kel::GameObject* complete = nullptr;
  kel::GameObject* fail = nullptr;
};

// Both pages start hidden, so a page found active later was shown by the code under test. The same
// two objects go to the controller and into the returned struct, so a test can read them directly.
Pages MakePages() {
  Pages p;
  p.page = kel::GameObject::Create("LevelComplete")->AddComponent<LevelComplete>();
  p.complete = kel::GameObject::Create("LCPage");
  p.fail = kel::GameObject::Create("LevelFailBg");
  p.complete->SetActive(false);
  p.fail->SetActive(false);
  p.page->LCPage = p.complete;
  p.page->LevelFailBg = p.fail;
  return p;
}

class TaskTest : public LevelTest {};

// A count-down on a text of its own, `seconds` left.
Timer* MakeTimer(float seconds) {
  // Nothing here sets TextTimer, though the tests read it, so the timer has to find the text on
  // its own object.
  kel::GameObject* go = kel::GameObject::Create("Timer");
  go->AddComponent<kel::Text>();
  Timer* timer = go->AddComponent<Timer>();
  timer->TimeCount = seconds;
  return timer;
}

// The step that crosses zero is still taken in full, and only then does the counting stop. Six
// frames give three to cross and three to show that nothing moves any more.
TEST_F(TaskTest, TheCountDownGoesBelowZeroOnceThenStandsStillAndFailsOnce) {
  Pages pages;
  Timer* timer = nullptr;
  LoadScene("Count", [&] {
    pages = MakePages();
    timer = MakeTimer(0.04f);  // frames are 1/60 s: 0.0233, 0.0067, -0.01, then still
  });
  std::vector<float> seen;
  for (int i = 0; i < 6; ++i) {
    Frames(1);
    seen.push_back(timer->TimeCount);
  }
  ASSERT_EQ(seen.size(), 6u);
  EXPECT_NEAR(seen[0], 0.04f - 1.f / 60.f, 1e-4f);
  EXPECT_NEAR(seen[2], 0.04f - 3.f / 60.f, 1e-4f);
  EXPECT_LT(seen[2], 0.f);
  // Compared exactly, unlike the values above: no further subtraction may happen at all.
  for (std::size_t i = 3; i < seen.size(); ++i) EXPECT_EQ(seen[i], seen[2]);
  EXPECT_TRUE(pages.fail->ActiveSelf());
  // Once is false after the time-up has been acted on; it stays true in the next test, where the
  // complete page holds the failure back.
  EXPECT_FALSE(timer->Once);
  EXPECT_FALSE(timer->TextTimer->Enabled());
  EXPECT_EQ(timer->TextTimer->text, "00:00");
}

TEST_F(TaskTest, TimeUpWithTheCompletePageShowingDoesNotFail) {
  Pages pages;
  Timer* timer = nullptr;
  LoadScene("Count", [&] {
    pages = MakePages();
    timer = MakeTimer(0.05f);
  });
  Frames(1);  // the result controller hides its page when it starts
  pages.complete->SetActive(true);
  // About 0.033 s are left after the first frame and ten frames take about 0.167 s, so the time
  // runs out while the complete page is up.
  Frames(10);
  EXPECT_FALSE(pages.fail->ActiveSelf());
  EXPECT_TRUE(timer->Once);
  EXPECT_TRUE(timer->TextTimer->Enabled());
  EXPECT_EQ(timer->TextTimer->text, "00:00");
}

TEST_F(TaskTest, TheChosenTaskIsTheOnlyOneActiveAndOneTaskIsAlwaysTaskZero) {
  for (int tasks : {1, 5}) {
    for (std::uint32_t seed = 1; seed <= 12; ++seed) {
      kel::Random::InitState(seed);
      std::vector<kel::GameObject*> all;
      LoadScene("Tasks", [&] {
        auto* chooser = kel::GameObject::Create("Theme Tasks")->AddComponent<TasksOn>();
        for (int i = 0; i < tasks; ++i) {
          kel::GameObject* task = kel::GameObject::Create("Task " + std::to_string(i));
          // Starts inactive, so the one active task can only have been switched on by the chooser.
          task->SetActive(false);
          chooser->AllTasksInEachTheme.push_back(task);
          all.push_back(task);
        }
      });
      Frames(1);
      // TaskNum is static and outlives the scene, so it is read after the new chooser has had a
      // frame to run.
      const int n = TasksOn::TaskNum;
      ASSERT_GE(n, 0);
      ASSERT_LT(n, tasks);
      if (tasks == 1) {
        EXPECT_EQ(n, 0) << seed;
      }
      for (int i = 0; i < tasks; ++i) EXPECT_EQ(all[static_cast<std::size_t>(i)]->ActiveSelf(), i == n) << seed;
    }
  }
}

// Themes 0 to 3 follow one another and 3 goes back to 0. A stored number past the last theme also
// leads to 0, which a plain remainder would not give: (9 + 1) % 4 is 2.
TEST_F(TaskTest, NextRunsTheThemesInACycleAndReloadsAsAFreshRun) {
  const struct {
    int stored, next;
  } cases[] = {{0, 1}, {1, 2}, {2, 3}, {3, 0}, {4, 0}, {9, 0}};
  int builds = 0;
  for (const auto& c : cases) {
    LoadScene("KelvoraGame_TaskMode", [&] {
      ++builds;
      kel::GameObject::Create("Result")->AddComponent<OnlyTaskComplete>();
    });
    // Taken after the first load, so the difference counts the reload alone.
    const int before = builds;
    store->SetInt(kKeyLevelNo, c.stored);
    // Set on purpose, to show that the reload clears what an earlier run left behind.
    EnterStartStunts::startedstunts = true;
    kel::GameObject::FindObjectOfType<OnlyTaskComplete>()->OnNextClick();
    Frames(1);
    EXPECT_EQ(store->GetInt(kKeyLevelNo, -1), c.next) << c.stored;
    EXPECT_EQ(builds, before + 1) << "the scene is loaded again";
    EXPECT_FALSE(EnterStartStunts::startedstunts);
  }
}

// A vehicle that has caught nothing yet, and a thief on foot or a thief vehicle to catch.
struct Chase {
  Pages pages;
  EnterExitCar* car = nullptr;
  // Handed to the vehicle's OnTriggerEnter: a thief on foot is caught by the vehicle's handler,
  // while the getaway car handles the contact itself and is given carBody.
  kel::CapsuleCollider* runnerBody = nullptr;
  ThiefRunner* runner = nullptr;
  ThiefCarBlast* getaway = nullptr;
  kel::BoxCollider* getawayVolume = nullptr;
  kel::BoxCollider* carBody = nullptr;
};

// Counts the calls instead of showing anything. The base method is not called, so a repeated call
// shows up as a count above 1 and not as a visible page.
struct CountingPage : LevelComplete {
  int shown = 0;
  void ShowCompletenFx() override { ++shown; }
};

// Builds its pages itself because the controller has to be a CountingPage; the tests cast page
// back to that type without a check, so the two must stay in step.
Chase MakeChase() {
  Chase c;
  c.pages.page = kel::GameObject::Create("LevelComplete")->AddComponent<CountingPage>();
  c.pages.complete = kel::GameObject::Create("LCPage");
  c.pages.fail = kel::GameObject::Create("LevelFailBg");
  c.pages.complete->SetActive(false);
  c.pages.fail->SetActive(false);
  c.pages.page->LCPage = c.pages.complete;
  c.pages.page->LevelFailBg = c.pages.fail;
  kel::GameObject* car = kel::GameObject::Create("C1");
  car->SetTag("Player");
  c.car = car->AddComponent<EnterExitCar>();
  c.carBody = car->AddComponent<kel::BoxCollider>();
  kel::GameObject* thief = kel::GameObject::Create("Thief");
  thief->transform().SetPosition({50.f, 0.f, 0.f});  // out of reach: only the test's contacts count
  thief->SetTag("Thief");
  c.runnerBody = thief->AddComponent<kel::CapsuleCollider>();
  c.runnerBody->isTrigger = true;
  c.runner = thief->AddComponent<ThiefRunner>();
  kel::GameObject* getaway = kel::GameObject::Create("Thief Car");
  getaway->transform().SetPosition({-50.f, 0.f, 0.f});
  c.getawayVolume = getaway->AddComponent<kel::BoxCollider>();
  c.getawayVolume->isTrigger = true;
  c.getaway = getaway->AddComponent<ThiefCarBlast>();
  c.getaway->CarBlastParticle = kel::GameObject::Create("Blast");
  // Hidden at first, so that finding it active proves the contact was accepted.
  c.getaway->CarBlastParticle->SetActive(false);
  return c;
}

TEST_F(TaskTest, ThiefContactsWhileTheFailPageShowsAreIgnoredAndRepeatedOnesGiveOnePage) {
  const struct {
    const char* name;
    bool failShown;
    bool getaway;
    int contacts;
    int pages;
  } cases[] = {
      {"RunnerOnce", false, false, 1, 1},    {"RunnerThrice", false, false, 3, 1}, {"RunnerFailShown", true, false, 2, 0},
      {"GetawayOnce", false, true, 1, 1},    {"GetawayThrice", false, true, 3, 1}, {"GetawayFailShown", true, true, 2, 0},
  };
  for (const auto& c : cases) {
    Chase chase;
    LoadScene("KelvoraGame_TaskMode", [&] { chase = MakeChase(); });
    Frames(1);
    chase.pages.fail->SetActive(c.failShown);
    // Contacts come 0.5 s apart, so three of them fall at 0, 0.5 and 1.0 s, all before the first
    // catch's two-second wait is over.
    for (int i = 0; i < c.contacts; ++i) {
      if (c.getaway)
        chase.getaway->OnTriggerEnter(*chase.carBody);
      else
        chase.car->OnTriggerEnter(*chase.runnerBody);
      RunFor(0.5);
    }
    // Makes 3 s since the last contact, long enough for a second page to appear if a repeated
    // contact had started one.
    RunFor(2.5);
    auto* page = static_cast<CountingPage*>(chase.pages.page);
    EXPECT_EQ(page->shown, c.pages) << c.name;
    if (c.getaway) {
      EXPECT_EQ(chase.getaway->CarBlastParticle->ActiveSelf(), !c.failShown) << c.name;
    } else {
      EXPECT_EQ(chase.runnerBody->Enabled(), c.failShown) << c.name << ": a caught thief takes no more contacts";
      EXPECT_EQ(chase.runner->Enabled(), c.failShown) << c.name << ": a caught thief stops running";
    }
  }
}

// The complete page is due two seconds after a catch, but the timer has only about 1.48 s left at
// that moment. The time-up comes first and the pending page must then give way; running 3 s covers
// both events.
TEST_F(TaskTest, ACatchInTheLastTwoSecondsEndsOnTheFailPageAlone) {
  for (bool getaway : {false, true}) {
    Chase chase;
    Timer* timer = nullptr;
    LoadScene("KelvoraGame_TaskMode", [&] {
      chase = MakeChase();
      timer = MakeTimer(1.5f);
    });
    Frames(1);
    if (getaway)
      chase.getaway->OnTriggerEnter(*chase.carBody);
    else
      chase.car->OnTriggerEnter(*chase.runnerBody);
    RunFor(3.0);
    EXPECT_TRUE(chase.pages.fail->ActiveSelf()) << getaway;
    EXPECT_EQ(static_cast<CountingPage*>(chase.pages.page)->shown, 0) << getaway << ": one page, the fail page";
  }
}

TEST(StreetMap, RoutesTakeTheShortestWayAlongTheStreets) {
  const std::shared_ptr<StreetMap> map = AvatarStreets();
  ASSERT_EQ(map->crossings.size(), 9u);
  // Crossings row by row from the south-west: 0 1 2 / 3 4 5 / 6 7 8.
  EXPECT_EQ(map->Route(0, 0), (std::vector<int>{0}));
  EXPECT_EQ(map->Route(0, 2), (std::vector<int>{0, 1, 2}));
  // Four streets with both end crossings make five entries. Only the length is checked, as several
  // ways are equally short.
  EXPECT_EQ(map->Route(0, 8).size(), 5u);
  EXPECT_EQ(map->Nearest({60.f, 0.f, 70.f}), 8);
}

TEST(ThiefSpeed, AGetawayCarIsFasterThanTheSlowestVehicleAndSlowerThanTheFastest) {
  float slowest = 1e9f, fastest = 0.f;
  for (int i = 0; i < kVehicleCount; ++i) {
    slowest = std::min(slowest, HandlingOf(i).maxSpeedKmh);
    fastest = std::max(fastest, HandlingOf(i).maxSpeedKmh);
  }
  // Together the two margins need more than 20 km/h between the slowest and the fastest vehicle,
  // so a change to the handling table or to the thief's speed can break either one.
  EXPECT_GT(ThiefCarSpeedKmh(), slowest + 10.f);
  EXPECT_LT(ThiefCarSpeedKmh(), fastest - 10.f);
}

}  // namespace
}  // namespace kelvora
