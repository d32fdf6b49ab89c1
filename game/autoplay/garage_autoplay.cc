// The "garage" autoplay: from the menu into the stunt level; there on foot to a free vehicle,
// a short drive, out, then a locked vehicle bought (or unlocked by videos) and driven.
#include "game/autoplay/garage_autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/scene.h"
#include "game/autoplay/autoplay.h"
#include "game/autoplay/pilot.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/ui/event_system.h"
#include "game/core/game_manager.h"
#include "game/gameplay/enter_exit_car.h"
#include "game/gameplay/enter_exit_player.h"
#include "game/gameplay/level_hud.h"
#include "game/gameplay/r_vehicle_starter.h"
#include "game/menu/purchase_checr.h"
#include "game/services/plugin_manager.h"
#include "packages/vehicle/vehicle_controller.h"

namespace kelvora {
namespace {

using kel::Vector3;

// No default case, so a compiler that checks enum switches can point out a step added without a
// label. The text also ends up in the outcome when a step times out, as in "stuck: drive".
const char* StepName(GarageAutoplay::Step s) {
  using S = GarageAutoplay::Step;
  switch (s) {
    case S::WaitForLevel: return "wait for the level";
    case S::WalkToFree: return "walk to a free vehicle";
    case S::PressDrive: return "press start drive";
    case S::Drive: return "drive";
    case S::Stop: return "stop";
    case S::GetOut: return "get out";
    case S::WalkToLocked: return "walk to a locked vehicle";
    case S::Unlock: return "unlock";
    case S::WaitForVideo: return "watch a video";
    case S::PressDriveLocked: return "press start drive on the unlocked vehicle";
    case S::DriveLocked: return "drive the unlocked vehicle";
    case S::StopLocked: return "stop the unlocked vehicle";
    case S::Done: return "done";
  }
  return "";
}

using pilot::Driven;
using pilot::ParkedVehicles;
using pilot::WrapDegrees;
using pilot::YawOf;

// Finds a button by the position of its row in the group and then by name, because each row holds
// its own button. Null when the group is gone, has too few children or has no such name; Tap takes
// that null as a failed press.
kel::GameObject* ButtonIn(const kel::Ref<kel::GameObject>& group, int child, const char* name) {
  kel::GameObject* g = group.Get();
  if (!g || child >= g->transform().ChildCount()) return nullptr;
  kel::Transform* b = g->transform().GetChild(child).Find(name);
  return b ? &b->gameObject() : nullptr;
}

// False when the button is null or hidden, or no event system is current, so callers can tell a
// press that went through from one that could not be made.
bool Tap(kel::GameObject* button) {
  kel::EventSystem* events = kel::EventSystem::Current();
  return button && events && button->ActiveInHierarchy() && events->Click(*button);
}

}  // namespace

EnterExitPlayer* GarageAutoplay::Player() const { return player_.Get(); }

// Restarts the clock that stepTimeout is measured against and clears the walker, so the next walk
// does not inherit old progress times. nextTapAt_ is left alone: a pause begun in one step still
// holds in the next.
void GarageAutoplay::Enter(Step step) {
  step_ = step;
  stepStarted_ = kel::Time::UnscaledTime();
  walker_ = {};
  kel::Log::Info(std::string("AUTOPLAY: garage: ") + StepName(step));
}

// The stick is centred here because Update does nothing more than release F once the step is Done.
void GarageAutoplay::Finish(const std::string& outcome) {
  SetStick(0, 0);
  outcome_ = outcome;
  step_ = Step::Done;
  kel::Log::Info("AUTOPLAY: garage: " + outcome);
}

void GarageAutoplay::SetStick(float x, float y, float throttle) { pilot::SetStick(x, y, throttle); }

// A key press lasts one frame: down now, up on the next.
void GarageAutoplay::TapF() {
  kel::Engine::Current().Input().QueueKey(kel::Key::F, true);
  // Makes the next Update queue the release.
  fDown_ = true;
}

// Keeps the first reading for each vehicle name; later ones are dropped. Call it right after
// Approach returns true, when the panel is known to show the target vehicle.
void GarageAutoplay::RecordPanel() {
  PurchaseChecr* panel = PurchaseChecr::obj.Get();
  if (!panel || std::find(recorded_.begin(), recorded_.end(), PurchaseChecr::vname) != recorded_.end()) return;
  recorded_.push_back(PurchaseChecr::vname);
  panelStates.push_back({{"vehicle", PurchaseChecr::vname}, {"offered", panel->Offered()}});
}

// Nearest active vehicle that is free and not too damaged; null when there is none. Player() is
// used unchecked, so player_ must be set before the call.
kel::GameObject* GarageAutoplay::PickFree() const {
  EnterExitPlayer* p = Player();
  kel::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (kel::GameObject* v : ParkedVehicles()) {
    if (!v->ActiveInHierarchy() || ParkedLockSign::StateOf(v->Name()) != ParkedLockSign::State::Free) continue;
    // Damage of exactly 60 still passes.
    if (GameManager::GetVehDamage(v->Name()) > 60) continue;
    float d = Vector3::Distance(v->transform().Position(), p->transform().Position());
    if (d < bestDistance) bestDistance = d, best = v;
  }
  return best;
}

// The nearest vehicle the cash buys; else the nearest that videos unlock.
kel::GameObject* GarageAutoplay::PickLocked() const {
  EnterExitPlayer* p = Player();
  const int cash = GameManager::GetAvailableCash();
  kel::GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::infinity();
  // The second pass runs only if the first found nothing. With 500 in cash, a vehicle for 400 at
  // 20 m wins over one for 800 at 3 m and over a video vehicle at 2 m.
  for (int pass = 0; pass < 2 && !best; ++pass) {
    for (kel::GameObject* v : ParkedVehicles()) {
      if (!v->ActiveInHierarchy()) continue;
      const ParkedLockSign::State state = ParkedLockSign::StateOf(v->Name());
      const bool fits = pass == 0 ? state == ParkedLockSign::State::Cash && GameManager::GetCost(v->Name()) <= cash
                                  : state == ParkedLockSign::State::Videos;
      if (!fits) continue;
      float d = Vector3::Distance(v->transform().Position(), p->transform().Position());
      if (d < bestDistance) bestDistance = d, best = v;
    }
  }
  return best;
}

// Steers for one frame only, so it has to be called on every Update until it returns true. The
// walker keeps its progress between calls.
bool GarageAutoplay::Approach(kel::GameObject& vehicle) {
  return walker_.Approach(*Player(), vehicle, kel::Time::UnscaledTime());
}

// Returns false when nobody is driving, which leaves it to the time limit in Update to end the
// step.
bool GarageAutoplay::DriveAhead() {
  EnterExitCar* car = Driven();
  if (!car) return false;
  const kel::Transform& t = car->transform();
  Vector3 to = driveGoal_ - t.Position();
  to.y = 0;
  const float err = WrapDegrees(YawOf(to) - YawOf(t.Forward()));
  // Steering grows with the heading error: 15 degrees gives half lock, 30 or more gives full lock.
  SetStick(std::clamp(err / 30.f, -1.f, 1.f), 0.f, 0.55f);
  // Distance is measured over the ground from the start, so a climb or a drop does not count
  // towards driveDistance.
  Vector3 moved = t.Position() - driveStart_;
  moved.y = 0;
  return moved.Magnitude() >= driveDistance;
}

// With no driven car or no controller there is nothing to brake, and this counts as stopped so
// that the run moves on. The speed is taken without its sign, so rolling backwards must end too.
bool GarageAutoplay::Halt() {
  EnterExitCar* car = Driven();
  kel::vehicle::VehicleController* c = car ? car->carController.Get() : nullptr;
  if (!c) return true;
  const bool stopped = std::fabs(c->speedKmh) < 0.8f;
  SetStick(0, stopped ? 0.f : -1.f);
  return stopped;
}

void GarageAutoplay::Update() {
  // Comes before the Done and timeout checks, so F is released even if the run ends on the frame
  // after the press.
  if (fDown_) {
    kel::Engine::Current().Input().QueueKey(kel::Key::F, false);
    fDown_ = false;
  }
  if (step_ == Step::Done) return;
  const double now = kel::Time::UnscaledTime();
  // The first step is left out because it was never begun through Enter: stepStarted_ is still 0,
  // and the difference would not be the time spent waiting.
  if (step_ != Step::WaitForLevel && now - stepStarted_ > stepTimeout) {
    Finish(std::string("stuck: ") + StepName(step_));
    return;
  }
  switch (step_) {
    case Step::WaitForLevel: {
      kel::GameObject* go = RVehicleStarter::obj ? kel::GameObject::Find("Player") : nullptr;
      if (!go || !go->GetComponent<EnterExitPlayer>()) return;
      // Must be set before PickFree, which measures distances from the player.
      player_ = go->GetComponent<EnterExitPlayer>();
      target_ = PickFree();
      if (!target_) return Finish("no free vehicle");
      targetName_ = target_->Name();
      Enter(Step::WalkToFree);
      return;
    }
    case Step::WalkToFree:
      // If the vehicle disappears, the step just waits and the timeout ends the run.
      if (!target_ || !Approach(*target_.Get())) return;
      SetStick(0, 0);
      RecordPanel();
      Enter(Step::PressDrive);
      return;
    case Step::PressDrive:
    case Step::PressDriveLocked: {
      // Being in the car is the sign that the press worked; until then the button is tapped again
      // below.
      if (Driven()) {
        const kel::Transform& t = Driven()->transform();
        driveStart_ = t.Position();
        // Straight on, or a little to the side where the way ahead is clear.
        driveGoal_ = driveStart_ + t.Forward() * (driveDistance + 6.f);
        // With driveDistance at 8 the goal lies 14 m ahead, so it is still in front when the 8 m
        // are done. A side of 3.5 m turns the line by about 14 degrees. Straight is tried first,
        // then right, then left; if all are blocked, the straight goal set above stays.
        for (float side : {0.f, 3.5f, -3.5f}) {
          Vector3 goal = driveStart_ + t.Forward() * (driveDistance + 6.f) + t.Right() * side;
          Vector3 dir = goal - driveStart_;
          // The ray starts 0.3 m up so that it does not run along level ground.
          if (!kel::Physics::Raycast(driveStart_ + Vector3{0, 0.3f, 0}, dir, dir.Magnitude(), kel::Physics::kDefaultRaycastLayers)) {
            driveGoal_ = goal;
            break;
          }
        }
        Enter(step_ == Step::PressDrive ? Step::Drive : Step::DriveLocked);
        return;
      }
      // One tap each half second, to give the last one time to take effect.
      if (now >= nextTapAt_) {
        PurchaseChecr* panel = PurchaseChecr::obj.Get();
        if (panel) Tap(panel->drivebutton.Get());
        nextTapAt_ = now + 0.5;
      }
      return;
    }
    case Step::Drive:
    case Step::DriveLocked:
      // A vehicle that is held up before covering the distance moves on after 12 seconds, well
      // before the default stepTimeout.
      if (DriveAhead() || now - stepStarted_ > 12.0) Enter(step_ == Step::Drive ? Step::Stop : Step::StopLocked);
      return;
    case Step::Stop:
      if (!Halt()) return;
      Enter(Step::GetOut);
      return;
    case Step::GetOut:
      if (Driven() && now >= nextTapAt_) {
        TapF();
        nextTapAt_ = now + 0.5;
        return;
      }
      // The on-foot player has to be active again before PickLocked can measure from where it
      // stands.
      if (Driven() || !Player() || !Player()->gameObject().ActiveInHierarchy()) return;
      target_ = PickLocked();
      if (!target_) return Finish("no locked vehicle that cash or videos unlock");
      targetName_ = target_->Name();
      Enter(Step::WalkToLocked);
      return;
    case Step::WalkToLocked:
      if (!target_ || !Approach(*target_.Get())) return;
      SetStick(0, 0);
      RecordPanel();
      Enter(Step::Unlock);
      return;
    case Step::Unlock: {
      PurchaseChecr* panel = PurchaseChecr::obj.Get();
      // The buttons act on the panel's vehicle, so nothing is pressed until that is the target.
      if (!panel || PurchaseChecr::vname != targetName_) return;
      // Checked ahead of the tap pause, so an unlock by cash or by video is noticed on the next
      // frame.
      if (GameManager::IsVUnLocked(targetName_)) {
        Enter(Step::PressDriveLocked);
        return;
      }
      if (now < nextTapAt_) return;
      // Two seconds let a purchase show up in IsVUnLocked before Buy could be pressed again.
      nextTapAt_ = now + 2.0;
      const int cost = GameManager::GetCost(targetName_);
      if (GameManager::GetAvailableCash() >= cost) {
        if (Tap(ButtonIn(panel->Lockset, 2, "Buy")))
          purchases.push_back({{"vehicle", targetName_}, {"by", "cash"}, {"cost", cost}});
        return;
      }
      // Read before the tap, so a video that is counted during the click itself still shows as a
      // drop.
      videosBefore_ = GameManager::GetVideoCount(targetName_);
      if (!Tap(ButtonIn(panel->Lockset, 3, "Watch Video"))) return Finish("no way to unlock " + targetName_);
      // The network is checked after the tap, so the button has been tried by the time kOffline is
      // reported. GarageMode::Play accepts that outcome, while a missing button fails the run.
      const PluginManager* hub = PluginManager::Instance.Get();
      if (!hub || !hub->isInternetAvailable) return Finish(std::string(kOffline));
      Enter(Step::WaitForVideo);
      return;
    }
    case Step::WaitForVideo: {
      // The video takes the screen and pays as it ends; then the panel is asked again.
      const int left = GameManager::GetVideoCount(targetName_);
      // The count is of videos still to watch. From 3 to 2 means one was paid: videosWatched_ goes
      // up and Unlock taps for the next. The purchase is recorded only with the video that
      // completes the unlock.
      if (left < videosBefore_) {
        ++videosWatched_;
        if (GameManager::IsVUnLocked(targetName_))
          purchases.push_back({{"vehicle", targetName_}, {"by", "videos"}, {"videos", videosWatched_}});
        Enter(Step::Unlock);
      } else if (now - stepStarted_ > 45.0) {
        Enter(Step::Unlock);  // no video came (none loaded yet): try again
      }
      return;
    }
    case Step::StopLocked:
      if (!Halt()) return;
      // GarageMode::Play compares the outcome with this exact word; change both together.
      Finish("done");
      return;
    case Step::Done: return;
  }
}

}  // namespace kelvora

