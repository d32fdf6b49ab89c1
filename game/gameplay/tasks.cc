// The task components: the choice of task, its start, pop-up and count-down, the thief
// vehicle's capture and the move to the next theme.
#include "game/gameplay/tasks.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/enter_exit_car.h"
#include "game/gameplay/r_vehicle_starter.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/gameplay/thief.h"
#include "game/result/level_complete.h"
#include "game/services/plugin_manager.h"
#include "packages/minimap/minimap.h"

namespace kelvora {
namespace {

const kel::RunStatic kTaskNumForTheRun(TasksOn::TaskNum);

void SetActive(const kel::Ref<kel::GameObject>& go, bool active) {
  if (kel::GameObject* g = go.Get()) g->SetActive(active);
}

bool Shown(const kel::Ref<kel::GameObject>& go) {
  const kel::GameObject* g = go.Get();
  return g && g->ActiveSelf();
}

bool FailPageShown() {
  const LevelComplete* page = LevelComplete::obj.Get();
  return page && Shown(page->LevelFailBg);
}

void SetDrivingControls(bool shown) {
  if (RVehicleStarter* registry = RVehicleStarter::obj.Get()) SetActive(registry->mobilecontrols, shown);
}

// A whole number at least two digits wide, rounded half away from zero (as the "00" format
// does); a value that rounds to zero shows no sign.
std::string TwoDigits(double value) {
  const long long n = std::llround(value);
  const std::string digits = std::to_string(n < 0 ? -n : n);
  return (n < 0 ? "-" : "") + std::string(digits.size() < 2 ? 2 - digits.size() : 0, '0') + digits;
}

}  // namespace

void TasksOn::Start() {
  if (AllTasksInEachTheme.empty()) return;
  TaskNum = kel::Random::Range(0, static_cast<int>(AllTasksInEachTheme.size()));
  SetActive(AllTasksInEachTheme[static_cast<std::size_t>(TaskNum)], true);
}

TaskTrigger::TaskTrigger() { RegisterMessage("TaskPopUpDelay", &TaskTrigger::TaskPopUpDelay); }

void TaskTrigger::OnTriggerEnter(kel::Collider& other) {
  // The entering body: a vehicle's colliders hang below the object that carries its body.
  kel::Rigidbody* body = other.attachedRigidbody();
  const kel::GameObject& entering = body ? body->gameObject() : other.gameObject();
  if (!entering.CompareTag("Player") || FailPageShown()) return;
  // Two colliders of one vehicle may come in within the same step: the task starts once.
  auto* volume = GetComponent<kel::BoxCollider>();
  if (volume && !volume->Enabled()) return;
  SetActive(MapCanvas, true);
  kel::Log::Error("CanAssignTask");
  kel::Log::Error(std::to_string(TasksOn::TaskNum) + "TaskNum");
  if (kel::minimap::Minimap* map = kel::minimap::Minimap::Instance())
    map->SetTarget(&other.gameObject().transform().Root().gameObject());
  if (volume) volume->SetEnabled(false);
  Invoke("TaskPopUpDelay", 2.5f);
}

void TaskTrigger::TaskPopUpDelay() { SetActive(TaskBg, true); }

TaskPopUpHandler::TaskPopUpHandler()
    : TaskDescriptions{
          "The thief has escaped with a car! Catch him before he gets away with it.",
          "The thief has planned a robbery, catch him before time up.",
          "There is the threat given by the robbers that the cash will be robbed. Complete the task before time ends.",
          "There is a box full of armed weapons being robbed by the thief from your street. Catch him before he runs away.",
          " We have received a red alert that the diamonds are being robbed. Chase him before the task fails.",
      } {}

void TaskPopUpHandler::Start() {
  SetDrivingControls(false);
  SetActive(PauseButt, false);
  // A theme holds at most as many tasks as there are texts; a task past them has none.
  const int n = TasksOn::TaskNum;
  if (kel::Text* text = TaskPopUpDescriptions.Get())
    text->text = n >= 0 && n < static_cast<int>(TaskDescriptions.size()) ? TaskDescriptions[static_cast<std::size_t>(n)] : "";
}

void TaskPopUpHandler::Okclick() {
  SetActive(TimerCanvas, true);
  gameObject().SetActive(false);
  if (Exitttt* exit = Exitttt::instance.Get()) exit->Delay();
  SetActive(PauseButt, true);
  SetDrivingControls(true);
}

std::string Timer::Display(float seconds) {
  const double t = std::max(0.0, static_cast<double>(seconds));
  return TwoDigits(std::floor(t / 60.0)) + ":" + TwoDigits(std::fmod(t, 60.0));
}

void Timer::Start() { TextTimer = GetComponent<kel::Text>(); }

void Timer::Update() {
  float t = TimeCount;
  if (t <= 0.f && Once) {
    LevelComplete* page = LevelComplete::obj.Get();
    if (!page || !Shown(page->LCPage)) {
      Once = false;
      if (page) page->ShowLevelFail();
      if (kel::Text* text = TextTimer.Get()) text->SetEnabled(false);
      return;
    }
  }
  if (t > 0.f) {
    t -= kel::Time::DeltaTime();
    TimeCount = t;
  }
  if (kel::Text* text = TextTimer.Get()) text->text = Display(t);
}

ThiefCarBlast::ThiefCarBlast() {
  RegisterMessage("DelayMissionComplete", &ThiefCarBlast::DelayMissionComplete);
  RegisterMessage("DelayDoubleRewardPopUp", &ThiefCarBlast::DelayDoubleRewardPopUp);
}

void ThiefCarBlast::OnTriggerEnter(kel::Collider& other) {
  if (!IsPlayerBody(other) || FailPageShown()) return;
  // One blast: a second bump into the wreck changes nothing.
  if (blasted_) return;
  blasted_ = true;
  SetActive(CarBlastParticle, true);
  // The wreck goes nowhere.
  if (auto* runner = GetComponent<ThiefRunner>()) runner->SetEnabled(false);
  if (kel::GameObject* body = CarBody.Get())
    if (auto* renderer = body->GetComponent<kel::MeshRenderer>()) renderer->material = NewMaterial;
  Invoke("DelayMissionComplete", 2.f);
}

void ThiefCarBlast::DelayMissionComplete() {
  if (EnterExitCar::FailPageShown()) return;  // the time ran out while the wreck burned
  if (EnterExitCar* car = EnterExitCar::obj.Get()) car->CompleteOnMissions();
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowLeaderboard();
}

void ThiefCarBlast::DelayDoubleRewardPopUp() { SetDrivingControls(false); }

void OnlyTaskComplete::OnNextClick() {
  kel::PreferenceStore& store = kel::PreferenceStore::Current();
  const int n = store.GetInt(kKeyLevelNo, 0);
  store.SetInt(kKeyLevelNo, n < 3 ? n + 1 : 0);
  // The next task starts as a fresh run, not as one whose stunt has started.
  LevelComplete::ResetVars();
  kel::SceneManager::LoadScene(kel::SceneManager::GetActiveScene().name);
}

void TaskMapMarkers::LateUpdate() {
  kel::minimap::Minimap* m = minimap.Get();
  kel::RectTransform* area = map.Get();
  if (!m || !area) return;
  const Task* shown = nullptr;
  for (const Task& t : tasks)
    if (t.thief && t.thief->ActiveInHierarchy()) shown = &t;
  const kel::Vector2 size = area->Size();
  const auto place = [&](const kel::Ref<kel::RectTransform>& marker, const kel::Ref<kel::GameObject>& target) {
    kel::RectTransform* dot = marker.Get();
    if (!dot) return;
    const kel::GameObject* go = target.Get();
    dot->gameObject().SetActive(go != nullptr);
    if (!go || !(m->worldSize > 0.f)) return;
    const kel::Vector3 p = go->transform().Position();
    const float u = kel::mathf::Clamp01((p.x - m->worldCenter.x) / m->worldSize + 0.5f);
    const float v = kel::mathf::Clamp01((p.z - m->worldCenter.y) / m->worldSize + 0.5f);
    dot->SetAnchoredPosition({(u - 0.5f) * size.x, (v - 0.5f) * size.y});
  };
  place(thiefMarker, shown ? shown->thief : kel::Ref<kel::GameObject>{});
  place(triggerMarker, shown ? shown->trigger : kel::Ref<kel::GameObject>{});
}

void BlastEffect::OnEnable() {
  age_ = 0.f;
  startScales_.clear();
  for (int i = 0; i < transform().ChildCount(); ++i) startScales_.push_back(transform().GetChild(i).LocalScale());
}

void BlastEffect::Update() {
  age_ += kel::Time::DeltaTime();
  const float k = std::clamp(age_ / std::max(duration, 0.01f), 0.f, 1.f);
  if (k >= 1.f) {
    gameObject().SetActive(false);
    return;
  }
  // The fireball swells fast and then slowly; its pieces fade as it cools.
  const float grow = 0.3f + 2.2f * (1.f - (1.f - k) * (1.f - k));
  for (int i = 0; i < transform().ChildCount() && i < static_cast<int>(startScales_.size()); ++i) {
    kel::Transform& piece = transform().GetChild(i);
    piece.SetLocalScale(startScales_[static_cast<std::size_t>(i)] * grow);
    if (auto* renderer = piece.gameObject().GetComponent<kel::MeshRenderer>(); renderer && renderer->material)
      renderer->material->color.a = 1.f - k;
  }
}

}  // namespace kelvora
