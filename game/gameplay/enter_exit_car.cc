// Getting in and out of a vehicle, and the dashboard and screenshot routines.
#include "game/gameplay/enter_exit_car.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "game/core/game_manager.h"
#include "game/gameplay/r_vehicle_starter.h"
#include "game/gameplay/scene_dressing.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/gameplay/thief.h"
#include "game/result/level_complete.h"
#include "packages/vehicle/dashboard.h"
#include "packages/vehicle/driving_camera.h"
#include "packages/vehicle/vehicle_settings.h"

namespace kelvora {
namespace {

const kel::RunStatic kCapturePathForTheRun(EnterExitCar::FILEPATH);


using kel::vehicle::VehicleSettings;

void SetActive(const kel::Ref<kel::GameObject>& go, bool active) {
  if (kel::GameObject* g = go.Get()) g->SetActive(active);
}

}  // namespace

EnterExitCar::EnterExitCar() { RegisterMessage("CompleteCaughtThief", &EnterExitCar::CompleteCaughtThief); }

void EnterExitCar::Awake() {
  carController = GetComponent<kel::vehicle::VehicleController>();
  // The dashboard may already be hidden when a driven copy is made.
  if (auto* d = kel::GameObject::FindObjectOfType<kel::vehicle::Dashboard>(true)) dashboard = &d->gameObject();
  if (!getOutPosition) {
    kel::GameObject* spot = kel::GameObject::Create("Get Out Position");
    spot->transform().SetParent(&transform(), false);
    spot->transform().SetLocalPosition({-1.5f, 0.f, 0.f});
    spot->transform().SetLocalRotation(kel::Quaternion::Identity());
    getOutPosition = spot;
  }
  prepos = transform().Position();
  if (kel::GameObject* lightObject = kel::GameObject::FindWithTag("ShadowLight")) {
    if (auto* light = lightObject->GetComponent<kel::Light>()) {
      ShadowLight = light;
      light->shadows = kel::LightShadows::Hard;
    }
  }
}

void EnterExitCar::Start() {
  VehicleSettings::Get().DefineEnterExit();
  FILEPATH = (kel::Application::PersistentDataPath() / "screenshot.jpg").string();
  // The dashboard stays hidden while the player is on foot; a copy the player got into before
  // it started (the start-drive button seats the player at once) keeps it.
  if (dashboard && !GameManager::replay && !isPlayerIn) StartCoroutine(DisableDashboard());
  obj = this;
}

void EnterExitCar::RemapReferences(const kel::ObjectRemap& remap) {
  carController.Remap(remap);
  getOutPosition.Remap(remap);
}

kel::Routine EnterExitCar::Act(kel::Ref<kel::GameObject> fpsplayer) {
  player = fpsplayer;
  if (opened || temp) co_return;
  GetIn();
  temp = true;
  opened = true;
  co_await kel::WaitForSeconds(waitTime);
  temp = false;
}

void EnterExitCar::GetIn() {
  isPlayerIn = true;
  if (LevelComplete* page = LevelComplete::obj.Get()) {
    SetActive(page->HomeButton, false);
    SetActive(page->pausebtn, true);
  }
  if (kel::Light* light = ShadowLight.Get()) light->shadows = kel::LightShadows::None;
  if (RVehicleStarter* registry = RVehicleStarter::obj.Get()) carCamera = registry->carcamera;
  if (kel::GameObject* cameraObject = carCamera.Get()) {
    cameraObject->SetActive(true);
    if (auto* camera = cameraObject->GetComponent<kel::vehicle::DrivingCamera>()) {
      camera->cameraSwitchCount = 10;
      camera->ChangeCamera();
      camera->SetTarget(&gameObject());
    }
  }
  if (MaterialChange* dressing = MaterialChange::instance.Get()) dressing->AIStart();  // the police set off
  if (kel::GameObject* p = player.Get()) {
    p->transform().SetParent(&transform(), false);
    p->transform().SetLocalPosition({});
    p->transform().SetLocalRotation(kel::Quaternion::Identity());
    p->SetActive(false);
  }
  kel::vehicle::VehicleController* controller = carController.Get();
  if (controller) controller->canControl = true;
  if (kel::GameObject* d = dashboard.Get()) {
    d->SetActive(true);
    if (auto* board = d->GetComponent<kel::vehicle::Dashboard>()) board->SetVehicle(controller);
  }
  if (controller && !controller->engineRunning) gameObject().SendMessage("StartEngine");
}

void EnterExitCar::GetOut() {
  isPlayerIn = false;
  // Back on foot, as at the level's start: home shows again, so the player can always leave.
  if (LevelComplete* page = LevelComplete::obj.Get()) {
    SetActive(page->pausebtn, false);
    SetActive(page->HomeButton, true);
  }
  if (kel::Light* light = ShadowLight.Get()) light->shadows = kel::LightShadows::Hard;
  kel::GameObject* p = player.Get();
  if (p) {
    p->transform().SetParent(nullptr, true);
    if (kel::GameObject* spot = getOutPosition.Get()) {
      const kel::Transform& t = spot->transform();
      p->transform().SetPositionAndRotation(t.Position(), t.Rotation());
    }
    kel::Vector3 f = p->transform().Forward();
    float yaw = std::atan2(f.x, f.z) * kel::mathf::kRad2Deg;
    p->transform().SetRotation(kel::Quaternion::Euler(0.f, yaw, 0.f));
  }
  SetActive(carCamera, false);
  if (p) p->SetActive(true);
  if (kel::vehicle::VehicleController* controller = carController.Get()) {
    controller->canControl = false;
    if (!VehicleSettings::Get().keepEnginesAlive) controller->engineRunning = false;
  }
  SetActive(dashboard, false);
}

void EnterExitCar::Update() {
  // Only the vehicle the player sits in listens for the key (every parked one would ask).
  if (opened && !temp && VehicleSettings::Get().EnterExitPressed()) {
    GetOut();
    temp = false;
    opened = false;
  }
  if (!isPlayerIn) {
    if (kel::vehicle::VehicleController* controller = carController.Get()) controller->canControl = false;
  }
  CheckComplete();
}

void EnterExitCar::CheckComplete() {
  // While the game is paused (no game time passes) nothing moves: a vehicle frozen in mid-air
  // on the pause page has not come to rest, and the frames before the pause still count.
  if (kel::Time::DeltaTime() <= 0.f) return;
  const kel::Vector3 now = transform().Position();
  if (EnterStartStunts::startedstunts && isPlayerIn) {
    // Missions end by catching the thief, never by standing still.
    if (kel::SceneManager::GetActiveScene().name == kTaskModeSceneName) return;
    const kel::Vector3 delta = now - prepos;
    // Exact on purpose: a vehicle at rest does not move at all.
    if (!stundcompleted && (delta.Magnitude() <= 0.f || delta.y == 0.f)) {
      stundcompleted = true;
      Complete();
    }
  }
  prepos = now;
}

void EnterExitCar::Complete() {
  if (alreadyShownLevelComplete) return;
  if (dashboard) StartCoroutine(DisableDashboard());
  if (LevelComplete* page = LevelComplete::obj.Get()) page->ShowCompletenFx();
  alreadyShownLevelComplete = true;
}

bool EnterExitCar::FailPageShown() {
  const LevelComplete* page = LevelComplete::obj.Get();
  return page && page->LevelFailBg && page->LevelFailBg->ActiveSelf();
}

void EnterExitCar::CompleteCaughtThief() {
  // The count-down ran out while the thief was being taken: the level has failed already.
  if (!FailPageShown()) CompleteOnMissions();
}

void EnterExitCar::CompleteOnMissions() {
  stundcompleted = true;
  Complete();
}

void EnterExitCar::OnCollisionEnter(const kel::Collision&) {
  if (!EnterStartStunts::startedstunts) return;
  // The first contact of the run is the crash the result page shows (it runs once).
  if (isPlayerIn && !Once && !capturing_) {
    capturing_ = true;
    StartCoroutine(DamageScreenShot());
  }
  SetActive(dashboard, false);
  if (kel::vehicle::VehicleController* controller = carController.Get()) {
    controller->canControl = false;
    if (!VehicleSettings::Get().keepEnginesAlive) controller->engineRunning = false;
  }
}

void EnterExitCar::OnTriggerEnter(kel::Collider& other) {
  if (!other.gameObject().CompareTag("Thief")) return;
  if (FailPageShown()) return;
  // The thief stops where it is caught: no more contacts, no more running.
  if (auto* capsule = other.gameObject().GetComponent<kel::CapsuleCollider>()) capsule->SetEnabled(false);
  if (auto* runner = other.gameObject().GetComponentInParent<ThiefRunner>()) runner->SetEnabled(false);
  Invoke("CompleteCaughtThief", 2.f);
}

kel::Routine EnterExitCar::DisableDashboard() {
  co_await kel::EndOfFrame{};
  SetActive(dashboard, false);
}

kel::Routine EnterExitCar::DamageScreenShot() {
  if (Once) co_return;
  std::error_code ec;
  std::filesystem::remove(FILEPATH, ec);
  kel::ScreenCapture::CaptureScreenshot(FILEPATH);
  co_await kel::WaitForSeconds(1.f);
  std::ifstream in(FILEPATH, std::ios::binary);
  std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!bytes.empty()) damageShot = kel::Texture::FromImageBytes(bytes, "screenshot");
  // Headless runs draw nothing, so there is no file; a file that does not decode is a fault.
  if (!damageShot && !bytes.empty()) kel::Log::Warning("LEVEL: No damage screenshot could be read from " + FILEPATH);
  if (!damageShot && bytes.empty()) kel::Log::Info("LEVEL: No damage screenshot was taken (nothing is drawn)");
  Once = true;
  if (!damageShot) co_return;
  // The result page shows it in a slot of 400 × 225 canvas units: a copy of a capture wider than
  // 960 pixels is halved for it (1280 × 720 to 640 × 360), which still covers the slot at one
  // and a half times the reference size. The whole capture keeps only its file's bytes until
  // something reads it.
  constexpr int kShownSide = 960;
  damageShot->ReleasePixels();
  if (LevelComplete* page = LevelComplete::obj.Get())
    page->SetScreenShot(kel::Sprite::FromTexture(kel::Texture::FromImageBytes(bytes, "screenshot", kShownSide)));
}

}  // namespace kelvora
