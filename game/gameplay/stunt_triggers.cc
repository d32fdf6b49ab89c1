// The triggers of the stunt run: its start, cash penalties, fail volumes, camera distances.
#include "game/gameplay/stunt_triggers.h"

#include <algorithm>

#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "game/gameplay/enter_exit_car.h"
#include "game/result/level_complete.h"
#include "packages/vehicle/dashboard.h"
#include "packages/vehicle/driving_camera.h"
#include "packages/vehicle/vehicle_settings.h"

namespace kelvora {
namespace {

const kel::RunStatic kStuntsStartedForTheRun(EnterStartStunts::startedstunts);
const kel::RunStatic kExitForTheRun(Exitttt::instance);

// Does nothing when the reference is empty or its object carries no DrivingCamera, so a trigger
// with no camera set is harmless.
void SetFollowDistance(const kel::Ref<kel::GameObject>& cameraObject, float distance) {
  if (kel::GameObject* go = cameraObject.Get())
    if (auto* camera = go->GetComponent<kel::vehicle::DrivingCamera>()) camera->tpsDistance = distance;
}

}  // namespace

bool IsPlayerBody(const kel::Collider& other) {
  // The tag is read from the root because a vehicle's colliders may sit on untagged children.
  return other.gameObject().transform().Root().gameObject().CompareTag("Player");
}

void EnterStartStunts::Start() {
  SSS = kel::GameObject::FindWithTag("Home");
  if (auto* d = kel::GameObject::FindObjectOfType<kel::vehicle::Dashboard>(true)) dashboard = &d->gameObject();
}

void EnterStartStunts::OnTriggerEnter(kel::Collider& other) {
  // In the mission scene this returns before anything changes, so passing here leaves
  // startedstunts as it was.
  if (kel::SceneManager::GetActiveScene().name == kTaskModeSceneName || !IsPlayerBody(other)) return;
  startedstunts = true;
  // An overturned vehicle is no longer set upright during the run.
  kel::vehicle::VehicleSettings::Get().autoReset = false;
  if (kel::GameObject* d = dashboard.Get()) {
    d->SetActive(false);
    d->transform().SetPosition({2000.f, 0.f, 0.f});
  }
  // Home and the dashboard are each looked up once in Start and checked here, so a scene with
  // neither still starts its run.
  if (kel::GameObject* home = SSS.Get()) home->SetActive(false);
}

void EnterStartStunts::SwitchCam() {
  if (auto* camera = kel::vehicle::DrivingCamera::Instance()) camera->ChangeCamera(kel::vehicle::CameraMode::WHEEL);
  StartCoroutine(ResetCamLater());
}

kel::Routine EnterStartStunts::ResetCamLater() {
  co_await kel::WaitForSeconds(5.f);
  ResetCam();
}

void EnterStartStunts::ResetCam() {
  // The flag is shared by direct calls and the delayed one: a ResetCam during the 5 seconds turns
  // the pending reset into a no-op.
  if (reset) return;
  if (auto* camera = kel::vehicle::DrivingCamera::Instance()) camera->ChangeCamera(kel::vehicle::CameraMode::TPS);
  reset = true;
}

void PlayerCarReverseFall::Start() { scoreValArray = {100, 150, 200}; }

void PlayerCarReverseFall::OnTriggerEnter(kel::Collider& other) {
  LevelComplete* page = LevelComplete::obj.Get();
  if (!page) return;
  const kel::GameObject& o = other.gameObject();
  // The test comes before the subtraction, so 220 drops to 200 and 201 to 181, while 200 stays.
  if (o.CompareTag("Ramp") && page->earnedStuntCash > 200) page->earnedStuntCash -= 20;
  // The old amount plays no part: 120 can become 200, and 500 can become 100. The bound 3 must
  // match the size of scoreValArray.
  if (o.CompareTag("FallOut")) page->earnedStuntCash = scoreValArray[static_cast<std::size_t>(kel::Random::Range(0, 3))];
}

void FailCheck::OnTriggerEnter(kel::Collider& other) {
  LevelComplete* page = LevelComplete::obj.Get();
  if (!page || !IsPlayerBody(other)) return;
  // A finished run stays finished: the vehicle rolling on into the water after it completed
  // the level (its page opening, or open) does not turn it into a failure.
  if (const EnterExitCar* car = EnterExitCar::obj.Get(); car && car->alreadyShownLevelComplete) return;
  if (const kel::GameObject* done = page->LCPage.Get(); done && done->ActiveInHierarchy()) return;
  page->ShowLevelFail();
}

void GravelTrap::OnTriggerEnter(kel::Collider& other) {
  kel::Rigidbody* body = other.attachedRigidbody();
  if (!body || body->isKinematic) return;
  // A second record would save the raised drag as the body's own. With 0.05 raised to 0.6, leaving
  // would then restore 0.6.
  for (const auto& [b, own] : inside_)
    if (b.Get() == body) return;  // another of its colliders came in first
  inside_.emplace_back(body, body->drag);
  // The own drag is saved before this line changes it. Taking the larger value means a body
  // already at 0.9 isn't made to roll more freely.
  body->drag = std::max(body->drag, drag);
}

void GravelTrap::OnTriggerExit(kel::Collider& other) {
  kel::Rigidbody* body = other.attachedRigidbody();
  for (auto it = inside_.begin(); it != inside_.end(); ++it)
    if (it->first.Get() == body) {
      body->drag = it->second;
      // Erasing invalidates the iterator, so the loop must end here. With the record gone, a
      // further exit of the same body changes nothing.
      inside_.erase(it);
      return;
    }
}

void charFail::OnTriggerEnter(kel::Collider& other) {
  if (!other.gameObject().CompareTag("MyChar")) return;
  // The reload is a fresh run, as when the result page moves on.
  LevelComplete::ResetVars();
  kel::SceneManager::LoadScene(kel::SceneManager::GetActiveScene().name);
}

void Triggerrrrrrr::OnTriggerEnter(kel::Collider& other) {
  if (IsPlayerBody(other)) SetFollowDistance(Camee, 0.8f);
}

void Exitttt::OnTriggerEnter(kel::Collider& other) {
  // Every entering collider starts its own wait; they all set the same distance, so repeats do no
  // harm.
  if (IsPlayerBody(other)) StartCoroutine(DelayLater());
}

kel::Routine Exitttt::DelayLater() {
  co_await kel::WaitForSeconds(2.f);
  Delay();
}

// Also called directly by the task pop-up's OK button, which moves the camera back without the
// 2-second wait.
void Exitttt::Delay() { SetFollowDistance(Cameee, 6.f); }

}  // namespace kelvora
