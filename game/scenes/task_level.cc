// "KelvoraGame_TaskMode": the avatar city with its parked vehicles and its dressing, in one of
// the four themes of the levels. Each theme brings its task set: five chases, each a glowing
// start beacon on a street and a thief — a runner or a getaway car — further on. The map, the
// task pop-up and the count-down join the level's screen.
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics.h"
#include "engine/render/primitives.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"
#include "game/result/level_complete.h"
#include "game/gameplay/level_hud.h"
#include "game/localization/observers.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/gameplay/tasks.h"
#include "game/gameplay/thief.h"
#include "game/scenes/level_common.h"
#include "game/scenes/level_dressing.h"
#include "game/scenes/level_scenes.h"
#include "game/scenes/mesh_batch.h"
#include "game/scenes/task_level.h"
#include "game/scenes/ui_kit.h"
#include "game/scenes/vehicle_models.h"

namespace kelvora {
namespace {

using namespace ui_kit;
using kel::Color;
using kel::PrimitiveType;
using kel::TextAnchor;
using kel::Vector2;
using kel::Vector3;

constexpr float kRing = 66.f;  // the avatar city's ring road, from the middle

// The map's markers: the thief, the start beacon, and the player's own (the level map's).
constexpr Color kThiefColour{0.95f, 0.15f, 0.6f, 1};
constexpr Color kStartColour{1.f, 0.82f, 0.15f, 1};
constexpr Color kPlayerColour{1.f, 0.25f, 0.2f, 1};

// What the chases wire themselves to.
struct TaskUi {
  kel::GameObject* mapCanvas = nullptr;
  kel::GameObject* taskBg = nullptr;
  kel::GameObject* timerCanvas = nullptr;
  TaskPopUpHandler* popUp = nullptr;
  Timer* timer = nullptr;
  TaskMapMarkers* markers = nullptr;
};

// One chase, in the layout of the first theme: where its start beacon and its thief stand
// (x, z), what kind of thief, and which vehicle look a getaway car has. The other themes turn
// the layout about the middle of the city by a quarter turn each, so every theme's chases run
// through other streets.
struct Chase {
  Vector2 trigger, thief;
  ThiefRunner::Kind kind;
  int look;
};

// Task texts by index: 0 a getaway car, 1 a robbery, 2 cash, 3 a box of weapons, 4 diamonds.
const Chase kChases[kTasksPerTheme] = {
    {{-kRing, -24.f}, {-20.f, -kRing}, ThiefRunner::Kind::Vehicle, 11},
    {{-kRing, 40.f}, {0.f, 40.f}, ThiefRunner::Kind::OnFoot, 0},
    {{-30.f, kRing}, {40.f, kRing}, ThiefRunner::Kind::Vehicle, 25},
    {{24.f, -kRing}, {kRing, -24.f}, ThiefRunner::Kind::OnFoot, 0},
    {{0.f, -36.f}, {kRing, 30.f}, ThiefRunner::Kind::Vehicle, 19},
};

Vector2 Turned(Vector2 p, int quarterTurns) {
  for (int i = 0; i < quarterTurns; ++i) p = {p.y, -p.x};
  return p;
}

std::shared_ptr<kel::Material> Glow(Color c, std::string name) {
  auto m = std::make_shared<kel::Material>(c, kel::Shader::Unlit);
  m->name = std::move(name);
  return m;
}

kel::GameObject* Child(const char* name, kel::Transform& parent, Vector3 localPosition = {}) {
  kel::GameObject* go = kel::GameObject::Create(name);
  go->transform().SetParent(&parent, false);
  go->transform().SetLocalPosition(localPosition);
  return go;
}

kel::GameObject* Shape(const char* name, std::shared_ptr<const kel::Mesh> mesh, std::shared_ptr<kel::Material> material,
                       kel::Transform& parent, Vector3 at, Vector3 scale, bool shadows = true) {
  kel::GameObject* go = Child(name, parent, at);
  go->transform().SetLocalScale(scale);
  go->AddComponent<kel::MeshRenderer>(std::move(mesh), std::move(material))->castShadows = shadows;
  return go;
}

// ---------------------------------------------------------------------------------------------
// A chase: its start beacon and its thief.

// A tall beam of light over a ring on the street, seen from across the city.
kel::GameObject* BuildStartBeacon(kel::Transform& task, Vector2 at, const TaskUi& ui) {
  kel::GameObject* start = Child("Task Start", task, {at.x, 0.f, at.y});
  auto* volume = start->AddComponent<kel::BoxCollider>();
  volume->isTrigger = true;
  volume->size = {9.f, 4.f, 9.f};
  volume->center = {0, 2.f, 0};
  auto* trigger = start->AddComponent<TaskTrigger>();
  trigger->MapCanvas = ui.mapCanvas;
  trigger->TaskBg = ui.taskBg;
  const auto cylinder = kel::Mesh::Cylinder();
  Shape("Beam", cylinder, Glow({1.f, 0.85f, 0.2f, 0.28f}, "Beacon Beam"), start->transform(), {0, 30.f, 0}, {2.4f, 60.f, 2.4f}, false);
  Shape("Core", cylinder, Glow({1.f, 0.95f, 0.6f, 0.5f}, "Beacon Core"), start->transform(), {0, 30.f, 0}, {0.8f, 60.f, 0.8f}, false);
  Shape("Ring", cylinder, Glow({1.f, 0.8f, 0.1f, 0.7f}, "Beacon Ring"), start->transform(), {0, 0.04f, 0}, {8.f, 0.04f, 8.f}, false);
  Shape("Ring Inner", cylinder, Glow({0.2f, 0.2f, 0.2f, 0.6f}, "Beacon Ring Inner"), start->transform(), {0, 0.05f, 0}, {7.f, 0.04f, 7.f},
        false);
  return start;
}

// A runner in a dark hoodie and a mask with a swag bag, its limbs hung at the hips and
// shoulders so that they swing.
kel::GameObject* BuildRunner(kel::Transform& task, Vector2 at, std::shared_ptr<const StreetMap> streets, const TaskUi& ui) {
  kel::GameObject* thief = Child("Thief", task, {at.x, 0.f, at.y});
  thief->SetTag("Thief");
  auto* body = thief->AddComponent<kel::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  auto* capsule = thief->AddComponent<kel::CapsuleCollider>();
  capsule->isTrigger = true;
  capsule->radius = 0.55f;
  capsule->height = 1.9f;
  capsule->center = {0, 0.95f, 0};
  const auto box = kel::Mesh::Box();
  const auto hoodie = Paint({0.16f, 0.16f, 0.2f, 1}, "Thief Hoodie"), trousers = Paint({0.1f, 0.1f, 0.12f, 1}, "Thief Trousers");
  const auto skin = Paint({0.82f, 0.62f, 0.48f, 1}, "Thief Skin"), mask = Paint({0.05f, 0.05f, 0.05f, 1}, "Thief Mask");
  Shape("Torso", box, hoodie, thief->transform(), {0, 1.15f, 0}, {0.46f, 0.62f, 0.28f});
  Shape("Head", kel::Mesh::Sphere(), skin, thief->transform(), {0, 1.64f, 0}, {0.27f, 0.29f, 0.27f});
  Shape("Mask", box, mask, thief->transform(), {0, 1.66f, 0.06f}, {0.29f, 0.09f, 0.2f});
  Shape("Bag", kel::Mesh::Sphere(), Paint({0.78f, 0.7f, 0.5f, 1}, "Swag Bag"), thief->transform(), {0.05f, 1.25f, -0.3f}, {0.5f, 0.55f, 0.4f});
  auto* runner = thief->AddComponent<ThiefRunner>();
  runner->kind = ThiefRunner::Kind::OnFoot;
  runner->speed = kRunnerSpeed;
  runner->cornerSpeed = 5.f;
  runner->acceleration = 5.f;
  runner->laneOffset = -1.f;
  runner->streets = std::move(streets);
  runner->startWhenShown = ui.timerCanvas;
  runner->catchVolume = capsule;
  const struct {
    const char* name;
    Vector3 pivot, piece, size;
    const std::shared_ptr<kel::Material>* paint;
  } limbs[] = {
      {"Leg L", {-0.12f, 0.84f, 0}, {0, -0.42f, 0}, {0.18f, 0.84f, 0.22f}, &trousers},
      {"Leg R", {0.12f, 0.84f, 0}, {0, -0.42f, 0}, {0.18f, 0.84f, 0.22f}, &trousers},
      {"Arm L", {-0.31f, 1.42f, 0}, {0, -0.3f, 0}, {0.13f, 0.6f, 0.16f}, &hoodie},
      {"Arm R", {0.31f, 1.42f, 0}, {0, -0.3f, 0}, {0.13f, 0.6f, 0.16f}, &hoodie},
  };
  for (const auto& l : limbs) {
    kel::GameObject* joint = Child(l.name, thief->transform(), l.pivot);
    Shape("Piece", box, *l.paint, joint->transform(), l.piece, l.size);
    runner->limbs.push_back(joint);
  }
  return thief;
}

// The fireball and smoke of a blown-up getaway car: pieces that BlastEffect swells and fades.
kel::GameObject* BuildBlast(kel::Transform& car) {
  kel::GameObject* blast = Child("Blast", car, {0, 1.f, 0});
  const auto sphere = kel::Mesh::Sphere();
  const struct {
    Vector3 at;
    float size;
    Color color;
  } pieces[] = {
      {{0, 0.2f, 0}, 2.2f, {1.f, 0.85f, 0.3f, 1}},     {{0.8f, 0.5f, 0.6f}, 1.6f, {1.f, 0.5f, 0.1f, 1}},
      {{-0.7f, 0.4f, -0.8f}, 1.7f, {1.f, 0.4f, 0.08f, 1}}, {{0.2f, 1.2f, -0.2f}, 1.8f, {0.95f, 0.3f, 0.05f, 1}},
      {{-0.3f, 2.f, 0.4f}, 2.f, {0.2f, 0.2f, 0.2f, 1}},   {{0.5f, 2.6f, -0.5f}, 2.2f, {0.12f, 0.12f, 0.12f, 1}},
  };
  for (const auto& p : pieces) Shape("Piece", sphere, Glow(p.color, "Blast"), blast->transform(), p.at, {p.size, p.size, p.size}, false);
  blast->AddComponent<BlastEffect>();
  blast->SetActive(false);
  return blast;
}

kel::GameObject* BuildGetawayCar(kel::Transform& task, Vector2 at, int look, std::shared_ptr<const StreetMap> streets, const TaskUi& ui) {
  kel::GameObject* car = BuildVehicleLook(look, "Thief Car", {at.x, 0.f, at.y}, kel::Quaternion::Identity());
  car->transform().SetParent(&task, true);
  auto* body = car->AddComponent<kel::Rigidbody>();
  body->isKinematic = true;
  body->useGravity = false;
  kel::BoxCollider* blastVolume = nullptr;
  if (kel::Transform* shell = car->transform().Find("Body")) {
    kel::GameObject* sensor = Child("Blast Volume", *shell);
    auto* volume = sensor->AddComponent<kel::BoxCollider>();
    volume->isTrigger = true;
    if (auto* solid = shell->gameObject().GetComponent<kel::BoxCollider>()) volume->size = solid->size.value() + Vector3{0.6f, 0.6f, 0.6f};
    blastVolume = volume;
  }
  auto* blast = car->AddComponent<ThiefCarBlast>();
  blast->CarBlastParticle = BuildBlast(car->transform());
  if (kel::Transform* paint = car->transform().Find("Model/Paint")) blast->CarBody = &paint->gameObject();
  blast->NewMaterial = Paint({0.09f, 0.08f, 0.07f, 1}, "Burnt");
  auto* runner = car->AddComponent<ThiefRunner>();
  runner->kind = ThiefRunner::Kind::Vehicle;
  runner->speed = ThiefCarSpeedKmh() / 3.6f;
  runner->cornerSpeed = 9.f;
  runner->acceleration = 7.f;
  runner->laneOffset = 2.2f;
  runner->streets = std::move(streets);
  runner->startWhenShown = ui.timerCanvas;
  runner->catchVolume = blastVolume;
  return car;
}

// The four themes' task sets, built inactive for the theme selector to show one.
std::vector<kel::Ref<kel::GameObject>> BuildTaskSets(const TaskUi& ui, std::shared_ptr<const StreetMap> streets) {
  std::vector<kel::Ref<kel::GameObject>> sets;
  for (int n = 0; n < kThemeCount; ++n) {
    kel::GameObject* tasks = kel::GameObject::Create("Task Set " + std::to_string(n));
    auto* chooser = tasks->AddComponent<TasksOn>();
    for (int t = 0; t < kTasksPerTheme; ++t) {
      const Chase& c = kChases[t];
      kel::GameObject* task = Child(("Task " + std::to_string(t)).c_str(), tasks->transform());
      kel::GameObject* start = BuildStartBeacon(task->transform(), Turned(c.trigger, n), ui);
      kel::GameObject* thief = c.kind == ThiefRunner::Kind::OnFoot
                                   ? BuildRunner(task->transform(), Turned(c.thief, n), streets, ui)
                                   : BuildGetawayCar(task->transform(), Turned(c.thief, n), (c.look + n * 3) % kVehicleCount, streets, ui);
      if (ui.markers) ui.markers->tasks.push_back({thief, start});
      task->SetActive(false);
      chooser->AllTasksInEachTheme.push_back(task);
    }
    tasks->SetActive(false);
    sets.push_back(tasks);
  }
  return sets;
}

// ---------------------------------------------------------------------------------------------
// The task's screen: the map overlay's markers, the pop-up and the count-down.

kel::RectTransform& Marker(const char* name, kel::Transform& map, Vector2 size, Color color) {
  kel::Image& image = Panel(name, map, {0.5f, 0.5f}, {0, 0}, size, color);
  image.raycastTarget = false;
  return *image.GetRectTransform();
}

TaskUi BuildTaskUi(kel::GameObject* minimapFrame) {
  TaskUi ui;
  // The level's map becomes the task's map overlay: hidden until the task starts, with a
  // marker for the thief (red-black) and for the start beacon (gold).
  if (minimapFrame) {
    ui.mapCanvas = minimapFrame;
    kel::Transform* area = minimapFrame->transform().Find("Map");
    auto* markers = minimapFrame->AddComponent<TaskMapMarkers>();
    markers->minimap = minimapFrame->GetComponent<kel::minimap::Minimap>();
    if (area) {
      markers->map = area->gameObject().GetComponent<kel::RectTransform>();
      markers->triggerMarker = &Marker("Start Marker", *area, {12, 12}, kStartColour);
      kel::RectTransform& thief = Marker("Thief Marker", *area, {14, 14}, {0.05f, 0.05f, 0.05f, 1});
      Marker("Dot", thief.transform(), {8, 8}, kThiefColour);
      markers->thiefMarker = &thief;
      // The player's own marker and heading stay on top.
      for (const char* own : {"Heading", "Marker"})
        if (kel::Transform* t = area->Find(own)) t->SetAsLastSibling();
    }
    ui.markers = markers;
    // The legend under the map: a swatch and a word for each marker.
    const struct {
      const char* word;
      Color colour;
    } legend[] = {{"THIEF", kThiefColour}, {"START", kStartColour}, {"YOU", kPlayerColour}};
    for (int i = 0; i < 3; ++i) {
      const float x = -64.f + 64.f * static_cast<float>(i);
      Panel("Swatch", minimapFrame->transform(), {0.5f, 0}, {x - 30.f, -20}, {10, 10}, legend[i].colour).raycastTarget = false;
      TextAt(legend[i].word, minimapFrame->transform(), {0.5f, 0}, {x + 6.f, -30}, {50, 30}, legend[i].word, 14, TextAnchor::MiddleLeft,
             {1, 1, 1, 0.9f})
          .raycastTarget = false;
    }
    minimapFrame->SetActive(false);
  }

  // Below the level's canvas, so that the result and fail pages cover the count-down.
  kel::GameObject* canvasObject = MakeCanvas("Task Canvas", 9);
  kel::Transform& canvas = canvasObject->transform();

  // The count-down: a dark plate at the top with a red clock face.
  kel::Image& plate = Panel("TimerCanvas", canvas, {0.5f, 1}, {0, -56}, {230, 74}, {0.03f, 0.04f, 0.07f, 0.82f});
  Panel("Clock", plate.transform(), {0, 0.5f}, {12, 0}, {48, 48}, {0.86f, 0.2f, 0.18f, 1}).raycastTarget = false;
  TextAt("Hands", plate.transform(), {0, 0.5f}, {12, 0}, {48, 48}, "!", 34, TextAnchor::MiddleCenter, kel::Color::White()).raycastTarget = false;
  kel::Text& time = TextAt("Timer", plate.transform(), {1, 0.5f}, {-14, 0}, {150, 64}, "01:01", 48, TextAnchor::MiddleRight, {1.f, 0.86f, 0.3f, 1});
  time.raycastTarget = false;
  ui.timer = time.gameObject().AddComponent<Timer>();
  ui.timerCanvas = &plate.gameObject();
  plate.gameObject().SetActive(false);

  // The task pop-up: a dimmed screen and a card with the task's text and its OK button.
  kel::Image& dim = Panel("TaskBg", canvas, {0.5f, 0.5f}, {0, 0}, {1280, 720}, {0, 0, 0, 0.55f});
  kel::Image& card = Panel("Card", dim.transform(), {0.5f, 0.5f}, {0, 0}, {640, 360}, {0.05f, 0.07f, 0.12f, 0.96f});
  Panel("Ribbon", card.transform(), {0.5f, 1}, {0, 0}, {640, 70}, {0.86f, 0.2f, 0.18f, 1});
  TextAt("Title", card.transform(), {0.5f, 1}, {0, 0}, {640, 70}, "NEW TASK", 40, TextAnchor::MiddleCenter, kel::Color::White());
  kel::Text& text = TextAt("Description", card.transform(), {0.5f, 0.5f}, {0, 20}, {560, 170}, "", 28, TextAnchor::MiddleCenter,
                           {0.92f, 0.94f, 1.f, 1});
  TextAt("Clock Hint", card.transform(), {0.5f, 0}, {0, 104}, {560, 30}, "You have 61 seconds.", 22, TextAnchor::MiddleCenter,
         {1.f, 0.8f, 0.2f, 1});
  kel::Button& ok = ButtonAt("OK", card.transform(), {0.5f, 0}, {0, 24}, {240, 70}, {0.16f, 0.68f, 0.3f, 1}, "OK", 34);
  auto* popUp = dim.gameObject().AddComponent<TaskPopUpHandler>();
  popUp->TaskPopUpDescriptions = &text;
  popUp->TimerCanvas = ui.timerCanvas;
  kel::Ref<TaskPopUpHandler> handler = popUp;
  ok.onClick.Add(
      [handler] {
        if (TaskPopUpHandler* h = handler.Get()) h->Okclick();
      },
      popUp->Id());
  dim.gameObject().AddComponent<PanelFocus>()->buttons = {&ok.gameObject()};
  ui.taskBg = &dim.gameObject();
  ui.popUp = popUp;
  dim.gameObject().SetActive(false);
  // The pop-up's words and the map's legend follow the chosen language.
  LocalizeTexts(*canvasObject);
  if (minimapFrame) LocalizeTexts(*minimapFrame);
  return ui;
}

}  // namespace

float ThiefCarSpeedKmh() {
  float slowest = 1e9f, fastest = 0.f;
  for (int i = 0; i < kVehicleCount; ++i) {
    const float top = HandlingOf(i).maxSpeedKmh;
    slowest = std::min(slowest, top);
    fastest = std::max(fastest, top);
  }
  return slowest + kThiefPace * (fastest - slowest);
}

void BuildTaskLevel() {
  LevelDef def = BuildAvatarCity();
  // The result page's next button moves on to the next theme.
  kel::Ref<OnlyTaskComplete> advance = kel::GameObject::Create("OnlyTaskComplete")->AddComponent<OnlyTaskComplete>();
  def.onNext = [advance] {
    if (OnlyTaskComplete* a = advance.Get()) a->OnNextClick();
  };
  Level level = BuildLevelCore(def);
  kel::GameObject* minimap = kel::GameObject::Find("Level Canvas/Minimap");
  TaskUi ui = BuildTaskUi(minimap);
  // The camera moves back out once the task is read (the pop-up's OK).
  kel::GameObject* exit = kel::GameObject::Create("Exitttt");
  exit->AddComponent<Exitttt>()->Cameee = level.registry->carcamera;
  // The avatar city's dressing: its four themes, clouds, police patrol and music; each theme
  // with its own task set.
  AddAvatarLevelDressing();
  if (auto* themes = kel::GameObject::FindObjectOfType<AmbiColor>(true)) themes->ThemTasks = BuildTaskSets(ui, AvatarStreets());
  if (LevelComplete* result = level.ui.result) ui.popUp->PauseButt = result->pausebtn;
}

}  // namespace kelvora
