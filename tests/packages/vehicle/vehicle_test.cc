// Vehicles on the physics world: rest, ramps, slopes, the auto-reset and the controls.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "packages/vehicle/dashboard.h"
#include "packages/vehicle/mobile_controls.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_settings.h"
#include "tests/packages/vehicle/test_level.h"
#include "tests/support/engine_fixture.h"

namespace kel::vehicle {
namespace {

class VehicleTest : public test::EngineTest {
 protected:
  VehicleTest() { PhysicsWorld::Install(*engine); }

  static GameObject* Ground() {
    GameObject* go = GameObject::Create("Ground");
    go->transform().SetPosition({0, -0.5f, 0});
    go->AddComponent<BoxCollider>()->size = {400, 1, 400};
    return go;
  }
  static MobileControls* Controls() {
    return GameObject::Create("mobilecontrols")->AddComponent<MobileControls>();
  }
  // Runs frames until `done` or `seconds` have passed; true when done.
  template <class Fn>
  bool RunUntil(double seconds, Fn done) {
    for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
      Frames(1);
      if (done()) return true;
    }
    return false;
  }
  // Whether the object's position stays exactly the same over `n` frames.
  bool StandsExactlyStill(GameObject* go, int n) {
    Vector3 p = go->transform().Position();
    for (int i = 0; i < n; ++i) {
      Frames(1);
      if (!(go->transform().Position() == p)) return false;
    }
    return true;
  }
};

TEST_F(VehicleTest, DroppedOnLevelGroundComesToRestAndStandsExactlyStill) {
  GameObject* car = nullptr;
  LoadScene("Drop", [&] {
    Ground();
    car = CreateVehicle("C1", VehicleHandling::Sedan(), {0, 1.5f, 0});
  });
  auto* rb = car->GetComponent<Rigidbody>();
  ASSERT_TRUE(RunUntil(15.0, [&] { return rb->IsSleeping(); }));
  EXPECT_TRUE(StandsExactlyStill(car, 60));
  auto* controller = car->GetComponent<VehicleController>();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(controller->Wheel(i).grounded) << i;
  // Resting on its springs: wheel bottoms on the ground, so the mount is about
  // radius + rest length − sag (g / (4 × stiffness) = 9.81 / 112 ≈ 0.09 m) above it.
  EXPECT_NEAR(car->transform().Position().y, 0.34f + 0.35f - 0.09f, 0.06f);
}

TEST_F(VehicleTest, ATriggerLyingOnTheRoadDoesNotTakeTheGroundFromTheWheels) {
  GameObject* car = nullptr;
  LoadScene("Strip", [&] {
    Ground();
    GameObject* strip = GameObject::Create("StartStunts");
    strip->transform().SetPosition({0, 0.05f, 0});
    auto* box = strip->AddComponent<BoxCollider>();
    box->size = {10, 0.1f, 10};
    box->isTrigger = true;
    car = CreateVehicle("C1", VehicleHandling::Sedan(), {0, 1.2f, 0});
  });
  RunFor(4.0);
  auto* controller = car->GetComponent<VehicleController>();
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(controller->Wheel(i).grounded) << i;
  EXPECT_NEAR(car->transform().Position().y, 0.6f, 0.06f);  // on the ground, not on the strip
}

TEST_F(VehicleTest, DrivenAtTheRampItLeavesItAirborneAndLands) {
  test::TestLevel level;
  MobileControls* controls = nullptr;
  LoadScene("Ramp", [&] {
    level = test::BuildTestLevel({.staticColliders = 20, .parkedVehicles = 2});
    controls = Controls();
  });
  auto* car = level.driven->GetComponent<VehicleController>();
  car->canControl = true;
  SendMessage("Driven", "StartEngine");
  ASSERT_TRUE(car->engineRunning);
  controls->throttle = 1.f;
  auto airborne = [&] {
    for (int i = 0; i < 4; ++i)
      if (car->Wheel(i).grounded) return false;
    return level.driven->transform().Position().y > 2.f;
  };
  ASSERT_TRUE(RunUntil(10.0, airborne));
  EXPECT_GT(level.driven->transform().Position().z, 18.f);  // off the ramp's top
  controls->throttle = 0.f;
  auto landed = [&] {
    int grounded = 0;
    for (int i = 0; i < 4; ++i) grounded += car->Wheel(i).grounded ? 1 : 0;
    return grounded >= 2 && level.driven->transform().Position().z > 20.f;
  };
  EXPECT_TRUE(RunUntil(5.0, landed));
}

TEST_F(VehicleTest, RollingDownASlopeItsHeightChangesEveryFrameUntilItSettles) {
  GameObject* car = nullptr;
  LoadScene("Slope", [&] {
    Ground();
    test::BuildSlope(10.f, 35.f, 5.f);  // 8 degrees
    VehicleHandling h = VehicleHandling::Sedan();
    h.rollingBrake = 6.f;  // about 1 m/s² when coasting, so it stops soon on the flat
    car = CreateVehicle("C1", h, {0, 5.4f, 3.f});
  });
  // 60 frames a second, fixed steps of 0.02 s: some frames have no step, yet it moves.
  Frames(5);
  float last = car->transform().Position().y;
  int frames = 0;
  while (car->transform().Position().z < 30.f && frames < 60 * 20) {
    Frames(1);
    ++frames;
    float y = car->transform().Position().y;
    ASSERT_NE(y, last) << "frame " << frames;
    last = y;
  }
  ASSERT_GT(car->transform().Position().z, 30.f);
  ASSERT_TRUE(RunUntil(40.0, [&] { return car->GetComponent<Rigidbody>()->IsSleeping(); }));
  float y = car->transform().Position().y;
  for (int i = 0; i < 60; ++i) {
    Frames(1);
    ASSERT_EQ(car->transform().Position().y, y) << i;
  }
}

TEST_F(VehicleTest, AutoResetSetsAnOverturnedVehicleUprightOnlyWhenOn) {
  for (bool on : {true, false}) {
    GameObject* car = nullptr;
    LoadScene(on ? "ResetOn" : "ResetOff", [&] {
      Ground();
      car = CreateVehicle("C1", VehicleHandling::Sedan(), {0, 1.5f, 0}, Quaternion::Euler(0, 30, 180));
    });
    VehicleSettings::Get().autoReset = on;
    RunFor(2.0);
    ASSERT_TRUE(car->GetComponent<VehicleController>()->IsOverturned());
    RunFor(6.0);
    EXPECT_EQ(car->GetComponent<VehicleController>()->IsOverturned(), !on) << on;
    if (on) {
      EXPECT_GT(car->transform().Up().y, 0.95f);
    }
  }
}

TEST_F(VehicleTest, OnScreenControlsDriveForwardAndSteerRightAndTheDashboardFollows) {
  GameObject* car = nullptr;
  MobileControls* controls = nullptr;
  Dashboard* dash = nullptr;
  LoadScene("Drive", [&] {
    Ground();
    car = CreateVehicle("C1", VehicleHandling::Sports(), {0, 1.f, 0});
    controls = Controls();
    dash = GameObject::Create("Dashboard")->AddComponent<Dashboard>();
  });
  auto* controller = car->GetComponent<VehicleController>();
  RunFor(1.0);
  dash->SetVehicle(controller);
  controls->throttle = 1.f;
  RunFor(2.0);
  // No control yet and the engine is off: it stays where it is.
  EXPECT_NEAR(car->transform().Position().z, 0.f, 0.1f);
  EXPECT_EQ(dash->rpm, 0.f);
  controller->canControl = true;
  controller->StartEngine();
  RunFor(3.0);
  EXPECT_GT(car->transform().Position().z, 10.f);
  EXPECT_GT(dash->speedKmh, 30.f);
  EXPECT_GE(dash->gear, 1);
  EXPECT_GT(dash->rpm, controller->handling.idleRpm);
  float x = car->transform().Position().x;
  controls->steer = 1.f;
  RunFor(1.0);
  EXPECT_GT(car->transform().Position().x, x + 1.f);  // to the right (+X)
}

// The wheels find the ground pieces as they are now, also those long at rest: one taken away
// under a vehicle at rest lets it fall to the floor below, and driving on across a floor of
// still tiles keeps every wheel on one tile after another.
TEST_F(VehicleTest, WheelsFollowStillGroundPiecesTakenAwayAndDrivenAcross) {
  GameObject* car = nullptr;
  BoxCollider* deck = nullptr;
  MobileControls* controls = nullptr;
  LoadScene("Deck", [&] {
    GameObject* d = GameObject::Create("Deck");
    d->transform().SetPosition({0, -0.5f, 0});
    deck = d->AddComponent<BoxCollider>();
    deck->size = {8, 1, 8};
    for (int i = 0; i < 12; ++i) {
      GameObject* tile = GameObject::Create("Tile" + std::to_string(i));
      tile->transform().SetPosition({0, -5.5f, -20.f + 10.f * static_cast<float>(i)});
      tile->AddComponent<BoxCollider>()->size = {20, 1, 10};
    }
    car = CreateVehicle("C1", VehicleHandling::Sedan(), {0, 1.2f, 0});
    controls = Controls();
  });
  auto* rb = car->GetComponent<Rigidbody>();
  auto* controller = car->GetComponent<VehicleController>();
  ASSERT_TRUE(RunUntil(15.0, [&] { return rb->IsSleeping(); }));
  RunFor(1.0);
  deck->SetEnabled(false);
  rb->WakeUp();
  RunFor(3.0);
  EXPECT_NEAR(car->transform().Position().y, -5.f + 0.6f, 0.1f) << "on the floor below";
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(controller->Wheel(i).grounded) << i;
  Destroy(&deck->gameObject());
  controller->canControl = true;
  controller->StartEngine();
  controls->throttle = 1.f;
  int airborneSteps = 0;
  for (int frame = 0; frame < 240 && car->transform().Position().z < 75.f; ++frame) {
    Frames(1);
    for (int i = 0; i < 4; ++i) airborneSteps += controller->Wheel(i).grounded ? 0 : 1;
  }
  EXPECT_GT(car->transform().Position().z, 25.f) << "driven across several tiles";
  EXPECT_EQ(airborneSteps, 0);
  EXPECT_NEAR(car->transform().Position().y, -5.f + 0.6f, 0.15f);
}

// A parked vehicle's controls are written again every step with the same values: it sleeps on.
// Turning its wheels wakes it, the engine off.
TEST_F(VehicleTest, AParkedVehicleSleepsOnUntilItsWheelsAreTurned) {
  GameObject* car = nullptr;
  MobileControls* controls = nullptr;
  LoadScene("Park", [&] {
    Ground();
    car = CreateVehicle("C1", VehicleHandling::Sedan(), {0, 1.2f, 0});
    controls = Controls();
  });
  auto* rb = car->GetComponent<Rigidbody>();
  auto* controller = car->GetComponent<VehicleController>();
  ASSERT_TRUE(RunUntil(15.0, [&] { return rb->IsSleeping(); }));
  EXPECT_TRUE(StandsExactlyStill(car, 120));
  EXPECT_TRUE(rb->IsSleeping());
  // Controls set by hand on the parked vehicle: its controller writes its own over them at the
  // next step.
  auto* vehicle = car->GetComponent<RaycastVehicle>();
  vehicle->SetBrake(2, 0.f);
  vehicle->SetSteering(1, 5.f);
  vehicle->SetEngineForce(3, -0.f);
  Frames(2);
  EXPECT_EQ(vehicle->Wheels()[2].brake, VehicleHandling::Sedan().rollingBrake);
  EXPECT_EQ(vehicle->Wheels()[1].steeringDeg, 0.f);
  EXPECT_FALSE(std::signbit(vehicle->Wheels()[3].engineForce));
  controller->canControl = true;
  controls->steer = 1.f;
  EXPECT_TRUE(RunUntil(0.5, [&] { return !rb->IsSleeping(); }));
}

}  // namespace
}  // namespace kel::vehicle
