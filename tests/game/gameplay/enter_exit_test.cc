// The on-foot player's look-ahead, the vehicle registry, getting in and out, and the social
// buttons offline.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "game/core/pref_keys.h"
#include "game/scenes/vehicle_models.h"
#include "packages/character/character_controller.h"
#include "packages/vehicle/vehicle_controller.h"
#include "tests/game/gameplay/level_fixture.h"

namespace kelvora {
namespace {

using kel::Vector3;

// A target the look-ahead can meet: an object named `name` carrying EnterExitCar, whose
// collider is a child box of `size` centred at `center`.
kel::GameObject* Target(const char* name, Vector3 center, Vector3 size) {
  kel::GameObject* car = kel::GameObject::Create(name);
  car->AddComponent<EnterExitCar>();
  kel::GameObject* body = kel::GameObject::Create("Panel");
  // The vehicle object stays at the origin and the box keeps its local position, so `center` is
  // also where the box stands in the world.
  body->transform().SetParent(&car->transform(), false);
  body->transform().SetLocalPosition(center);
  body->AddComponent<kel::BoxCollider>()->size = size;
  return car;
}

// These tests build their own small scenes, so `panel` stays null here and `player` is set by the
// scene builder inside Build.
class LookAheadTest : public LevelTest {
 protected:
  // A player standing at the origin, facing +Z, with nothing else around.
  void Build(std::function<void()> targets) {
    // A test may call Build again for a new scene; `player` is then reassigned, and a pointer kept
    // from the earlier scene must not be used.
    LoadScene("Look", [this, targets] {
      kel::GameObject* go = kel::GameObject::Create("Player");
      player = go->AddComponent<EnterExitPlayer>();
      targets();
    });
  }
};

TEST_F(LookAheadTest, MeetsVehiclesWithinTwoMetres) {
  struct Case {
    float distance;
    bool seen;
  } cases[] = {{1.9f, true}, {2.1f, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.distance);
    // The box is 0.5 m deep, so its near face lies 0.25 m before its centre: for a distance of 1.9
    // the centre goes to 2.15 and the face the ray meets is at 1.9.
    Build([&c] { Target("C7", {0, 1, c.distance + 0.25f}, {2, 2, 0.5f}); });
    Frames(2);
    EXPECT_EQ(player->showGui, c.seen);
    // The name is a static that the first case leaves at "C7", so the second case also shows that
    // it does not linger once nothing is in reach.
    EXPECT_EQ(PurchaseChecr::vname, c.seen ? "C7" : "");
  }
}

TEST_F(LookAheadTest, AChildColliderNamesTheVehicleThatCarriesEnterExitCar) {
  Build([] { Target("C9", {0, 1, 1.f}, {2, 2, 0.5f}); });
  Frames(2);
  // The hit reports the child that owns the collider, while the name comes from the object above
  // it carrying EnterExitCar. Code that needs the vehicle must therefore climb from the hit
  // object.
  EXPECT_EQ(player->hit.gameObject()->Name(), "Panel");
  EXPECT_EQ(PurchaseChecr::vname, "C9");
}

TEST_F(LookAheadTest, TheRayStartsLowOnFootAndHigherInTheThirdPersonView) {
  // Two thin slabs ahead: one at 0.2 m (the first-person ray), one at 1.2 m (third person).
  Build([] {
    // The slabs span heights of 0.15 to 0.25 m and 1.15 to 1.25 m, and their near faces are 0.9
    // and 1.4 m away. Both are within reach, so the height of the ray alone decides which is met.
    Target("C4", {0, 0.2f, 1.f}, {2, 0.1f, 0.2f});
    Target("C6", {0, 1.2f, 1.5f}, {2, 0.1f, 0.2f});
  });
  Frames(2);
  EXPECT_EQ(PurchaseChecr::vname, "C4");
  // The view changes between frames with no reload, so the look-ahead has to read these fields
  // anew on the next frame.
  player->playerType = PlayerType::TPS;
  player->rayHeight = 1.f;
  Frames(1);
  EXPECT_EQ(PurchaseChecr::vname, "C6");
}

TEST_F(LookAheadTest, TheStartDriveButtonLeavesAVehicleOutsideTheRegistryParked) {
  Build([] {
    kel::GameObject::Create("RVehicleStarter")->AddComponent<RVehicleStarter>();
    Target("C34", {0, 1, 1.f}, {2, 2, 0.5f});
  });
  Frames(2);
  ASSERT_EQ(PurchaseChecr::vname, "C34");
  // This scene has no panel to tap, so the button's handler is called directly.
  player->StartDrivePress();
  EXPECT_TRUE(log.Contains(kel::LogLevel::Error, "LEVEL: 'C34' has no drivable vehicle; it stays parked"));
  // A refused press leaves the parked object active and nothing selected; hiding it first would
  // leave the player with no vehicle at all.
  EXPECT_TRUE(kel::GameObject::Find("C34")->ActiveSelf());
  EXPECT_TRUE(GameManager::SelectedVehicle.empty());
}

TEST(VehicleRegistry, NamesEveryTemplateButC34) {
  // The registry is built outside a scene, so its table has to be filled on construction, not by a
  // start-up call.
  RVehicleStarter registry;
  EXPECT_EQ(registry.vehvalues.size(), 35u);
  EXPECT_EQ(registry.vehvalues.count("C34"), 0u);
  EXPECT_EQ(registry.vehvalues.at("C1"), 0);
  EXPECT_EQ(registry.vehvalues.at("C33"), 32);
  // Leaving out C34 shifts what follows: up to C33 the index is the number less one (C33 is 32),
  // from C35 it is the number less two (C35 is 33).
  EXPECT_EQ(registry.vehvalues.at("C35"), 33);
  EXPECT_EQ(registry.vehvalues.at("C36"), 34);
  // The same index selects a look, so the two tables must keep the same order or a vehicle would
  // be drawn as another.
  for (const auto& [name, index] : registry.vehvalues) EXPECT_EQ(LookOf(index).name, name);
}

class EnterExitTest : public LevelTest {
 protected:
  void SetUp() override {
    LevelTest::SetUp();
    LoadStuntLevel();
  }
  EnterExitCar* Driven() const {
    // `obj` still points to the vehicle after the player has got out, so isPlayerIn has to be
    // checked as well.
    EnterExitCar* car = EnterExitCar::obj.Get();
    return car && car->isPlayerIn ? car : nullptr;
  }
};

TEST_F(EnterExitTest, FEntersAFreeVehicleAndGetsOutOnlyAfterASecond) {
  FaceVehicle("C1");
  ASSERT_TRUE(player->showGui);
  PressKey(kel::Key::F);
  ASSERT_NE(Driven(), nullptr);
  EXPECT_FALSE(player->gameObject().ActiveSelf());
  EXPECT_EQ(GameManager::SelectedVehicle, "C1");
  EXPECT_TRUE(Driven()->carController->canControl);
  LevelComplete* page = LevelComplete::obj.Get();
  ASSERT_NE(page, nullptr);
  // Home and pause take turns: pause shows while driving, home while on foot. The checks after
  // getting out expect the reverse of these.
  EXPECT_FALSE(page->HomeButton->ActiveSelf());
  EXPECT_TRUE(page->pausebtn->ActiveSelf());
  auto hint = [] { return kel::GameObject::Find("Controls Hint")->GetComponent<kel::Text>()->text; };
  Frames(1);
  // A result of 0 from rfind with start 0 means the text begins with "W gas"; the rest of the hint
  // is free to change.
  EXPECT_EQ(hint().rfind("W gas", 0), 0u) << hint();

  PressKey(kel::Key::F);  // within the second after getting in
  EXPECT_NE(Driven(), nullptr);
  // With the frames already run since getting in, this full second carries the next press past the
  // limit.
  RunFor(1.0);
  PressKey(kel::Key::F);
  EXPECT_EQ(Driven(), nullptr);
  EXPECT_TRUE(player->gameObject().ActiveSelf());
  EXPECT_FALSE(EnterExitCar::obj->carController->canControl);
  EXPECT_FALSE(EnterExitCar::obj->dashboard->ActiveInHierarchy());
  EXPECT_TRUE(page->HomeButton->ActiveSelf()) << "on foot again, the player can go home";
  Frames(1);
  EXPECT_EQ(hint().rfind("W A S D walk", 0), 0u) << hint();
  EXPECT_FALSE(page->pausebtn->ActiveSelf());
}

TEST_F(EnterExitTest, FOnALockedVehicleDoesNotEnterIt) {
  FaceVehicle("C3");
  // Makes sure the vehicle is in view, so that the refusal below comes from its lock and not from
  // standing too far away.
  ASSERT_EQ(PurchaseChecr::vname, "C3");
  PressKey(kel::Key::F);
  EXPECT_EQ(Driven(), nullptr);
  EXPECT_TRUE(player->gameObject().ActiveSelf());
  EXPECT_TRUE(GameManager::SelectedVehicle.empty());
}

TEST_F(EnterExitTest, AParkedCopyIsNeverControllable) {
  auto* parked = kel::GameObject::Find("C1")->GetComponent<kel::vehicle::VehicleController>();
  // Control is forced on and W is held down throughout, so unless the parked vehicle switches the
  // flag off again the throttle would show it.
  parked->canControl = true;
  engine->Input().QueueKey(kel::Key::W, true);
  Frames(30);
  EXPECT_FALSE(parked->canControl);
  EXPECT_EQ(parked->throttleInput, 0.f);
}

TEST_F(EnterExitTest, TheStartDriveButtonSwapsTheParkedCopyForADrivableOne) {
  FaceVehicle("C1");
  kel::GameObject* parked = kel::GameObject::Find("C1");
  Tap(player->StartDriveBtn);
  Frames(1);
  ASSERT_NE(Driven(), nullptr);
  // The parked object is hidden, not destroyed, so the pointer taken before the tap can still be
  // compared with the driven copy.
  EXPECT_FALSE(parked->ActiveSelf());
  EXPECT_NE(&Driven()->gameObject(), parked);
  // As a child of the driven copy, the player is carried along with it.
  EXPECT_EQ(player->gameObject().transform().Parent(), &Driven()->transform());
  EXPECT_TRUE(RVehicleStarter::obj->carcamera->ActiveSelf());
  EXPECT_TRUE(RVehicleStarter::obj->mobilecontrols->ActiveSelf());
  EXPECT_FALSE(player->TPSCamera->ActiveSelf());
  Frames(2);  // past the driven copy's first frame
  ASSERT_TRUE(Driven()->dashboard);
  EXPECT_TRUE(Driven()->dashboard->ActiveInHierarchy());
  EXPECT_FALSE(panel->gameObject().ActiveInHierarchy());
}

TEST_F(EnterExitTest, SocialButtonsOfflineToastAndUnlockNothing) {
  kel::Application::SetInternetReachability(kel::NetworkReachability::NotReachable);
  FaceVehicle("C18");
  ASSERT_TRUE(panel->sharebtn->ActiveInHierarchy());
  Tap(panel->sharebtn);
  // Longer than the second a successful share takes to show, so a late unlock would be caught too.
  RunFor(1.5);
  EXPECT_EQ(Toasts(), std::vector<std::string>{std::string(EnterExitPlayer::kNoInternet)});
  EXPECT_FALSE(kel::PreferenceStore::Current().HasKey(kKeySharedFB));
  EXPECT_TRUE(panel->sharebtn->ActiveInHierarchy());
  EXPECT_FALSE(panel->drivebutton->ActiveInHierarchy());
}

TEST_F(EnterExitTest, AShareLetsC18BeDrivenASecondLater) {
  FaceVehicle("C18");
  Tap(panel->sharebtn);
  // The preference is written during the tap itself; the panel catches up afterwards, which is why
  // the buttons are checked after the wait.
  EXPECT_EQ(kel::PreferenceStore::Current().GetInt(kKeySharedFB), 1);
  RunFor(1.1);
  EXPECT_FALSE(panel->sharebtn->ActiveInHierarchy());
  EXPECT_TRUE(panel->drivebutton->ActiveInHierarchy());
}

}  // namespace
}  // namespace kelvora
