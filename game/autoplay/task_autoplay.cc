// The "task" autoplay: task levels one after another from the menu's task card; in each, the
// walk to a vehicle, the drive to the start beacon, the task's OK and the chase.
#include "game/autoplay/task_autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/event_system.h"
#include "game/autoplay/autoplay.h"
#include "game/autoplay/pilot.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/enter_exit_car.h"
#include "game/gameplay/enter_exit_player.h"
#include "game/gameplay/level_hud.h"
#include "game/gameplay/r_vehicle_starter.h"
#include "game/gameplay/tasks.h"
#include "game/gameplay/thief.h"
#include "game/menu/purchase_checr.h"
#include "game/result/level_complete.h"
#include "game/scenes/level_scenes.h"
#include "game/scenes/vehicle_models.h"
#include "game/services/run_report.h"
#include "packages/vehicle/vehicle_controller.h"

namespace kelvora {
namespace {

using kel::Vector3;
using pilot::Driven;
using pilot::SetStick;
using pilot::WrapDegrees;
using pilot::YawOf;

constexpr double kReadingSeconds = 1.5;
// Runs from the moment the player is done to the reading of the cash, so money paid while the page
// is open still counts as this level's.
constexpr float kPageLookSeconds = 3.5f;
constexpr float kCutOffRange = 60.f;  // metres: a thief further off is cut off, not followed

// The names go to the log and into the "stuck: …" outcome, which the mode passes on as the run's
// failure.
const char* StepName(TaskAutoplay::Step s) {
  using S = TaskAutoplay::Step;
  switch (s) {
    case S::WaitForLevel: return "wait for the level";
    case S::WalkToVehicle: return "walk to a free vehicle";
    case S::PressDrive: return "press start drive";
    case S::DriveToStart: return "drive to the start beacon";
    case S::ConfirmTask: return "confirm the task";
    case S::Chase: return "chase the thief";
    case S::Done: return "done";
  }
  return "";
}

// Drops the height, so that distances and headings are measured on the ground and a slope or a
// raised pivot does not change them.
Vector3 Flat(Vector3 v) { return {v.x, 0.f, v.z}; }

// False when the button is missing or hidden, or when there is no event system. Callers ignore the
// result: they tap again half a second later until the state they wait for shows.
bool Tap(kel::GameObject* button) {
  kel::EventSystem* events = kel::EventSystem::Current();
  return button && events && button->ActiveInHierarchy() && events->Click(*button);
}

bool Shown(const kel::Ref<kel::GameObject>& go) { return go && go->ActiveInHierarchy(); }

// The thief of the chosen task, on foot or in its car, and its start beacon.
void FindTask(kel::Ref<kel::GameObject>& start, kel::Ref<kel::GameObject>& thief) {
  // With several runners in the scene the last one found is kept. A ref that nothing matched stays
  // as it was, and the caller ends the run when either is empty.
  for (ThiefRunner* runner : kel::GameObject::FindObjectsOfType<ThiefRunner>()) {
    thief = &runner->gameObject();
    if (kel::Transform* task = runner->transform().Parent())
      if (kel::Transform* beacon = task->Find("Task Start")) start = &beacon->gameObject();
  }
}

// The crossing a thief is heading for, as its heading on the map shows: the nearest one
// ahead of it.
Vector3 CrossingAhead(const StreetMap& streets, const kel::GameObject& thief) {
  // The map's crossings are 2D, their y being the world's z. When no crossing qualifies the result
  // is the thief's own position, so the caller still has a goal.
  const Vector3 at = Flat(thief.transform().Position()), forward = Flat(thief.transform().Forward());
  Vector3 best = at;
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const kel::Vector2& c : streets.crossings) {
    const Vector3 p{c.x, 0.f, c.y};
    const float d = Vector3::Distance(p, at);
    // Ahead means within about 45 degrees of the heading: a crossing 10 m on and 10 m aside is
    // 14.1 m away, and 10 just passes 0.7 × 14.1 = 9.9. The 3 m minimum skips the crossing the
    // thief is standing on.
    if (d > 3.f && Vector3::Dot(p - at, forward) > 0.7f * d && d < bestDistance) bestDistance = d, best = p;
  }
  return best;
}

}  // namespace

