// The stunt start trigger.
#include "game/gameplay/stunt_triggers.h"

#include "engine/core/scene.h"
#include "engine/core/transform.h"
#include "packages/vehicle/dashboard.h"
#include "packages/vehicle/vehicle_settings.h"

namespace kelvora {
namespace {

const kel::RunStatic kStuntsStartedForTheRun(EnterStartStunts::startedstunts);

}  // namespace

bool IsPlayerBody(const kel::Collider& other) {
  return other.gameObject().transform().Root().gameObject().CompareTag("Player");
}

void EnterStartStunts::Start() {
  SSS = kel::GameObject::FindWithTag("Home");
  if (auto* d = kel::GameObject::FindObjectOfType<kel::vehicle::Dashboard>(true)) dashboard = &d->gameObject();
}

void EnterStartStunts::OnTriggerEnter(kel::Collider& other) {
  if (kel::SceneManager::GetActiveScene().name == kTaskModeSceneName || !IsPlayerBody(other)) return;
  startedstunts = true;
  // An overturned vehicle is no longer set upright during the run.
  kel::vehicle::VehicleSettings::Get().autoReset = false;
  if (kel::GameObject* d = dashboard.Get()) {
    d->SetActive(false);
    d->transform().SetPosition({2000.f, 0.f, 0.f});
  }
  if (kel::GameObject* home = SSS.Get()) home->SetActive(false);
}

}  // namespace kelvora
