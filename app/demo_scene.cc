// The demo scene, built like any scene: objects, editor values, wiring.
#include "app/demo_scene.h"

#include <cmath>
#include <memory>
#include <random>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/render/primitives.h"
#include "engine/render/render.h"
#include "engine/ui/ui.h"

namespace kelvora {
namespace {

using namespace kel;

// Circles the camera slowly around a point, looking at it.
class OrbitCamera : public Behaviour {
 public:
  // The same point BuildDemoScene aims the camera at, so the view stays centred there with or
  // without the orbit.
  Vector3 target{0, 1, 4};
  float radius = 16.f;
  float height = 6.f;
  float degreesPerSecond = 8.f;
  float degreesPerFrame = 0.f;  // above 0: steps by frames, not time
  // In degrees. Before the first step, 215 stands for about (-9.2, 7, -9.1), close to where
  // BuildDemoScene places the camera.
  float angle = 215.f;

  void LateUpdate() override {
    // By time, 8 degrees a second closes a circle in 45 seconds whatever the frame rate. By
    // frames, a step of 8/60 degrees closes it in 2700 frames however long they take.
    angle += degreesPerFrame > 0 ? degreesPerFrame : degreesPerSecond * Time::DeltaTime();
    float a = angle * mathf::kDeg2Rad;
    transform().SetPosition(target + Vector3{std::sin(a) * radius, height, std::cos(a) * radius});
    transform().LookAt(target);
  }
};

// Paints 64 by 64 RGBA pixels, two squares by two, row by row. The bytes must number exactly width
// * height * 4, so each pixel appends four.
std::shared_ptr<Texture> CheckerTexture() {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      // Integer division gives the square's index: (0, 0) sums to 0 and is dark, (40, 0) sums to 1
      // and is light, (40, 40) sums to 2 and is dark again.
      bool dark = ((x / 32) + (y / 32)) % 2 == 0;
      // A fixed pattern of 0, 3, 6, 9 or 12 added to red and green, so the texture is the same on
      // each run. Pixel (1, 0) gives 7 % 5 * 3 = 6. The brightest sum, 153 + 12, still fits a
      // byte.
      auto grain = static_cast<std::uint8_t>((x * 7 + y * 13) % 5 * 3);
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>((dark ? 84 : 102) + grain), static_cast<std::uint8_t>((dark ? 133 : 153) + grain),
                               static_cast<std::uint8_t>(dark ? 69 : 82), 255});
    }
  return std::make_shared<Texture>(64, 64, std::move(rgba), "Checker");
}

// Returns null and adds no component when the clip does not load, so a caller must test the result
// before using it. The scene is then built without that sound.
AudioSource* AddSound(GameObject& go, const char* file, float volume, bool loop) {
  auto clip = AudioClip::LoadWav(Application::AssetsPath() / "sounds" / file);
  if (!clip) return nullptr;
  auto* source = go.AddComponent<AudioSource>();
  source->clip = clip;
  source->volume = volume;
  source->loop = loop;
  return source;
}

// A rect hung from `anchor` of its parent, its same corner or edge `position` away. The
// pivot stays centred (children laid out by stretching sit right only under centred pivots
// in the UI's layout as it is), so the position is shifted by half the size instead.
RectTransform& UiRect(const char* name, Transform& parent, Vector2 anchor, Vector2 position, Vector2 size) {
  RectTransform& rt = CreateUiObject(name, parent);
  // Both anchors are the same point, so the size delta set next is the rect's whole size.
  rt.SetAnchors(anchor, anchor);
  rt.SetSizeDelta(size);
  // The demo panel, at the top-left anchor {0, 1} with position {24, -24} and size {380, 230},
  // gets its centre at {24 + 190, -24 - 115} = {214, -139}. A centred anchor adds no shift.
  rt.SetAnchoredPosition({position.x + (0.5f - anchor.x) * size.x, position.y + (0.5f - anchor.y) * size.y});
  return rt;
}

// Stretches the text over its parent, less 8 units at the left and right and 4 at the top and
// bottom: a 360 by 44 title leaves 344 by 36 for its label. The returned reference lets a caller
// change what is set here, as the result page does with colours.
Text& UiText(const char* name, Transform& parent, std::string text, int size, TextAnchor alignment) {
  RectTransform& rt = CreateUiObject(name, parent);
  rt.SetAnchors({0, 0}, {1, 1});
  rt.SetSizeDelta({-16, -8});
  auto* t = rt.gameObject().AddComponent<Text>();
  t->text = std::move(text);
  t->fontSize = size;
  t->alignment = alignment;
  t->color = Color::White();
  return *t;
}

