// The driving camera's modes, counter, target and follow distance.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/game_object.h"
#include "packages/vehicle/driving_camera.h"
#include "tests/support/engine_fixture.h"

namespace kel::vehicle {
namespace {

// Checks a driving camera in a scene with one car: first the order of its modes with no target
// set, then its position relative to a target. Positions are read one frame after a change, so the
// camera has to arrive in that frame, without easing.
class DrivingCameraTest : public test::EngineTest {
 protected:
  DrivingCamera* camera = nullptr;
  GameObject* car = nullptr;
  void SetUp() override {
    LoadScene("Cam", [&] {
      car = GameObject::Create("C1");
      car->transform().SetPosition({10, 0, 10});
      camera = GameObject::Create("carcamera")->AddComponent<DrivingCamera>();
    });
  }
};

TEST_F(DrivingCameraTest, NextModeCyclesThroughTheModesAndStartsOverPastTheLast) {
  EXPECT_EQ(DrivingCamera::Instance(), camera);
  // The first step leads to FPS and the fifth is FPS again, which closes the cycle. The counter
  // must equal the mode's enum value, so reordering the enum changes this test.
  const CameraMode order[] = {CameraMode::FPS, CameraMode::WHEEL, CameraMode::TOP, CameraMode::TPS, CameraMode::FPS};
  for (CameraMode m : order) {
    camera->ChangeCamera();
    EXPECT_EQ(camera->cameraMode, m);
    EXPECT_EQ(camera->cameraSwitchCount, static_cast<int>(m));
  }
  // A counter set past the number of modes comes back to the first mode.
  camera->ChangeCamera(CameraMode::WHEEL);
  // Neither 10 nor 11 is a multiple of the four modes, so landing on 0 shows a restart and not a
  // remainder.
  camera->cameraSwitchCount = 10;
  camera->ChangeCamera();
  EXPECT_EQ(camera->cameraMode, CameraMode::TPS);
  EXPECT_EQ(camera->cameraSwitchCount, 0);
}

TEST_F(DrivingCameraTest, FollowsItsTargetAtTheThirdPersonDistance) {
  camera->SetTarget(car);
  EXPECT_EQ(camera->Target(), car);
  for (float distance : {0.8f, 6.f}) {
    camera->tpsDistance = distance;
    camera->ChangeCamera(CameraMode::TPS);
    Frames(1);
    Vector3 d = car->transform().Position() - camera->transform().Position();
    // Height is left out of this distance. As d.z alone must equal it too, the camera can't stand
    // off to one side.
    EXPECT_NEAR(std::sqrt(d.x * d.x + d.z * d.z), distance, 1e-3f);
    EXPECT_NEAR(d.z, distance, 1e-3f);  // behind the car, which faces +Z
  }
  GameObject* other = GameObject::Create("C2");
  other->transform().SetPosition({-30, 0, 0});
  camera->SetTarget(other);
  Frames(1);
  EXPECT_NEAR(camera->transform().Position().x, -30.f, 1e-3f);
  camera->ChangeCamera(CameraMode::WHEEL);
  Frames(1);
  // The wheel view sits 1.2 to the +X side, the right of a car that faces +Z.
  EXPECT_NEAR(camera->transform().Position().x, -30.f + 1.2f, 1e-3f);
}

}  // namespace
}  // namespace kel::vehicle
