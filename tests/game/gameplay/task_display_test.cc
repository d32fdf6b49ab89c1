// The task scene in a window: the task pop-up's OK as drawn takes a real mouse click, and the
// keyboard's Enter and the gamepad's A press it too (the pop-up has the focus); the count-down
// then runs on its overlay.
#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/ui/ui.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/tasks.h"
#include "tests/engine/render/display_fixture.h"
#include "tests/game/gameplay/level_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

class TaskDisplayTest : public kel::test::DisplayTest {
 protected:
  void SetUp() override { store = PrepareLevelEngine(*engine); }

  // The task level in a window, the player driving "C1" into the chosen task's start beacon
  // until the pop-up shows.
  kel::GameObject* OpenPopUp(int theme) {
    kel::Application::Configure({.productName = "Kelvora", .persistentDataPath = dir.Path()});
    OpenWindow(1280, 720);
    store->SetInt(kKeyLevelNo, theme);
    kel::Random::InitState(7);
    LoadScene("KelvoraGame_TaskMode", BuildTaskLevelWithHub);
    RunFor(1.05);  // the loading overlay goes
    auto* player = kel::GameObject::Find("Player")->GetComponent<EnterExitPlayer>();
    const kel::Transform& t = kel::GameObject::Find("C1")->transform();
    const kel::Vector3 nose = t.Position() + t.Forward() * 3.3f;
    player->transform().SetPositionAndRotation({nose.x, 0.f, nose.z}, kel::Quaternion::LookRotation(-t.Forward()));
    Frames(3);
    kel::EventSystem::Current()->Click(*player->StartDriveBtn.Get());
    Frames(2);
    EnterExitCar* car = EnterExitCar::obj.Get();
    if (!car || !car->isPlayerIn) return nullptr;
    kel::GameObject* start = nullptr;
    for (TaskTrigger* trigger : kel::GameObject::FindObjectsOfType<TaskTrigger>()) start = &trigger->gameObject();
    if (!start) return nullptr;
    car->transform().SetPositionAndRotation(start->transform().Position() + kel::Vector3{0, 0.8f, 0}, car->transform().Rotation());
    RunFor(2.7);
    return kel::GameObject::Find("Task Canvas/TaskBg/Card/OK");
  }

  bool CountingDown() {
    Timer* timer = kel::GameObject::FindObjectOfType<Timer>();
    return timer && timer->TimeCount < 61.f && !kel::GameObject::Find("Task Canvas/TaskBg");
  }

  kel::test::TempDir dir;
  std::unique_ptr<kel::PreferenceStore> store;
};

TEST_F(TaskDisplayTest, ClickingTheDrawnOkStartsTheCountDown) {
  kel::GameObject* ok = OpenPopUp(0);
  ASSERT_NE(ok, nullptr);
  const kel::Rect r = ok->GetComponent<kel::RectTransform>()->ScreenRect();
  const int x = static_cast<int>(r.Center().x), y = window->Height() - static_cast<int>(r.Center().y);
  PushClick(x, y, true);
  Frames(1);
  PushClick(x, y, false);
  Frames(3);
  EXPECT_TRUE(CountingDown());
  EXPECT_EQ(kel::EventSystem::Current()->ClickLog().back(), "Task Canvas/TaskBg/Card/OK");
}

TEST_F(TaskDisplayTest, EnterPressesTheOkThatHasTheFocus) {
  kel::GameObject* ok = OpenPopUp(1);
  ASSERT_NE(ok, nullptr);
  Frames(1);
  EXPECT_EQ(kel::EventSystem::Current()->CurrentSelectedGameObject(), ok);
  engine->Input().QueueKey(kel::Key::Return, true);
  Frames(1);
  engine->Input().QueueKey(kel::Key::Return, false);
  Frames(3);
  EXPECT_TRUE(CountingDown());
}

TEST_F(TaskDisplayTest, TheGamepadsAPressesTheOkThatHasTheFocus) {
  kel::GameObject* ok = OpenPopUp(2);
  ASSERT_NE(ok, nullptr);
  Frames(1);
  engine->Input().QueueGamepadButton(kel::GamepadButton::South, true);
  Frames(1);
  engine->Input().QueueGamepadButton(kel::GamepadButton::South, false);
  Frames(3);
  EXPECT_TRUE(CountingDown());
}

}  // namespace
}  // namespace kelvora
