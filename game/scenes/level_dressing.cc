// The level scenes' dressing: ramp paint, flags, police patrol, music, moving props, clouds
// and the stunt run's camera pieces (the themes are in level_themes.cc).
#include "game/scenes/level_dressing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/gameplay/camera_anchors.h"
#include "game/gameplay/r_player.h"
#include "game/result/level_complete.h"
#include "game/scenes/dressing_kit.h"
#include "game/scenes/level_common.h"
#include "game/scenes/mesh_batch.h"

namespace kelvora {
namespace {

using kel::Color;
using kel::PrimitiveType;
using kel::Vector3;
using kit::ArrowBoard;
using kit::Chevrons;
using kit::Child;
using kit::Glow;
using kit::Hash;
using kit::Made;
using kit::PoliceCar;
using kit::Poster;
using kit::Props;

// ---------------------------------------------------------------------------------------------
// Clouds, props and the police

void Clouds(const ThemeSite& site) {
  // Scatters twelve clouds on a ring around site.skyCentre. A cloud is one moving object with its
  // puffs batched beneath it, so CloudMove shifts a single transform instead of four to six
  // spheres.
  kel::GameObject* root = kel::GameObject::Create("Clouds");
  const auto white = Paint({1.f, 1.f, 1.f, 1}, "Cloud");
  for (int c = 0; c < 12; ++c) {
    // 0.5236 rad is a twelfth of a turn, so the steps close the circle: c = 3 gives 1.571 rad, a
    // quarter turn, before Hash(c) shifts it. The radius, height and speed add 20, 40 and 60 to c
    // so that they draw on other Hash inputs than the angle.
    const float a = static_cast<float>(c) * 0.5236f + Hash(c);
    const float r = site.skyRadius * (0.3f + 0.7f * Hash(c + 20));
    kel::GameObject* cloud = Child("Cloud", root->transform(), site.skyCentre + Vector3{std::cos(a) * r, 70.f + 25.f * Hash(c + 40), std::sin(a) * r});
    cloud->transform().SetEulerAngles({0, 200.f, 0});  // all drift the same way: with the wind
    Props p;
    const int puffs = 4 + c % 3;
    for (int k = 0; k < puffs; ++k) {
      const float s = 9.f + 7.f * Hash(c * 7 + k);
      // Puffs stand 7 apart along the cloud's local x. With four puffs the x values are -14, -7, 0
      // and 7, and the 9 or so of base size makes neighbours overlap into one mass.
      p.Add(white, *Made().sphere, {static_cast<float>(k) * 7.f - static_cast<float>(puffs) * 3.5f, (Hash(k + c) - 0.5f) * 3.f, (Hash(k * 3 + c) - 0.5f) * 8.f},
            {s * 1.4f, s * 0.7f, s});
    }
    p.Emit("Puffs", &cloud->transform(), false);
    auto* move = cloud->AddComponent<CloudMove>();
    move->Speed = 2.f + 2.5f * Hash(c + 60);
    // Tied to the sky radius so the drift range grows with the level: 240 gives 288 in the stunt
    // level, 200 gives 240 in the avatar level.
    move->wrapDistance = site.skyRadius * 1.2f;
  }
}

// A wind turbine whose rotor turns a fixed step each frame.
void WindTurbine(Vector3 at, float yawDeg, float step) {
  // The tower and the rotor are emitted as two batches. Only the rotor turns, and as a child of
  // the root it keeps its spin axis lined up with the nacelle whatever yawDeg is.
  kel::GameObject* root = kel::GameObject::Create("Wind Turbine");
  root->transform().SetPosition(at);
  root->transform().SetEulerAngles({0, yawDeg, 0});
  const auto white = Paint({0.92f, 0.93f, 0.95f, 1}, "Turbine");
  Props tower;
  tower.Add(white, *Made().cylinder, {0, 16, 0}, {1.4f, 32, 1.4f});
  tower.Add(white, PrimitiveType::Box, {0, 32.5f, 0.6f}, {1.6f, 1.8f, 4.2f});
  tower.Emit("Tower", &root->transform());
  // The rotor's origin is the hub, because the spin turns about it. The nacelle reaches forward to
  // z = 0.6 - 2.1 = -1.5, so blades at -1.8 with a depth of 0.2 pass in front of it without
  // touching.
  kel::GameObject* rotor = Child("Rotor", root->transform(), {0, 32.5f, -1.8f});
  Props blades;
  blades.Add(white, *Made().sphere, {}, {1.4f, 1.4f, 1.4f});
  for (int k = 0; k < 3; ++k) {
    const float a = static_cast<float>(k) * 120.f;
    const float r = a * kel::mathf::kDeg2Rad;
    // The angle is measured clockwise from straight up, hence sin for x, cos for y and a roll of
    // -a to lay the box along its radius. For k = 1 the centre is (6.06, -3.5) and the roll -120.
    // A blade 13 long centred 7 out covers 0.5 to 13.5 from the hub.
    blades.Add(white, PrimitiveType::Box, {std::sin(r) * 7.f, std::cos(r) * 7.f, 0}, {0.9f, 13.f, 0.2f}, {0, 0, -a});
  }
  // Sits near the end of the k = 0 blade, the one that starts upright, so it has to follow that
  // blade if the length or the angles change.
  blades.Add(Paint({0.9f, 0.2f, 0.15f, 1}, "Blade Tip"), *Made().sphere, {0, 13.2f, 0}, {0.6f, 1.4f, 0.3f});
  blades.Emit("Blades", &rotor->transform(), false);  // moving: kept out of the cached shadow map
  auto* spin = rotor->AddComponent<RotateObject>();
  spin->r_type = RotateObject::Typee::Rotation;
  spin->axis = RotateObject::RotationAxis::Z;
  spin->speed = step;
}

// A welcome arch over the road with a sign swinging from it and two scrolling arrow boards.
void WelcomeArch(Vector3 at, float yawDeg, float halfWidth) {
  kel::GameObject* root = kel::GameObject::Create("Welcome Arch");
  root->transform().SetPosition(at);
  root->transform().SetEulerAngles({0, yawDeg, 0});
  const auto red = Paint({0.85f, 0.15f, 0.12f, 1}, "Arch");
  const auto steel = Paint({0.35f, 0.36f, 0.4f, 1}, "Chain");
  Props frame;
  for (float side : {-1.f, 1.f}) {
    frame.Add(red, PrimitiveType::Box, {side * halfWidth, 4.f, 0}, {0.8f, 8.f, 0.8f});
    // The visible posts are in the Frame batch, so collision needs these separate children. Their
    // position and size repeat the box above and must be changed along with it. The beam gets no
    // collider.
    kel::GameObject* post = Child("Arch Post", root->transform(), {side * halfWidth, 4.f, 0});
    post->AddComponent<kel::BoxCollider>()->size = {0.8f, 8.f, 0.8f};
  }
  // The posts' outer faces are halfWidth + 0.4 from the middle, and the extra 1.2 lets the beam
  // overhang them by 0.2 a side: for 9.2 the beam is 19.6 wide over 19.2 of posts.
  frame.Add(red, PrimitiveType::Box, {0, 8.3f, 0}, {halfWidth * 2.f + 1.2f, 0.8f, 0.8f});
  frame.Emit("Frame", &root->transform());
  // The sign hangs from a pivot under the beam and swings to and fro.
  kel::GameObject* pivot = Child("Sign Pivot", root->transform(), {0, 7.9f, 0});
  Props sign;
  // Positions are measured from the pivot, at the beam's underside (8.3 - 0.4 = 7.9). The chains
  // run down to -1.2, exactly where the 1.4 high board centred at -1.9 begins. At rest the board's
  // lower edge is 5.3 above the arch's base.
  for (float side : {-1.5f, 1.5f}) sign.Add(steel, PrimitiveType::Box, {side, -0.6f, 0}, {0.06f, 1.2f, 0.06f});
  sign.Add(Paint({0.98f, 0.82f, 0.12f, 1}, "Sign"), PrimitiveType::Box, {0, -1.9f, 0}, {4.4f, 1.4f, 0.15f});
  auto poster = std::make_shared<kel::Material>();
  poster->name = "Sign Face";
  poster->mainTexture = Poster({0.98f, 0.82f, 0.12f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.85f, 0.15f, 0.12f, 1}, "Sign Face");
  // The faces stand 0.08 from the board's middle, just outside its half thickness of 0.075. Flush
  // with the surface they would flicker against it.
  for (float face : {-1.f, 1.f}) sign.Quad(poster, {0, -1.9f, face * 0.08f}, {face * -2.1f, 0, 0}, {0, 0.6f, 0});
  sign.Emit("Sign", &pivot->transform(), false);
  auto* swing = pivot->AddComponent<RotateObject>();
  swing->r_type = RotateObject::Typee::Pendulum;
  swing->axis = RotateObject::RotationAxis::X;
  swing->pendulum_dist = 10.f;
  swing->pendumum_time = 1.4f;
  // Arrow boards on the posts, their arrows running up.
  for (float side : {-1.f, 1.f}) {
    // Made inside the loop, so the two boards share no material and a change to one board's
    // texture offset cannot reach the other.
    auto arrows = std::make_shared<kel::Material>(Color::White(), kel::Shader::Unlit);
    arrows->name = "Arrows";
    arrows->mainTexture = ArrowBoard();
    arrows->mainTextureScale = {1.f, 3.f};
    Props board;
    board.Quad(arrows, {0, 0, -0.45f}, {-0.55f, 0, 0}, {0, 1.8f, 0});
    kel::GameObject* b = board.Emit("Arrow Board", &root->transform(), false);
    // The quad is built around x = 0 and the whole object is then moved to its post. Its z of
    // -0.45 keeps it 0.05 in front of the post's face at -0.4.
    b->transform().SetLocalPosition({side * halfWidth, 3.4f, 0});
    // The scroller goes on the object that holds the renderer, which the search looks for at or
    // below what Emit returned. The result is used without a null check, so the quad must be in
    // the batch before Emit is called.
    auto* scroll = b->GetComponentInChildren<kel::MeshRenderer>()->gameObject().AddComponent<UVMapping>();
    scroll->speedOfMapping = -1.2f;
  }
}

// A trackside TV camera on a tripod whose head follows the driven vehicle.
template <class Lookout>
void TracksideCamera(const std::string& name, Vector3 at) {
  kel::GameObject* root = kel::GameObject::Create(name);
  root->transform().SetPosition(at);
  const auto black = Paint({0.1f, 0.1f, 0.12f, 1}, "Tripod");
  Props legs;
  for (int k = 0; k < 3; ++k) {
    const float a = static_cast<float>(k) * 120.f;
    legs.Add(black, PrimitiveType::Box, {std::sin(a * kel::mathf::kDeg2Rad) * 0.35f, 0.75f, std::cos(a * kel::mathf::kDeg2Rad) * 0.35f}, {0.06f, 1.6f, 0.06f},
             {0, a, 18});
  }
  legs.Emit("Tripod", &root->transform());
  kel::GameObject* head = Child("Head", root->transform(), {0, 1.75f, 0});
  Props body;
  body.Add(Paint({0.85f, 0.85f, 0.88f, 1}, "Camera Body"), PrimitiveType::Box, {0, 0, -0.1f}, {0.4f, 0.45f, 0.8f});
  // Cylinders stand along y, so a quarter turn about x lays the lens along z. It sticks out on the
  // +z side, which makes +z the direction the head looks in.
  body.Add(black, *Made().cylinder, {0, 0, 0.45f}, {0.26f, 0.4f, 0.26f}, {90, 0, 0});
  body.Add(Glow({0.9f, 0.1f, 0.1f, 1}, "Tally Light"), PrimitiveType::Box, {0, 0.26f, 0.2f}, {0.08f, 0.06f, 0.08f});
  body.Emit("Camera", &head->transform(), false);
  // The component sits on the head rather than the root, so turning it carries the body, lens and
  // light while the tripod stays put.
  head->AddComponent<Lookout>();
}

// A stadium-shaped loop along a straight road: up one lane, a U-turn, down the other.
std::vector<Vector3> LaneLoop(Vector3 from, Vector3 to, float laneOffset) {
  Vector3 d = to - from;
  // Dropping the height keeps the lanes' direction level. The two ends must differ in x or z, as
  // their difference is the only source of that direction.
  d.y = 0;
  // side is dir turned a quarter turn in the ground plane: a road running along +z gives side =
  // +x.
  const Vector3 dir = d.Normalized(), side{dir.z, 0, -dir.x};
  std::vector<Vector3> points;
  const int turn = 6;
  for (int k = 0; k <= turn; ++k) {  // the far U-turn
    const float a = 3.14159265f * static_cast<float>(k) / static_cast<float>(turn);
    // A half circle that bulges past the end of the road. From (-60, 52) to (-60, 420) in x and z
    // with offset 2.6, it starts at (-57.4, 420), peaks at (-60, 422.6) and ends at (-62.6, 420).
    points.push_back(to + side * (laneOffset * std::cos(a)) + dir * (laneOffset * std::sin(a)));
  }
  for (int k = 0; k <= turn; ++k) {  // the near one
    const float a = 3.14159265f * static_cast<float>(k) / static_cast<float>(turn);
    // Both terms are negated, so this arc starts on the lane where the far one ended: (-62.6, 52)
    // in the same example, ending at (-57.4, 52). No points are laid on the straights; they are
    // the gaps between the arcs, and the last point leads back to the first.
    points.push_back(from - side * (laneOffset * std::cos(a)) - dir * (laneOffset * std::sin(a)));
  }
  return points;
}

// Flags on poles, fluttering; one colourway per set.
kel::GameObject* FlagSet(const std::string& name, const std::vector<Vector3>& spots, Color a, Color b) {
  // The root stays at the origin, so the spots can be used as local positions of the hinges and of
  // the pole batch alike.
  kel::GameObject* root = kel::GameObject::Create(name);
  const auto pole = Paint({0.8f, 0.8f, 0.82f, 1}, "Flag Pole");
  const auto clothA = Paint(a, name + " A"), clothB = Paint(b, name + " B");
  Props poles;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    poles.Add(pole, *Made().cylinder, spots[i] + Vector3{0, 3.5f, 0}, {0.1f, 7.f, 0.1f});
    // The hinge lies on the pole's axis and the cloth is offset sideways from it, spanning 0.05 to
    // 1.65. The flag therefore swings about the pole, starting at the pole's surface, instead of
    // about its own middle.
    kel::GameObject* hinge = Child("Flag", root->transform(), spots[i] + Vector3{0, 6.3f, 0});
    hinge->transform().SetEulerAngles({0, 200.f, 0});
    Props cloth;
    cloth.Add(i % 2 == 0 ? clothA : clothB, PrimitiveType::Box, {0.85f, 0, 0}, {1.6f, 1.f, 0.04f});
    // The stripe is slightly longer and thicker than the cloth (1.62 against 1.6, 0.05 against
    // 0.04), so it shows on both faces and at the ends. Odd flags swap the two colours.
    cloth.Add(i % 2 == 0 ? clothB : clothA, PrimitiveType::Box, {0.85f, 0, 0}, {1.62f, 0.3f, 0.05f});
    cloth.Emit("Cloth", &hinge->transform(), false);
    auto* flutter = hinge->AddComponent<RotateObject>();
    flutter->r_type = RotateObject::Typee::Pendulum;
    flutter->axis = RotateObject::RotationAxis::Y;
    flutter->pendulum_dist = 12.f;
    // The swing time varies with the index so that the flags of a set do not flutter in step.
    flutter->pendumum_time = 0.6f + 0.3f * Hash(static_cast<int>(i));
  }
  poles.Emit("Poles", &root->transform());
  // Handed back hidden. The sets stand on the same spots, so two of them active together would
  // overlap.
  root->SetActive(false);
  return root;
}

// A billboard whose poster, and the giant piece standing beside it, are chosen at random.
void Billboard(Vector3 at, float yawDeg) {
  kel::GameObject* root = kel::GameObject::Create("Billboard");
  root->transform().SetPosition(at);
  root->transform().SetEulerAngles({0, yawDeg, 0});
  const auto steel = Paint({0.3f, 0.3f, 0.33f, 1}, "Billboard Steel");
  // This one material is shared by the poster quad and the selector's Mat. It has to stay the same
  // object in both places for a texture picked by the selector to appear on the board.
  auto poster = std::make_shared<kel::Material>(Color::White(), kel::Shader::Unlit);
  poster->name = "Poster";
  Props frame;
  for (float side : {-4.f, 4.f}) frame.Add(steel, PrimitiveType::Box, {side, 3.f, 0.2f}, {0.3f, 6.f, 0.3f});
  frame.Add(steel, PrimitiveType::Box, {0, 6.5f, 0.1f}, {12.4f, 4.4f, 0.2f});
  // The board's front face is at z = 0, so the poster floats 0.02 before it. At 12 by 4 it leaves
  // a margin of 0.2 all round on the 12.4 by 4.4 board.
  frame.Quad(poster, {0, 6.5f, -0.02f}, {-6.f, 0, 0}, {0, 2.f, 0});
  frame.Emit("Board", &root->transform());
  for (float side : {-4.f, 4.f}) Child("Billboard Post", root->transform(), {side, 3.f, 0.2f})->AddComponent<kel::BoxCollider>()->size = {0.3f, 6.f, 0.3f};
  auto* selector = root->AddComponent<RandomSelector>();
  selector->Mat = poster;
  selector->AllTextures = {Poster({0.1f, 0.35f, 0.8f, 1}, {1.f, 0.8f, 0.1f, 1}, {1.f, 1.f, 1.f, 1}, "Poster Blue"),
                           Poster({0.85f, 0.12f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}, {1.f, 0.85f, 0.2f, 1}, "Poster Red"),
                           Poster({0.15f, 0.6f, 0.25f, 1}, {1.f, 1.f, 1.f, 1}, {0.95f, 0.4f, 0.1f, 1}, "Poster Green")};
  // The giant pieces: a tyre stack, a traffic cone, a trophy.
  const auto rubber = Paint({0.08f, 0.08f, 0.09f, 1}, "Giant Tyre");
  const auto orange = Paint({1.f, 0.45f, 0.05f, 1}, "Giant Cone");
  const auto gold = Paint({0.95f, 0.75f, 0.2f, 1}, "Trophy");
  Props tyres, cone, trophy;
  // Centres at 0.4, 1.2 and 2.0 with a thickness of 0.78 leave a gap of 0.02 between tyres, which
  // keeps their faces from coinciding.
  for (int k = 0; k < 3; ++k) tyres.Add(rubber, *Made().cylinder, {8.5f, 0.4f + 0.8f * static_cast<float>(k), 0}, {2.4f, 0.78f, 2.4f});
  cone.Add(orange, *Made().cone, {8.5f, 0, 0}, {2.2f, 3.6f, 2.2f});
  cone.Add(Paint({0.95f, 0.95f, 0.95f, 1}, "Cone Band"), *Made().cylinder, {8.5f, 1.6f, 0}, {1.3f, 0.35f, 1.3f});
  trophy.Add(gold, *Made().cylinder, {8.5f, 0.3f, 0}, {1.4f, 0.6f, 1.4f});
  trophy.Add(gold, *Made().cylinder, {8.5f, 1.2f, 0}, {0.3f, 1.4f, 0.3f});
  trophy.Add(gold, *Made().sphere, {8.5f, 2.4f, 0}, {1.8f, 1.6f, 1.8f});
  // All three pieces occupy the same place, 8.5 to the side of the board. Emitting each as its own
  // object lets the selector show one without the others.
  for (Props* piece : {&tyres, &cone, &trophy}) {
    kel::GameObject* go = piece->Emit("Giant Piece", &root->transform());
    selector->pipes.push_back(go);
  }
}

// Cones beside a road, laid out one of three ways at each load.
void ConeRows(Vector3 at, float yawDeg) {
  kel::GameObject* root = kel::GameObject::Create("Cone Rows");
  // Kept inactive until the three layouts and the Randomizer are in place, so that activating it
  // at the end finds the set complete.
  root->SetActive(false);
  root->transform().SetPosition(at);
  root->transform().SetEulerAngles({0, yawDeg, 0});
  const auto orange = Paint({1.f, 0.42f, 0.05f, 1}, "Cone");
  const auto band = Paint({0.95f, 0.95f, 0.95f, 1}, "Cone Band");
  for (int layout = 0; layout < 3; ++layout) {
    Props p;
    for (int k = 0; k < 7; ++k) {
      const float t = static_cast<float>(k);
      // Layout 0 is a straight row, 1 a zigzag and 2 a sine wave. The fourth cone (k = 3) lands at
      // x, z of (0, 6), (0.9, 4.8) or (0.17, 6.6).
      const Vector3 c = layout == 0 ? Vector3{0, 0, t * 2.f} : layout == 1 ? Vector3{(k % 2) * 0.9f, 0, t * 1.6f} : Vector3{std::sin(t) * 1.2f, 0, t * 2.2f};
      p.Add(orange, *Made().cone, c, {0.45f, 0.75f, 0.45f});
      p.Add(band, *Made().cylinder, c + Vector3{0, 0.38f, 0}, {0.26f, 0.1f, 0.26f});
    }
    p.Emit("Layout " + std::to_string(layout), &root->transform());
  }
  root->AddComponent<Randomizer>();
  root->SetActive(true);
}

// Loads the theme on first use and keeps it with the shapes from Made(). The flag records the
// attempt separately from the pointer, so even a null result is returned as it is without reading
// the file again.
std::shared_ptr<const kel::AudioClip> StuntMusic() {
  kit::Shapes& s = Made();
  if (!s.musicLoaded) {
    s.music = kel::AudioClip::LoadWav(kel::Application::AssetsPath() / "sounds" / "stunt_theme.wav");
    s.musicLoaded = true;
  }
  return s.music;
}

void Music() {
  kel::GameObject* go = kel::GameObject::Create("BGMusic");
  auto* player = go->AddComponent<RPlayer>();
  player->music = StuntMusic();
  player->musicvolume = 0.22f;
  // The page has to exist before this runs. If the search finds none, its link to the music object
  // is simply not made.
  if (auto* page = kel::GameObject::FindObjectOfType<LevelComplete>(true)) page->bgmusic = go;
}

// The camera pieces every level vehicle carries, and the scene's camera anchor.
void CameraPieces() {
  // The anchor is made even if the scene has no vehicle templates; the early return below skips
  // the vehicle parts alone.
  kel::GameObject::Create("CamAnchor")->AddComponent<stopChildRotation>();
  kel::GameObject* templates = kel::GameObject::Find("Vehicle Templates");
  if (!templates) return;
  // Works on the templates' direct children as they stand now. A vehicle added later gets neither
  // piece, and a second call would add both again.
  for (kel::Transform* t : templates->transform().Children()) {
    kel::GameObject& vehicle = t->gameObject();
    vehicle.AddComponent<CheckTrigger>();
    // One fixed offset, 1.4 up and 1.2 forward, serves all vehicles; it is not derived from their
    // size.
    kel::GameObject* hood = Child("HoodCam", vehicle.transform(), {0, 1.4f, 1.2f});
    hood->AddComponent<stopHoodCamRotation>();
  }
}

// Random ramp paints, the flag sets and the police; the ramps tagged "Ramp" alternate
// between the two sets (a take-off and its landing get different paints).
MaterialChange* Paintwork(const std::vector<kel::GameObject*>& flagSets, kel::GameObject* police1, kel::GameObject* police2) {
  auto* change = kel::GameObject::Create("MaterialChange")->AddComponent<MaterialChange>();
  const Color pairs[][2] = {{{0.95f, 0.52f, 0.1f, 1}, {1.f, 1.f, 1.f, 1}}, {{0.85f, 0.12f, 0.12f, 1}, {1.f, 1.f, 1.f, 1}},
                            {{0.12f, 0.35f, 0.85f, 1}, {1.f, 0.85f, 0.15f, 1}}, {{0.1f, 0.1f, 0.1f, 1}, {1.f, 0.85f, 0.1f, 1}},
                            {{0.2f, 0.65f, 0.25f, 1}, {1.f, 1.f, 1.f, 1}}, {{0.55f, 0.2f, 0.75f, 1}, {0.2f, 0.9f, 0.95f, 1}}};
  // Whatever the component starts with is dropped, leaving exactly the six paints built from the
  // pairs.
  change->matAll.clear();
  for (const auto& pair : pairs) {
    auto m = std::make_shared<kel::Material>();
    m->name = "Ramp Paint";
    m->mainTexture = Chevrons(pair[0], pair[1], "Ramp Chevrons");
    m->mainTextureScale = {2.f, 2.f};
    change->matAll.push_back(std::move(m));
  }
  const auto ramps = kel::GameObject::FindGameObjectsWithTag("Ramp");
  // The split goes by position in the tag search's result: of four ramps, 0 and 2 go to the first
  // list, 1 and 3 to the second. The ramps must already be built and tagged, and a take-off and
  // its landing differ only while they are neighbours in that order.
  for (std::size_t i = 0; i < ramps.size(); ++i) (i % 2 == 0 ? change->rampAll : change->ramp2All).push_back(ramps[i]);
  for (kel::GameObject* set : flagSets) change->Thems.push_back(set);
  change->PoliceCar1 = police1;
  change->PoliceCar2 = police2;
  return change;
}

// Three sets over the same poles' spots, all returned inactive for Paintwork to register.
std::vector<kel::GameObject*> FlagSets(const std::vector<Vector3>& spots) {
  return {FlagSet("Flags Stars", spots, {0.8f, 0.1f, 0.12f, 1}, {0.1f, 0.2f, 0.7f, 1}),
          FlagSet("Flags Sunny", spots, {1.f, 0.8f, 0.1f, 1}, {1.f, 0.4f, 0.05f, 1}),
          FlagSet("Flags Mint", spots, {0.1f, 0.75f, 0.55f, 1}, {0.95f, 0.95f, 0.95f, 1})};
}

void Themes(const ThemeSite& site) {
  auto* themes = kel::GameObject::Create("AmbiColor")->AddComponent<AmbiColor>();
  BuildThemes(*themes, site);
}

}  // namespace