// Starts a step with fresh clocks: the step's timeout counts from here, and time spent standing
// still in the step before does not count as being held up. Clearing the line makes the first
// drive call plan at once instead of following the old step's route.
void TaskAutoplay::Enter(Step step) {
  step_ = step;
  stepStarted_ = kel::Time::UnscaledTime();
  lastProgressAt_ = stepStarted_;
  line_.clear();
  nextPlanAt_ = 0.0;
  kel::Log::Info(std::string("AUTOPLAY: task: ") + StepName(step));
}

// Lets the stick and triggers go and keeps the object alive, since the mode reads the result from
// its public fields afterwards. The mode compares the text exactly: "caught" and "time up" are
// results, anything else fails the run.
void TaskAutoplay::Finish(std::string why) {
  SetStick(0, 0);
  outcome = std::move(why);
  step_ = Step::Done;
  kel::Log::Info("AUTOPLAY: task: " + outcome);
}

// The fastest vehicle it may drive at once (free, not badly damaged).
kel::GameObject* TaskAutoplay::PickVehicle() const {
  kel::GameObject* best = nullptr;
  // Below zero, so that a vehicle whose top speed can't be found (counted as 0) is still chosen
  // when there is nothing better. Of two equally fast ones the first found stays.
  float bestSpeed = -1.f;
  for (ParkedLockSign* sign : kel::GameObject::FindObjectsOfType<ParkedLockSign>()) {
    kel::Transform* parent = sign->transform().Parent();
    if (!parent) continue;
    kel::GameObject& v = parent->gameObject();
    if (ParkedLockSign::StateOf(v.Name()) != ParkedLockSign::State::Free || GameManager::GetVehDamage(v.Name()) > 60) continue;
    // The parked object is not asked for its speed: the handling is read from the drivable
    // template registered under the same name.
    RVehicleStarter* registry = RVehicleStarter::obj.Get();
    kel::GameObject* drivable = registry ? registry->TemplateFor(v.Name()) : nullptr;
    auto* controller = drivable ? drivable->GetComponent<kel::vehicle::VehicleController>() : nullptr;
    const float top = controller ? controller->handling.maxSpeedKmh : 0.f;
    if (top > bestSpeed) bestSpeed = top, best = &v;
  }
  return best;
}

// Beside the vehicle, facing it until its panel shows it; running while far off (Shift held).
bool TaskAutoplay::WalkTo(kel::GameObject& target) {
  EnterExitPlayer* p = player_.Get();
  const bool run = Vector3::Distance(Flat(p->transform().Position()), Flat(target.transform().Position())) > 6.f;
  // Shift is queued on a change alone, down beyond 6 m and up again inside it, so running_ has to
  // match the last key event sent.
  if (run != running_) {
    kel::Engine::Current().Input().QueueKey(kel::Key::LeftShift, run);
    running_ = run;
  }
  return walker_.Approach(*p, target, kel::Time::UnscaledTime());
}

// Plans at most four times a second and steers every frame. Between plans a changed `goal` or
// `direct` has no effect yet, so a moving thief is followed up to a quarter of a second late.
// Without a street map the line is straight in either case.
void TaskAutoplay::DriveTowards(EnterExitCar& car, Vector3 goal, bool direct) {
  const double now = kel::Time::UnscaledTime();
  if (now >= nextPlanAt_ || line_.empty()) {
    const Vector3 from = car.transform().Position();
    line_ = direct || !streets_ ? std::vector<Vector3>{from, goal} : streets_->Way(from, goal);
    nextPlanAt_ = now + 0.25;
  }
  SteerAlong(car);
}