// The panel at the top-left: a title, a fuel bar at half, and a horn button.
void BuildDemoPanel() {
  GameObject* canvasObject = GameObject::Create("Canvas");
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<CanvasScaler>()->referenceResolution = {1280, 720};

  RectTransform& panel = UiRect("Panel", canvasObject->transform(), {0, 1}, {24, -24}, {380, 230});
  panel.gameObject().AddComponent<Image>()->color = {0.05f, 0.07f, 0.12f, 0.78f};
  RectTransform& title = UiRect("Title", panel.transform(), {0.5f, 1}, {0, -12}, {360, 44});
  UiText("Label", title.transform(), "Kelvora — démo", 30, TextAnchor::MiddleCenter);

  RectTransform& fuelBack = UiRect("Fuel Back", panel.transform(), {0.5f, 1}, {0, -76}, {320, 26});
  fuelBack.gameObject().AddComponent<Image>()->color = {0.2f, 0.22f, 0.28f, 1};
  // As large as the bar's back, so the part that is not filled shows the darker back behind it.
  RectTransform& fuel = UiRect("Fuel", fuelBack.transform(), {0.5f, 0.5f}, {0, 0}, {320, 26});
  auto* bar = fuel.gameObject().AddComponent<Image>();
  bar->color = {0.98f, 0.62f, 0.1f, 1};
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  // The label below is fixed text, so this amount and its "50%" must be changed together.
  bar->SetFillAmount(0.5f);
  RectTransform& fuelLabel = UiRect("Fuel Label", panel.transform(), {0.5f, 1}, {0, -106}, {320, 28});
  UiText("Label", fuelLabel.transform(), "Fuel 50%", 18, TextAnchor::MiddleLeft);

  RectTransform& horn = UiRect("Horn", panel.transform(), {0.5f, 0}, {0, 20}, {180, 52});
  horn.gameObject().AddComponent<Image>()->color = {0.16f, 0.55f, 0.95f, 1};
  auto* button = horn.gameObject().AddComponent<Button>();
  UiText("Label", horn.transform(), "Horn", 24, TextAnchor::MiddleCenter);
  // Without the click sound the button is still drawn but gets no action.
  if (AudioSource* click = AddSound(horn.gameObject(), "click.wav", 0.8f, false)) {
    click->playOnAwake = false;
    // The lambda holds a plain pointer to the source, which sits on the same object as the button;
    // the source's Id is handed over with it.
    button->onClick.Add([click] { click->Play(); }, click->Id());
  }
}

