// Camera checkpoints, anchors, trackside cameras and the recording script.
#include "game/gameplay/camera_anchors.h"

#include "engine/core/context.h"
#include "engine/core/transform.h"
#include "engine/tween/tween.h"

namespace kelvora {
namespace {

using kel::vehicle::CameraMode;
using kel::vehicle::DrivingCamera;

const kel::RunStatic kCheckTriggerForTheRun(CheckTrigger::obj);
const kel::RunStatic kAnchorForTheRun(stopChildRotation::obj);
const kel::RunStatic kHoodAnchorForTheRun(stopHoodCamRotation::obj);

void SetActive(const kel::Ref<kel::GameObject>& go, bool active) {
  if (kel::GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace

// Camera, target and anchor may each be missing, so each use is guarded. The values stored on the
// anchor are applied by stopChildRotation::LateUpdate.
void CheckTrigger::OnTriggerEnter(kel::Collider& other) {
  const kel::GameObject& o = other.gameObject();
  DrivingCamera* camera = DrivingCamera::Instance();
  kel::GameObject* target = camera ? camera->Target() : nullptr;
  stopChildRotation* anchor = stopChildRotation::obj.Get();
  if (o.Name() == "CamChange2") {
    if (camera) camera->ChangeCamera(CameraMode::WHEEL);
    if (anchor && target) anchor->storedPosition = target->transform().Position();
    StartCoroutine(ResetCamLater(kWheelSeconds));
  }
  // This test is by tag where the one above is by name, so one object can trigger both. The child
  // count is checked before child 0 is read.
  if (o.CompareTag("CamChange3") && anchor && target && target->transform().ChildCount() > 0)
    anchor->storedRotation = target->transform().GetChild(0).Rotation();
}

kel::Routine CheckTrigger::ResetCamLater(float seconds) {
  co_await kel::WaitForSeconds(seconds);
  ResetCam();
}

void CheckTrigger::ResetCam() {
  // The camera is looked up again here, because the one seen at the trigger may be gone once the
  // wait ends.
  if (DrivingCamera* camera = DrivingCamera::Instance()) camera->ChangeCamera(CameraMode::TPS);
}

void stopChildRotation::LateUpdate() {
  kel::Transform& t = transform();
  // The position must be set before LookAt, which aims from it. When a target exists, LookAt
  // replaces the stored rotation, so that rotation shows only without a camera or target.
  t.SetPositionAndRotation(storedPosition + kOffset, storedRotation);
  if (DrivingCamera* camera = DrivingCamera::Instance())
    if (kel::GameObject* target = camera->Target()) t.LookAt(target->transform().Position());
}

void stopHoodCamRotation::Awake() { storedRotation = transform().Rotation(); }

// Reapplying the rotation taken in Awake cancels any turn inherited from a parent since the last
// frame.
void stopHoodCamRotation::LateUpdate() { transform().SetRotation(storedRotation); }

void VehicleLookout::Start() { drivingCamera = DrivingCamera::Instance(); }

void VehicleLookout::LateUpdate() {
  // Start may have run before a camera existed, so the lookup is repeated here until it succeeds.
  if (!drivingCamera) {
    drivingCamera = DrivingCamera::Instance();
    return;
  }
  if (kel::GameObject* car = currentCar.Get()) {
    targetPosition = car->transform().Position();
    transform().LookAt(targetPosition);
  } else {
    currentCar = drivingCamera.Get()->Target();  // looked at from the next frame on
  }
}

void forvideo::Start() {
  StartCoroutine(Lights());
  StartCoroutine(SecondLight());
  StartCoroutine(Smoke());
  kel::TweenSystem* tweens = kel::TweenSystem::Current();
  // The coroutines have already started, so the lights and smoke run even without a tween system.
  if (!tweens) return;
  if (kel::GameObject* c = cam.Get()) {
    tweens->MoveTo(*c, {.x = 683.f, .z = 470.f}, 12.f, {.delay = 3.f});
    tweens->RotateTo(*c, {.y = 120.f}, 12.f, {.delay = 2.f});
  }
  if (kel::GameObject* v = car.Get()) tweens->MoveTo(*v, {.x = 100.f}, 15.f, {.delay = 8.f, .space = kel::Space::Local});
}

kel::Routine forvideo::Lights() {
  co_await kel::WaitForSeconds(0.5f);
  SetActive(frontlight1, true);
  co_await kel::WaitForSeconds(5.f);
  SetActive(frontlight1, false);
  SetActive(frontlight2, false);
}

kel::Routine forvideo::SecondLight() {
  co_await kel::WaitForSeconds(0.75f);
  SetActive(frontlight2, true);
}

kel::Routine forvideo::Smoke() {
  co_await kel::WaitForSeconds(5.f);
  SetActive(smoke, true);
}

}  // namespace kelvora