// Pure pursuit along the line: a point ahead that moves out with speed, slowing for the sharp
// corners ahead so that the car gets round them.
void TaskAutoplay::SteerAlong(EnterExitCar& car) {
  auto* controller = car.carController.Get();
  if (!controller || line_.size() < 2) return;
  const kel::Transform& t = car.transform();
  const Vector3 at = Flat(t.Position());
  // In m/s, as are all the limits below; the sign is dropped so that rolling backwards counts as
  // speed too.
  const float speed = std::fabs(controller->speedKmh) / 3.6f;
  const double now = kel::Time::UnscaledTime();

  // Backing out of whatever holds it up.
  if (now < reverseUntil_) {
    SetStick(reverseSteer_, 0.f, 0.f, 1.f);
    return;
  }
  // lastPosition_ moves along only when progress is made, so slow creeping adds up until it
  // reaches 1 m and counts. After 1.4 s without either sign of progress the car backs off for 1.3
  // s.
  if (speed > 1.5f || Vector3::Distance(at, lastPosition_) > 1.f) {
    lastPosition_ = at;
    lastProgressAt_ = now;
  } else if (now - lastProgressAt_ > 1.4) {
    reverseUntil_ = now + 1.3;
    // Full lock to the other side: in reverse this swings the nose towards the side it was
    // steering for.
    reverseSteer_ = controller->steerInput > 0.f ? -1.f : 1.f;
    // Set to the end of the reversing, because nothing updates it meanwhile; otherwise the car
    // would count as held up again as soon as it stopped backing off.
    lastProgressAt_ = now + 1.3;
    return;
  }

  // The nearest point of the line, then a point further on.
  std::size_t seg = 0;
  float bestDistance = std::numeric_limits<float>::infinity(), bestAlong = 0.f;
  for (std::size_t i = 0; i + 1 < line_.size(); ++i) {
    const Vector3 a = Flat(line_[i]), b = Flat(line_[i + 1]);
    const Vector3 ab = b - a;
    const float len = ab.Magnitude();
    // The share of the segment at which the car's projection falls, held to its ends; a segment of
    // no length counts as its start point, avoiding a division by zero. With a 10 m segment and
    // the car 4 m along and 3 m aside, s is 0.4, d is 3 and bestAlong becomes 4.
    const float s = len > 0.f ? std::clamp(Vector3::Dot(at - a, ab) / (len * len), 0.f, 1.f) : 0.f;
    const float d = Vector3::Distance(a + ab * s, at);
    if (d < bestDistance) bestDistance = d, seg = i, bestAlong = s * len;
  }
  // About half a second of travel: 11 m at 20 m/s, never under 5 m, where the steering would
  // twitch, nor over 16 m, where it would cut corners.
  const float lookAhead = std::clamp(speed * 0.55f, 5.f, 16.f);
  float left = lookAhead, along = bestAlong;
  // Stays the line's end when less of the line is left than the look-ahead.
  Vector3 aim = Flat(line_.back());
  float limit = 1e9f;  // m/s allowed now, by the corners ahead
  // Starts negative so that, once the whole first segment is added, it holds the distance from the
  // car to that segment's end.
  float travelled = -bestAlong;
  bool aimSet = false;
  for (std::size_t i = seg; i + 1 < line_.size(); ++i) {
    const Vector3 a = Flat(line_[i]), b = Flat(line_[i + 1]);
    const float len = Vector3::Distance(a, b);
    if (!aimSet && along + left <= len && len > 0.f) {
      aim = a + (b - a) * ((along + left) / len);
      aimSet = true;
    } else if (!aimSet) {
      // Uses up what is left of this segment and carries the remainder on: 4 m along a 10 m
      // segment with 11 m to go leaves 5 m for the next one.
      left -= len - along;
      along = 0.f;
    }
    travelled += len;
    if (i + 2 < line_.size() && travelled < 90.f) {
      const Vector3 c = Flat(line_[i + 2]);
      const float turn = std::fabs(WrapDegrees(YawOf(c - b) - YawOf(b - a)));
      const float cornerSpeed = turn > 60.f ? 9.f : turn > 25.f ? 15.f : 1e9f;
      // The speed from which braking at 6.5 m/s² reaches the corner speed 4 m before the corner. A
      // 90 degree turn 30 m ahead allows sqrt(81 + 13 × 26), about 20.5 m/s. The lowest limit of
      // the corners within 90 m holds, so a gentle bend can't hide a sharp one behind it.
      limit = std::min(limit, std::sqrt(cornerSpeed * cornerSpeed + 2.f * 6.5f * std::max(0.f, travelled - 4.f)));
    }
  }
  const float err = WrapDegrees(YawOf(aim - at) - YawOf(t.Forward()));
  // Full lock from 28 degrees off; 14 degrees gives half.
  const float steer = std::clamp(err / 28.f, -1.f, 1.f);
  // Not facing where it goes: slow enough to make the turn.
  if (std::fabs(err) > 45.f) limit = std::min(limit, 9.f);
  else if (std::fabs(err) > 20.f) limit = std::min(limit, 16.f);
  // A goal behind: turn round slowly rather than race off the wrong way.
  if (std::fabs(err) > 100.f) limit = std::min(limit, 7.f);
  // Between the two thresholds the car coasts, which keeps throttle and brake from alternating
  // around the limit: at 9 m/s it speeds up below 8.5 and brakes above 10.5.
  const float throttle = speed < limit - 0.5f ? 1.f : 0.f;
  const float brake = speed > limit + 1.5f ? 1.f : 0.f;
  SetStick(steer, 0.f, throttle, brake);
}