// A full page over the scene, like the one after a level: a panel with a title, a paragraph,
// a row of pictures, a reward dial filling up, a toggle and six buttons, and the cash box.
void BuildResultPage() {
  // The page has a canvas of its own, with the same reference resolution as the demo panel's, so
  // it can be left out without touching that panel.
  GameObject* canvasObject = GameObject::Create("Result Canvas");
  canvasObject->AddComponent<Canvas>();
  canvasObject->AddComponent<CanvasScaler>()->referenceResolution = {1280, 720};
  Transform& root = canvasObject->transform();

  RectTransform& panel = UiRect("Result Panel", root, {0.5f, 0.5f}, {0, 0}, {768, 504});
  panel.gameObject().AddComponent<Image>()->color = {0.05f, 0.07f, 0.12f, 0.78f};
  RectTransform& title = UiRect("Title", panel.transform(), {0.5f, 1}, {0, -24}, {700, 60});
  UiText("Label", title.transform(), "LEVEL COMPLETE", 44, TextAnchor::MiddleCenter);
  RectTransform& summary = UiRect("Summary", panel.transform(), {0, 1}, {38, -100}, {692, 80});
  UiText("Label", summary.transform(),
         "Cash earned: 1500  Damage: 34%  Ramp jumps: 12\nWatch a video to double your reward, or carry on to the next level.", 20,
         TextAnchor::UpperLeft)
      .color = {0.9f, 0.9f, 0.9f, 1};
  for (int i = 0; i < 8; ++i) {
    // Pictures 56 wide at steps of 64 leave gaps of 8. The eighth starts at 38 + 7 * 64 = 486 and
    // ends at 542, short of the dial, whose left edge is at 768 - 38 - 88 = 642.
    RectTransform& pic = UiRect("Picture", panel.transform(), {0, 1}, {38.f + static_cast<float>(i) * 64.f, -196}, {56, 56});
    pic.gameObject().AddComponent<Image>()->color = {0.2f + 0.1f * static_cast<float>(i % 4), 0.6f, 0.9f, 1};
  }
  RectTransform& dial = UiRect("Reward Dial", panel.transform(), {1, 1}, {-38, -180}, {88, 88});
  auto* fill = dial.gameObject().AddComponent<Image>();
  fill->color = {1, 0.85f, 0.2f, 1};
  fill->type = Image::Type::Filled;
  fill->fillMethod = Image::FillMethod::Radial360;
  fill->SetFillAmount(0.7f);

  RectTransform& toggleRect = UiRect("Double Reward", panel.transform(), {0, 0}, {38, 110}, {32, 32});
  toggleRect.gameObject().AddComponent<Image>()->color = {0.9f, 0.9f, 0.9f, 1};
  auto* toggle = toggleRect.gameObject().AddComponent<Toggle>();
  RectTransform& check = UiRect("Checkmark", toggleRect.transform(), {0.5f, 0.5f}, {0, 0}, {20, 20});
  auto* mark = check.gameObject().AddComponent<Image>();
  mark->color = {0.15f, 0.6f, 0.25f, 1};
  // The checkmark is made first because the toggle is given its image as the graphic.
  toggle->graphic = mark;
  // Starts 10 units right of the 32-unit box. Its middle, 106 + 20, is level with the box's, 110 +
  // 16.
  RectTransform& toggleLabel = UiRect("Toggle Label", panel.transform(), {0, 0}, {80, 106}, {400, 40});
  UiText("Label", toggleLabel.transform(), "Double the reward", 20, TextAnchor::MiddleLeft);

  for (int i = 0; i < 6; ++i) {
    // Buttons 102 wide at steps of 118 leave gaps of 16. The sixth ends at 38 + 590 + 102 = 730,
    // which leaves the same margin of 38 at the right of the 768-wide panel.
    RectTransform& b = UiRect("Button", panel.transform(), {0, 0}, {38.f + static_cast<float>(i) * 118.f, 36}, {102, 48});
    b.gameObject().AddComponent<Image>()->color = {0.95f, 0.55f, 0.12f, 1};
    b.gameObject().AddComponent<Button>();
    UiText("Label", b.transform(), "Button " + std::to_string(i + 1), 16, TextAnchor::MiddleCenter);
  }

  // Hung from the canvas, not the panel, so it keeps to the page's bottom-left corner.
  RectTransform& cash = UiRect("Cash", root, {0, 0}, {20, 20}, {220, 40});
  cash.gameObject().AddComponent<Image>()->color = {0, 0, 0, 0.5f};
  UiText("Label", cash.transform(), "$ 12,340", 26, TextAnchor::MiddleLeft).color = {1, 0.85f, 0.2f, 1};
}

}  // namespace

