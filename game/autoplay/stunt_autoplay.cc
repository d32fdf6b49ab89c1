// The "stunt" and "avatar" autoplays: levels in a row from the menu, each one walked to a free
// vehicle, driven over the course to its end, its result page read, the doubled reward taken
// when a video is offered, and next pressed.
#include "game/autoplay/stunt_autoplay.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/controls.h"
#include "engine/ui/event_system.h"
#include "game/autoplay/autoplay.h"
#include "game/core/game_manager.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/enter_exit_car.h"
#include "game/gameplay/enter_exit_player.h"
#include "game/gameplay/level_hud.h"
#include "game/gameplay/r_vehicle_starter.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/menu/purchase_checr.h"
#include "game/result/level_complete.h"
#include "game/services/run_report.h"
#include "packages/vehicle/vehicle_controller.h"

namespace kelvora {
namespace {

using kel::Vector3;

// Above this damage the panel asks for a repair before the vehicle may be driven.
constexpr int kDrivableDamage = 60;
// The ad stand-in's screen: its page, headline and close button.
constexpr const char* kAdPage = "AdScreen/Ad";
constexpr const char* kAdHeadline = "AdScreen/Ad/Art/Headline";
constexpr const char* kAdClose = "AdScreen/Ad/CloseArea/Close";
constexpr const char* kRewardedHeadline = "Rewarded video";

nlohmann::json StepAt(const std::string& what) {
  return {{"step", what}, {"frame", kel::Time::FrameCount()}, {"time", kel::Time::UnscaledTime()}, {"wallMs", RunReport::WallMs()}};
}

bool Shown(const kel::GameObject* go) { return go && go->ActiveInHierarchy(); }

// The first object named `name` at or below `root`, depth first.
kel::GameObject* FindBelow(kel::GameObject* root, const std::string& name) {
  if (!root) return nullptr;
  if (root->Name() == name) return root;
  kel::Transform& t = root->transform();
  for (int i = 0; i < t.ChildCount(); ++i)
    if (kel::GameObject* found = FindBelow(&t.GetChild(i).gameObject(), name)) return found;
  return nullptr;
}

// A button a tap would press now: shown and interactable.
bool Pressable(const kel::GameObject* go) {
  if (!Shown(go)) return false;
  auto* s = go->GetComponent<kel::Selectable>();
  return !s || s->IsInteractable();
}

kel::GameObject* ResultPage() {
  LevelComplete* page = LevelComplete::obj.Get();
  return page ? page->LCPage.Get() : nullptr;
}

kel::GameObject* FailPage() {
  LevelComplete* page = LevelComplete::obj.Get();
  return page ? page->LevelFailBg.Get() : nullptr;
}

// What the ad screen shows now: "" for nothing, else its headline.
std::string AdShown() {
  kel::GameObject* page = AutoplayDriver::Find(kAdPage);
  if (!Shown(page)) return {};
  kel::GameObject* headline = AutoplayDriver::Find(kAdHeadline);
  auto* text = headline ? headline->GetComponent<kel::Text>() : nullptr;
  return text && !text->text.empty() ? text->text : std::string("ad");
}

int StuntCount() { return kel::PreferenceStore::Current().GetInt(kKeyStuntCount, 0); }

// Whether a vehicle fits along the ground from `a` to `b`: nothing solid low or at roof height
// along either of its sides.
bool ClearWay(Vector3 a, Vector3 b) {
  Vector3 along = b - a;
  along.y = 0;
  const float length = along.Magnitude();
  if (length < 0.5f) return true;
  const Vector3 side = Vector3::Cross(Vector3{0, 1, 0}, along * (1.f / length)) * 1.4f;  // half a car and a margin
  const Vector3 from{a.x, std::min(a.y, b.y), a.z};
  kel::RaycastHit hit;
  for (float s : {-1.f, 1.f})
    for (float up : {0.4f, 0.9f})
      if (kel::Physics::Raycast(from + side * s + Vector3{0, up, 0}, along, hit, length, kel::Physics::kDefaultRaycastLayers,
                                kel::QueryTriggers::Ignore))
        return false;
  return true;
}

}  // namespace

std::vector<Vector3> CoursePoints() {
  std::vector<Vector3> out;
  kel::GameObject* course = kel::GameObject::Find("Course");
  if (!course) return out;
  for (int i = 0;; ++i) {
    kel::Transform* p = course->transform().Find("CoursePoint" + std::to_string(i));
    if (!p) break;
    out.push_back(p->Position());
  }
  return out;
}

void StuntRun::Mark(const std::string& what) {
  kel::Log::Info("AUTOPLAY: stunt: " + what);
  steps.push_back(StepAt(what));
}

void StuntRun::Go() { go_ = true; }

void StuntRun::End() {
  if (phase_ == Phase::Ended) return;
  phase_ = Phase::Ended;
  pilot::SetStick(0, 0);
}

void StuntRun::Choose() {
  const kel::Physics::QueryBatch looking;  // every way out is looked at in the scene as it stands
  EnterExitPlayer* p = player_.Get();
  const bool hasCourse = !CoursePoints().empty();
  kel::GameObject* best = nullptr;
  // The nearest drivable one with a clear way out onto the course first; any other only when
  // none has one. The ways out are looked along nearest first, up to the first clear one (the
  // rays are the cost here): the same choice as looking along every one, the earlier in the
  // scene of two as near.
  struct Candidate {
    kel::GameObject* vehicle;
    float distance;
  };
  auto drivable = [&] {
    std::vector<Candidate> out;
    for (kel::GameObject* v : pilot::ParkedVehicles()) {
      if (!v->ActiveInHierarchy() || ParkedLockSign::StateOf(v->Name()) != ParkedLockSign::State::Free) continue;
      if (GameManager::GetVehDamage(v->Name()) > kDrivableDamage) continue;
      const float d = Vector3::Distance(v->transform().Position(), p->transform().Position());
      if (d < std::numeric_limits<float>::infinity()) out.push_back({v, d});
    }
    std::stable_sort(out.begin(), out.end(), [](const Candidate& a, const Candidate& b) { return a.distance < b.distance; });
    return out;
  };
  for (const Candidate& c : drivable())
    if (!hasCourse || !CourseFrom(c.vehicle->transform(), true).empty()) {
      best = c.vehicle;
      break;
    }
  if (!best)
    if (const std::vector<Candidate> any = drivable(); !any.empty()) best = any.front().vehicle;
  if (!best) {
    problem_ = "no free vehicle with damage of " + std::to_string(kDrivableDamage) + " or less";
    End();
    return;
  }
  target_ = best;
  vehicle_ = best->Name();
  walker_ = {};
  phase_ = Phase::Walk;
  phaseStarted_ = kel::Time::UnscaledTime();
  Mark("walk to " + vehicle_);
}

std::vector<Vector3> StuntRun::CourseFrom(const kel::Transform& car, bool strict) const {
  const kel::Physics::QueryBatch looking;
  const Vector3 at = car.Position();
  const std::vector<Vector3> course = CoursePoints();
  if (course.empty()) return {};
  // Out of the bay first, straight ahead, where the way is clear.
  Vector3 lead = at;
  if (ClearWay(at + car.Forward() * 2.5f, at + car.Forward() * 9.5f)) lead = at + car.Forward() * 7.f;
  // Onto the course where the way there is clear and the rest of the course shortest: the
  // course leads from beside one vehicle, and a vehicle parked elsewhere joins it on the way —
  // straight to one of its points, or lined up first a few metres short of it, along the
  // course's way on from there (a turn it can take rather than a hairpin).
  std::size_t join = 0;
  std::optional<Vector3> lineUp;
  float best = std::numeric_limits<float>::infinity(), rest = 0.f;
  auto consider = [&](std::size_t i, std::optional<Vector3> via) {
    const Vector3 first = via ? *via : course[i];
    const float off = Vector3::Distance(lead, first) + (via ? Vector3::Distance(*via, course[i]) : 0.f);
    const float turn =
        i + 1 < course.size() ? std::fabs(pilot::WrapDegrees(pilot::YawOf(course[i + 1] - course[i]) - pilot::YawOf(course[i] - first))) : 0.f;
    // Off the line counts half again (the course's own way is the one known to be clear), and
    // a sharp turn onto it a little.
    const float cost = 1.5f * off + rest + 0.15f * turn + (turn > 120.f ? 1000.f : 0.f);
    // Only a way that would be the best yet is looked along (its rays are the cost here).
    if (!(cost < best) || !ClearWay(lead, first) || (via && !ClearWay(*via, course[i]))) return;
    best = cost, join = i, lineUp = via;
  };
  Vector3 ahead = car.Forward();
  ahead.y = 0;
  for (std::size_t i = course.size(); i-- > 0;) {
    if (i + 1 < course.size()) {
      Vector3 on = course[i + 1] - course[i];
      on.y = 0;
      // Straight on out of the bay until the course's line crosses the way (a street corner).
      const float across = ahead.x * on.z - ahead.z * on.x;
      if (std::fabs(across) > 1e-3f) {
        const Vector3 d = course[i] - lead;
        const float t = (d.x * on.z - d.z * on.x) / across, u = (d.x * ahead.z - d.z * ahead.x) / across;
        if (t > 0.f && u >= 0.f && u <= 1.f) consider(i + 1, lead + ahead * t);
      }
      rest += Vector3::Distance(course[i], course[i + 1]);
      if (on.Magnitude() > 1.f) consider(i, course[i] - on * (7.f / on.Magnitude()));
    }
    consider(i, std::nullopt);
  }
  if (best == std::numeric_limits<float>::infinity()) {
    // No clear way onto it: straight for its nearest point, backing off what is in the way.
    if (strict) return {};
    for (std::size_t i = 0; i < course.size(); ++i)
      if (Vector3::Distance(course[i], lead) < Vector3::Distance(course[join], lead)) join = i;
  }
  std::vector<Vector3> line = {at};
  if (Vector3::Distance(lead, at) > 1.f) line.push_back(lead);
  if (lineUp) line.push_back(*lineUp);
  line.insert(line.end(), course.begin() + static_cast<std::ptrdiff_t>(join), course.end());
  return line;
}

void StuntRun::Watch() {
  if (!stuntSeen_ && EnterStartStunts::startedstunts) {
    stuntSeen_ = true;
    Mark("stunt start");
  }
  EnterExitCar* car = EnterExitCar::obj.Get();
  kel::vehicle::VehicleController* c = car ? car->carController.Get() : nullptr;
  if (stuntSeen_ && !controlLost_ && c && !c->canControl) {
    controlLost_ = true;
    Mark("first contact: the controls are taken away");
  }
  if (!lineEnded_ && driver_.Finished()) {
    lineEnded_ = true;
    Mark("end of the course");
  }
  if (LevelComplete* page = LevelComplete::obj.Get()) {
    const int cash = page->earnedStuntCash;
    if (lastCash_ >= 0 && cash != lastCash_) {
      const bool ramp = cash == lastCash_ - 20;
      penalties.push_back({{"kind", ramp ? "ramp" : "fallOut"},
                           {"cash", cash},
                           {"frame", kel::Time::FrameCount()},
                           {"time", kel::Time::UnscaledTime()}});
    }
    lastCash_ = cash;
  }
}

void StuntRun::Update() {
  const double now = kel::Time::UnscaledTime();
  switch (phase_) {
    case Phase::WaitForLevel: {
      kel::GameObject* go = RVehicleStarter::obj ? kel::GameObject::Find("Player") : nullptr;
      if (!go || !go->GetComponent<EnterExitPlayer>()) return;
      player_ = go->GetComponent<EnterExitPlayer>();
      Choose();
      return;
    }
    case Phase::Walk:
    case Phase::AtVehicle: {
      EnterExitPlayer* p = player_.Get();
      if (go_ && pilot::Driven()) {
        driver_.SetLine(CourseFrom(pilot::Driven()->transform()));
        if (driver_.Line().empty()) {
          problem_ = CoursePoints().empty() ? "the scene has no course to drive" : "no clear way onto the course";
          End();
          return;
        }
        phase_ = Phase::Drive;
        Mark("drive " + vehicle_);
        return;
      }
      if (!p || !target_ || !p->gameObject().ActiveInHierarchy()) return;
      const bool there = walker_.Approach(*p, *target_.Get(), now);
      if (there && phase_ == Phase::Walk) {
        phase_ = Phase::AtVehicle;
        Mark("at " + vehicle_ + ", its panel open");
      }
      return;
    }
    case Phase::Drive:
      Watch();
      if (EnterExitCar* car = pilot::Driven()) driver_.Drive(*car, now);
      return;
    case Phase::Ended: return;
  }
}

namespace {

// One way of playing levels in a row: which mode card of the menu leads to which scene.
struct LevelRoad {
  const char* name;
  const char* description;
  const char* card;
  const char* scene;
};

constexpr LevelRoad kStuntRoad{"stunt", "stunt levels in a row: walk to a free vehicle, drive the course over the ramps, the result page, next",
                               "StuntRamps", "KelvoraGame"};
constexpr LevelRoad kAvatarRoad{"avatar", "the same in the avatar scene: its course, its result page, next", "Avatar", "Avatar1"};

class LevelsMode : public AutoplayMode {
 public:
  /// `here`: one level of the scene already open, ending on its result page.
  explicit LevelsMode(LevelRoad road, bool here = false) : road_(road), here_(here) {}
  std::string Name() const override { return road_.name; }
  std::string Description() const override { return road_.description; }
  kel::Routine Play(AutoplayDriver* d) override;
  bool StartsFromMenu() const override { return !here_; }

