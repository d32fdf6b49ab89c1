// The level's theme, random paint and pieces, moving props and the police patrol.
#include "game/gameplay/scene_dressing.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "game/core/pref_keys.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/result/level_complete.h"
#include "game/services/plugin_manager.h"
#include "packages/character/character_controller.h"
#include "packages/vehicle/vehicle_controller.h"

namespace kelvora {
namespace {

// Sets a level's look as it starts, then keeps its props and police moving. ThemsOn takes the
// theme from the stored level number, while MaterialChange, RandomSelector and Randomizer draw
// theirs at random. Activating a theme's root can set off a ThemeLook below it, whose OnEnable
// recolours the sun, the ground and named materials. The police cars stay as built until AIStart
// shows them; PatrolRoute steers its object frame by frame by writing the transform.
const kel::RunStatic kMaterialChangeForTheRun(MaterialChange::instance);

void SetActive(const kel::Ref<kel::GameObject>& go, bool active) {
  if (kel::GameObject* g = go.Get()) g->SetActive(active);
}

// Null means the list has no slot n. The slot itself may still hold an empty reference, so callers
// check both.
template <class T>
const T* Entry(const std::vector<T>& list, int n) {
  return n >= 0 && n < static_cast<int>(list.size()) ? &list[static_cast<std::size_t>(n)] : nullptr;
}

// Every renderer of the object and of its children, active or not, gets `material`.
void Repaint(kel::GameObject& go, const std::shared_ptr<kel::Material>& material) {
  for (auto* r : go.GetComponentsInChildren<kel::MeshRenderer>(true)) r->material = material;
}

// One paint drawn for a whole ramp set: the index is drawn below the set's size, as the paint
// list is meant to be at least that long; a shorter list wraps round instead of reading past
// its end.
int PaintSet(const std::vector<kel::Ref<kel::GameObject>>& set, const std::vector<std::shared_ptr<kel::Material>>& paints) {
  if (set.empty()) return 0;
  const int drawn = kel::Random::Range(0, static_cast<int>(set.size()));
  if (paints.empty()) return drawn;
  if (drawn >= static_cast<int>(paints.size()))
    kel::Log::Warning("MaterialChange: " + std::to_string(set.size()) + " ramps but only " + std::to_string(paints.size()) +
                      " paints; paint index wrapped");
  const std::shared_ptr<kel::Material>& paint = paints[static_cast<std::size_t>(drawn) % paints.size()];
  if (paint)
    for (const auto& ramp : set)
      if (kel::GameObject* go = ramp.Get()) Repaint(*go, paint);
  // The draw is returned unwrapped: with 6 ramps and 4 paints, a draw of 5 paints with entry 1 but
  // returns 5. Wrap it again before using it as a paint index.
  return drawn;
}

kel::Vector3 AxisVector(RotateObject::RotationAxis axis) {
  switch (axis) {
    case RotateObject::RotationAxis::X: return {1, 0, 0};
    case RotateObject::RotationAxis::Y: return {0, 1, 0};
    // Z leaves the switch and shares the final return, so the function has a result for any value.
    case RotateObject::RotationAxis::Z: break;
  }
  return {0, 0, 1};
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// AmbiColor

void AmbiColor::Awake() {
  if (!kel::PreferenceStore::HasCurrent()) return;
  kel::PreferenceStore& prefs = kel::PreferenceStore::Current();
  if (!prefs.HasKey(kKeyLevelNo)) prefs.SetInt(kKeyLevelNo, 0);
  if (!prefs.HasKey(kKeyTutorial)) prefs.SetInt(kKeyTutorial, 0);
}

// The release loop runs before the range check, so with LevelNo 7 it covers all the themes and
// none is activated. Past the check, each list is looked up separately, so a missing sky does not
// hold back the colour or the tasks.
void AmbiColor::ThemsOn() {
  if (!kel::PreferenceStore::HasCurrent()) return;
  const int n = kel::PreferenceStore::Current().GetInt(kKeyLevelNo);
  // The other looks stay hidden through the run: their merged dressing keeps no arrays until
  // it is ever drawn.
  for (std::size_t i = 0; i < Thems.size(); ++i)
    if (kel::GameObject* theme = Thems[i].Get(); theme && static_cast<int>(i) != n)
      for (auto* r : theme->GetComponentsInChildren<kel::MeshRenderer>(true))
        if (r->mesh) r->mesh->ReleaseUntilDrawn();
  if (n < 0 || n >= kThemeCount) return;  // beyond the four themes (the developer key): as built
  if (const auto* theme = Entry(Thems, n)) SetActive(*theme, true);
  if (const auto* sky = Entry(GiveSkyboxes, n); sky && *sky) kel::RenderSettings::SetSkybox(*sky);
  if (const auto* colour = Entry(Givecolours, n)) kel::RenderSettings::SetAmbientLight(*colour);
  if (const auto* tasks = Entry(ThemTasks, n)) SetActive(*tasks, true);
}

void AmbiColor::Update() {
  if (!kel::Input::GetKeyDown(kel::Key::Z) || !kel::PreferenceStore::HasCurrent()) return;
  kel::PreferenceStore& prefs = kel::PreferenceStore::Current();
  const int stored = prefs.GetInt(kKeyLevelNo);
  const int n = stored == std::numeric_limits<int>::max() ? stored : stored + 1;  // no wrap into negatives
  prefs.SetInt(kKeyLevelNo, n);
  kel::Log::Error("AmbiColor: LevelNo " + std::to_string(n));
}

void AmbiColor::Retry() {
  LevelComplete::ResetVars();
  kel::SceneManager::LoadScene(kel::SceneManager::GetActiveScene().name);
}

// ---------------------------------------------------------------------------------------------
// MaterialChange

void MaterialChange::Start() {
  // Registered before the scene check, so callers can reach the instance in the task scene too;
  // AIStart makes the same check for itself.
  instance = this;
  if (kel::SceneManager::GetActiveScene().name == kTaskModeSceneName) return;
  matCount = PaintSet(rampAll, matAll);
  // Both sets draw from matAll independently and can end up with the same paint.
  mat2Count = PaintSet(ramp2All, matAll);
  // Nothing hides the sets that were not drawn, so they must be built inactive for one alone to
  // show.
  if (!Thems.empty()) SetActive(Thems[static_cast<std::size_t>(kel::Random::Range(0, static_cast<int>(Thems.size())))], true);
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->RequestInterstitial();
}

void MaterialChange::AIStart() {
  // The mission scene's chase has the streets to itself: its police stay parked out of sight.
  if (kel::SceneManager::GetActiveScene().name == kTaskModeSceneName) return;
  SetActive(PoliceCar1, true);
  SetActive(PoliceCar2, true);
}

// ---------------------------------------------------------------------------------------------
// Random pieces

void RandomSelector::Start() {
  // Hiding all of them first means that at most one pipe shows, however the scene was built.
  for (const auto& pipe : pipes) SetActive(pipe, false);
  if (!pipes.empty()) SetActive(pipes[static_cast<std::size_t>(kel::Random::Range(0, static_cast<int>(pipes.size())))], true);
  if (Mat && !AllTextures.empty())
    Mat->mainTexture = AllTextures[static_cast<std::size_t>(kel::Random::Range(0, static_cast<int>(AllTextures.size())))];
}

void Randomizer::OnEnable() {
  const int count = transform().ChildCount();
  if (count == 0) return;
  // Each enabling draws afresh, so the same child can come up twice running.
  const int chosen = kel::Random::Range(0, count);
  for (int i = 0; i < count; ++i) transform().GetChild(i).gameObject().SetActive(i == chosen);
}

// ---------------------------------------------------------------------------------------------
// Moving props

void RotateObject::Start() {
  if (r_type != Typee::Pendulum) return;
  kel::TweenSystem* tweens = kel::TweenSystem::Current();
  if (!tweens) {
    kel::Log::Warning("RotateObject: no tween system; " + gameObject().Name() + " does not swing");
    return;
  }
  kel::Vector3 euler = transform().LocalEulerAngles();
  float& angle = axis == RotationAxis::X ? euler.x : axis == RotationAxis::Y ? euler.y : euler.z;
  const float a = angle;
  // The swing starts at its lower end and the tween runs to the upper one: a start angle of 30
  // with a distance of 10 is set to 20, then swings to 40 and back.
  angle = a - pendulum_dist;
  transform().SetLocalEulerAngles(euler);
  kel::Axes to;
  (axis == RotationAxis::X ? to.x : axis == RotationAxis::Y ? to.y : to.z) = a + pendulum_dist;
  swing_ = tweens->RotateTo(gameObject(), to, pendumum_time,
                            {.ease = kel::Ease::InOutSine, .loop = kel::LoopType::PingPong, .loops = -1, .space = kel::Space::Local});
}

void RotateObject::Update() {
  // The step ignores frame time: a speed of 2 turns 120 degrees a second at 60 frames a second,
  // and half that at 30.
  if (r_type == Typee::Rotation && speed != 0.f) transform().Rotate(AxisVector(axis) * speed);
}

void UVMapping::Start() {
  if (!material)
    if (auto* r = GetComponent<kel::MeshRenderer>()) material = r->material;
  if (material) offset = material->GetTextureOffset("_MainTex");
}

void UVMapping::Update() {
  offstVal += kel::Time::DeltaTime() * speedOfMapping;
  // Only x survives from the offset read in Start; y comes from offstVal alone.
  if (material) material->SetTextureOffset("_MainTex", {offset.x, offstVal});
}

void CloudMove::Update() {
  kel::Transform& t = transform();
  t.Translate(-kel::Vector3::Right() * (Speed * kel::Time::DeltaTime()));
  // The cloud re-enters on the right of its start, so later crossings are twice the first: at 2
  // m/s with a distance of 50, the first takes 25 seconds and the others 50.
  if (wrapDistance > 0.f && (t.Position() - start_).Magnitude() > wrapDistance) t.SetPosition(start_ + t.Right() * wrapDistance);
}

void ThemeLook::OnEnable() {
  if (kel::GameObject* sun = kel::GameObject::FindWithTag("ShadowLight"))
    if (auto* light = sun->GetComponent<kel::Light>()) {
      light->color = sunColor;
      light->intensity = sunIntensity;
    }
  if (groundTexture)
    if (kel::GameObject* ground = kel::GameObject::Find("Ground"))
      for (auto* r : ground->GetComponentsInChildren<kel::MeshRenderer>(true))
        if (r->material) r->material->mainTexture = groundTexture;
  if (litMaterials.empty()) return;
  // Materials are matched by exact name and changed in place, so renderers sharing one change
  // together. Nothing here restores them when the theme is disabled.
  for (auto* r : kel::GameObject::FindObjectsOfType<kel::MeshRenderer>(true))
    if (r->material && std::find(litMaterials.begin(), litMaterials.end(), r->material->name) != litMaterials.end()) {
      r->material->shader = kel::Shader::Unlit;
      r->material->color = litColor;
    }
}

// ---------------------------------------------------------------------------------------------
// PatrolRoute

bool PatrolRoute::SomeoneAhead() const {
  const kel::Transform& t = transform();
  const kel::Vector3 here = t.Position(), forward = t.Forward(), right = t.Right();
  auto inTheWay = [&](const kel::GameObject& other) {
    if (&other == &gameObject() || !other.ActiveInHierarchy()) return false;
    const kel::Vector3 d = other.transform().Position() - here;
    const float along = kel::Vector3::Dot(d, forward);
    // Tests a strip in front of the car: with the default sizes, something 6 m ahead and 2 m aside
    // stops it, while 3 m aside does not. Height has no test of its own.
    return along > 0.f && along < yieldAhead && std::fabs(kel::Vector3::Dot(d, right)) < yieldSide;
  };
  for (auto* vehicle : kel::GameObject::FindObjectsOfType<kel::vehicle::VehicleController>())
    if (inTheWay(vehicle->gameObject())) return true;
  for (auto* person : kel::GameObject::FindObjectsOfType<kel::character::CharacterController>())
    if (inTheWay(person->gameObject())) return true;
  return false;
}

void PatrolRoute::OnEnable() {
  if (points.size() < 2) return;
  // Update indexes points with next unchecked, so code that shortens the list while this is
  // enabled must keep next in range.
  next = std::clamp(next, 0, static_cast<int>(points.size()) - 1);
}

void PatrolRoute::Update() {
  const float dt = kel::Time::DeltaTime();
  // A period of zero or less wraps at 1 second to keep fmod defined; red is then never true and
  // the blue light stays on.
  flashClock_ = std::fmod(flashClock_ + dt, flashPeriod > 0.f ? flashPeriod : 1.f);
  const bool red = flashClock_ < flashPeriod * 0.5f;
  SetActive(redLight, red);
  SetActive(blueLight, !red);
  // SomeoneAhead searches the scene, so it comes last and is skipped without a route or elapsed
  // time. The lights are set above this line and keep flashing while the car waits.
  if (points.size() < 2 || dt <= 0.f || SomeoneAhead()) return;

  kel::Transform& t = transform();
  kel::Vector3 here = t.Position();
  kel::Vector3 target = points[static_cast<std::size_t>(next)];
  // Levelled to the car's own height, so distance and heading are measured flat and the car never
  // climbs or sinks.
  target.y = here.y;
  // Close to the point being driven to: aim at the one after it, so corners are cut smoothly.
  if ((target - here).Magnitude() < 4.f) {
    next = (next + 1) % static_cast<int>(points.size());
    target = points[static_cast<std::size_t>(next)];
    target.y = here.y;
  }
  const kel::Vector3 to = target - here;
  // A zero vector has no heading; atan2 would give 0 and turn the car towards +Z.
  if (to.Magnitude() < 1e-4f) return;
  const float wantYaw = std::atan2(to.x, to.z) * kel::mathf::kRad2Deg;
  const float yaw = t.EulerAngles().y;
  // The remainder picks the shorter way round: from yaw 350 to 10 it gives 20, not -340. At 120
  // degrees a second and 60 frames a second, the clamp below then allows 2 degrees this frame.
  float turn = std::remainder(wantYaw - yaw, 360.f);
  const float maxTurn = turnRate * dt;
  turn = std::clamp(turn, -maxTurn, maxTurn);
  // Slow down in tight turns, as a driver would.
  const float pace = speed * (1.f - 0.5f * std::min(1.f, std::fabs(std::remainder(wantYaw - yaw, 360.f)) / 90.f));
  const kel::Quaternion rotation = kel::Quaternion::Euler(0, yaw + turn, 0);
  // Moves along the new heading, so the car travels the way it faces.
  t.SetPositionAndRotation(here + rotation * kel::Vector3::Forward() * (pace * dt), rotation);
}

}  // namespace kelvora