// Builds the fixed parts first (sky, sun, camera, panel, ground, ramp), then as many vehicles and
// props as size asks for. With the same size the vehicles and props are placed alike on each run,
// which the benchmark relies on to compare runs.
void BuildDemoScene(const DemoSize& size) {
  auto sky = std::make_shared<Material>(Color{0.26f, 0.47f, 0.82f, 1}, Shader::Skybox);
  sky->horizonColor = {0.78f, 0.86f, 0.95f, 1};
  sky->groundColor = {0.4f, 0.38f, 0.34f, 1};
  RenderSettings::SetSkybox(sky);
  RenderSettings::SetAmbientLight({0.42f, 0.45f, 0.52f, 1});

  GameObject* sun = GameObject::Create("Directional Light");
  sun->SetTag("ShadowLight");
  sun->transform().SetEulerAngles({50, -35, 0});
  auto* light = sun->AddComponent<Light>();
  light->color = {1.f, 0.96f, 0.88f, 1};
  light->shadows = LightShadows::Hard;

  GameObject* cam = GameObject::Create("Main Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({-9, 6, -11});
  // Gives a still view for when the orbit is turned off; otherwise OrbitCamera sets position and
  // aim itself.
  cam->transform().LookAt({0, 1, 4});
  cam->AddComponent<Camera>()->farClipPlane = 400.f;
  cam->AddComponent<AudioListener>();
  if (size.orbitCamera) cam->AddComponent<OrbitCamera>()->degreesPerFrame = size.orbitDegreesPerFrame;
  BuildDemoPanel();
  if (size.resultPage) BuildResultPage();
  // The music sits on the camera, beside the listener. The group is set only if the file loaded.
  if (AudioSource* music = AddSound(*cam, "music_loop.wav", 0.25f, true)) music->group = SoundGroup::Music;

  auto grass = std::make_shared<Material>();
  grass->name = "Grass";
  grass->mainTexture = CheckerTexture();
  grass->mainTextureScale = {60, 60};
  GameObject* ground = CreatePrimitive(PrimitiveType::Plane, "Ground", grass);
  ground->transform().SetLocalScale({240, 1, 240});
  ground->GetComponent<MeshRenderer>()->castShadows = false;  // nothing lies below it

  auto rampPaint = std::make_shared<Material>(Color{0.95f, 0.55f, 0.12f, 1});
  GameObject* ramp = CreatePrimitive(PrimitiveType::Wedge, "Ramp", rampPaint);
  // The height of 0.9 is half the ramp's 1.8, as the props below use s * 0.5, so change both
  // values together.
  ramp->transform().SetPosition({0, 0.9f, 9});
  ramp->transform().SetLocalScale({4.5f, 1.8f, 7});

  const Color paints[] = {{0.8f, 0.1f, 0.1f, 1}, {0.1f, 0.35f, 0.8f, 1}, {0.95f, 0.8f, 0.1f, 1}, {0.15f, 0.65f, 0.3f, 1},
                          {0.9f, 0.9f, 0.92f, 1}, {0.5f, 0.2f, 0.6f, 1}};
  for (int i = 0; i < size.vehicles; ++i) {
    // The first vehicle is the player's, parked at the origin with its engine sound. The others
    // take the paints in turn, so the 6 must match the length of the list.
    GameObject* car = CreateLowPolyVehicle(i == 0 ? "Player Car" : "Car " + std::to_string(i), paints[i % 6]);
    if (i == 0) {
      car->transform().SetPosition({0, 0, 0});
      AddSound(*car, "engine_loop.wav", 0.35f, true);
    } else {
      // Parked in rows on both sides of the track.
      int row = (i - 1) / 10, slot = (i - 1) % 10;
      // Ten cars to a row, even rows on the left and odd on the right, each pair 6 units further
      // out. Car 25 has row 2 and slot 4, so it stands at x = -(9 + 6) = -15 and z = -20 + 22 = 2.
      float side = row % 2 == 0 ? -1.f : 1.f;
      car->transform().SetPosition({side * (9.f + static_cast<float>(row / 2) * 6.f), 0, -20.f + static_cast<float>(slot) * 5.5f});
      // The sign of the side turns the two sides in opposite directions.
      car->transform().SetEulerAngles({0, side * 90.f, 0});
    }
  }

  auto crate = std::make_shared<Material>(Color{0.55f, 0.42f, 0.28f, 1});
  auto concrete = std::make_shared<Material>(Color{0.62f, 0.62f, 0.6f, 1});
  std::mt19937 rng(1234);  // the same layout every time, apart from the game's own generator
  // hi itself is left out: range(0, 300) gives 0 to 299. Each prop draws its size and then its
  // turn from the one generator, so an added or reordered draw changes the props after it.
  auto range = [&rng](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi - 1)(rng); };
  for (int i = 0; i < size.staticObjects; ++i) {
    static constexpr PrimitiveType kinds[] = {PrimitiveType::Box, PrimitiveType::Cylinder, PrimitiveType::Wedge, PrimitiveType::Sphere};
    PrimitiveType kind = kinds[i % 4];
    // Shapes repeat every 4 props and materials every 3, so the pairs repeat every 12.
    GameObject* go = CreatePrimitive(kind, "Prop " + std::to_string(i), i % 3 == 0 ? concrete : crate);
    float a = static_cast<float>(i) * 2.399963f;  // golden angle: an even spread
    // The distance is 30 + 14 * sqrt(i): prop 0 lies at 30, prop 100 at 170. The square root
    // brings the rings closer together as they grow, so the outer ones do not thin out.
    float r = 30.f + 3.5f * std::sqrt(static_cast<float>(i)) * 4.f;
    // Sizes run from 1.00 to 3.99.
    float s = 1.f + static_cast<float>(range(0, 300)) / 100.f;
    go->transform().SetPosition({std::sin(a) * r, s * 0.5f, std::cos(a) * r});
    go->transform().SetLocalScale({s, s, s});
    go->transform().SetEulerAngles({0, static_cast<float>(range(0, 360)), 0});
  }
}

void RegisterDemoScene() {
  // The empty braces take DemoSize's defaults: one car, no props, an orbit by time. CheckSceneName
  // and Display::Install both call this, so one run can add the name twice.
  SceneManager::AddToBuild(std::string(kDemoScene), [] { BuildDemoScene({}); });
}

}  // namespace kelvora