 private:
  kel::Routine PlayLevel(AutoplayDriver* d, int number);
  /// Waits `seconds` while looking after the ad screen: an interstitial is closed with its
  /// button, a rewarded video watched to its end.
  kel::Routine SettleAds(AutoplayDriver* d, float seconds);
  /// Leaves the result page by its next button, closing the share or rate pop-up it opens.
  kel::Routine PressNext(AutoplayDriver* d);
  /// Gives the level up: the failure, and in the report what the level got to.
  void Abandon(AutoplayDriver* d, int number, const std::string& why);
  void Mark(const std::string& what) {
    kel::Log::Info(std::string("AUTOPLAY: ") + road_.name + ": " + what);
    steps_.push_back(StepAt(what));
  }

  LevelRoad road_;
  bool here_ = false;
  nlohmann::json level_, steps_;
  kel::Ref<StuntRun> run_;
};

kel::Routine LevelsMode::Play(AutoplayDriver* d) {
  if (here_) {
    d->Note("levels", nlohmann::json::array());
    co_await PlayLevel(d, 1);
    co_return;
  }
  co_await d->ClaimDueBonus();
  co_await d->StartMode(road_.card);
  co_await d->WaitForScene(road_.scene, 30);
  if (kel::SceneManager::GetActiveScene().name != road_.scene) {
    d->Fail(std::string("the scene \"") + road_.scene + "\" did not open");
    co_return;
  }
  d->Note("levels", nlohmann::json::array());
  // A level takes about a minute of play; the run's limit grows with their number.
  d->runLimitSeconds = std::max(d->runLimitSeconds, 300.f + 240.f * static_cast<float>(d->levels));
  for (int n = 1; n <= d->levels && !d->Failed(); ++n) co_await PlayLevel(d, n);
  d->Step(std::string(road_.name) + ": " + std::to_string(d->Failed() ? 0 : d->levels) + " levels played");
  co_await d->ReturnToMenu();
}

kel::Routine LevelsMode::PlayLevel(AutoplayDriver* d, int number) {
  steps_ = nlohmann::json::array();
  Mark("level " + std::to_string(number) + " begins");
  const int cashBefore = GameManager::GetAvailableCash();
  const int countBefore = StuntCount(), jumpsBefore = GameManager::RampJumpCount();
  kel::Ref<RVehicleStarter> registry = RVehicleStarter::obj;
  run_ = kel::GameObject::Create("Stunt Player")->AddComponent<StuntRun>();
  const double walkUntil = kel::Time::UnscaledTime() + 90;
  while (run_ && run_->CurrentPhase() != StuntRun::Phase::AtVehicle && run_->Problem().empty() &&
         kel::Time::UnscaledTime() < walkUntil)
    co_await kel::NextFrame{};
  if (!run_ || run_->CurrentPhase() != StuntRun::Phase::AtVehicle) {
    Abandon(d, number, run_ && !run_->Problem().empty() ? run_->Problem() : "did not reach a vehicle");
    co_return;
  }
  const std::string vehicle = run_->Vehicle();
  const int damageBefore = GameManager::GetVehDamage(vehicle);
  PurchaseChecr* panel = PurchaseChecr::obj.Get();
  if (!panel || !panel->drivebutton) {
    Abandon(d, number, "the lock panel has no start-drive button");
    co_return;
  }
  co_await d->Press(kel::EventSystem::PathOf(*panel->drivebutton.Get()));
  Mark("pressed start drive");
  run_->Go();
  // The run: over the ramps until the vehicle rests and the result page opens.
  constexpr double kRunLimit = 420;  // seconds of play; a vehicle parked far from the course takes minutes
  const double runUntil = kel::Time::UnscaledTime() + kRunLimit;
  bool completedWithoutPage = false;
  while (!d->Failed()) {
    if (Shown(ResultPage())) break;
    if (Shown(FailPage())) {
      Abandon(d, number, "the fail page opened");
      break;
    }
    EnterExitCar* car = EnterExitCar::obj.Get();
    if (!ResultPage() && car && car->alreadyShownLevelComplete) {
      completedWithoutPage = true;
      break;
    }
    if (!run_ || !run_->Problem().empty()) {
      Abandon(d, number, run_ ? run_->Problem() : "the level went away");
      break;
    }
    if (kel::Time::UnscaledTime() > runUntil) {
      Abandon(d, number, "the run did not complete within " + std::to_string(static_cast<int>(kRunLimit)) + " s");
      break;
    }
    co_await kel::NextFrame{};
  }
  if (d->Failed() || !run_) co_return;
  run_->End();
  // What the run kept goes before the level is left (the run's object goes with it).
  const nlohmann::json runSteps = run_->steps, penalties = run_->penalties;
  Mark(completedWithoutPage ? "level complete (the scene has no result page)" : "result page");
  const int paid = GameManager::GetAvailableCash() - cashBefore;
  level_ = {{"level", number},
            {"scene", road_.scene},
            {"vehicle", vehicle},
            {"damage", {{"before", damageBefore}, {"after", GameManager::GetVehDamage(vehicle)}}},
            {"counters",
             {{"StuntKelvoraCOunt", {{"before", countBefore}, {"after", StuntCount()}}},
              {"rampJumps", {{"before", jumpsBefore}, {"after", GameManager::RampJumpCount()}}}}}};
  int doubled = 0;
  if (!completedWithoutPage) {
    co_await SettleAds(d, 1.5f);
    // The doubled reward, when the page offers its video.
    kel::GameObject* twice = FindBelow(ResultPage(), "DoubleReward");
    if (Pressable(twice)) {
      const int before = GameManager::GetAvailableCash();
      co_await d->Press(kel::EventSystem::PathOf(*twice));
      Mark("pressed the doubled reward");
      co_await SettleAds(d, 2.f);
      doubled = GameManager::GetAvailableCash() - before;
    }
  }
  level_["cash"] = {{"before", cashBefore}, {"paid", paid}, {"doubled", doubled}, {"after", GameManager::GetAvailableCash()}};
  if (LevelComplete* page = LevelComplete::obj.Get())
    if (page->bonuscash) level_["cashShown"] = page->bonuscash->text;
  level_["penalties"] = penalties;
  // The benchmark's run ends on the result page.
  if (!here_ && !completedWithoutPage) {
    co_await PressNext(d);
    // The level starts afresh: a new registry once the old scene is gone.
    const double reloadUntil = kel::Time::UnscaledTime() + 30;
    while ((registry || !RVehicleStarter::obj) && kel::Time::UnscaledTime() < reloadUntil) co_await kel::NextFrame{};
    if (registry || !RVehicleStarter::obj) d->Fail("next did not start the level afresh");
    else Mark("level loaded afresh");
  }
  // Every step of the level in order: the autoplay's own and the run's.
  nlohmann::json all = steps_;
  int interstitials = 0;
  for (const auto& s : runSteps) all.push_back(s);
  for (const auto& s : all)
    if (s["step"].get<std::string>().starts_with("interstitial")) ++interstitials;
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a["frame"] < b["frame"]; });
  level_["interstitials"] = interstitials;
  level_["steps"] = all;
  d->NoteAppend("levels", level_);
  d->Step("level " + std::to_string(number) + ": " + vehicle + ", paid " + std::to_string(paid) +
          (doubled ? " and " + std::to_string(doubled) + " doubled" : ""));
  if (completedWithoutPage && !here_ && number < d->levels) {
    // No result page to move on from: the level is entered again from the menu.
    co_await d->ReturnToMenu();
    co_await d->StartMode(road_.card);
    co_await d->WaitForScene(road_.scene, 30);
  }
}

