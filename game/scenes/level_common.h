// What every level scene is made of: the sky and sun, the vehicle registry with its 35
// drivable templates, the driving camera, the on-foot player with the third-person camera, the
// parked vehicles, the level's screen — and the dressing the levels share (roads with their
// markings, buildings, trees, lamp posts, fences), merged per material so that a whole level
// is a few hundred draws.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <tuple>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/ui/resources.h"
#include "game/gameplay/enter_exit_player.h"
#include "game/gameplay/r_vehicle_starter.h"
#include "game/scenes/level_ui.h"
#include "game/scenes/mesh_batch.h"

namespace kelvora {

/// Where a parked vehicle stands: its ground point and which way it faces (degrees about Y).
struct ParkingBay {
  kel::Vector3 positionWS;
  float yawDeg = 0.f;
};

struct LevelDef {
  kel::Vector3 playerStart;
  float playerYawDeg = 0.f;
  /// One bay per vehicle, in template order (35).
  std::vector<ParkingBay> bays;
  std::shared_ptr<kel::Texture> mapPicture;
  kel::Vector2 mapCenter;
  float mapSize = 400.f;
  /// What the level-complete page's next button does; empty: the result controller's own.
  std::function<void()> onNext;
  /// Whether the level-complete page shows (and so assesses) the vehicle's damage.
  bool damageDisplay = true;
};

struct Level {
  RVehicleStarter* registry = nullptr;
  EnterExitPlayer* player = nullptr;
  LevelUi ui;
  std::vector<kel::GameObject*> parked;
};

/// Sky, sun (tagged "ShadowLight") and ambient light of a bright afternoon.
void BuildSkyAndSun();
/// The registry with its templates, the driving camera, the player and its camera, the
/// parked vehicles and the screen, wired together.
Level BuildLevelCore(const LevelDef& def);

/// The static dressing of a level, gathered per material and emitted at the end.
class Dressing {
 public:
  Dressing();
  /// A road of `width` from `a` to `b` (on the ground, y of `a`), with edge lines and a dashed
  /// centre line.
  void Road(kel::Vector3 a, kel::Vector3 b, float width, bool centreLine = true);
  /// A pavement slab raised 0.15 m with a kerb.
  void Pavement(kel::Vector3 center, kel::Vector2 size);
  /// A painted rectangle on the ground (bay lines, zebra stripes).
  void Marking(kel::Vector3 center, kel::Vector2 size, float yawDeg = 0.f, bool yellow = false);
  /// A building with window rows, its footprint centred at `center`; solid to walk and drive into.
  void Building(kel::Vector3 center, kel::Vector3 size, int colorIndex);
  void Tree(kel::Vector3 at, float scale = 1.f);
  /// A lamp post whose arm reaches towards `yawDeg`.
  void LampPost(kel::Vector3 at, float yawDeg);
  /// A fence from `a` to `b`: posts and two rails, solid.
  void Fence(kel::Vector3 a, kel::Vector3 b);
  /// A solid box of `material` kind: 0 concrete, 1 ramp paint, 2 ramp stripes, 3 asphalt.
  void Solid(int kind, kel::Vector3 center, kel::Vector3 size, kel::Vector3 eulerDeg = {});
  /// A box (or another shape) of the named kind ("Barrier Red", "Tyre", "Flag Blue", …),
  /// solid (with a box collider) or only drawn.
  void Block(const std::string& kind, kel::Vector3 center, kel::Vector3 size, kel::Vector3 eulerDeg = {}, bool solid = false,
             kel::PrimitiveType shape = kel::PrimitiveType::Box);
  /// A flat rectangle of the named kind on the ground ("Water", "Gravel", …), `size` (x, z).
  void Patch(const std::string& kind, kel::Vector3 center, kel::Vector2 size, float yawDeg = 0.f);
  /// An invisible solid box (a wall along a row of drawn pieces).
  void Wall(kel::Vector3 center, kel::Vector3 size, kel::Vector3 eulerDeg = {}) { Collider(center, size, eulerDeg); }
  /// Emits every batch as objects under one "Dressing" root.
  void Emit();

 private:
  // The small kinds' colours are spots of one palette texture, so that a square of the level
  // draws them in three calls: what casts shadows, what lies flat, and the lamps. The kinds
  // that cover much of the screen (asphalt, pavements, walls, roofs) keep plain materials,
  // whose pixels cost less than textured ones.
  enum Group { kCasting, kFlat, kLamps, kGroups };
  struct Kind {
    std::string name;
    int group;  // one of Group, or a plain kind's own group past them
    kel::Vector2 spot;
  };
  struct Material {
    std::shared_ptr<kel::Material> material;
    bool castShadows = true;
  };
  MeshBatch& K(const std::string& name, kel::Vector3 at);
  std::vector<Kind> kinds_;
  std::vector<Material> materials_;
  std::map<std::tuple<int, int, int>, MeshBatch> batches_;
  kel::GameObject* colliders_ = nullptr;
  void Collider(kel::Vector3 center, kel::Vector3 size, kel::Vector3 eulerDeg = {});
};

/// A rectangle of the ground (x, z) that something else covers, left without grass.
struct GroundHole {
  kel::Vector2 min, max;
};
/// A square grass ground of `size` metres with its collider, the grass left out of `holes`.
void BuildGround(float size, const std::vector<GroundHole>& holes = {});

/// A square picture of the level for the minimap: grass, with the roads drawn in.
class MapPainter {
 public:
  MapPainter(kel::Vector2 center, float worldSize, int pixels = 128);
  void Rect(kel::Vector2 minXZ, kel::Vector2 maxXZ, kel::Color color);
  void Line(kel::Vector2 a, kel::Vector2 b, float width, kel::Color color);
  std::shared_ptr<kel::Texture> Take();

 private:
  kel::Vector2 center_;
  float size_;
  int px_;
  std::vector<std::uint8_t> rgba_;
};

}  // namespace kelvora