namespace kelvora {
namespace {

// The mode: from the menu's stunt card into "KelvoraGame", where GarageAutoplay plays.
class GarageMode : public AutoplayMode {
 public:
  std::string Name() const override { return "garage"; }
  std::string Description() const override {
    return "walk to a free vehicle, drive it and get out; buy a locked one (or watch videos for it) and drive it";
  }
  kel::Routine Play(AutoplayDriver* d) override;
};

kel::Routine GarageMode::Play(AutoplayDriver* d) {
  co_await d->ClaimDueBonus();
  co_await d->StartMode("StuntRamps");
  co_await d->WaitForScene("KelvoraGame", 30);
  // The wait has a limit, so the scene is checked before anything is created in it.
  if (kel::SceneManager::GetActiveScene().name != "KelvoraGame") {
    d->Fail("the stunt level did not open");
    co_return;
  }
  // Created once the level is active. The reference turns null if the object is destroyed with its
  // scene, which is why the loop and the check after it both test it.
  kel::Ref<GarageAutoplay> player = kel::GameObject::Create("Garage Player")->AddComponent<GarageAutoplay>();
  while (player && player->CurrentStep() != GarageAutoplay::Step::Done) co_await d->Wait(0.1f);
  if (!player) {
    d->Fail("the level went away during the garage run");
    co_return;
  }
  // The notes are written before the outcome is judged, so a failed run reports them too.
  d->Note("panelStates", player->panelStates);
  d->Note("purchases", player->purchases);
  d->Note("outcome", player->Outcome());
  d->Step("garage: " + player->Outcome());
  // Offline without cash nothing can be unlocked; the run shows that the panel said so.
  if (player->Outcome() != "done" && player->Outcome() != GarageAutoplay::kOffline) d->Fail(player->Outcome());
  co_await d->ReturnToMenu();
}

}  // namespace

void AddGarageAutoplay(AutoplayRegistry& registry) {
  // This instance only supplies the name and description; the registry gets a factory that makes a
  // new mode when called.
  GarageMode m;
  registry.Add(m.Name(), m.Description(), [] { return std::make_unique<GarageMode>(); });
}

}  // namespace kelvora