void AddStuntLevelDressing() {
  // The order of groundSpots matters: the themes choose what to build from the index modulo 2 or
  // 3, so inserting a spot changes the objects at those after it. The list must be complete before
  // Themes is called.
  ThemeSite site;
  site.skyCentre = {0, 0, 200};
  site.skyRadius = 240.f;
  // Open grass: beside the run-up, between the course's water and the service roads, and
  // beyond the lot's fence.
  for (float z = 58.f; z < 126.f; z += 22.f)
    for (float x : {-18.f, 19.f, -40.f, 41.f}) site.groundSpots.push_back({x + 2.f * std::sin(z), 0, z + (x > 0 ? 9.f : 0.f)});
  // Thirteen rows, z = 140 to 452. The right side is shifted by 13, half a row, so the sides are
  // staggered, and the sine sways x by up to 2. The first pair lands near (-43, 140) and (47,
  // 153).
  for (float z = 140.f; z < 470.f; z += 26.f)
    for (float x : {-45.f, 45.f}) site.groundSpots.push_back({x + 2.f * std::sin(z), 0, z + (x > 0 ? 13.f : 0.f)});
  for (float z = -14.f; z <= 14.f; z += 9.f)
    for (float x : {-54.f, 54.f}) site.groundSpots.push_back({x, 0, z});
  for (float x = -36.f; x <= 36.f; x += 12.f) site.groundSpots.push_back({x, 0, -33.f});
  Themes(site);
  Clouds(site);
  WindTurbine({-112, 0, 90}, 90.f, 1.2f);
  WindTurbine({-118, 0, 230}, 90.f, 1.5f);
  WindTurbine({114, 0, 160}, -90.f, 1.3f);
  WindTurbine({110, 0, 320}, -90.f, 1.1f);
  WelcomeArch({0, 0, 34}, 0.f, 9.2f);
  Billboard({26, 0, 32}, 0.f);
  ConeRows({-9.8f, 0, 50}, 0.f);
  TracksideCamera<WheelCamera>("WheelCamera", {11.5f, 0, 120});
  TracksideCamera<SKR_EngineCamera>("SKR_EngineCamera", {-23.f, 0, 228});  // on the water's bank
  std::vector<Vector3> flags;
  // Steps from -38 to 34 and skips -8, -2, 4 and 10, which leaves nine flags and an opening from
  // -14 to 16 in front of the arch.
  for (float x = -38.f; x <= 38.f; x += 6.f)
    if (std::fabs(x) > 12.f) flags.push_back({x, 0, 24.5f});
  kel::GameObject* police1 = PoliceCar("PoliceCar1", LaneLoop({-60, 0.f, 52}, {-60, 0.f, 420}, 2.6f), 3);
  kel::GameObject* police2 = PoliceCar("PoliceCar2", LaneLoop({60, 0.f, 52}, {60, 0.f, 420}, 2.6f), 10);
  // The police cars and flag sets are created first because this call stores pointers to them. It
  // also searches for the tagged ramps, so the course must be standing by then.
  Paintwork(FlagSets(flags), police1, police2);
  CameraPieces();
  Music();
}