void TaskAutoplay::Update() {
  if (step_ == Step::Done) return;
  const double now = kel::Time::UnscaledTime();
  // Waiting for the level has no limit here, and the chase ends by its result or fail page; every
  // other step must finish within stepTimeout.
  if (step_ != Step::WaitForLevel && step_ != Step::Chase && now - stepStarted_ > stepTimeout) {
    Finish(std::string("stuck: ") + StepName(step_));
    return;
  }
  LevelComplete* page = LevelComplete::obj.Get();
  switch (step_) {
    case Step::WaitForLevel: {
      kel::GameObject* go = RVehicleStarter::obj ? kel::GameObject::Find("Player") : nullptr;
      if (!go || !go->GetComponent<EnterExitPlayer>()) return;
      player_ = go->GetComponent<EnterExitPlayer>();
      streets_ = AvatarStreets();
      FindTask(start_, thief_);
      if (!start_ || !thief_) return Finish("no task in the level");
      // The pop-up's button and the map are looked up once, here, and then polled for being shown.
      // If the trigger lacks them the refs stay empty and the drive to the beacon ends by its
      // timeout.
      if (auto* trigger = start_->GetComponent<TaskTrigger>()) {
        map_ = trigger->MapCanvas;
        if (kel::GameObject* popUp = trigger->TaskBg.Get())
          if (kel::Transform* ok = popUp->transform().Find("Card/OK")) ok_ = &ok->gameObject();
      }
      timer_ = kel::GameObject::FindObjectOfType<Timer>(true);
      thiefKind = thief_->GetComponent<ThiefRunner>()->kind == ThiefRunner::Kind::OnFoot ? "on foot" : "vehicle";
      target_ = PickVehicle();
      if (!target_) return Finish("no free vehicle");
      vehicle = target_->Name();
      Enter(Step::WalkToVehicle);
      return;
    }
    case Step::WalkToVehicle:
      if (!target_ || !WalkTo(*target_.Get())) return;
      SetStick(0, 0);
      Enter(Step::PressDrive);
      return;
    case Step::PressDrive:
      // Sitting in the vehicle is what proves the press worked, so the button is tapped every half
      // second until then.
      if (Driven()) return Enter(Step::DriveToStart);
      if (now >= nextTapAt_) {
        if (PurchaseChecr* panel = PurchaseChecr::obj.Get()) Tap(panel->drivebutton.Get());
        nextTapAt_ = now + 0.5;
      }
      return;
    case Step::DriveToStart: {
      EnterExitCar* car = Driven();
      if (!car) return Finish("out of the vehicle");
      // Tested before the map: with both on screen, the map's branch would keep returning and the
      // OK would not be reached.
      if (Shown(ok_)) {
        SetStick(0, 0, 0, 1);
        return Enter(Step::ConfirmTask);
      }
      // Once the map shows, the task has started: wait there for its pop-up.
      if (Shown(map_)) {
        SetStick(0, 0, 0, 1);
        return;
      }
      DriveTowards(*car, start_->transform().Position(), false);
      return;
    }
    case Step::ConfirmTask: {
      SetStick(0, 0, 0, 1);
      kel::GameObject* ok = ok_.Get();
      // The chase starts when the button has gone from the screen, not when it was tapped, so a
      // tap that had no effect is simply repeated.
      if (!Shown(ok_)) {
        chaseStarted_ = now;
        if (const Timer* timer = timer_.Get()) timeLeft = timer->TimeCount;
        return Enter(Step::Chase);
      }
      // A moment to read the task, then OK.
      if (now - stepStarted_ > kReadingSeconds && now >= nextTapAt_) {
        Tap(ok);
        nextTapAt_ = now + 0.5;
      }
      return;
    }
    case Step::Chase: {
      // Taken on the frame a page is first seen, as both branches below finish the run.
      if (page && (Shown(page->LCPage) || Shown(page->LevelFailBg))) {
        pageWallMs = RunReport::WallMs();
        pageGameSeconds = kel::Time::TimeSinceStart();
      }
      if (page && Shown(page->LCPage)) {
        chaseSeconds = now - chaseStarted_;
        return Finish("caught");
      }
      if (page && Shown(page->LevelFailBg)) {
        // The last reading comes from an earlier frame and may still be a little above zero.
        timeLeft = 0.f;
        chaseSeconds = now - chaseStarted_;
        return Finish("time up");
      }
      EnterExitCar* car = Driven();
      kel::GameObject* thief = thief_.Get();
      // Comes after the page checks, so a level that has already ended is not reported as having
      // lost its vehicle.
      if (!car || !thief) return Finish("out of the vehicle");
      const auto* runner = thief->GetComponent<ThiefRunner>();
      // A disabled runner is taken as the catch. Returning before the timer is read keeps timeLeft
      // at its last value from the chase.
      if (runner && !runner->Enabled()) {
        // Caught: the page follows.
        SetStick(0, 0, 0, 1);
        return;
      }
      if (const Timer* timer = timer_.Get()) timeLeft = std::max(0.f, timer->TimeCount);
      const Vector3 from = car->transform().Position() + Vector3{0, 1.f, 0};
      const Vector3 there = thief->transform().Position();
      const Vector3 to = there + Vector3{0, 1.f, 0} - from;
      const float distance = to.Magnitude();
      // In sight down a street: straight at it, a little ahead of where it runs.
      bool inSight = distance < 80.f;
      // A hit within 4 m of the thief counts as the thief itself, and no hit at all as a clear
      // view. At 50 m, a hit at 47 m leaves it in sight and one at 30 m does not.
      if (inSight) {
        kel::RaycastHit hit;
        if (kel::Physics::Raycast(from, to, hit, distance, kel::Physics::kDefaultRaycastLayers, kel::QueryTriggers::Ignore))
          inSight = hit.distance > distance - 4.f;
      }
      // A fifth of the distance, at most 8 m, scaled down for a thief slower than 10 m/s: 30 m
      // away and running at 5 m/s it is 6 × 0.5 = 3 m. A thief standing still gets no lead.
      const float lead = std::clamp(distance * 0.2f, 0.f, 8.f) * (runner ? std::min(runner->CurrentSpeed() / 10.f, 1.f) : 0.f);
      // Far off and out of sight: cut it off at the crossing it is heading for.
      Vector3 goal = there + thief->transform().Forward() * lead;
      // A thief out of sight but within the range is followed along the streets; one in sight is
      // driven at directly, even from 70 m.
      if (!inSight && distance > kCutOffRange && streets_) goal = CrossingAhead(*streets_, *thief);
      DriveTowards(*car, goal, inSight);
      return;
    }
    case Step::Done: return;
  }
}

}  // namespace kelvora

