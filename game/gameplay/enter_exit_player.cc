// The on-foot player's look-ahead, the start-drive button and the social unlock buttons.
#include "game/gameplay/enter_exit_player.h"

#include "engine/app/application.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/enter_exit_car.h"
#include "game/gameplay/r_vehicle_starter.h"
#include "game/menu/purchase_checr.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/result/level_complete.h"
#include "game/services/plugin_manager.h"
#include "packages/character/character_controller.h"
#include "packages/vehicle/driving_camera.h"
#include "packages/vehicle/vehicle_controller.h"
#include "packages/vehicle/vehicle_settings.h"

namespace kelvora {
namespace {

// The parked copy and its name belong to the run.
const kel::RunStatic kOriginalForTheRun(EnterExitPlayer::originalgo);
// Kept with the template above because ReplayDrive falls back on this name when the template
// reference has gone empty.
const kel::RunStatic kSelectedNameForTheRun(EnterExitPlayer::_selectedname);


using kel::vehicle::VehicleSettings;

// A reference that yields no object is skipped, so callers pass optional scene objects without
// testing them first.
void SetActive(const kel::Ref<kel::GameObject>& go, bool active) {
  if (kel::GameObject* g = go.Get()) g->SetActive(active);
}

// Null both when the player has no character controller and when the controller has no controls
// set; callers test the result before use.
kel::GameObject* OnFootControls(const kel::GameObject& player) {
  auto* controller = player.GetComponent<kel::character::CharacterController>();
  return controller ? controller->onFootControls.Get() : nullptr;
}

}  // namespace

// Invoke finds the delayed unlocks by these strings, so each one must match the string passed in
// the matching Unlock method exactly.
EnterExitPlayer::EnterExitPlayer() {
  RegisterMessage("OffDelayShare", &EnterExitPlayer::OffDelayShare);
  RegisterMessage("OffDelayTwitterShare", &EnterExitPlayer::OffDelayTwitterShare);
  RegisterMessage("OffDelayFollowInsta", &EnterExitPlayer::OffDelayFollowInsta);
  RegisterMessage("OffDelaySubYoutube", &EnterExitPlayer::OffDelaySubYoutube);
}

void EnterExitPlayer::Start() {
  // SeatIn hands this root to the vehicle, which parents it to itself and switches it off. A child
  // of the player here would leave the rest of the player standing outside.
  if (!rootOfPlayer) rootOfPlayer = &transform().Root().gameObject();
  // The level begins on foot, so the driving camera is switched off; getting into a vehicle
  // switches it on again.
  if (kel::vehicle::DrivingCamera* camera = kel::vehicle::DrivingCamera::Instance()) camera->gameObject().SetActive(false);
  if (auto* controller = GetComponent<kel::character::CharacterController>()) {
    StartDriveBtn = controller->startDriveButton;
    // Without a button, or with one that has no parent, lockset keeps what it had and CheckStatus
    // may have no panel to show.
    if (kel::GameObject* button = StartDriveBtn.Get(); button && button->transform().Parent())
      lockset = &button->transform().Parent()->gameObject();
  }
  // Set before the replay below, which seats the player and so disables this object. From now on
  // OnEnable means a return to walking.
  started_ = true;
  // StartDrivePress fills SelectedVehicle, so a replay with no earlier drive leaves the player on
  // foot.
  if (GameManager::replay && !GameManager::SelectedVehicle.empty()) ReplayDrive();
}

void EnterExitPlayer::OnEnable() {
  SetActive(TPSCamera, true);
  // The first enabling comes before Start and needs only the camera; the swap of controls belongs
  // to later ones.
  if (!started_) return;
  // Back on foot after getting out: the on-foot controls replace the driving controls.
  if (kel::GameObject* controls = OnFootControls(gameObject())) controls->SetActive(true);
  if (RVehicleStarter* registry = RVehicleStarter::obj.Get()) SetActive(registry->mobilecontrols, false);
}

// In a vehicle the lock panel goes with the on-foot view; the vehicle in view stays named, as
// the level's end reads it.
void EnterExitPlayer::OnDisable() {
  SetActive(TPSCamera, false);
  SetActive(lockset, false);
  // Update does not run while the object is disabled, so nothing else would clear the flag.
  showGui = false;
}

// Update comes here every frame, with an empty name when no vehicle is ahead. OnDisable hides the
// panel directly instead, which is what keeps the name.
void EnterExitPlayer::CheckStatus(bool stat, const std::string& vvname) {
  PurchaseChecr::vname = vvname;
  SetActive(lockset, stat);
}

void EnterExitPlayer::Update() {
  const kel::Vector3 d = transform().Forward();
  const kel::Vector3 p = transform().Position();
  const float h = playerType == PlayerType::TPS ? rayHeight : 0.f;
  // The ray starts 0.2 above the player's position, plus rayHeight in the third-person view. With
  // the default rayHeight and the player at y = 0 that is 0.2 for FPS and 1.2 for TPS.
  const kel::Vector3 o{p.x, p.y + 0.2f + h, p.z};
  EnterExitCar* car = nullptr;
  // Trigger volumes are ignored, so a checkpoint between player and vehicle does not hide the
  // vehicle. The result goes into the member hit because StartDrivePress reads it later.
  if (kel::Physics::Raycast(o, d, hit, maxRayDistance, kel::Physics::kDefaultRaycastLayers, kel::QueryTriggers::Ignore)) {
    // The collider met may be on a part of the vehicle, so the component is looked for up the
    // hierarchy.
    if (kel::GameObject* target = hit.gameObject()) car = target->GetComponentInParent<EnterExitCar>();
  }
  // Covers both a ray that met nothing and one that met something other than a vehicle, such as a
  // wall.
  if (!car) {
    CheckStatus(false, "");
    showGui = false;
    return;
  }
  showGui = true;
  // Done before the key is read, so a press always acts on a panel already named for this frame's
  // vehicle.
  CheckStatus(true, car->Name());
  if (!VehicleSettings::Get().EnterExitPressed()) return;
  kel::Log::Info("V Locked");
  // The key stands for the start-drive button, and only while the panel offers it: a locked
  // vehicle is never entered past its panel.
  kel::GameObject* buttonObject = StartDriveBtn.Get();
  auto* button = buttonObject ? buttonObject->GetComponent<kel::Button>() : nullptr;
  if (!button || !button->IsInteractable()) return;
  // Without a current event system the handlers are invoked directly, so the key still works.
  if (kel::EventSystem* events = kel::EventSystem::Current())
    events->Click(*buttonObject);
  else
    button->onClick.Invoke();
}

// Works on the vehicle of the last look-ahead, not on a parameter. Both the vehicle and its
// template are checked before anything changes, so a failed press leaves the vehicle parked and
// the player on foot.
void EnterExitPlayer::StartDrivePress() {
  kel::GameObject* target = hit.gameObject();
  EnterExitCar* parked = target ? target->GetComponentInParent<EnterExitCar>() : nullptr;
  RVehicleStarter* registry = RVehicleStarter::obj.Get();
  if (!parked || !registry) {
    kel::Log::Warning("LEVEL: The start-drive button was pressed with no vehicle in view");
    return;
  }
  kel::GameObject& g = parked->gameObject();
  kel::GameObject* original = registry->TemplateFor(g.Name());
  if (!original) {
    kel::Log::Error("LEVEL: '" + g.Name() + "' has no drivable vehicle; it stays parked");
    return;
  }
  // Switched off before the copy is made at the same position and rotation, so the two vehicles do
  // not stand inside each other.
  g.SetActive(false);
  SetActive(registry->carcamera, true);
  _selectedname = g.Name();
  originalgo = original;
  kel::GameObject* v = kel::Instantiate(*original, g.transform().Position(), g.transform().Rotation());
  v->SetActive(true);
  // Must follow the activation: GetIn uses the controller and dashboard that EnterExitCar::Awake
  // looks up.
  SeatIn(*v);
  // This is the controller's own name, while _selectedname is the parked copy's, the one
  // TemplateFor understands. The two are not interchangeable.
  if (auto* controller = kel::vehicle::VehicleController::FindOn(*v)) GameManager::SelectedVehicle = controller->Name();
  // Seating has already disabled the player's object by now; the rest of this method still runs
  // and finishes the change of controls.
  SetActive(StartDriveBtn, false);
  if (kel::GameObject* controls = OnFootControls(gameObject())) controls->SetActive(false);
  SetActive(registry->mobilecontrols, true);
  VehicleSettings::Get().autoReset = true;
  kel::Transform* sounds = v->transform().Find("All Audio Sources");
  // Assigned even when the child is not found, so the sounds of an earlier vehicle are not kept by
  // mistake.
  LevelComplete::playercarsounds = sounds ? &sounds->gameObject() : nullptr;
}

// Unlike StartDrivePress, this needs no vehicle in view and replaces no parked copy: the new
// vehicle appears where the template itself stands.
void EnterExitPlayer::ReplayDrive() {
  kel::Log::Info("Got in to replay drive");
  kel::GameObject* original = originalgo.Get();
  // The template of an earlier load of the level is gone: this level's own one is used.
  if (!original) {
    if (RVehicleStarter* registry = RVehicleStarter::obj.Get()) original = registry->TemplateFor(_selectedname);
  }
  if (!original) {
    kel::Log::Error("LEVEL: No vehicle to replay in");
    return;
  }
  kel::GameObject* v = kel::Instantiate(*original, original->transform().Position(), original->transform().Rotation());
  v->SetActive(true);
  SeatIn(*v);
  SetActive(StartDriveBtn, false);
  if (kel::GameObject* controls = OnFootControls(gameObject())) controls->SetActive(false);
  VehicleSettings::Get().autoReset = true;
}

// Asks the vehicle's controller object to take the player in; a vehicle without one drops it.
void EnterExitPlayer::SeatIn(kel::GameObject& vehicle) {
  // EnterExitCar is looked for on the controller's object, which need not be the object passed in.
  auto* controller = kel::vehicle::VehicleController::FindOn(vehicle);
  auto* car = controller ? controller->GetComponent<EnterExitCar>() : nullptr;
  // The coroutine is started on the vehicle, not on this component, because Act switches the
  // player off and then still has to wait before it clears temp.
  if (car) car->StartCoroutine(car->Act(rootOfPlayer));
}

// The toast depends on a plugin manager being present; the log entry does not. True means only
// that a network is reachable.
bool EnterExitPlayer::CheckOnline() const {
  if (kel::Application::InternetReachability() != kel::NetworkReachability::NotReachable) return true;
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowToast(std::string(kNoInternet));
  kel::Log::Error(kNoInternet);
  return false;
}

// Offline, nothing is stored and the button stays for another try. Otherwise the key is stored at
// once and the panel follows a second later through OffDelayShare; the other three unlock methods
// work the same way.
void EnterExitPlayer::ShareFbPressUnlock() {
  if (!CheckOnline()) return;
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->NativeShare(NativeShare::FACEBOOK);
  kel::PreferenceStore::Current().SetInt(kKeySharedFB, 1);
  Invoke("OffDelayShare", 1.f);
}

void EnterExitPlayer::ShareTwitterPressUnlock() {
  if (!CheckOnline()) return;
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->NativeShare(NativeShare::TWITTER);
  kel::PreferenceStore::Current().SetInt(kKeySharedTwitter, 1);
  Invoke("OffDelayTwitterShare", 1.f);
}

void EnterExitPlayer::followInstaPressUnlock() {
  if (!CheckOnline()) return;
  kel::Application::OpenURL(instagramPage);
  kel::PreferenceStore::Current().SetInt(kKeyFollowInsta, 1);
  Invoke("OffDelayFollowInsta", 1.f);
}

void EnterExitPlayer::SubYoutubePressUnlock() {
  if (!CheckOnline()) return;
  kel::Application::OpenURL(youtubeChannel);
  kel::PreferenceStore::Current().SetInt(kKeySubYoutube, 1);
  Invoke("OffDelaySubYoutube", 1.f);
}

// The panel is looked up again here because it may have gone during the second's delay. The
// Lockset hidden is the panel's own field, not this class's lockset.
void EnterExitPlayer::OffDelayShare() {
  if (PurchaseChecr* panel = PurchaseChecr::obj.Get()) {
    SetActive(panel->sharebtn, false);
    SetActive(panel->drivebutton, true);
    SetActive(panel->Lockset, false);
  }
}

// With no panel left nothing is redrawn, but the stored key is unaffected.
void EnterExitPlayer::OffDelayTwitterShare() {
  if (PurchaseChecr* panel = PurchaseChecr::obj.Get()) {
    SetActive(panel->twitterSharebtn, false);
    SetActive(panel->drivebutton, true);
  }
}

void EnterExitPlayer::OffDelayFollowInsta() {
  if (PurchaseChecr* panel = PurchaseChecr::obj.Get()) {
    SetActive(panel->FollowInsta, false);
    SetActive(panel->drivebutton, true);
  }
}

void EnterExitPlayer::OffDelaySubYoutube() {
  if (PurchaseChecr* panel = PurchaseChecr::obj.Get()) {
    SetActive(panel->SubYoutubebtn, false);
    SetActive(panel->drivebutton, true);
  }
}

}  // namespace kelvora