void LevelsMode::Abandon(AutoplayDriver* d, int number, const std::string& why) {
  if (run_) run_->End();  // the stick let go
  nlohmann::json all = steps_;
  for (const auto& s : run_ ? run_->steps : nlohmann::json::array()) all.push_back(s);
  std::stable_sort(all.begin(), all.end(), [](const auto& a, const auto& b) { return a["frame"] < b["frame"]; });
  d->NoteAppend("levels", {{"level", number}, {"vehicle", run_ ? run_->Vehicle() : ""}, {"failure", why}, {"steps", all}});
  d->Fail("level " + std::to_string(number) + ": " + why);
}

kel::Routine LevelsMode::SettleAds(AutoplayDriver* d, float seconds) {
  const double until = kel::Time::UnscaledTime() + seconds;
  bool wasShown = false;
  while (!d->Failed()) {
    const std::string ad = AdShown();
    if (ad.empty() && kel::Time::UnscaledTime() >= until) co_return;
    if (!ad.empty() && !wasShown) Mark(ad == kRewardedHeadline ? "video shown" : "interstitial shown");
    wasShown = !ad.empty();
    if (!ad.empty() && ad != kRewardedHeadline) {
      co_await d->Press(kAdClose);
      Mark("closed the interstitial");
      wasShown = false;
      continue;
    }
    if (ad == kRewardedHeadline) {
      // The video plays to its end and closes itself, paying; one that hangs on is closed.
      const double videoUntil = kel::Time::UnscaledTime() + 60;
      while (AdShown() == kRewardedHeadline && kel::Time::UnscaledTime() < videoUntil) co_await kel::NextFrame{};
      if (AdShown() == kRewardedHeadline) co_await d->Press(kAdClose);
      Mark("video over");
      wasShown = false;
      continue;
    }
    co_await kel::NextFrame{};
  }
}