namespace kelvora {
namespace {

// Indexed by the stored level number. Play checks the index against a literal 4, so a name added
// here needs that bound raised as well.
const char* kThemeNames[] = {"noon", "sunset", "blue hour", "overcast"};
constexpr const char* kResultNext = "Level Canvas/LCPage/Card/nxtbtns/Next";
constexpr const char* kFailRetry = "Level Canvas/LevelFailBg/Card/Retry";

// The mode: the menu's task card, then task levels in a row; after a catch the result page's
// next button (the next theme), after a time-up the fail page's retry.
class TaskMode : public AutoplayMode {
 public:
  std::string Name() const override { return "task"; }
  std::string Description() const override {
    return "task levels in a row: to a vehicle, to the start beacon, the task's OK, the chase to a catch or the time-up";
  }
  kel::Routine Play(AutoplayDriver* d) override;
};

// Each level gets its own TaskAutoplay, which plays it and ends as Done; this loop then reports
// its fields and presses the button that leads to the next level.
kel::Routine TaskMode::Play(AutoplayDriver* d) {
  co_await d->ClaimDueBonus();
  co_await d->StartMode("TaskMode");
  // At least one level is played even when none is asked for. Three levels raise the run's limit
  // to 660 s, unless it is higher already.
  const int levels = std::max(1, d->levels);
  // A level takes up to a minute and a half of play.
  d->runLimitSeconds = std::max(d->runLimitSeconds, 300.f + 120.f * static_cast<float>(levels));
  int caught = 0;
  for (int level = 0; level < levels; ++level) {
    co_await d->WaitForScene("KelvoraGame_TaskMode", 30);
    // The wait may run out without the scene having opened, hence the check by name.
    if (kel::SceneManager::GetActiveScene().name != "KelvoraGame_TaskMode") {
      d->Fail("the task level did not open");
      co_return;
    }
    const int theme = kel::PreferenceStore::Current().GetInt(kKeyLevelNo, 0);
    // Read before the player exists, so that the difference afterwards is what this level paid.
    const int cashBefore = GameManager::GetAvailableCash();
    kel::Ref<TaskAutoplay> player = kel::GameObject::Create("Task Player")->AddComponent<TaskAutoplay>();
    while (player && player->CurrentStep() != TaskAutoplay::Step::Done) co_await d->Wait(0.1f);
    // The ref empties when the object goes, so a scene that closes early ends the wait above as
    // well.
    if (!player) {
      d->Fail("the level went away during the chase");
      co_return;
    }
    // A look at the page (and the toast a getaway car's catch brings, over its buttons).
    co_await d->Wait(kPageLookSeconds);
    const int paid = GameManager::GetAvailableCash() - cashBefore;
    // Noted before the outcome is judged, so a level that fails the run is in the report too.
    const nlohmann::json entry = {{"theme", theme},
                                  {"themeName", theme >= 0 && theme < 4 ? kThemeNames[theme] : "none"},
                                  {"task", TasksOn::TaskNum},
                                  {"thief", player->thiefKind},
                                  {"vehicle", player->vehicle},
                                  {"outcome", player->outcome},
                                  {"timeLeft", std::round(static_cast<double>(player->timeLeft) * 10.0) / 10.0},
                                  {"chaseSeconds", std::round(player->chaseSeconds * 10.0) / 10.0},
                                  {"cashPaid", paid},
                                  {"pageWallMs", std::round(player->pageWallMs)},
                                  {"pageGameSeconds", std::round(player->pageGameSeconds * 10.0) / 10.0}};
    d->NoteAppend("levels", entry);
    d->Step("task level " + std::to_string(level + 1) + ": theme " + std::to_string(theme) + ", task " +
            std::to_string(TasksOn::TaskNum) + ", thief " + player->thiefKind + ", " + player->outcome + " with " +
            std::to_string(static_cast<int>(std::lround(std::max(0.f, player->timeLeft)))) + " s left, cash paid " + std::to_string(paid));
    if (player->outcome == "caught") {
      ++caught;
      // After the last level the page is left alone, and the return to the menu follows from
      // there.
      if (level + 1 < levels) co_await d->Press(kResultNext);
    } else if (player->outcome == "time up") {
      if (level + 1 < levels) co_await d->Press(kFailRetry);
    } else {
      // Anything but a catch or a time-up, such as "stuck: …" or "no free vehicle", ends the whole
      // run; the count of catches is then not noted.
      d->Fail(player->outcome);
      co_return;
    }
  }
  d->Note("caught", caught);
  co_await d->ReturnToMenu();
}

}  // namespace

void AddTaskAutoplay(AutoplayRegistry& registry) {
  // Lends its name and description to the registry; the factory makes a new mode for each run.
  TaskMode m;
  registry.Add(m.Name(), m.Description(), [] { return std::make_unique<TaskMode>(); });
}

}  // namespace kelvora
