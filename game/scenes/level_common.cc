// The parts every level is made of, and the shared dressing.
#include "game/scenes/level_common.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/render/primitives.h"
#include "engine/render/render.h"
#include "game/scenes/level_assets.h"
#include "game/scenes/vehicle_models.h"
#include "game/services/settings.h"
#include "packages/character/character_controller.h"
#include "packages/vehicle/driving_camera.h"

namespace kelvora {
namespace {

using kel::Color;
using kel::PrimitiveType;
using kel::Vector2;
using kel::Vector3;

// Assembles a level out of game objects: sky, sun, ground, vehicles, player, cameras and screen,
// along with the scenery and the minimap picture. BuildLevelCore creates the playable parts and
// wires them to each other through the registry and the player. Dressing sorts drawn pieces into
// batches by material group and map square, and Emit has to run after the last piece to turn them
// into objects, whereas its colliders exist as soon as a piece is added. MapPainter works on a
// pixel buffer of its own until Take hands that over as a texture.
constexpr float kRayHeight = 0.7f;
constexpr float kCell = 100.f;  // metres: the side of a square of dressing drawn together  // the look-ahead meets a vehicle's flank, low cars too

// The speckle n stays within 0 to 16, so the brightest channel reaches 140 + 16 = 156 and no byte
// overflows. Rows 0 to 31 are the darker stripe, rows 32 to 63 the lighter one. Pixel (1, 1) has n
// = (37 + 91 + 1) % 17 = 10 and becomes (88, 138, 65).
std::shared_ptr<kel::Texture> GrassTexture() {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(64 * 64 * 4);
  for (int y = 0; y < 64; ++y)
    for (int x = 0; x < 64; ++x) {
      const int n = (x * 37 + y * 91 + (x * y) % 13) % 17;  // a fixed speckle
      const bool stripe = (y / 32) % 2 == 0;
      rgba.push_back(static_cast<std::uint8_t>((stripe ? 78 : 88) + n));
      rgba.push_back(static_cast<std::uint8_t>((stripe ? 128 : 140) + n));
      rgba.push_back(static_cast<std::uint8_t>(60 + n / 2));
      rgba.push_back(255);
    }
  return std::make_shared<kel::Texture>(64, 64, std::move(rgba), "Grass");
}

// The on-foot player's look: a blocky figure in jeans, a jacket and a cap, feet at y = 0.
void DressPlayer(kel::GameObject& player) {
  // One batch per colour, so the many boxes of the figure end up as five pieces under one model
  // object.
  MeshBatch jacket, jeans, skin, cap, shoes;
  for (float side : {-0.11f, 0.11f}) {
    jeans.Add(PrimitiveType::Box, {side, 0.45f, 0}, {0.18f, 0.8f, 0.22f});
    shoes.Add(PrimitiveType::Box, {side, 0.05f, 0.04f}, {0.2f, 0.1f, 0.3f});
    // The arm's middle lies at 0.11 * 2.6 = 0.286 and its inner side at about 0.22, just inside
    // the jacket's half width of 0.23, so no gap shows at the shoulder. The roll changes sign with
    // the side to mirror the tilt.
    jacket.Add(PrimitiveType::Box, {side * 2.6f, 1.12f, 0}, {0.13f, 0.56f, 0.16f}, {0, 0, side > 0 ? -6.f : 6.f});  // arms
    skin.Add(PrimitiveType::Box, {side * 2.75f, 0.8f, 0}, {0.11f, 0.12f, 0.12f});  // hands
  }
  jacket.Add(PrimitiveType::Box, {0, 1.13f, 0}, {0.46f, 0.62f, 0.26f});
  skin.Add(PrimitiveType::Box, {0, 1.48f, 0}, {0.12f, 0.08f, 0.12f});  // neck
  skin.Add(*kel::Mesh::MakeSphere(10, 8), {0, 1.62f, 0}, {0.26f, 0.28f, 0.26f});
  cap.Add(PrimitiveType::Box, {0, 1.75f, 0.0f}, {0.28f, 0.08f, 0.28f});
  cap.Add(PrimitiveType::Box, {0, 1.72f, 0.17f}, {0.26f, 0.03f, 0.14f});  // peak
  kel::GameObject* model = kel::GameObject::Create("Model");
  model->transform().SetParent(&player.transform(), false);
  jacket.Emit("Jacket", Paint({0.16f, 0.36f, 0.72f, 1}, "Jacket"), &model->transform());
  jeans.Emit("Jeans", Paint({0.2f, 0.24f, 0.36f, 1}, "Jeans"), &model->transform());
  shoes.Emit("Shoes", Paint({0.1f, 0.1f, 0.1f, 1}, "Shoes"), &model->transform());
  skin.Emit("Skin", Paint({0.86f, 0.66f, 0.52f, 1}, "Skin"), &model->transform());
  cap.Emit("Cap", Paint({0.9f, 0.3f, 0.1f, 1}, "Cap"), &model->transform());
}

// A straight run over the ground from a to b: its length, heading and direction.
struct Span {
  float length = 0.f, yawDeg = 0.f;
  Vector3 dir, mid;
};
// Height is dropped before measuring, so a slope counts by its horizontal length. Yaw is 0 towards
// +Z and 90 towards +X, hence atan2 of x over z. From (0, 0, 0) to (30, 0, 40) the length is 50,
// the direction (0.6, 0, 0.8), the yaw about 36.9 and the middle (15, 0, 20). When both ends share
// one ground point the length stays 0 and the direction zero, which avoids a division by zero;
// callers must test the length first.
Span SpanOf(Vector3 a, Vector3 b) {
  Vector3 d = b - a;
  d.y = 0;
  Span s;
  s.length = d.Magnitude();
  if (s.length <= 0.f) return s;
  s.yawDeg = std::atan2(d.x, d.z) * kel::mathf::kRad2Deg;
  s.dir = d * (1.f / s.length);
  s.mid = (a + b) * 0.5f;
  return s;
}

kel::GameObject* MakeCamera(const char* name, Vector3 at) {
  kel::GameObject* cam = kel::GameObject::Create(name);
  cam->SetTag("MainCamera");
  cam->transform().SetPosition(at);
  auto* camera = cam->AddComponent<kel::Camera>();
  camera->farClipPlane = 320.f;
  camera->fieldOfView = 62.f;
  cam->AddComponent<kel::AudioListener>();
  return cam;
}

}  // namespace

void BuildSkyAndSun() {
  auto sky = std::make_shared<kel::Material>(Color{0.22f, 0.45f, 0.85f, 1}, kel::Shader::Skybox);
  sky->horizonColor = {0.8f, 0.88f, 0.96f, 1};
  sky->groundColor = {0.42f, 0.4f, 0.36f, 1};
  kel::RenderSettings::SetSkybox(sky);
  kel::RenderSettings::SetAmbientLight({0.45f, 0.47f, 0.54f, 1});
  // Much shorter than the 320 m far plane of the level cameras, so the far part of the view goes
  // without shadows.
  kel::RenderSettings::SetShadowDistance(90.f);
  kel::GameObject* sun = kel::GameObject::Create("Directional Light");
  sun->SetTag("ShadowLight");
  sun->transform().SetEulerAngles({52, -38, 0});
  auto* light = sun->AddComponent<kel::Light>();
  light->color = {1.f, 0.96f, 0.88f, 1};
  light->shadows = kel::LightShadows::Hard;
}

// What is drawn and what is solid are built separately. Holes cut only the grass mesh; the
// collider tiles span the full square, so vehicles still have ground beneath a road laid in a
// hole. Both are centred on the origin with their surface at y = 0.
void BuildGround(float size, const std::vector<GroundHole>& holes) {
  auto grass = std::make_shared<kel::Material>();
  grass->name = "Grass";
  grass->mainTexture = GrassTexture();
  // The grass is laid around the holes (asphalt, pavements), which would otherwise be drawn
  // twice over it. Cut at every hole's edges, a cell is grass unless a hole covers it; the
  // cells of a row are joined.
  std::vector<float> xs = {-size * 0.5f, size * 0.5f}, zs = xs;
  // The y of a hole's corners holds world z. Each edge cuts across the entire square: for a size
  // of 100 and one hole from -5 to 5 in x and 10 to 20 in z, xs becomes -50, -5, 5, 50 and zs
  // becomes -50, 10, 20, 50, which makes nine cells.
  for (const GroundHole& h : holes) {
    xs.insert(xs.end(), {h.min.x, h.max.x});
    zs.insert(zs.end(), {h.min.y, h.max.y});
  }
  // std::unique drops only equal neighbours, so the sort must come first. Holes that share an edge
  // would otherwise leave cells of zero width.
  for (auto* v : {&xs, &zs}) {
    std::sort(v->begin(), v->end());
    v->erase(std::unique(v->begin(), v->end()), v->end());
  }
  // Asked about the middle of a cell, which answers for the whole cell because no hole's edge runs
  // through its inside.
  auto covered = [&holes](float x, float z) {
    for (const GroundHole& h : holes)
      if (x > h.min.x && x < h.max.x && z > h.min.y && z < h.max.y) return true;
    return false;
  };
  MeshBatch ground;
  constexpr float kTile = 8.f;  // metres of ground one repeat of the grass picture covers
  for (std::size_t j = 0; j + 1 < zs.size(); ++j) {
    const float z0 = zs[j], z1 = zs[j + 1];
    std::size_t i = 0;
    while (i + 1 < xs.size()) {
      if (covered((xs[i] + xs[i + 1]) * 0.5f, (z0 + z1) * 0.5f) || xs[i] < -size * 0.5f || xs[i] >= size * 0.5f) {
        ++i;
        continue;
      }
      // k moves on to the end of the strip: the next covered cell or the last cut. With the hole
      // described above, the row from z = 10 to 20 gives the strips -50 to -5 and 5 to 50, the
      // other two rows give one strip each, so four quads replace eight cells.
      std::size_t k = i + 1;
      while (k + 1 < xs.size() && !covered((xs[k] + xs[k + 1]) * 0.5f, (z0 + z1) * 0.5f)) ++k;
      const float x0 = xs[i], x1 = xs[k];
      ground.AddGroundQuad({(x0 + x1) * 0.5f, 0, (z0 + z1) * 0.5f}, {x1 - x0, z1 - z0}, 0.f, kTile);
      i = k;
    }
  }
  ground.Emit("Ground", grass, nullptr, false);  // nothing lies below it
  // In tiles: wheels resting on one huge box jitter (its contact precision falls with its
  // size) and parked vehicles never fall asleep.
  kel::GameObject* solid = kel::GameObject::Create("Ground Collider");
  // An odd count puts a whole tile, not a seam, under the middle of the level, where a
  // character standing on a seam between two tiles would jitter.
  const int tiles = std::max(1, static_cast<int>(std::ceil(size / 150.f))) | 1;
  // A size of 300 needs 2 tiles of 150 m, which the odd count raises to 3 of 100 m. Rounding up to
  // odd can only shrink a tile, so none is longer than 150 m.
  const float tile = size / static_cast<float>(tiles);
  for (int i = 0; i < tiles; ++i)
    for (int j = 0; j < tiles; ++j) {
      kel::GameObject* t = kel::GameObject::Create("Ground Tile");
      t->transform().SetParent(&solid->transform(), false);
      // The box is 1 m thick with its middle at -0.5, which puts its top level with the drawn
      // grass. At 3 tiles of 100 m the middles lie at -100, 0 and 100.
      t->transform().SetPosition({-size * 0.5f + tile * (static_cast<float>(i) + 0.5f), -0.5f, -size * 0.5f + tile * (static_cast<float>(j) + 0.5f)});
      t->AddComponent<kel::BoxCollider>()->size = {tile, 1, tile};
    }
}

// The registry is created first because the camera, templates, character and driving controls are
// stored in it as they appear. The screen comes last since it needs the finished player. The
// returned pointers refer to objects in the scene.
Level BuildLevelCore(const LevelDef& def) {
  Level level;
  kel::GameObject* registryObject = kel::GameObject::Create("RVehicleStarter");
  level.registry = registryObject->AddComponent<RVehicleStarter>();

  kel::GameObject* carCamera = MakeCamera("Car Camera", def.playerStart + Vector3{0, 3, -6});
  auto* driving = carCamera->AddComponent<kel::vehicle::DrivingCamera>();
  driving->tpsDistance = 7.f;
  driving->tpsHeight = 2.6f;
  level.registry->carcamera = carCamera;

  // The drivable templates wait under an inactive root; a copy made from one starts active.
  kel::GameObject* templates = kel::GameObject::Create("Vehicle Templates");
  templates->SetActive(false);
  for (int i = 0; i < kVehicleCount; ++i) {
    // With fewer bays than vehicles the remaining templates are still built, at a default bay, so
    // that index i in vehicletemplates always means vehicle i.
    const ParkingBay bay = i < static_cast<int>(def.bays.size()) ? def.bays[static_cast<std::size_t>(i)] : ParkingBay{};
    kel::GameObject* t = BuildDrivableVehicle(i, std::string(LookOf(i).name), bay.positionWS, kel::Quaternion::Euler(0, bay.yawDeg, 0));
    t->transform().SetParent(&templates->transform(), true);
    t->SetTag("Player");  // the driven copy is the player's body for the level's triggers
    level.registry->vehicletemplates.push_back(t);
  }

  for (int i = 0; i < kVehicleCount && i < static_cast<int>(def.bays.size()); ++i) {
    const ParkingBay& bay = def.bays[static_cast<std::size_t>(i)];
    // Entry i in parked is the same vehicle, at the same bay, as template i. This loop ends with
    // the shorter of the two lists: a vehicle without a bay is not parked, and surplus bays stay
    // empty.
    level.parked.push_back(BuildParkedVehicle(i, bay.positionWS, kel::Quaternion::Euler(0, bay.yawDeg, 0)));
  }

  kel::GameObject* player = kel::character::CreateCharacter("Player", def.playerStart);
  player->SetTag("Player");
  player->transform().SetEulerAngles({0, def.playerYawDeg, 0});
  // The body a fall zone looks for: a sensor inside the character's capsule.
  kel::GameObject* body = kel::GameObject::Create("MyChar");
  body->SetTag("MyChar");
  body->transform().SetParent(&player->transform(), false);
  // At 1.6 m tall around a middle of 0.9 the sensor reaches from 0.1 to 1.7 m above the feet,
  // clear of the ground the player stands on.
  body->transform().SetLocalPosition({0, 0.9f, 0});
  auto* sensor = body->AddComponent<kel::BoxCollider>();
  sensor->isTrigger = true;
  sensor->size = {0.4f, 1.6f, 0.4f};
  DressPlayer(*player);
  level.player = player->AddComponent<EnterExitPlayer>();
  level.player->playerType = PlayerType::TPS;
  level.player->rayHeight = kRayHeight;
  // The field's present value is passed as the fallback, so the component's own default stays in
  // force without a setting.
  level.player->instagramPage = Settings::GetString("EnterExitPlayer.instagramPage", level.player->instagramPage);
  level.player->youtubeChannel = Settings::GetString("EnterExitPlayer.youtubeChannel", level.player->youtubeChannel);
  level.registry->character = player;

  // The camera starts 4 m behind the player, against the facing direction: at yaw 0 the offset is
  // (0, 2.2, -4), at yaw 90 it is (-4, 2.2, 0).
  const float yaw = def.playerYawDeg * kel::mathf::kDeg2Rad;
  kel::GameObject* footCamera =
      MakeCamera("Player Camera", def.playerStart + Vector3{-std::sin(yaw) * 4.f, 2.2f, -std::cos(yaw) * 4.f});
  auto* follow = footCamera->AddComponent<kel::character::ThirdPersonCamera>();
  follow->target = player;
  follow->distance = 4.2f;
  follow->height = 2.1f;
  level.player->TPSCamera = footCamera;
  // A fixed view for looking at a level (screenshots of its course): "x,y,z,yaw,pitch".
  if (const std::string view = Settings::GetString("Level.viewCamera", ""); !view.empty()) {
    float v[5] = {};
    // All five numbers must parse, otherwise the following camera is kept and an error logged. The
    // follow component is switched off first, as it would move the camera away from the fixed
    // view. The setting gives yaw before pitch, while Euler takes pitch first, hence v[4] before
    // v[3].
    if (std::sscanf(view.c_str(), "%f,%f,%f,%f,%f", &v[0], &v[1], &v[2], &v[3], &v[4]) == 5) {
      follow->SetEnabled(false);
      footCamera->transform().SetPositionAndRotation({v[0], v[1], v[2]}, kel::Quaternion::Euler(v[4], v[3], 0));
    } else {
      kel::Log::Error("LEVEL: Level.viewCamera wants x,y,z,yaw,pitch; the camera follows the player");
    }
  }

  level.ui = BuildLevelUi({.player = level.player, .mapPicture = def.mapPicture, .mapCenter = def.mapCenter, .mapSize = def.mapSize,
                          .onNext = def.onNext,
                          .damageDisplay = def.damageDisplay});
  level.registry->mobilecontrols = level.ui.drivingControls;

  return level;
}

// ---------------------------------------------------------------------------------------------
// Dressing

Dressing::Dressing() {
  // Created right away because Collider hangs solids under it while pieces are still being added,
  // before Emit makes the drawn objects.
  colliders_ = kel::GameObject::Create("Scenery Colliders");
  // The order matters in one place: K falls back to the first entry for a name it does not find.
  // For a plain kind the group listed here decides only whether it casts shadows, since it gets a
  // group number of its own further down.
  const struct {
    const char* name;
    Color color;
    Group group;
    bool plain;
  } kinds[] = {
      {"Asphalt", {0.2f, 0.21f, 0.23f, 1}, kFlat, true},
      {"Line White", {0.93f, 0.93f, 0.9f, 1}, kFlat, false},
      {"Line Yellow", {0.98f, 0.78f, 0.12f, 1}, kFlat, false},
      {"Pavement", {0.66f, 0.65f, 0.62f, 1}, kCasting, true},
      {"Kerb", {0.82f, 0.82f, 0.8f, 1}, kCasting, false},
      {"Wall 0", {0.86f, 0.8f, 0.68f, 1}, kCasting, true},
      {"Wall 1", {0.62f, 0.36f, 0.3f, 1}, kCasting, true},
      {"Wall 2", {0.72f, 0.76f, 0.8f, 1}, kCasting, true},
      {"Wall 3", {0.5f, 0.56f, 0.48f, 1}, kCasting, true},
      {"Window", {0.2f, 0.32f, 0.45f, 1}, kFlat, true},
      {"Roof", {0.28f, 0.28f, 0.3f, 1}, kCasting, true},
      {"Trunk", {0.42f, 0.28f, 0.16f, 1}, kCasting, false},
      {"Leaves", {0.2f, 0.52f, 0.22f, 1}, kCasting, false},
      {"Leaves Light", {0.36f, 0.62f, 0.24f, 1}, kCasting, false},
      {"Metal", {0.3f, 0.32f, 0.35f, 1}, kCasting, false},
      {"Lamp", {1.f, 0.93f, 0.7f, 1}, kLamps, false},
      {"Fence", {0.55f, 0.4f, 0.25f, 1}, kCasting, false},
      {"Concrete", {0.6f, 0.6f, 0.58f, 1}, kCasting, false},
      {"Ramp", {0.95f, 0.52f, 0.1f, 1}, kCasting, true},
      {"Ramp Stripe", {0.95f, 0.95f, 0.95f, 1}, kFlat, false},
      {"Barrier Red", {0.82f, 0.12f, 0.1f, 1}, kCasting, false},
      {"Barrier White", {0.94f, 0.94f, 0.92f, 1}, kCasting, false},
      {"Tyre", {0.07f, 0.07f, 0.08f, 1}, kCasting, false},
      {"Flag Blue", {0.14f, 0.34f, 0.86f, 1}, kCasting, false},
      {"Flag Yellow", {0.98f, 0.8f, 0.1f, 1}, kCasting, false},
      {"Banner Black", {0.06f, 0.06f, 0.07f, 1}, kCasting, false},
      {"Arrow", {0.98f, 0.84f, 0.14f, 1}, kFlat, false},
      {"Hazard Red", {0.78f, 0.14f, 0.12f, 1}, kFlat, false},
      {"Water", {0.16f, 0.44f, 0.64f, 1}, kFlat, true},
      {"Gravel", {0.7f, 0.6f, 0.44f, 1}, kFlat, true},
  };
  Palette palette;
  const char* names[kGroups] = {"Scenery", "Scenery Flat", "Scenery Lamps"};
  // The shared materials must take the first slots, so that a Group value is also its index in
  // materials_. Plain kinds follow from 3 on: Asphalt gets 3, Pavement 4, Wall 0 gets 5.
  for (int g = 0; g < kGroups; ++g) {
    // White leaves the palette's colours untinted, and the lamps are unlit so that they look
    // bright whatever light falls on them.
    auto m = std::make_shared<kel::Material>(Color::White(), g == kLamps ? kel::Shader::Unlit : kel::Shader::Standard);
    m->name = names[g];
    materials_.push_back({std::move(m), g == kCasting});
  }
  for (const auto& k : kinds) {
    if (!k.plain) {
      kinds_.push_back({k.name, k.group, palette.Add(k.color)});
      continue;
    }
    auto m = std::make_shared<kel::Material>(k.color);
    m->name = k.name;
    // The size is read before the push below, which makes it the index of the material about to be
    // added. Swapping the two lines would point each plain kind one slot too far.
    kinds_.push_back({k.name, static_cast<int>(materials_.size()), {}});
    materials_.push_back({std::move(m), k.group == kCasting});
  }
  // Taken only after the loop has added every colour; the three shared materials then use this one
  // texture.
  const std::shared_ptr<const kel::Texture> texture = palette.Take("Scenery Palette");
  for (int g = 0; g < kGroups; ++g) materials_[static_cast<std::size_t>(g)].material->mainTexture = texture;
}

// Finds the batch for a kind and the 100 m square that holds the point. A piece goes whole into
// the square of that point, even where it reaches over the border. An unknown name is drawn as
// asphalt.
MeshBatch& Dressing::K(const std::string& name, Vector3 at) {
  const Kind* kind = &kinds_.front();
  for (const Kind& k : kinds_)
    if (k.name == name) kind = &k;
  // Rounds down instead of towards zero: -5 falls in square -1 and 5 in square 0. A plain cast
  // would put both in square 0 and make it twice as wide.
  const auto cell = [](float v) { return static_cast<int>(std::floor(v / kCell)); };
  MeshBatch& batch = batches_[{kind->group, cell(at.x), cell(at.z)}];
  // Small kinds of one group and square share a batch, and the spot is set on that batch. Finish
  // adding with one kind before asking for another of the same group, or the later pieces take the
  // wrong colour.
  if (kind->group < kGroups) batch.UsePaletteSpot(kind->spot);
  return batch;
}

void Dressing::Collider(Vector3 center, Vector3 size, Vector3 eulerDeg) {
  kel::GameObject* go = kel::GameObject::Create("Solid");
  go->transform().SetParent(&colliders_->transform(), false);
  go->transform().SetPosition(center);
  go->transform().SetEulerAngles(eulerDeg);
  go->AddComponent<kel::BoxCollider>()->size = size;
}

void Dressing::Road(Vector3 a, Vector3 b, float width, bool centreLine) {
  const Span span = SpanOf(a, b);
  if (span.length <= 0.f) return;
  // The direction turned a quarter about Y: a road towards +Z has its side towards +X.
  const Vector3 side{span.dir.z, 0, -span.dir.x};
  // Long roads are laid in pieces, so that each lies in one square of the level.
  const int pieces = std::max(1, static_cast<int>(std::ceil(span.length / kCell)));
  // A road of 250 m becomes 3 pieces of about 83.3 m, their middles at roughly 41.7, 125 and 208.3
  // m.
  const float piece = span.length / static_cast<float>(pieces);
  for (int i = 0; i < pieces; ++i) {
    const Vector3 mid = a + span.dir * (piece * (static_cast<float>(i) + 0.5f));
    K("Asphalt", mid).AddGroundQuad({mid.x, a.y + 0.01f, mid.z}, {width, piece}, span.yawDeg);
    for (float s : {-1.f, 1.f}) {
      // The line's middle runs 0.35 m inside the edge: at a width of 8 that is 3.65 m from the
      // road's middle.
      const Vector3 edge = mid + side * (s * (width * 0.5f - 0.35f));
      K("Line White", edge).AddGroundQuad({edge.x, a.y + 0.02f, edge.z}, {0.18f, piece}, span.yawDeg);
    }
  }
  if (!centreLine) return;
  // Dashes of 3 m with gaps of 4 m, the first starting 2 m in. A 20 m road gets them at 2 to 5, 9
  // to 12 and 16 to 19; the bound stops a dash from running past the end.
  for (float t = 2.f; t + 3.f < span.length; t += 7.f) {
    const Vector3 p = a + span.dir * (t + 1.5f);
    K("Line Yellow", p).AddGroundQuad({p.x, a.y + 0.02f, p.z}, {0.16f, 3.f}, span.yawDeg);
  }
}

void Dressing::Pavement(Vector3 center, Vector2 size) {
  K("Pavement", center).Add(PrimitiveType::Box, {center.x, center.y + 0.075f, center.z}, {size.x, 0.15f, size.y});
  // The kerb is 0.3 wider than the slab and its top 0.01 lower, so it shows as a rim of 0.15 m on
  // each side without fighting the slab's surface. The collider takes the kerb's outline at the
  // slab's height.
  K("Kerb", center).Add(PrimitiveType::Box, {center.x, center.y + 0.07f, center.z}, {size.x + 0.3f, 0.14f, size.y + 0.3f});
  Collider({center.x, center.y + 0.075f, center.z}, {size.x + 0.3f, 0.15f, size.y + 0.3f});
}

void Dressing::Marking(Vector3 center, Vector2 size, float yawDeg, bool yellow) {
  K(yellow ? "Line Yellow" : "Line White", center).AddGroundQuad({center.x, center.y + 0.02f, center.z}, size, yawDeg);
}

void Dressing::Building(Vector3 c, Vector3 s, int colorIndex) {
  // The double remainder keeps negative indices in range: -1 gives 3 and 5 gives 1. A name such as
  // "Wall -1" would match no kind and come out as asphalt.
  K("Wall " + std::to_string(((colorIndex % 4) + 4) % 4), c).Add(PrimitiveType::Box, {c.x, c.y + s.y * 0.5f, c.z}, s);
  // This reference stays valid through later K calls, because a std::map does not move its
  // elements on insertion.
  MeshBatch& roof = K("Roof", c);
  roof.Add(PrimitiveType::Box, {c.x, c.y + s.y + 0.15f, c.z}, {s.x + 0.4f, 0.3f, s.z + 0.4f});
  roof.Add(PrimitiveType::Box, {c.x + s.x * 0.2f, c.y + s.y + 0.8f, c.z - s.z * 0.15f}, {2.4f, 1.2f, 2.4f});  // plant room
  // Window panes on all four walls, a hair off the wall, facing out.
  MeshBatch& win = K("Window", c);
  const Vector3 up{0, 0.75f, 0};
  // One row of panes every 3.2 m, as long as it fits below the roof. A 10 m building gets rows at
  // y = 1.6, 4.8 and 8.0; one of 3 m or lower gets none.
  for (float y = 1.6f; y + 1.4f < s.y; y += 3.2f) {
    const float h = c.y + y + 0.7f;
    // A wall 10 m wide gives x = -3.4, -0.6 and 2.2, so the panes are centred at -2.8, 0 and 2.8.
    for (float x = -s.x * 0.5f + 1.6f; x < s.x * 0.5f - 1.f; x += 2.8f) {
      win.AddQuad({c.x + x + 0.6f, h, c.z - s.z * 0.5f - 0.02f}, {0.7f, 0, 0}, up);
      // The reversed sideways vector flips the quad's winding, which turns this pane the opposite
      // way from the one on the wall across.
      win.AddQuad({c.x + x + 0.6f, h, c.z + s.z * 0.5f + 0.02f}, {-0.7f, 0, 0}, up);
    }
    for (float z = -s.z * 0.5f + 1.6f; z < s.z * 0.5f - 1.f; z += 2.8f) {
      win.AddQuad({c.x - s.x * 0.5f - 0.02f, h, c.z + z + 0.6f}, {0, 0, -0.7f}, up);
      win.AddQuad({c.x + s.x * 0.5f + 0.02f, h, c.z + z + 0.6f}, {0, 0, 0.7f}, up);
    }
  }
  // Covers the walls only; the roof's overhang and the plant room are not solid.
  Collider({c.x, c.y + s.y * 0.5f, c.z}, s);
}

void Dressing::Tree(Vector3 at, float scale) {
  const auto& trunk = Assets().trunk;
  const auto& crown = Assets().crown;
  K("Trunk", at).Add(*trunk, {at.x, at.y + 1.2f * scale, at.z}, {0.36f * scale, 2.4f * scale, 0.36f * scale});
  K("Leaves", at).Add(*crown, {at.x, at.y + 3.2f * scale, at.z}, {3.f * scale, 2.8f * scale, 3.f * scale});
  K("Leaves Light", at).Add(*crown, {at.x + 0.5f * scale, at.y + 4.3f * scale, at.z - 0.3f * scale}, {2.f * scale, 1.9f * scale, 2.f * scale});
  // Only the trunk is solid, so vehicles and players pass through the leaves.
  Collider({at.x, at.y + 1.2f * scale, at.z}, {0.4f * scale, 2.4f * scale, 0.4f * scale});
}

void Dressing::LampPost(Vector3 at, float yawDeg) {
  const auto& pole = Assets().pole;
  const float a = yawDeg * kel::mathf::kDeg2Rad;
  // Yaw 0 points the arm towards +Z. The arm, its head and the lamp are placed along this
  // direction and turned by the same yaw, which keeps them in line.
  const Vector3 dir{std::sin(a), 0, std::cos(a)};
  MeshBatch& metal = K("Metal", at);
  metal.Add(*pole, {at.x, at.y + 3.f, at.z}, {0.16f, 6.f, 0.16f});
  metal.Add(PrimitiveType::Box, at + dir * 0.8f + Vector3{0, 6.f, 0}, {0.1f, 0.1f, 1.7f}, {0, yawDeg, 0});
  metal.Add(PrimitiveType::Box, at + dir * 1.55f + Vector3{0, 5.9f, 0}, {0.4f, 0.14f, 0.7f}, {0, yawDeg, 0});
  // The plate reaches from 5.80 to 5.84 m while the head's underside is at 5.83, so a thin glowing
  // strip shows below it. Only the pole gets a collider.
  K("Lamp", at).Add(PrimitiveType::Box, at + dir * 1.55f + Vector3{0, 5.82f, 0}, {0.32f, 0.04f, 0.6f}, {0, yawDeg, 0});
  Collider({at.x, at.y + 3.f, at.z}, {0.2f, 6.f, 0.2f});
}

void Dressing::Fence(Vector3 a, Vector3 b) {
  const Span span = SpanOf(a, b);
  if (span.length <= 0.f) return;
  MeshBatch& fence = K("Fence", span.mid);
  // Counts the gaps, not the posts: 11 m gives 4 gaps of 2.75 m and the loop sets five posts, one
  // at each end. At least one gap keeps the division below valid for short fences.
  const int posts = std::max(1, static_cast<int>(span.length / 2.5f));
  for (int i = 0; i <= posts; ++i) {
    const Vector3 p = a + span.dir * (span.length * static_cast<float>(i) / static_cast<float>(posts));
    fence.Add(PrimitiveType::Box, {p.x, a.y + 0.6f, p.z}, {0.14f, 1.2f, 0.14f}, {0, span.yawDeg, 0});
  }
  for (float h : {0.45f, 0.95f})
    fence.Add(PrimitiveType::Box, {span.mid.x, a.y + h, span.mid.z}, {0.06f, 0.12f, span.length}, {0, span.yawDeg, 0});
  Collider({span.mid.x, a.y + 0.6f, span.mid.z}, {0.2f, 1.2f, span.length}, {0, span.yawDeg, 0});
}

void Dressing::Solid(int kind, Vector3 center, Vector3 size, Vector3 eulerDeg) {
  constexpr const char* names[] = {"Concrete", "Ramp", "Ramp Stripe", "Asphalt"};
  // Kinds out of range are clamped: -1 becomes concrete, 7 becomes asphalt.
  K(names[std::clamp(kind, 0, 3)], center).Add(PrimitiveType::Box, center, size, eulerDeg);
  Collider(center, size, eulerDeg);
}

void Dressing::Block(const std::string& kind, Vector3 center, Vector3 size, Vector3 eulerDeg, bool solid, PrimitiveType shape) {
  K(kind, center).Add(shape, center, size, eulerDeg);
  if (solid) Collider(center, size, eulerDeg);
}

void Dressing::Patch(const std::string& kind, Vector3 center, Vector2 size, float yawDeg) {
  // Unlike Marking, this does not lift the quad, so the caller's height must keep it clear of the
  // grass at y = 0 or a hole must be left there.
  K(kind, center).AddGroundQuad(center, size, yawDeg);
}

// Makes one object per batch, named after its material and square, for example "Asphalt 0,-1".
// Pieces added after this call are gathered but not drawn by it.
void Dressing::Emit() {
  kel::GameObject* root = kel::GameObject::Create("Dressing");
  for (auto& [key, batch] : batches_) {
    const Material& m = materials_[static_cast<std::size_t>(std::get<0>(key))];
    batch.Emit(m.material->name + " " + std::to_string(std::get<1>(key)) + "," + std::to_string(std::get<2>(key)), m.material,
               &root->transform(), m.castShadows);
  }
}

// ---------------------------------------------------------------------------------------------
// Minimap picture

MapPainter::MapPainter(Vector2 center, float worldSize, int pixels)
    : center_(center), size_(worldSize), px_(pixels), rgba_(static_cast<std::size_t>(pixels * pixels * 4)) {
  for (std::size_t i = 0; i < rgba_.size(); i += 4) {
    rgba_[i] = 62;
    rgba_[i + 1] = 112;
    rgba_[i + 2] = 56;
    rgba_[i + 3] = 235;
  }
}

void MapPainter::Rect(Vector2 minXZ, Vector2 maxXZ, Color color) {
  // Maps a world coordinate to a pixel, with the map's centre in the middle of the picture. For
  // 400 m on 128 pixels, a point 100 m from the centre lands on 100 / 400 * 128 + 64 = 96.
  auto toPx = [this](float v, float c) { return (v - c) / size_ * static_cast<float>(px_) + static_cast<float>(px_) * 0.5f; };
  // Rounding outwards includes pixels that are only partly covered, and the clamp keeps the
  // indices inside the buffer. A rectangle wholly off the map ends with its first index above its
  // last, so the loops paint nothing.
  const int x0 = std::max(0, static_cast<int>(std::floor(toPx(minXZ.x, center_.x))));
  const int x1 = std::min(px_ - 1, static_cast<int>(std::ceil(toPx(maxXZ.x, center_.x))));
  const int y0 = std::max(0, static_cast<int>(std::floor(toPx(minXZ.y, center_.y))));
  const int y1 = std::min(px_ - 1, static_cast<int>(std::ceil(toPx(maxXZ.y, center_.y))));
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const std::size_t i = static_cast<std::size_t>((y * px_ + x) * 4);
      // Channels must lie between 0 and 1 to fit a byte. The colour's own alpha is ignored;
      // painted pixels get a fixed 240.
      rgba_[i] = static_cast<std::uint8_t>(color.r * 255.f);
      rgba_[i + 1] = static_cast<std::uint8_t>(color.g * 255.f);
      rgba_[i + 2] = static_cast<std::uint8_t>(color.b * 255.f);
      rgba_[i + 3] = 240;
    }
}

void MapPainter::Line(Vector2 a, Vector2 b, float width, Color color) {
  const float length = (b - a).Magnitude();
  // Stamps squares about one pixel apart: on 400 m over 128 pixels a pixel is 3.125 m, so 100 m
  // takes 32 steps. At least one step avoids dividing by zero when both ends meet. The squares are
  // not turned, so a diagonal line comes out wider than a straight one.
  const int steps = std::max(1, static_cast<int>(length / (size_ / static_cast<float>(px_))));
  for (int i = 0; i <= steps; ++i) {
    const Vector2 p = a + (b - a) * (static_cast<float>(i) / static_cast<float>(steps));
    Rect({p.x - width * 0.5f, p.y - width * 0.5f}, {p.x + width * 0.5f, p.y + width * 0.5f}, color);
  }
}

// Gives the pixels away, so it must be the last call: Rect and Line would then write into a buffer
// that is no longer there.
std::shared_ptr<kel::Texture> MapPainter::Take() { return std::make_shared<kel::Texture>(px_, px_, std::move(rgba_), "Minimap"); }

}  // namespace kelvora