kel::Routine LevelsMode::PressNext(AutoplayDriver* d) {
  kel::GameObject* next = FindBelow(ResultPage(), "Next");
  if (!next) {
    d->Fail("the result page has no next button");
    co_return;
  }
  co_await d->Press(kel::EventSystem::PathOf(*next));
  Mark("pressed next");
  // A share or rate pop-up opens half a second later on some level counts: "later" moves on.
  kel::Ref<LevelComplete> page = LevelComplete::obj;
  const double until = kel::Time::UnscaledTime() + 1.5;
  while (page && kel::Time::UnscaledTime() < until) {
    const std::pair<const char*, kel::GameObject*> popups[] = {{"share", page->sharepopup.Get()}, {"rate", page->ratepopup.Get()}};
    for (const auto& [popup, object] : popups) {
      kel::GameObject* later = FindBelow(object, "LaterButton");
      if (!Shown(later)) continue;
      co_await d->Press(kel::EventSystem::PathOf(*later));
      Mark(std::string("closed the ") + popup + " pop-up");
      co_return;
    }
    co_await kel::NextFrame{};
  }
}

}  // namespace

std::unique_ptr<AutoplayMode> MakeStuntLevelDrive() {
  return std::make_unique<LevelsMode>(LevelRoad{"drive", "one run of the stunt level open now, to its result page", "", "KelvoraGame"}, true);
}

void AddStuntAutoplay(AutoplayRegistry& registry) {
  for (const LevelRoad& road : {kStuntRoad, kAvatarRoad})
    registry.Add(road.name, road.description, [road] { return std::make_unique<LevelsMode>(road); });
}

}  // namespace kelvora