void AddAvatarLevelDressing() {
  ThemeSite site;
  site.skyCentre = {0, 0, 0};
  site.skyRadius = 200.f;
  // The park's lawn and the strip beyond the ring road.
  for (float a = 0.f; a < 6.28f; a += 0.45f) site.groundSpots.push_back({-36.f + std::cos(a) * 17.f, 0.15f, 36.f + std::sin(a) * 17.f});
  // Eight values of t, each giving a spot on the north and south strips and one on the east and
  // west strips. The latter are shifted by 10, so they run from -60 to 80.
  for (float t = -70.f; t <= 70.f; t += 20.f)
    for (float s : {-78.f, 78.f}) {
      site.groundSpots.push_back({t, 0, s});
      // The test drops a single spot: at t = -10 the shifted value is 0, which on the east side
      // would be (78, 0, 0).
      if (s < 0.f || std::fabs(t + 10.f) > 12.f) site.groundSpots.push_back({s, 0, t + 10.f});  // the course's run-up leaves east
    }
  Themes(site);
  Clouds(site);
  WindTurbine({-130, 0, -40}, 90.f, 1.2f);
  WindTurbine({130, 0, 50}, -90.f, 1.4f);
  Billboard({-36.f, 0.15f, 20.f}, 180.f);
  std::vector<Vector3> flags;
  // Three flags, at x = -54, -48 and -42, raised by 0.15 like the other objects on the lawn.
  for (float t = -24.f; t <= -12.f; t += 6.f) flags.push_back({t - 30.f, 0.15f, 54.f});
  // The police patrol the ring road's north and south sides, up and down: the way from the
  // city to the course (east along the middle street) never crosses them.
  kel::GameObject* police1 = PoliceCar("PoliceCar1", LaneLoop({-56.f, 0, 66.f}, {56.f, 0, 66.f}, 2.6f), 2);
  // Its ends run east to west, opposite to the first loop. This mirrors the pair: both start on
  // the lane nearer the city, at z = 63.4 and z = -63.4.
  kel::GameObject* police2 = PoliceCar("PoliceCar2", LaneLoop({56.f, 0, -66.f}, {-56.f, 0, -66.f}, 2.6f), 9);
  Paintwork(FlagSets(flags), police1, police2);
  CameraPieces();
  Music();
}

}  // namespace kelvora
