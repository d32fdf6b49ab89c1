// The stunt level in a window: the start-drive button as drawn takes a real mouse click.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/engine/render/display_fixture.h"
#include "tests/game/gameplay/level_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

// The window is opened by each test, after it has set the data path. This fixture lacks the level
// fixture's helpers, so the tests find the player and the vehicle themselves.
class LevelDisplayTest : public kel::test::DisplayTest {
 protected:
  void SetUp() override { store = PrepareLevelEngine(*engine); }
  // The current store is registered by raw pointer, so this owner must outlive its use by the
  // engine.
  std::unique_ptr<kel::PreferenceStore> store;
};

TEST_F(LevelDisplayTest, ClickingTheDrawnStartDriveButtonSeatsThePlayer) {
  kel::test::TempDir dir;
  kel::Application::Configure({.productName = "Kelvora", .persistentDataPath = dir.Path()});
  OpenWindow(1280, 720);
  LoadScene("KelvoraGame", BuildStuntLevelWithHub);
  RunFor(1.05);  // the loading overlay goes
  auto* player = kel::GameObject::Find("Player")->GetComponent<EnterExitPlayer>();
  // On foot in front of "C1", free to drive.
  kel::GameObject* car = kel::GameObject::Find("C1");
  const kel::Transform& t = car->transform();
  const kel::Vector3 nose = t.Position() + t.Forward() * 3.3f;
  // The negated forward turns the player back towards the vehicle, and y is set to 0 so the player
  // stands on the ground whatever the height of the vehicle's origin.
  player->transform().SetPositionAndRotation({nose.x, 0.f, nose.z}, kel::Quaternion::LookRotation(-t.Forward()));
  Frames(3);
  ASSERT_TRUE(player->showGui);
  kel::GameObject* button = player->StartDriveBtn.Get();
  ASSERT_TRUE(button && button->ActiveInHierarchy());
  const kel::Rect r = button->GetComponent<kel::RectTransform>()->ScreenRect();
  // The rectangle counts y from the bottom of the screen and the mouse from the top: in this
  // window of 720, a centre at y 100 is clicked at 620.
  const int x = static_cast<int>(r.Center().x), y = window->Height() - static_cast<int>(r.Center().y);
  PushClick(x, y, true);
  // A frame between press and release lets the event system see them as two separate changes.
  Frames(1);
  PushClick(x, y, false);
  Frames(2);
  EnterExitCar* driven = EnterExitCar::obj.Get();
  ASSERT_TRUE(driven && driven->isPlayerIn);
  EXPECT_FALSE(player->gameObject().ActiveSelf());
  EXPECT_EQ(GameManager::SelectedVehicle, "C1");
  // The logged path proves that the click landed on the button itself and not on something drawn
  // over it.
  EXPECT_EQ(kel::EventSystem::Current()->ClickLog().back(), "Level Canvas/Lock Panel/Start Drive");
}

TEST_F(LevelDisplayTest, TheDamageScreenshotIsTakenOnceAndLoadedASecondLater) {
  kel::test::TempDir dir;
  kel::Application::Configure({.productName = "Kelvora", .persistentDataPath = dir.Path()});
  OpenWindow(1280, 720);
  LoadScene("KelvoraGame", BuildStuntLevelWithHub);
  Frames(2);
  EnterExitCar* car = kel::GameObject::Find("C1")->GetComponent<EnterExitCar>();
  EXPECT_EQ(EnterExitCar::FILEPATH, (dir.Path() / "screenshot.jpg").string());
  car->StartCoroutine(car->DamageScreenShot());
  Frames(2);
  EXPECT_TRUE(std::filesystem::exists(EnterExitCar::FILEPATH));
  // The file is already written here, but the picture is loaded from it about a second later, so
  // damageShot must be tested before use.
  EXPECT_FALSE(car->damageShot);
  RunFor(1.1);
  ASSERT_TRUE(car->damageShot);
  EXPECT_EQ(car->damageShot->Width(), 1280);
  EXPECT_TRUE(car->Once);
  // A second run takes nothing new.
  std::filesystem::remove(EnterExitCar::FILEPATH);
  car->StartCoroutine(car->DamageScreenShot());
  Frames(2);
  EXPECT_FALSE(std::filesystem::exists(EnterExitCar::FILEPATH));
}

}  // namespace
}  // namespace kelvora
